#pragma once
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "foundation/CupType.h"

class Camera;
class Material;
class RenderTexture;
class TextureImage;
class Transform;

/// The 3D cup of the results screen: its own camera draws it into a 384 x 384 texture that
/// the `textures` widgets show; tinted by the cup won before it is shown. The texture widgets
/// show and hide with the cup object. The texture is released with the component.
class Cup3D : public Behaviour {
public:
    static constexpr int kTextureSize = 384;

    Color gold{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
    Color silver{0.5f, 0.5f, 0.5f, 1.0f};
    Color bronz{1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<Ref<TextureImage>> textures;

    /// The won cup's colour on the cup's shared material; any other value hides the cup.
    void SetCup(CupType cup);
    /// The texture the cup camera draws into (null before the first frame and after release).
    const std::shared_ptr<RenderTexture>& texture() const { return rt_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;
    bool takesStepCallbacks() const override { return false; }

private:
    void ShowTextures(bool show);
    std::shared_ptr<RenderTexture> rt_;
    Ref<Camera> cam_;
};
