/*
 * Pairs a callable with an identity and offers list operations built on it. A delegate with a key
 * is tied to a target object and runs only while that target lives; one without a key is free and
 * carries a serial number. Running a list works on a copy, while removals go to the caller's list.
 */
#include "engine/ui/EventDelegate.h"

#include <algorithm>

EventDelegate::EventDelegate(std::function<void()> fn) : fn_(std::move(fn)) {
    static unsigned long long next = 0;
    // An empty function takes no number and keeps the default serial.
    if (fn_) serial_ = ++next;
}

bool EventDelegate::isValid() const {
    if (!fn_) return false;
    if (keySize_ == 0) return true;
    Object* t = target_.get();
    if (!t) return false;
    // Being destroyed counts as gone, even though the ref still returns the component.
    if (auto* c = dynamic_cast<Component*>(t)) return !c->isDestroying();
    return true;
}

bool EventDelegate::Execute() const {
    if (!isValid()) return false;
    fn_();
    return true;
}

bool EventDelegate::operator==(const EventDelegate& o) const {
    // If either side is free, both must be, and their serials must agree; a bound delegate
    // therefore never equals a free one.
    if (keySize_ == 0 || o.keySize_ == 0) return keySize_ == o.keySize_ && serial_ == o.serial_;
    return target_ == o.target_ && keySize_ == o.keySize_ && std::memcmp(key_, o.key_, keySize_) == 0;
}

void EventDelegate::Execute(std::vector<EventDelegate>& list) {
    if (list.empty()) return;
    // Snapshot: a callback may change the list it is on.
    std::vector<EventDelegate> snapshot = list;
    for (const EventDelegate& d : snapshot) {
        if (!d.isValid()) continue;
        if (d.oneShot) {
            auto it = std::find(list.begin(), list.end(), d);
            // An earlier callback may already have removed this entry, so not finding it is
            // normal.
            if (it != list.end()) list.erase(it);
        }
        d.fn_();
    }
}

void EventDelegate::Set(std::vector<EventDelegate>& list, EventDelegate del) {
    list.clear();
    list.push_back(std::move(del));
}

void EventDelegate::Add(std::vector<EventDelegate>& list, EventDelegate del, bool oneShot) {
    // Delegates without a function skip the duplicate test and are appended each time.
    if (del.fn_ && std::find(list.begin(), list.end(), del) != list.end()) return;
    // A one-shot mark already on the delegate survives a false argument.
    del.oneShot = del.oneShot || oneShot;
    list.push_back(std::move(del));
}

bool EventDelegate::Remove(std::vector<EventDelegate>& list, const EventDelegate& del) {
    auto it = std::find(list.begin(), list.end(), del);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

bool EventDelegate::IsValid(const std::vector<EventDelegate>& list) {
    return std::any_of(list.begin(), list.end(), [](const EventDelegate& d) { return d.isValid(); });
}
