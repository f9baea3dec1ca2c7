#include <cstdlib>

#include "RenderFixture.h"
#include "TestTrackScene.h"

namespace {
struct Rgb {
    int r, g, b;
};
Rgb At(const Image& img, Vector3 screen) {
    const uint8_t* p = img.at(std::clamp(static_cast<int>(screen.x), 0, img.width - 1),
                              std::clamp(static_cast<int>(screen.y), 0, img.height - 1));
    return {p[0], p[1], p[2]};
}
}  // namespace

/// A whole synthetic track on GL: road, gravel, grass and sky each show their own colour.
class TrackFrameTest : public RenderFixture {
protected:
    RenderBackendKind Backend() const override { return RenderBackendKind::GL; }
};

TEST_F(TrackFrameTest, SurfacesAreTellApart) {
    RenderSystem::SetScreenSize(640, 360);
    TestTrackScene scene = TestTrackScene::Build();
    Frames(2);
    Image img = RenderSystem::ReadPixels();
    ASSERT_EQ(img.width, 640);
    if (const char* dir = std::getenv("RALLY_RENDER_FRAMES")) RenderSystem::WritePng(std::string(dir) + "/track.png", img);

    Camera* cam = scene.camera;
    Transform* car = scene.cars.front()->transform();
    Vector3 fwd = car->forward(), right = car->right();
    Vector3 base = car->position() + fwd * 25.0f;
    base.y = 0;
    // The car sits 2 m left of the centre line of the leading car's lane.
    Vector3 centre = base + right * 2.0f;
    Rgb road = At(img, cam->WorldToScreenPoint(centre));
    Rgb gravel = At(img, cam->WorldToScreenPoint(centre + right * 6.5f));
    Rgb grass = At(img, cam->WorldToScreenPoint(centre - right * 11.0f));
    Rgb sky = At(img, {320, 350, 0});
    EXPECT_NEAR(road.r, road.g, 15) << "asphalt is grey";
    EXPECT_GT(grass.g, grass.r + 15) << "grass is green";
    EXPECT_GT(gravel.r, gravel.b + 20) << "gravel is brown";
    EXPECT_GT(gravel.r, road.r);
    EXPECT_GT(sky.b, road.b);
    // The chase camera sees its car: paint colour in the middle below the horizon.
    Rgb paint = At(img, cam->WorldToScreenPoint(car->position() + Vector3(0, 0.75f, -2.0f)));
    EXPECT_GT(paint.r, paint.g + 40) << "red paint";
}
