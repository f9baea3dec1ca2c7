#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class TextLabel;

/// The name line of a profile window: shows the profile's display name at its first frame.
class UserGuestWindowUI : public Behaviour {
public:
    Ref<TextLabel> username;

protected:
    void Start() override;
};
