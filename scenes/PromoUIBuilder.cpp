#include "scenes/PromoUIBuilder.h"

void PromoUIBuilder::Build(const UIKit&, GameObject*, MenuTree*, Oyunlarimiz*) {}
