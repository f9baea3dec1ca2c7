#include "frontend/GaragePaintStyleButton.h"

#include "engine/core/GameObject.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "foundation/AudioController.h"
#include "foundation/VehicleStyle.h"
#include "frontend/GaragePaintList.h"
#include "frontend/TopMsgUI.h"

void GaragePaintStyleButton::Awake() {
    if (!button) button = GetComponentInChildren<Button>(true);
    if (!sprite) sprite = GetComponentInChildren<Sprite>(true);
}

void GaragePaintStyleButton::Set(const VehicleStyle& style, GaragePaintList* _paintList) {
    id = style.id;
    paintList = _paintList;
    // The tappable widget carries the style's name.
    if (Button* b = button.get()) b->gameObject()->setName("PaintTile_" + style.id);
    Sprite* s = sprite.get();
    if (!s) return;
    // The style's picture when the tile's atlas has it; else the tile shows the style's colour.
    if (s->atlas() && !style.btnSprite.empty() && s->atlas()->GetSprite(style.btnSprite)) {
        s->setSpriteName(style.btnSprite);
        return;
    }
    // The paint itself when it is known, so the swatch shows what the car will wear.
    const MaterialPtr paint = style.mat.empty() ? nullptr : MaterialLibrary::Find(style.mat);
    const Color swatch = paint ? paint->color() : style.buttonColor;
    s->setColor(swatch);
    if (Button* b = button.get()) {
        // The chosen (disabled) tile keeps its colour; the check mark tells it apart.
        b->setDefaultColor(swatch);
        b->disabledColor = swatch;
    }
}

void GaragePaintStyleButton::DoSelected(const std::string& m_id) {
    if (Button* b = button.get()) b->setIsEnabled(m_id != id);
    if (GameObject* mark = selectedMark.get()) mark->SetActive(m_id == id);
}

void GaragePaintStyleButton::OnClick() {
    if (TopMsgUI* top = TopMsgUI::Instance) top->Hide();
    DoSelected(id);
    if (paintList) paintList->Paint(id);
    if (AudioController* audio = AudioController::Instance) audio->Paint(true);
}
