#pragma once
#include <climits>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"

class AudioClip;
class HitBox;

/// Helpers of the widget kit: UI sound playback at the global UI volume, adding children and
/// widgets, colliders sized to widgets, activation.
class WidgetTools {
public:
    /// Global volume of UI sounds, 0..1 (the game keeps it at the player's volume, or 0).
    static float soundVolume();
    static void setSoundVolume(float v);
    /// Who plays UI sounds: (clip, final volume, pitch). Null restores the default, an
    /// AudioSource on a persistent "UI Sound" object (tests install a recorder).
    using SoundPlayer = std::function<void(const std::shared_ptr<AudioClip>& clip, float volume, float pitch)>;
    static void SetSoundPlayer(SoundPlayer player);
    /// Plays clip once at volume x soundVolume; nothing without a clip or at zero volume.
    static void PlaySound(const std::shared_ptr<AudioClip>& clip, float volume = 1.0f, float pitch = 1.0f);

    /// A new child object of parent (same layer).
    static GameObject* AddChild(GameObject* parent, const std::string& name = "GameObject");
    /// A new child carrying a widget of type T above every widget under parent (or at `depth`).
    template <class T>
    static T* AddWidget(GameObject* parent, int depth = INT_MIN) {
        GameObject* go = AddChild(parent, typeid(T).name());
        T* w = go->AddComponent<T>();
        w->setDepth(depth == INT_MIN ? NextDepth(parent) : depth);
        return w;
    }
    /// Adds (or resizes) the hit box of go to its widget's rectangle.
    static HitBox* AddHitBox(GameObject* go);
    /// One more than the highest widget depth under go.
    static int NextDepth(GameObject* go);
    static void SetActive(GameObject* go, bool state);
    static bool GetActive(const GameObject* go) { return go && go->activeInHierarchy(); }
    /// The nearest T on go or above it.
    template <class T>
    static T* FindInParents(GameObject* go) {
        return go ? go->GetComponentInParent<T>() : nullptr;
    }
    /// True when child lies under parent (or is parent).
    static bool IsChild(const Transform* parent, const Transform* child);
};
