#pragma once
#include <memory>

#include <nlohmann/json.hpp>

#include "foundation/CareerDB.h"
#include "foundation/ContentCatalogues.h"

/// Reads career.json: the seasons in menu order, each with its events and their race values.
/// A bad value throws a ContentError "career.json: field: reason".
class CareerContent {
public:
    static constexpr const char* kFile = "career.json";
    /// Cars in a career race: the player and three opponents. Cup scores are finishing ranks
    /// within this field.
    static constexpr int kRacers = 4;
    static std::unique_ptr<CareerDB> Read(const nlohmann::json& doc, const ContentCatalogues& cat);
};
