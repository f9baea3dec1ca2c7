/*
 * Wraps a callback with an identity, so that lists of them can be searched, deduplicated and
 * pruned. A bound call is identified by its target and method bytes, a free one by a serial
 * number. The list functions all rely on operator== for matching and on isValid() to decide what
 * may run.
 */
#include "engine/ui/BoundCall.h"

#include <algorithm>

BoundCall::BoundCall(std::function<void()> fn) : fn_(std::move(fn)) {
    static unsigned long long next = 0;
    if (fn_) serial_ = ++next;
}

bool BoundCall::isValid() const {
    if (!fn_) return false;
    if (keySize_ == 0) return true;
    Object* t = target_.get();
    if (!t) return false;
    // A component already being destroyed can still be reached through the ref, so it is ruled out
    // here.
    if (auto* c = dynamic_cast<Component*>(t)) return !c->isDestroying();
    return true;
}

bool BoundCall::Execute() const {
    if (!isValid()) return false;
    fn_();
    return true;
}

bool BoundCall::operator==(const BoundCall& o) const {
    // Key size 0 marks a call without a target. Copies share a serial, and two empty calls match
    // because both keep serial 0.
    if (keySize_ == 0 || o.keySize_ == 0) return keySize_ == o.keySize_ && serial_ == o.serial_;
    return target_ == o.target_ && keySize_ == o.keySize_ && std::memcmp(key_, o.key_, keySize_) == 0;
}

void BoundCall::Execute(std::vector<BoundCall>& list) {
    if (list.empty()) return;
    // Snapshot: a callback may change the list it is on.
    std::vector<BoundCall> snapshot = list;
    for (const BoundCall& d : snapshot) {
        // Checked just before each call, because an earlier callback may have destroyed this
        // target.
        if (!d.isValid()) continue;
        // Removed before it runs, so a callback that adds itself again is not refused as a
        // duplicate.
        if (d.oneShot) {
            auto it = std::find(list.begin(), list.end(), d);
            if (it != list.end()) list.erase(it);
        }
        d.fn_();
    }
}

void BoundCall::Set(std::vector<BoundCall>& list, BoundCall del) {
    list.clear();
    list.push_back(std::move(del));
}

void BoundCall::Add(std::vector<BoundCall>& list, BoundCall del, bool oneShot) {
    if (del.fn_ && std::find(list.begin(), list.end(), del) != list.end()) return;
    del.oneShot = del.oneShot || oneShot;
    list.push_back(std::move(del));
}

bool BoundCall::Remove(std::vector<BoundCall>& list, const BoundCall& del) {
    auto it = std::find(list.begin(), list.end(), del);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

bool BoundCall::IsValid(const std::vector<BoundCall>& list) {
    return std::any_of(list.begin(), list.end(), [](const BoundCall& d) { return d.isValid(); });
}
