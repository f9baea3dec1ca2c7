/*
 * Implements the widget kit's helpers for sounds, child objects, hit boxes and depths. A sound is
 * scaled by the global volume and goes either to the installed player or to one shared audio
 * source that is created on first need.
 */
#include "engine/ui/WidgetTools.h"

#include <typeinfo>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/HitBox.h"
#include "engine/ui/Widget.h"

namespace {
float gVolume = 1.0f;
WidgetTools::SoundPlayer gPlayer;
Ref<AudioSource> gSource;

void PlayOnSource(const std::shared_ptr<AudioClip>& clip, float volume, float pitch) {
    // The source is looked up on every sound; once the reference yields null, a new persistent
    // object takes its place.
    AudioSource* src = gSource.get();
    if (!src) {
        GameObject* go = GameObject::Create("UI Sound");
        DontDestroyOnLoad(go);
        src = go->AddComponent<AudioSource>();
        src->setPlayOnAwake(false);
        src->setSpatialBlend(0.0f);
        gSource = src;
    }
    src->setPitch(pitch);
    src->PlayOneShot(clip, volume);
}
}  // namespace

float WidgetTools::soundVolume() { return gVolume; }
void WidgetTools::setSoundVolume(float v) { gVolume = Math::Clamp01(v); }
void WidgetTools::SetSoundPlayer(SoundPlayer player) { gPlayer = std::move(player); }

void WidgetTools::PlaySound(const std::shared_ptr<AudioClip>& clip, float volume, float pitch) {
    if (!clip) return;
    // A clip volume of 0.5 at a global volume of 0.4 reaches the player as 0.2.
    const float v = volume * gVolume;
    if (v <= 0.0f) return;
    if (gPlayer) gPlayer(clip, v, pitch);
    else PlayOnSource(clip, v, pitch);
}

GameObject* WidgetTools::AddChild(GameObject* parent, const std::string& name) {
    GameObject* go = GameObject::Create(name, parent ? parent->transform() : nullptr);
    if (parent) go->setLayer(parent->layer());
    return go;
}

HitBox* WidgetTools::AddHitBox(GameObject* go) {
    if (!go) return nullptr;
    HitBox* c = go->GetOrAddComponent<HitBox>();
    if (Widget* w = go->GetComponent<Widget>()) w->ResizeCollider();
    return c;
}

int WidgetTools::NextDepth(GameObject* go) {
    // Starting at -1 makes the first depth 0 when there are no widgets; depths 0, 3 and 1 give 4.
    // Inactive children are asked for too, so a hidden widget still reserves its depth.
    int d = -1;
    if (go)
        for (Widget* w : go->GetComponentsInChildren<Widget>(true)) d = std::max(d, w->depth());
    return d + 1;
}

void WidgetTools::SetActive(GameObject* go, bool state) {
    if (go) go->SetActive(state);
}

bool WidgetTools::IsChild(const Transform* parent, const Transform* child) {
    // The walk starts at child itself, which is why an object counts as its own child.
    for (const Transform* t = child; t; t = t->parent())
        if (t == parent) return true;
    return false;
}
