#include "scenes/ServicesUIBuilder.h"

std::vector<MenuTree*> ServicesUIBuilder::Build(const UIKit&, GameObject*, MenuTree*, MenuTree*) { return {}; }
