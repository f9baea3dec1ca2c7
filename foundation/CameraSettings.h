#pragma once
#include "engine/core/Ref.h"

class GameObject;
class Transform;

/// A car's camera anchors, found in its template: where the front (driver's) view, the two chase
/// views and the look-back view sit, and the car's body object.
struct CameraSettings {
    Ref<Transform> frontViewPos;
    Ref<Transform> arcadeCamPos;
    Ref<Transform> rallyCamPos;
    Ref<Transform> backViewPos;
    Ref<Transform> kasa;              // the car's body
    Ref<GameObject> staticShadow;     // no reader

    /// Fills every anchor not set yet from the bones "FrontViewPos", "BackViewPos",
    /// "ArcadeCamPos", "RallyCamPos" and "Kasa" under root; logs a line for each of the last
    /// four that is missing.
    void Init(Transform* root);
};
