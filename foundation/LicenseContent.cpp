#include "foundation/LicenseContent.h"

std::unique_ptr<LicenseDB> LicenseContent::Read(const nlohmann::json& doc, const ContentCatalogues& cat) {
    (void)doc;
    (void)cat;
    return std::make_unique<LicenseDB>();
}
