/*
 * Gives the frame loop its time, either by sleeping on the steady clock or by adding a fixed step.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <thread>

namespace {
double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

SystemClock::SystemClock() : start_(SteadySeconds()) {}

double SystemClock::Now() { return SteadySeconds() - start_; }

double SystemClock::BeginFrame(double target) {
    double now = Now();
    if (target > 0.0 && lastFrame_ > 0.0) {
        // Sleeps only for the rest of the frame: last frame at 1.000, target 0.020 and now 1.005
        // leave 0.015. A late frame doesn't wait.
        double wait = lastFrame_ + target - now;
        if (wait > 0.0) {
            std::this_thread::sleep_for(std::chrono::duration<double>(wait));
            now = Now();
        }
    }
    lastFrame_ = now;
    return now;
}

double HeadlessClock::BeginFrame(double target) {
    double step = step_ > 0.0 ? step_ : (target > 0.0 ? target : 1.0 / 60.0);
    now_ += step;
    return now_;
}
