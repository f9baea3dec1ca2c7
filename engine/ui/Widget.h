#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector4.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/WidgetBatch.h"

class Texture;
class Panel;

/// Something drawn by the UI: a rectangle of width x height UI units around its pivot, with a
/// colour, an alpha (the colour's a) and a depth that orders it among its panel's widgets.
/// Subclasses fill quads in OnFill; the owning panel (nearest Panel above) batches them.
class Widget : public LayoutRect {
public:
    enum class Pivot { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

    Color color() const { return color_; }
    void setColor(Color c);
    float alpha() const override { return color_.a; }
    void setAlpha(float a) override;
    int width() const { return width_; }
    void setWidth(int w);
    int height() const { return height_; }
    void setHeight(int h);
    void SetDimensions(int w, int h);
    Vector2 localSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    int depth() const { return depth_; }
    void setDepth(int d);
    Pivot pivot() const { return pivot_; }
    /// Changes the pivot keeping the size; the rectangle moves around the object's position.
    void setPivot(Pivot p);
    /// Fraction of the rectangle the pivot sits at (x from the left, y from the bottom).
    Vector2 pivotOffset() const;

    /// Rectangle in local units: x0, y0 (bottom-left), x1, y1 (top-right).
    Vector4 drawingDimensions() const;
    /// Corners in local space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> localCorners() const;
    std::array<Vector3, 4> worldCorners() const override;
    /// The panel that draws this widget (nearest above), or null.
    Panel* panel();
    /// Drawn this frame: alpha above zero and inside its panel's clip area.
    bool isVisible();
    /// Order key of hit tests: panel depth first, then widget depth.
    int raycastDepth();
    /// The collider (if any) follows the widget's size.
    bool autoResizeBoxCollider = false;
    void ResizeCollider();

    /// Geometry must be rebuilt (size, colour, sprite or text changed).
    void SetChanged() { changed_ = true; }
    /// Texture the quads sample (null: untextured).
    virtual std::shared_ptr<Texture> mainTexture() const { return nullptr; }
    /// Appends quads in local space; colours already multiplied by the final alpha.
    virtual void OnFill(std::vector<WidgetVertex>& verts) { (void)verts; }

    /// Quads of the last fill, in world space (what the panel batched).
    const std::vector<WidgetVertex>& worldGeometry() const { return worldVerts_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnAnchor(float left, float bottom, float right, float top) override;
    /// Colour with the final alpha, as OnFill should write it.
    Color drawColor() const { Color c = color_; c.a = drawAlpha_; return c; }

private:
    friend class Panel;
    /// Panel update: anchors, geometry and world transform; true when the widget has quads.
    bool UpdateGeometry(int frame);
    void SetPanel(Panel* p);
    void InvalidatePanel() {
        panelVersion_ = ~0u;
        panel();
    }

    Color color_ = Color::white();
    Pivot pivot_ = Pivot::Center;
    int width_ = 100;
    int height_ = 100;
    int depth_ = 0;
    Panel* panel_ = nullptr;
    unsigned panelVersion_ = ~0u;
    bool changed_ = true;
    float drawAlpha_ = -1.0f;
    unsigned worldVersion_ = ~0u;
    std::vector<WidgetVertex> localVerts_;
    std::vector<WidgetVertex> worldVerts_;
};
