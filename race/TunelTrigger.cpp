/*
 * Passes a zone's contacts on to the TunelSetter among its parents; the lookup is cached, and
 * repeated while none is found.
 */
#include "race/TunelTrigger.h"

#include "engine/core/GameObject.h"
#include "race/TunelSetter.h"

TunelSetter* TunelTrigger::Setter() {
    if (!m_setter) m_setter = GetComponentInParent<TunelSetter>();
    return m_setter.get();
}

void TunelTrigger::OnTriggerStay(Collider*) {
    if (TunelSetter* s = Setter()) s->OnStay(gameObject());
}

void TunelTrigger::OnTriggerExit(Collider*) {
    if (TunelSetter* s = Setter()) s->OnExit(gameObject());
}
