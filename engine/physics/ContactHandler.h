#pragma once

class Collider;
class Collision;

/// Implemented by behaviours that want trigger and collision callbacks. The physics layer calls
/// them after each step, for behaviours that are enabled and active on the collider's object or
/// on the object of the collider's rigid body. Pointers are valid during the call only.
class ContactHandler {
public:
    virtual ~ContactHandler() = default;
    /// The other collider started overlapping a trigger (this one or the other is the trigger).
    virtual void OnTriggerEnter(Collider* other) { (void)other; }
    /// Called every step while the overlap lasts.
    virtual void OnTriggerStay(Collider* other) { (void)other; }
    /// The overlap ended (or the other collider was disabled).
    virtual void OnTriggerExit(Collider* other) { (void)other; }
    /// False for a handler without trigger callbacks: overlaps of a trigger that no handler
    /// hears are then not computed at all.
    virtual bool HearsTriggers() const { return true; }
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
    virtual void OnCollisionStay(const Collision& collision) { (void)collision; }
    virtual void OnCollisionExit(const Collision& collision) { (void)collision; }
};
