#include "foundation/CareerContent.h"

std::unique_ptr<CareerDB> CareerContent::Read(const nlohmann::json& doc, const ContentCatalogues& cat) {
    (void)doc;
    (void)cat;
    return std::make_unique<CareerDB>();
}
