#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/core/Object.h"

/// Weak, generation-checked handle to a scene object or component. Reads as null once the
/// object has been destroyed; never dangles. Store these instead of raw pointers across frames.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* p) {
        if (p) {
            slot_ = p->handleSlot();
            gen_ = p->handleGeneration();
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(o.get()) {}

    /// The object, or null when it is gone (or the handle is empty).
    T* get() const {
        Object* o = Object::Resolve(slot_, gen_);
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    operator T*() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    /// True when the handle was never set (as opposed to pointing at a destroyed object).
    bool empty() const { return gen_ == 0; }
    void reset() { slot_ = gen_ = 0; }

private:
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;
};
