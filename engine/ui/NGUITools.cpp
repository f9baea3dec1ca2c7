/*
 * Helpers for building and querying widget hierarchies, plus one shared route for interface
 * sounds. PlaySound scales the volume and passes the clip to the installed player or, without one,
 * to an audio source that is created on demand and kept in gSource.
 */
#include "engine/ui/NGUITools.h"

#include <typeinfo>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Mathf.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UIWidget.h"

namespace {
float gVolume = 1.0f;
NGUITools::SoundPlayer gPlayer;
Ref<AudioSource> gSource;

void PlayOnSource(const std::shared_ptr<AudioClip>& clip, float volume, float pitch) {
    AudioSource* src = gSource.get();
    // Runs on first use and again if the source was destroyed; DontDestroyOnLoad keeps the object
    // across scene changes.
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

float NGUITools::soundVolume() { return gVolume; }
void NGUITools::setSoundVolume(float v) { gVolume = Mathf::Clamp01(v); }
void NGUITools::SetSoundPlayer(SoundPlayer player) { gPlayer = std::move(player); }

void NGUITools::PlaySound(const std::shared_ptr<AudioClip>& clip, float volume, float pitch) {
    if (!clip) return;
    // The global volume multiplies in, so 0.5 at a global 0.5 plays at 0.25; a silent result never
    // reaches a custom player either.
    const float v = volume * gVolume;
    if (v <= 0.0f) return;
    if (gPlayer) gPlayer(clip, v, pitch);
    else PlayOnSource(clip, v, pitch);
}

GameObject* NGUITools::AddChild(GameObject* parent, const std::string& name) {
    GameObject* go = GameObject::Create(name, parent ? parent->transform() : nullptr);
    if (parent) go->setLayer(parent->layer());
    return go;
}

UICollider* NGUITools::AddWidgetCollider(GameObject* go) {
    if (!go) return nullptr;
    UICollider* c = go->GetOrAddComponent<UICollider>();
    if (UIWidget* w = go->GetComponent<UIWidget>()) w->ResizeCollider();
    return c;
}

int NGUITools::CalculateNextDepth(GameObject* go) {
    // Starting at -1 makes a null object, or one without widgets, yield 0; depths 2 and 5 yield 6.
    int d = -1;
    if (go)
        for (UIWidget* w : go->GetComponentsInChildren<UIWidget>(true)) d = std::max(d, w->depth());
    return d + 1;
}

void NGUITools::SetActive(GameObject* go, bool state) {
    if (go) go->SetActive(state);
}

// An object counts as its own child, and a null on either side gives false.
bool NGUITools::IsChild(const Transform* parent, const Transform* child) {
    for (const Transform* t = child; t; t = t->parent())
        if (t == parent) return true;
    return false;
}
