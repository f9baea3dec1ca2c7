/*
 * Links a behaviour to state held elsewhere: its routines belong to RoutineRunner, its delayed
 * calls to the list in ObjectSystem::invokes(). Entries there are matched to their behaviour by
 * owner, so one behaviour's cancel leaves those of others alone. The destructor stops the routines
 * before it unregisters the behaviour.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectSystem.h"
#include "engine/core/RoutineRunner.h"
#include "engine/core/Time.h"

Behaviour::~Behaviour() {
    RoutineRunner::StopBehaviour(this);
    ObjectSystem::Unregister(this);
}

void Behaviour::setEnabled(bool e) {
    // Setting the current value again is a no-op, so OnEnable and OnDisable don't repeat.
    if (e == enabled_) return;
    ObjectSystem::EnableBehaviour(this, e);
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject() && gameObject()->activeInHierarchy(); }

Coroutine Behaviour::StartCoroutine(Routine routine) {
    if (!gameObject() || !gameObject()->activeInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the game object '" + name() + "' is inactive!");
        return Coroutine();
    }
    RoutineContext ctx;
    ctx.ownerSlot = handleSlot();
    ctx.ownerGen = handleGeneration();
    ctx.behaviour = this;
    return RoutineRunner::Start(std::move(routine), std::move(ctx));
}

void Behaviour::StopCoroutine(const Coroutine& c) { RoutineRunner::Stop(c); }

void Behaviour::StopAllCoroutines() { RoutineRunner::StopBehaviour(this); }

void Behaviour::Invoke(const std::string& name, float delay, std::function<void()> fn) {
    // A rate of -1 marks a single call; the rest is shared with the repeating form.
    InvokeRepeating(name, delay, -1.0f, std::move(fn));
}

void Behaviour::InvokeRepeating(const std::string& name, float delay, float rate, std::function<void()> fn) {
    ObjectSystem::InvokeEntry e;
    e.owner = Ref<Behaviour>(this);
    e.name = name;
    // A negative delay counts as none: at time 10, a delay of 2 is due at 12 and a delay of -3 at
    // 10.
    e.due = static_cast<double>(Time::time()) + (delay > 0.0f ? delay : 0.0f);
    e.rate = rate;
    e.fn = std::move(fn);
    ObjectSystem::invokes().push_back(std::move(e));
}

// Marks entries dead instead of erasing them, so the list keeps its size and positions even if a
// cancel comes while it is being walked.
void Behaviour::CancelInvoke() {
    for (auto& e : ObjectSystem::invokes())
        if (e.owner.get() == this) e.dead = true;
}

void Behaviour::CancelInvoke(const std::string& name) {
    for (auto& e : ObjectSystem::invokes())
        if (e.owner.get() == this && e.name == name) e.dead = true;
}

bool Behaviour::IsInvoking() const {
    for (auto& e : ObjectSystem::invokes())
        if (!e.dead && e.owner.get() == this) return true;
    return false;
}

// Cancelled entries may still be in the list, so dead ones are skipped.
bool Behaviour::IsInvoking(const std::string& name) const {
    for (auto& e : ObjectSystem::invokes())
        if (!e.dead && e.owner.get() == this && e.name == name) return true;
    return false;
}
