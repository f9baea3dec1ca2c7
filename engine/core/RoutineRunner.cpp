/*
 * Keeps a list of started coroutines and resumes each one when its wait is over. Start takes over
 * the coroutine frame and runs it to its first suspension; each suspension leaves an armed
 * WaitSpec in the promise, which Resume tests in later phases. Ending a routine has two steps:
 * Finish marks the entry dead and updates the shared state, and Sweep later removes it from the
 * list. Sweep waits until no routine is being stepped, because routines can start and stop others,
 * or themselves, while running.
 */
#include "engine/core/RoutineRunner.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

struct RoutineRunner::Entry {
    Routine::Handle handle;
    std::shared_ptr<RoutineState> state;
    RoutineContext context;
    bool dead = false;
    bool running = false;
};

namespace {
// Starts at 1 because Coroutine::id() returns 0 for an empty handle.
uint64_t g_nextId = 1;
int g_depth = 0;  // nesting of Resume/Start, so sweeping never frees a running frame
bool g_needSweep = false;
// Live routines per behaviour, so deactivating objects without routines costs nothing.
std::unordered_map<const Behaviour*, int>& g_perBehaviour = *new std::unordered_map<const Behaviour*, int>();
}  // namespace

std::vector<std::unique_ptr<RoutineRunner::Entry>>& RoutineRunner::entries() {
    static auto* list = new std::vector<std::unique_ptr<Entry>>();  // outlives static destruction
    return *list;
}

// Turns relative waits into absolute ones, so Resume only compares: 3 frames requested in frame 10
// become target frame 13. The spec then moves to the promise, where Resume reads it.
void Routine::WaitAwaiter::await_suspend(Handle) noexcept {
    spec.armedFrame = Time::frameCount();
    switch (spec.kind) {
        case WaitSpec::Kind::ScaledSeconds: spec.seconds += Time::time(); break;
        case WaitSpec::Kind::RealSeconds: spec.seconds += Time::realtimeSinceStartup(); break;
        case WaitSpec::Kind::Frames: spec.frames += Time::frameCount(); break;
        default: break;
    }
    p->wait = std::move(spec);
}

Routine::WaitAwaiter Routine::promise_type::await_transform(Routine child) {
    RoutineContext ctx = context;
    // The child runs at once. If it finishes without suspending, the returned handle is already
    // done and the parent continues without waiting.
    Coroutine c = RoutineRunner::Start(std::move(child), ctx);
    return await_transform(c);
}

Coroutine RoutineRunner::Start(Routine routine, RoutineContext context) {
    Routine::Handle h = routine.release();
    if (!h) return Coroutine();
    auto& p = h.promise();
    p.context = context;
    p.state->id = g_nextId++;
    auto entry = std::make_unique<Entry>();
    entry->handle = h;
    entry->state = p.state;
    entry->context = std::move(context);
    // The pointer survives growth of the list, since entries are held by unique_ptr; Step may
    // start further routines and reallocate it.
    Entry* e = entry.get();
    if (e->context.behaviour) ++g_perBehaviour[e->context.behaviour];
    entries().push_back(std::move(entry));
    Coroutine result(e->state);
    Step(*e);
    return result;
}

void RoutineRunner::Step(Entry& e) {
    // While the depth is raised, a Stop from inside the routine can only mark entries, leaving its
    // own frame intact until it suspends.
    ++g_depth;
    e.running = true;
    e.handle.resume();
    e.running = false;
    --g_depth;
    if (e.handle.done()) Finish(e);
}

void RoutineRunner::Finish(Entry& e) {
    // Makes a second call harmless, so the behaviour's count drops once per routine.
    if (e.dead) return;
    e.dead = true;
    e.state->done = true;
    if (e.context.behaviour) {
        auto it = g_perBehaviour.find(e.context.behaviour);
        if (it != g_perBehaviour.end() && --it->second <= 0) g_perBehaviour.erase(it);
    }
    g_needSweep = true;
    // A frame that is still executing cannot be destroyed here; Sweep does it later. The entry
    // itself stays listed, so callers may finish entries while looping.
    if (!e.running && e.handle) {
        if (e.handle.promise().error) {
            try {
                std::rethrow_exception(e.handle.promise().error);
            } catch (const std::exception& ex) {
                Log::Error(std::string("routine failed: ") + ex.what());
            } catch (...) {
                Log::Error("routine failed with an unknown exception");
            }
        }
        e.handle.destroy();
        e.handle = {};
    }
}

void RoutineRunner::Resume(Phase phase) {
    auto& list = entries();
    // Routines started during this pass lie beyond n; Start has already run them, so they wait for
    // a later pass.
    const size_t n = list.size();
    const int frame = Time::frameCount();
    for (size_t i = 0; i < n && i < list.size(); ++i) {
        Entry* e = list[i].get();
        if (e->dead || e->running) continue;
        // Generation 0 means no owner. Otherwise a handle that no longer resolves ends the
        // routine.
        if (e->context.ownerGen != 0 && !Object::Resolve(e->context.ownerSlot, e->context.ownerGen)) {
            Finish(*e);
            continue;
        }
        WaitSpec& w = e->handle.promise().wait;
        bool ready = false;
        switch (w.kind) {
            case WaitSpec::Kind::EndOfFrame: ready = phase == Phase::EndOfFrame && w.armedFrame <= frame; break;
            case WaitSpec::Kind::FixedUpdate: ready = phase == Phase::FixedUpdate; break;
            default:
                if (phase != Phase::Update) break;
                switch (w.kind) {
                    // Strictly later: a wait armed in frame 10 resumes in frame 11, not in the
                    // same frame.
                    case WaitSpec::Kind::NextFrame: ready = frame > w.armedFrame; break;
                    case WaitSpec::Kind::Frames: ready = frame >= w.frames; break;
                    case WaitSpec::Kind::ScaledSeconds: ready = Time::time() >= w.seconds; break;
                    case WaitSpec::Kind::RealSeconds: ready = Time::realtimeSinceStartup() >= w.seconds; break;
                    case WaitSpec::Kind::Until: ready = w.pred(); break;
                    case WaitSpec::Kind::While: ready = !w.pred(); break;
                    // A child awaited as a Routine sits after its parent in the list, so the
                    // parent notices its end in the next Update pass.
                    case WaitSpec::Kind::Child: ready = !w.child || w.child->done; break;
                    default: break;
                }
        }
        if (ready) Step(*e);
    }
    Sweep();
}

void RoutineRunner::Sweep() {
    if (g_depth > 0 || !g_needSweep) return;
    g_needSweep = false;
    auto& list = entries();
    for (auto& e : list)
        if (e->dead && e->handle) {
            e->handle.destroy();
            e->handle = {};
        }
    std::erase_if(list, [](const std::unique_ptr<Entry>& e) { return e->dead; });
}

bool RoutineRunner::Stop(const Coroutine& c) {
    if (!c.state()) return false;
    for (auto& e : entries())
        if (!e->dead && e->state == c.state()) {
            Finish(*e);
            // Sweeping erases from the list being looped over, so the loop must be left at once.
            Sweep();
            return true;
        }
    return false;
}

// Marks all matches first and sweeps after the loop, which keeps the iteration valid.
void RoutineRunner::StopBehaviour(const Behaviour* b) {
    if (!g_perBehaviour.contains(b)) return;
    bool any = false;
    for (auto& e : entries())
        if (!e->dead && e->context.behaviour == b) {
            Finish(*e);
            any = true;
        }
    if (any) Sweep();
}

int RoutineRunner::StopTag(const std::string& tag) {
    int n = 0;
    for (auto& e : entries())
        if (!e->dead && e->context.tag == tag) {
            Finish(*e);
            ++n;
        }
    Sweep();
    return n;
}

void RoutineRunner::StopAll() {
    for (auto& e : entries()) Finish(*e);
    Sweep();
}

int RoutineRunner::runningCount() {
    int n = 0;
    // Dead entries may still be listed while they await a sweep.
    for (auto& e : entries()) n += e->dead ? 0 : 1;
    return n;
}
