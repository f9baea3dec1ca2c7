#pragma once
#include <memory>

#include <nlohmann/json.hpp>

#include "foundation/ContentCatalogues.h"
#include "foundation/LicenseDB.h"

/// Reads licenses.json: the licences in menu order, each with its courses. A bad value throws a
/// ContentError "licenses.json: field: reason".
class LicenseContent {
public:
    static constexpr const char* kFile = "licenses.json";
    static std::unique_ptr<LicenseDB> Read(const nlohmann::json& doc, const ContentCatalogues& cat);
};
