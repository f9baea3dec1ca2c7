#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Camera;
class RenderTexture;
class TextureImage;
class Transform;

/// The arena radar: a top-down camera on this object draws into a 384 x 384 texture (no depth
/// buffer) shown by `texture`; the markers follow the player's car and the current checkpoint.
/// The texture is released with the component.
class ArenaRadar : public Behaviour {
public:
    static constexpr int kTextureSize = 384;

    Ref<Transform> player;
    Ref<Transform> checkpoint;
    Ref<TextureImage> texture;

    /// The texture the radar camera draws into (null before the first frame and after release).
    const std::shared_ptr<RenderTexture>& renderTexture() const { return rt_; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::shared_ptr<RenderTexture> rt_;
    Ref<Camera> cam_;
};
