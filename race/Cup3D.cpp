#include "race/Cup3D.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

void Cup3D::SetCup(CupType cup) {
    auto* r = gameObject()->GetComponentInChildren<MeshRenderer>(true);
    if (!r) return;
    const Color c = cup == CupType::Gold ? gold : (cup == CupType::Silver ? silver : bronz);
    r->material()->setColor(c);
}
