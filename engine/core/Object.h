#pragma once
#include <cstdint>
#include <string>

/// Base of everything that lives in a scene (game objects and components).
/// Every object has an instance id and a slot in the handle table, so `Ref<T>` handles can tell
/// whether it still exists.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int GetInstanceID() const { return instanceId_; }
    virtual const std::string& name() const { return name_; }
    virtual void setName(const std::string& n) { name_ = n; }

    /// Destroys a game object (with its children) or a component at the end of the frame;
    /// with a delay, that many scaled seconds later. The object answers queries until then.
    static void Destroy(Object* obj, float delay = 0.0f);
    /// Destroys at once (tools and tests).
    static void DestroyImmediate(Object* obj);

    /// Handle-table lookup used by Ref<T>: the object in `slot` when its generation matches.
    static Object* Resolve(uint32_t slot, uint32_t generation);
    uint32_t handleSlot() const { return slot_; }
    uint32_t handleGeneration() const { return generation_; }

protected:
    std::string name_;

private:
    int instanceId_;
    uint32_t slot_;
    uint32_t generation_;
};

/// Shorthands matching the designer's engine.
inline void Destroy(Object* obj, float delay = 0.0f) { Object::Destroy(obj, delay); }
inline void DestroyImmediate(Object* obj) { Object::DestroyImmediate(obj); }
