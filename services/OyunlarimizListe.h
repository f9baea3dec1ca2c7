#pragma once
#include "engine/core/Behaviour.h"

/// The promotion banner window (placed in the menu scene).
class OyunlarimizListe : public Behaviour {};
