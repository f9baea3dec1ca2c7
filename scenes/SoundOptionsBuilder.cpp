/*
 * Lays out a volume slider and three on/off switches in rows, each with a caption, under one new
 * node of the given parent. Every control is a background sprite that also carries the hit box and
 * the behaviour component, with its fill and thumb as children. The builder hands those parts to
 * the component by pointer and does nothing with sound settings itself. The switches differ just
 * in component type, name, caption and row, so one template builds them.
 */
#include "scenes/SoundOptionsBuilder.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/HitBox.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextLabel.h"
#include "foundation/SoundFXSwitch.h"
#include "foundation/SoundtrackSwitch.h"
#include "foundation/UISoundSwitch.h"
#include "foundation/VolumeSlider.h"
#include "scenes/CarSoundBuilder.h"
#include "scenes/UIKit.h"

namespace {
// Rows 70 apart above the parent's centre: captions on the left, controls on the right.
constexpr float kCaptionX = -250;
// Centre of the slider bar, which therefore covers -100..280.
constexpr float kControlX = 90;
constexpr float kRowY[] = {150, 80, 10, -60};
constexpr int kSliderW = 380, kSliderH = 36;
constexpr int kSwitchW = 150, kSwitchH = 60;
// (150 - 60) / 2 = 45, the distance at which the thumb's edge meets the end of the track.
constexpr float kThumbTravel = (kSwitchW - kSwitchH) / 2.0f;

// The 340 wide box centred on -250 covers -420..-80, so a caption ends 20 units before the
// controls begin.
void Caption(GameObject* parent, const char* name, const char* text, float y) {
    TextLabel* l = UIKit::Label(name, parent, text, kCaptionX, y, 340, 44, 5, UIKit::kText);
    l->setAlignment(TextLabel::Alignment::Left);
}

void BuildVolume(const UIKit& k, GameObject* parent) {
    Caption(parent, "VolumeCaption", "VOLUME", kRowY[0]);
    Sprite* bar = k.Image("VolumeSlider", parent, "panel_light", kControlX, kRowY[0], kSliderW, kSliderH,
                          Color{0.55f, 0.58f, 0.65f, 1}, 3);
    GameObject* go = bar->gameObject();
    // Placed at the bar's left edge, -190 from its centre, and pivoted on the left below, so a
    // change of width moves its right end alone.
    Sprite* fill = k.Image("Fill", go, "button_orange", -kSliderW / 2.0f, 0, kSliderW, kSliderH, Color::white(), 4);
    fill->setPivot(Widget::Pivot::Left);
    Sprite* thumb = k.Image("Thumb", go, "button", 0, 0, 44, 60, Color::white(), 5);
    go->AddComponent<HitBox>();
    bar->ResizeCollider();
    auto* slider = go->AddComponent<Slider>();
    slider->foregroundWidget = fill;
    slider->backgroundWidget = bar;
    slider->thumb = thumb->transform();
    // The percentage right of the bar: the first label below the slider.
    UIKit::Label("Percent", go, "60", kSliderW / 2.0f + 60, 0, 100, 44, 5, UIKit::kText);
    // Added last, when the Slider and the percentage label it works with are already there.
    go->AddComponent<VolumeSlider>();
}

// S must offer the thumb positions, fill, thumb and clip fields set below.
template <class S>
void BuildSwitch(const UIKit& k, GameObject* parent, const char* name, const char* caption, float y) {
    Caption(parent, (std::string(name) + "Caption").c_str(), caption, y);
    // Lines the switch up with the slider's left edge instead of centring it: 90 - 190 + 75 = -25,
    // so it covers -100..50.
    Sprite* back =
        k.Image(name, parent, "panel_light", kControlX - kSliderW / 2.0f + kSwitchW / 2.0f, y, kSwitchW, kSwitchH,
                Color{0.55f, 0.58f, 0.65f, 1}, 3);
    GameObject* go = back->gameObject();
    Sprite* fill = k.Image("Fill", go, "white", 0, 0, kSwitchW, kSwitchH, Color{0.3f, 0.75f, 0.35f, 1}, 4);
    fill->setType(SpriteBase::Type::Filled);
    fill->setFillDirection(SpriteBase::FillDirection::Horizontal);
    Sprite* thumb = k.Image("Thumb", go, "button", kThumbTravel, 0, kSwitchH, kSwitchH, Color::white(), 5);
    go->AddComponent<HitBox>();
    back->ResizeCollider();
    S* sw = go->AddComponent<S>();
    sw->thumbXopen = kThumbTravel;
    sw->thumbXclosed = -kThumbTravel;
    sw->filledBg = fill;
    sw->thumb = thumb->transform();
    sw->onClip = CarSoundBuilder::Clip("ui_click");
    // Switching on and switching off play the same click.
    sw->offClip = sw->onClip;
}
}  // namespace

// The rows use the entries of kRowY in order, so moving a row means editing that array.
void SoundOptionsBuilder::Build(const UIKit& k, GameObject* parent) {
    GameObject* root = UIKit::Node("SoundOptions", parent);
    BuildVolume(k, root);
    BuildSwitch<SoundFXSwitch>(k, root, "SoundFxSwitch", "SOUND FX", kRowY[1]);
    BuildSwitch<SoundtrackSwitch>(k, root, "MusicSwitch", "MUSIC", kRowY[2]);
    BuildSwitch<UISoundSwitch>(k, root, "UISoundSwitch", "UI SOUND", kRowY[3]);
}
