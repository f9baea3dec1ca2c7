#pragma once
#include <cstring>
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

/// Ordered multicast callback list. Subscribe appends (object, method); Unsubscribe removes the
/// last equal entry; Raise calls a snapshot of the list in order, so handlers may subscribe,
/// unsubscribe or destroy objects meanwhile. Handlers on destroyed objects are skipped.
template <class... Args>
class Event {
public:
    template <class C>
    void Subscribe(C* obj, void (C::*method)(Args...)) {
        Entry e = MakeKey(obj, method);
        e.fn = [obj, method](Args... a) { (obj->*method)(a...); };
        entries_.push_back(std::move(e));
    }
    template <class C>
    void Unsubscribe(C* obj, void (C::*method)(Args...)) {
        Entry key = MakeKey(obj, method);
        for (size_t i = entries_.size(); i-- > 0;)
            if (entries_[i].SameAs(key)) {
                entries_.erase(entries_.begin() + static_cast<long>(i));
                return;
            }
    }
    /// A free callback under a key (any address the caller owns); unsubscribe with the same key.
    void Subscribe(const void* key, std::function<void(Args...)> fn) {
        Entry e;
        e.obj = key;
        e.fn = std::move(fn);
        entries_.push_back(std::move(e));
    }
    void Unsubscribe(const void* key) {
        for (size_t i = entries_.size(); i-- > 0;)
            if (entries_[i].obj == key && entries_[i].methodSize == 0) {
                entries_.erase(entries_.begin() + static_cast<long>(i));
                return;
            }
    }
    void Raise(Args... args) const {
        if (entries_.empty()) return;
        std::vector<Entry> snapshot = entries_;
        for (const Entry& e : snapshot) {
            if (e.aliveGen != 0 && !Object::Resolve(e.aliveSlot, e.aliveGen)) continue;
            e.fn(args...);
        }
    }
    void operator()(Args... args) const { Raise(args...); }
    bool HasSubscribers() const { return !entries_.empty(); }
    size_t count() const { return entries_.size(); }
    void Clear() { entries_.clear(); }

private:
    struct Entry {
        const void* obj = nullptr;
        unsigned char method[2 * sizeof(void*)] = {};
        size_t methodSize = 0;
        uint32_t aliveSlot = 0, aliveGen = 0;
        std::function<void(Args...)> fn;
        bool SameAs(const Entry& o) const {
            return obj == o.obj && methodSize == o.methodSize && std::memcmp(method, o.method, methodSize) == 0;
        }
    };
    template <class C, class M>
    static Entry MakeKey(C* obj, M method) {
        static_assert(sizeof(M) <= 2 * sizeof(void*), "member pointer too large");
        Entry e;
        e.obj = obj;
        e.methodSize = sizeof(M);
        std::memcpy(e.method, &method, sizeof(M));
        if constexpr (std::is_base_of_v<Object, C>) {
            e.aliveSlot = obj->handleSlot();
            e.aliveGen = obj->handleGeneration();
        }
        return e;
    }
    std::vector<Entry> entries_;
};
