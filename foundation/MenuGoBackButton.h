#pragma once
#include "engine/core/Behaviour.h"

/// Steps back through the menu's window stack, also on the back (Escape) key. The back key
/// reaches one consumer per frame.
class MenuGoBackButton : public Behaviour {
public:
    bool interactible = true;
    void OnClick();

protected:
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
};
