#include "profile/UserBase.h"

void UserBase::OnUserBaseAwake() { options.Clone(defaultOptions()); }
