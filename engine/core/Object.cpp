/*
 * Gives each object an instance id and a slot in a global handle table, and turns a slot and
 * generation back into the object. Constructor and destructor both advance the slot's generation,
 * so a handle to a dead object stops matching even when its slot is reused. Destroy hands the
 * object to ObjectSystem, directly or through a timer.
 */
#include "engine/core/Object.h"

#include <vector>

#include "engine/core/ObjectSystem.h"
#include "engine/core/Ref.h"
#include "engine/core/Timing.h"

namespace {
struct Slot {
    Object* obj = nullptr;
    uint32_t gen = 0;
};
// The handle table outlives every object, including those freed during static destruction,
// so it is never freed itself.
std::vector<Slot>& Slots() {
    static auto* s = new std::vector<Slot>(1);  // slot 0 stays empty: a zero handle is null
    return *s;
}
std::vector<uint32_t>& FreeSlots() {
    static auto* f = new std::vector<uint32_t>();
    return *f;
}
int g_nextInstanceId = 1;
}  // namespace

Object::Object() : instanceId_(g_nextInstanceId++) {
    auto& slots = Slots();
    auto& free = FreeSlots();
    if (!free.empty()) {
        slot_ = free.back();
        free.pop_back();
    } else {
        slot_ = static_cast<uint32_t>(slots.size());
        slots.push_back({});
    }
    Slot& s = slots[slot_];
    // Wraparound skips 0, which Resolve treats as null. A new slot gets 1, destruction makes it 2
    // and reuse 3.
    if (++s.gen == 0) s.gen = 1;
    generation_ = s.gen;
    s.obj = this;
}

Object::~Object() {
    Slot& s = Slots()[slot_];
    s.obj = nullptr;
    if (++s.gen == 0) s.gen = 1;
    FreeSlots().push_back(slot_);
}

Object* Object::Resolve(uint32_t slot, uint32_t generation) {
    if (generation == 0) return nullptr;
    auto& slots = Slots();
    if (slot >= slots.size()) return nullptr;
    const Slot& s = slots[slot];
    return s.gen == generation ? s.obj : nullptr;
}

void Object::Destroy(Object* obj, float delay) {
    if (!obj) return;
    if (delay > 0.0f) {
        // The timer keeps a handle because the object may be gone before the delay ends.
        Ref<Object> ref(obj);
        Timing::CallDelayed(delay, [ref] {
            if (Object* o = ref.get()) ObjectSystem::MarkDestroy(o);
        }, obj);
        return;
    }
    ObjectSystem::MarkDestroy(obj);
}

void Object::DestroyImmediate(Object* obj) {
    if (obj) ObjectSystem::DestroyNow(obj);
}
