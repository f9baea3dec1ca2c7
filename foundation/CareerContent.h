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
    static std::unique_ptr<CareerDB> Read(const nlohmann::json& doc, const ContentCatalogues& cat);
};
