#pragma once
#include <functional>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"

class Camera;

enum class ShadowCastingMode { Off, On };

/// Base of everything that draws: an enabled flag, the materials (shared or this renderer's own
/// copies) and world bounds. The object's layer decides which cameras see it.
class Renderer : public Component {
public:
    ~Renderer() override;

    bool enabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabledFlag() const override { return enabled_; }

    /// The first shared material (null when none).
    MaterialPtr sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
    void setSharedMaterial(MaterialPtr m);
    const std::vector<MaterialPtr>& sharedMaterials() const { return materials_; }
    void setSharedMaterials(std::vector<MaterialPtr> m);
    /// This renderer's own copy of the first material, made from the shared one on first use.
    MaterialPtr material();
    /// Replaces the first material with m, treated as this renderer's own.
    void setMaterial(MaterialPtr m);
    /// Own copies of every material (made on first use).
    const std::vector<MaterialPtr>& materials();

    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;
    /// Draw order within a queue for transparent renderers (higher draws later).
    int sortingOrder = 0;

    /// World-space bounds (the mesh's bounds through the transform; particles: their extent).
    virtual Bounds bounds() const = 0;
    /// True when some camera drew this renderer in the last frame.
    bool isVisible() const { return visibleFrame_ >= 0 && visibleFrame_ == lastFrame_; }

    /// Called with the camera just before a camera draws this renderer (planar reflections).
    /// The key identifies the listener for RemoveWillRender.
    void AddWillRender(const void* key, std::function<void(Camera&)> fn);
    void RemoveWillRender(const void* key);
    bool hasWillRender() const { return !willRender_.empty(); }
    void NotifyWillRender(Camera& cam);

    /// Renderer bookkeeping: marks the renderer drawn in frame f.
    void MarkVisible(int frame) { visibleFrame_ = frame; }
    static void SetFrame(int frame) { lastFrame_ = frame; }
    /// Every live renderer (enabled or not), in creation order with holes filled by later ones.
    static const std::vector<Renderer*>& all() { return registry(); }

protected:
    Renderer();

private:
    static std::vector<Renderer*>& registry();
    size_t registryIndex_ = 0;
    std::vector<MaterialPtr> materials_;
    std::vector<bool> own_;
    bool enabled_ = true;
    int visibleFrame_ = -1;
    static inline int lastFrame_ = 0;
    struct Listener {
        const void* key;
        std::function<void(Camera&)> fn;
    };
    std::vector<Listener> willRender_;
};
