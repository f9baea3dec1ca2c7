#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/ContactHandler.h"

class TunelSetter;

/// One light zone of a tunnel: tells the tunnel's TunelSetter (found in its parents) while a
/// collider is inside and when it leaves.
class TunelTrigger : public Behaviour, public ContactHandler {
public:
    Ref<TunelSetter> m_setter;

protected:
    void OnTriggerStay(Collider* other) override;
    void OnTriggerExit(Collider* other) override;

private:
    TunelSetter* Setter();
};
