#pragma once
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"

class Camera;
class GameObject;

/// A synthetic track for render tests and the render benchmark: a closed 3 km road with gravel
/// shoulders on grass, barriers, about 1500 trees, four cars, a sun, fog and the sky.
struct TestTrackScene {
    GameObject* scenery = nullptr;
    std::vector<GameObject*> cars;
    Camera* camera = nullptr;
    std::vector<Vector3> route;

    /// Builds it into the active scene; with `batch` the scenery is merged by StaticBatching.
    static TestTrackScene Build(bool batch = true);
    /// A car with body, cabin, glass, four wheels and brake lights in `paint`.
    static GameObject* MakeCar(Color paint);
    /// Puts the camera behind the first car, looking along the road.
    void PlaceChaseCamera(float along) const;
    Vector3 PointOnRoute(float t) const;
};
