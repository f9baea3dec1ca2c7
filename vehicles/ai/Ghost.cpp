/*
 * Drives an opponent along its route by moving the root transform directly. Prepare sets the speed
 * ceiling and resets the race state, and SetActive switches the driving on. Each _FixedUpdate
 * first settles the root on the road, then advances the tracker, and only then steers and
 * accelerates towards the tracker's target, ending in Move. A kinematic body is finally swept to
 * the root's pose, unless a recovery has just placed it. The sway, wall correction and caution
 * kept in fields link these stages from one step to the next.
 */
#include "vehicles/ai/Ghost.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/ChildSearch.h"
#include "foundation/Easing.h"
#include "race/LevelManager.h"
#include "vehicles/car/VehicleController.h"
#include "vehicles/race/PlayerComponent.h"

using KelLib::Utils::Easing;

namespace {
constexpr float kKmhToMs = 1 / 3.6f;
constexpr float kGroundRayLift = 3.0f;     // the ground ray starts this far above its point, m
// Together with the lift this reaches 0.11 m below the point.
constexpr float kGroundRayLength = 3.11f;  // and reaches this far, m
constexpr float kFallPerStep = 0.049999997f;
constexpr float kSideRayLength = 1.2f;
constexpr float kOpeningSeconds = 2.0f;
constexpr float kRecoverAfter = 1.0f;  // seconds without ground contact, summed
}  // namespace

void Ghost::Awake() {
    self_ = transform();
    body_ = GetComponent<Rigidbody>();
}

VehicleController* Ghost::Player() const {
    // An explicitly set car wins over the level's. The result can be null, so callers test it.
    if (VehicleController* car = playerCar.get()) return car;
    const LevelManager* level = LevelManager::Instance;
    return level && level->Player ? level->Player->controller.get() : nullptr;
}

void Ghost::FindBones() {
    Transform* root = transform();
    if (!bodyPivot) bodyPivot = ChildSearch::FindDeep(root, BODY_PIVOT);
    // Only empty slots are searched for, so points that are already assigned stay.
    for (size_t i = 0; i < rayPoints.size(); ++i)
        if (!rayPoints[i]) rayPoints[i] = ChildSearch::FindDeep(root, RAYCAST_POINTS[i]);
}

void Ghost::Prepare(float speedFactor) {
    introSpeedTimer = 0;
    Rank = 0;
    ResetRotation();
    FindBones();
    introSpeedFromPlayer = true;
    Transform* root = transform();
    selfDownwards = -root->up();
    wpTracker.Initialize(root, 0);
    // Without a player the previous topSpeedKMH stays, 120 at first.
    if (const VehicleController* player = Player()) topSpeedKMH = static_cast<int>(player->engine.TopSpeedKMH);
    minSpeedIntensity = 0.2f;
    maxSpeedIntensity = 0.5f;
    // A 180 km/h player and a factor of 0.9 give 45 m/s.
    TopSpeed = orgTopSpeed = static_cast<float>(topSpeedKMH) * kKmhToMs * speedFactor;
    // The timer starts at the interval, so the first driving step draws random values at once.
    randomInterval = randomTimer = Random::Range(1.0f, 2.0f);
}

void Ghost::ResetRotation() {
    if (!bodyPivot) bodyPivot = ChildSearch::FindDeep(transform(), BODY_PIVOT);
    if (Transform* pivot = bodyPivot.get()) pivot->setLocalRotation(Quaternion::identity());
}

void Ghost::SetActive(bool active, int node) {
    Active = active;
    wpTracker.SetEnabled(active, node);
}

void Ghost::Clear() {
    introSpeedTimer = 0;
    Rank = 0;
}

Vector3 Ghost::Position() const { return transform()->position(); }

bool Ghost::CheckCollision(const Ray& ray, RaycastHit& hit) const {
    return Physics::Raycast(ray.origin, ray.direction, hit, kSideRayLength, obstacleLayer);
}

void Ghost::_FixedUpdate() {
    if (!isActiveAndEnabled()) return;
    Transform* root = self_ ? self_.get() : transform();
    const float dt = Time::fixedDeltaTime();
    placed_ = false;
    // Runs before the tracker and the driving so that both work from the settled height. A
    // recovery in here also sets placed_, which is why that flag is cleared just above.
    Gravity_CollisionDetection(dt);
    wpTracker.Update(dt);
    if (wpTracker.ProgressDistance < 0) wpTracker.ProgressDistance = 0;
    if (wpTracker.pathComplete) {
        Active = false;
        if (onRouteEnd) onRouteEnd();
        gameObject()->SetActive(false);
        // Leaving here keeps a finished driver from steering or moving its body once more.
        return;
    }
    if (Active) {
        SetRandomValues(dt);
        Accelerate(dt);
    }
    // The kinematic body sweeps to the new pose over the physics step, so the player's car meets
    // a moving car; after a recovery it is put there instead.
    if (Rigidbody* body = body_.get(); body && body->isKinematic() && !placed_) {
        body->MovePosition(root->position());
        body->MoveRotation(root->rotation());
    }
}

void Ghost::Gravity_CollisionDetection(float deltaTime) {
    Transform* root = transform();
    const Vector3 start = root->position();
    // The points ride on the root: each ray starts where the moves so far have taken its point.
    Vector3 moved;
    bool anyHit = false;
    for (const Ref<Transform>& point : rayPoints) {
        const Transform* p = point.get();
        if (!p) continue;
        const Vector3 up = p->up();
        RaycastHit hit;
        if (Physics::Raycast(p->position() + moved + up * kGroundRayLift, -up, hit, kGroundRayLength, roadLayer)) {
            anyHit = true;
            // Zero at a hit distance of about 3.09 m, so the point settles roughly 0.09 m above
            // the road. A nearer hit gives a positive value and lifts the car; a farther one
            // lowers it.
            const float c = 0.994f - hit.distance / kGroundRayLength;
            gravity = -selfDownwards * c;
        } else {
            gravity = selfDownwards * kFallPerStep;
        }
        // The smoothed offset is shared: the second ray continues from the first one's result. At
        // a 0.02 s step each ray closes 12 percent of the gap.
        totalGravity = Vector3::Lerp(totalGravity, gravity, Math::Clamp01(deltaTime * 6));
        moved += totalGravity;
    }
    root->setPosition(start + moved);
    // One point over the road is enough to count as grounded.
    grounded = anyHit;
    if (!grounded) {
        notGroundedTimer += deltaTime;
        if (notGroundedTimer > kRecoverAfter) Recover(deltaTime);
    }

    collisionDetectionTimer += deltaTime;
    // Between checks wallSteer keeps its last value, so the correction persists for the whole
    // interval.
    if (collisionDetectionTimer < collisionDetectionInterval) return;
    collisionDetectionTimer = 0;
    // The side rays start one metre behind the root.
    const Vector3 origin = root->position() - root->forward();
    RaycastHit hit;
    // The left side is tested first, so with obstacles on both sides the car steers right. The
    // sway is cancelled too, since it only ever goes left.
    if (CheckCollision({origin, -root->right()}, hit)) {
        randomSteeringSide = 0;
        // Positive steers right: 0.25 at contact, falling to 0.12 from one metre on.
        wallSteer = Math::Lerp(0.25f, 0.12f, Math::Clamp01(hit.distance));
    } else if (CheckCollision({origin, root->right()}, hit)) {
        // Negative steers left, more gently than the push off the left side.
        wallSteer = -Math::Lerp(0.15f, 0.05f, Math::Clamp01(hit.distance));
    } else {
        wallSteer = 0;
    }
}

void Ghost::Recover(float deltaTime) {
    if (grounded || recovering) return;
    recovering = true;
    CurrentSpeed = desiredSpeed = 0;
    notGroundedTimer = 0;
    // With no current waypoint the car stays where it is, but still stops.
    if (const Transform* wp = wpTracker.GetCurrentWaypoint())
        transform()->SetPositionAndRotation(wp->position(), wp->rotation());
    placed_ = true;
    wpTracker.Clear();
    wpTracker.Update(deltaTime);
    recovering = false;
}

void Ghost::SetRandomValues(float deltaTime) {
    // Eased on every step, so a newly drawn side does not make the car jump across the line.
    steeringSmooth = Easing::OutQuad(steeringSmooth, randomSteeringSide, deltaTime * 5);
    randomTimer += deltaTime;
    if (randomTimer < randomInterval) return;
    randomTimer = 0;
    if (recovering) return;
    wpTracker.positionOffset = Random::Range(8.0f, 15.0f);
    wpTracker.rotationOffset = Random::Range(20.0f, 30.0f);
    grip = Random::Range(0.3f, 0.5f);
    speedIntensity = Random::Range(minSpeedIntensity, maxSpeedIntensity);
    // The side is -1 or 0: an opponent sways to one side of the line only, or not at all.
    randomSteeringSide = Random::Range(1.0f, 3.0f) * static_cast<float>(Random::Range(-1, 1)) * (1 - Caution);
}

float Ghost::CeilingAim(float d, int r, float org) {
    const float reach = static_cast<float>(r) + 15;
    if (d <= -10) return (Math::InverseLerp(10, reach, Math::Abs(d)) + 0.25f) * org;
    // With r at 10, being 8 m ahead aims at about 0.89 of org, and 25 m ahead at the lower limit
    // of 0.4.
    if (d >= 8) return org * Math::Clamp(1 - Math::InverseLerp(6, reach, d), 0.4f, 0.9f);
    return org;
}

void Ghost::UpdateSpeedCeiling(float deltaTime) {
    const int r = Random::Range(10, 15);
    const VehicleController* player = Player();
    // Without a player the difference is 0, which steers the ceiling back to the prepared speed.
    diff = ProgressDistance() - (player ? player->ProgressDistance() : ProgressDistance());
    const float aim = CeilingAim(diff, r, orgTopSpeed);
    if (diff <= -10) TopSpeed = Easing::OutQuad(TopSpeed, aim, deltaTime * 1.5f);
    else if (diff >= 8) TopSpeed = Easing::InSine(TopSpeed, aim, deltaTime * 2);
    else TopSpeed = Math::Lerp(TopSpeed, aim, deltaTime * 2);
}

void Ghost::Accelerate(float deltaTime) {
    UpdateSpeedCeiling(deltaTime);
    Transform* root = transform();
    const Transform* target = wpTracker.Target.get();
    if (!target) return;  // no route in the scene

    corneringAngle = Vector3::Angle(target->forward(), root->forward());
    // With the default 70 degrees, a heading difference of 35 gives 0.5.
    Caution = Math::InverseLerp(0, cautionAngle, corneringAngle);
    desiredSpeed = Math::Lerp(TopSpeed, TopSpeed * speedIntensity, Caution);
    const Vector3 t = target->position();
    // The target is taken at the root's height, so a slope does not weaken the steering. The sway
    // fades out as caution rises, keeping sharp bends on the line.
    const Vector3 aim = Vector3{t.x, root->position().y, t.z} + target->right() * steeringSmooth * (1 - Caution);
    // The floor can override the cornering speed: at a ceiling of 50 m/s, full caution and an
    // intensity of 0.2 ask for 10 m/s but get 15.
    desiredSpeed = Math::Clamp(desiredSpeed, TopSpeed * 0.3f, TopSpeed);
    const Vector3 p = root->InverseTransformPoint(aim);
    const float reach = p.magnitude();
    // This is the sine of the angle to the aim, from -1 on the left to 1 on the right.
    const float side = reach > 0 ? p.x / reach : 0.0f;  // the aim on the driver itself steers nowhere
    // With grip 0.4, side 0.5 and wallSteer 0.12, a 12 degree maximum gives about 2.98 degrees.
    currentSteeringAngle = grip * (side + wallSteer) * maxSteeringAngle;

    if (Transform* pivot = bodyPivot.get()) {
        const float pace = TopSpeed > 0 ? Math::Clamp01(CurrentSpeed / TopSpeed) : 0.0f;
        Vector3 e = pivot->eulerAngles();
        // The turn scales with pace, so a standing car's body does not swivel.
        e.y = Math::LerpAngle(e.y, target->eulerAngles().y, deltaTime * 2 * pace);
        pivot->setEulerAngles(e);
    }

    const VehicleController* player = Player();
    // Applied after the clamp, so this slowdown may go below the floor.
    if (player && (player->Crashed || player->Recovering)) desiredSpeed *= 0.85f;

    if (introSpeedFromPlayer) {
        introSpeedTimer += deltaTime;
        // Ending the phase when there is no player also protects the dereference below.
        if (introSpeedTimer > kOpeningSeconds || !player) introSpeedFromPlayer = false;
    }
    if (introSpeedFromPlayer) {
        CurrentSpeed = player->Speed();
        // If the player brakes during the opening, the driver goes straight to its own desired
        // speed instead of copying the braking.
        if (player->inputs.BrakePressed) {
            introSpeedFromPlayer = false;
            CurrentSpeed = desiredSpeed;
        }
    } else if (CurrentSpeed < desiredSpeed) {
        CurrentSpeed = Easing::InSine(CurrentSpeed, desiredSpeed, deltaTime * 3.6f);
    } else {
        CurrentSpeed = Easing::OutQuad(CurrentSpeed, desiredSpeed, deltaTime);
    }
    Move(deltaTime);
}

float Ghost::CalculateSteeringRadius() {
    // Equals half the axle distance over the sine of the steering angle: 1 m and 6 degrees give
    // about 4.78 m. It is negative for a left turn, which puts the centre on the left. A zero
    // angle has no such radius, so Move handles it before calling.
    innerRadius = axleDistance * 0.5f / Math::Cos((90 - currentSteeringAngle) * Math::Deg2Rad);
    const Transform* point = rayPoints[currentSteeringAngle > 0 ? 1 : 0].get();
    const Transform* root = transform();
    const Vector3 centre = point ? point->position() + point->right() * innerRadius
                                 : root->position() + root->right() * innerRadius;
    currentRadius = Vector3::Distance(centre, root->position());
    neg = currentSteeringAngle < 0 ? -1.0f : 1.0f;
    return currentRadius;
}

void Ghost::Move(float deltaTime) {
    Transform* root = transform();
    if (currentSteeringAngle == 0) {
        root->setPosition(root->position() + root->forward() * (CurrentSpeed * deltaTime));
        innerRadius = currentRadius = 0;
        return;
    }
    CalculateSteeringRadius();
    // Written as a negation so that NaN is turned away as well as zero, ahead of the division.
    if (!(currentRadius > 0)) return;
    // The distance travelled as a share of the full circle: 0.4 m on a 5 m radius is about 4.6
    // degrees.
    const float a = CurrentSpeed * deltaTime / (2 * Math::PI * currentRadius) * 360;
    const Vector3 right = root->right(), forward = root->forward();
    const float rad = a * Math::Deg2Rad;
    // Moves to the end of the arc, using the axes read before the turn.
    root->setPosition(root->position() + right * (currentRadius * (1 - Math::Cos(rad)) * neg) +
                      forward * (currentRadius * Math::Sin(rad)));
    // Turning by the arc's own angle keeps the heading tangent to the path.
    root->Rotate(Vector3::up(), a * neg, Space::Self);
}
