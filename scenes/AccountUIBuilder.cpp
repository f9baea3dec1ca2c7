#include "scenes/AccountUIBuilder.h"

std::vector<MenuTree*> AccountUIBuilder::Build(const UIKit&, GameObject*, MenuTree*) { return {}; }
