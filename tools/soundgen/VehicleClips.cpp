#include "tools/soundgen/VehicleClips.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kTwoPi = 6.283185307179586;
constexpr int kLoopRate = 22050;
constexpr int kShotRate = 44100;

// One engine layer: a train of combustion pulses at the firing rate of a four-stroke engine.
struct EngineTone {
    const char* name;
    const char* description;
    double rpm;          // wanted reference rpm (adjusted so the loop holds whole engine cycles)
    double load;         // 0 coasting .. 1 full throttle
    double seconds;      // about this long
    int cutPeriod = 0;   // limiter: ignition cut pattern repeats every this many engine cycles
    int cutCycles = 0;   //          of which this many fire nothing
    double whineHz = 0;  // reversing: straight-cut gear whine near this frequency
    int cylinders = 4;
    double pipeHz = 95;  // exhaust pipe resonance at idle, Hz (a bigger engine rings lower)
    double bright = 1;   // muffler opening: above 1 a freer, rasping exhaust
    double phase = 0;    // the first firing this share of a firing interval into the loop
};

ClipInfo MakeEngine(const EngineTone& e) {
    const int cylinders = std::clamp(e.cylinders, 1, 8);
    const int rate = kLoopRate;
    // A four-stroke cycle is two revolutions. Whole cycles per loop keep every engine order
    // (half, first, second...) periodic, so the loop joins without a click.
    double cycleHz = e.rpm / 120.0;
    int64_t cycles = std::max<int64_t>(1, std::llround(cycleHz * e.seconds));
    if (e.cutPeriod > 0) cycles = (cycles + e.cutPeriod - 1) / e.cutPeriod * e.cutPeriod;
    const int64_t frames = std::llround(cycles * rate / cycleHz);
    cycleHz = static_cast<double>(cycles) * rate / static_cast<double>(frames);
    const double firingHz = cycleHz * cylinders;
    const double interval = 1.0 / firingHz;

    SynthBuffer pulses = SynthBuffer::Frames(rate, frames, true);
    NoiseSource rnd(e.name);
    // Cylinders differ a little in strength and timing: that gives the uneven, throaty half-order.
    const double cylAmp[8] = {1.0, 0.84, 0.95, 0.78, 0.9, 0.82, 0.97, 0.8};
    const double cylLate[8] = {0.0, 0.035, -0.02, 0.025, -0.03, 0.015, 0.03, -0.01};
    const double ringHz = e.pipeHz + 45.0 * e.load + e.rpm * 0.006;  // exhaust pipe resonance
    const double ringTau = 0.004 + 0.25 * interval;
    const double thumpWidth = 0.45 * interval;
    for (int64_t ev = 0; ev < cycles * cylinders; ++ev) {
        const int cyl = static_cast<int>(ev % cylinders);
        const int64_t cycle = ev / cylinders;
        if (e.cutPeriod > 0 && cycle % e.cutPeriod < e.cutCycles) continue;  // ignition cut
        const double amp = cylAmp[cyl] * (1.0 + 0.08 * rnd.White()) * (0.55 + 0.45 * e.load);
        const double start = (static_cast<double>(ev) + cylLate[cyl] + e.phase) * interval;
        const double clickAmp = 0.15 + 0.35 * e.load;
        pulses.Render(start, ringTau * 7.0 + thumpWidth, [&](double t) {
            double v = 0.0;
            if (t < thumpWidth) v += 0.9 * std::sin(3.14159265 * t / thumpWidth);  // pressure pulse
            const double ring = std::exp(-t / ringTau);
            v += ring * (0.7 * std::sin(kTwoPi * ringHz * t) + 0.3 * std::sin(kTwoPi * ringHz * 2.7 * t + 1.3));
            v += clickAmp * std::exp(-t / 0.0012) * rnd.White();
            return static_cast<float>(v * amp);
        });
        // The limiter crackles as unburnt fuel lights in the pipe after a cut.
        if (e.cutPeriod > 0 && cycle % e.cutPeriod == e.cutCycles && cyl == 0) {
            pulses.Render(start - interval * 0.5, 0.03, [&](double t) {
                return static_cast<float>(1.4 * std::exp(-t / 0.006) * rnd.White());
            });
        }
    }

    // Valve train and mechanical clatter, breathing with the firing rate.
    SynthBuffer mech = SynthBuffer::Frames(rate, frames, true);
    rnd.Fill(mech, 1.0f);
    Biquad::BandPass(rate, 1900, 1.2).Apply(mech);
    mech.Shape([&](double t) { return static_cast<float>((0.05 + 0.06 * e.load) * (0.6 + 0.4 * std::cos(kTwoPi * firingHz * t))); });
    // Intake roar under load.
    SynthBuffer intake = SynthBuffer::Frames(rate, frames, true);
    rnd.Fill(intake, 1.0f);
    Biquad::LowPass(rate, 450, 0.9).Apply(intake);
    intake.Shape([&](double t) { return static_cast<float>(0.6 * e.load * (0.5 + 0.5 * std::cos(kTwoPi * firingHz * t + 0.7))); });

    pulses.Mix(mech, 0.0);
    pulses.Mix(intake, 0.0);
    // Muffler: darker at idle, opening up with load and revs.
    Biquad::LowPass(rate, (650 + 1700 * e.load + 0.3 * e.rpm) * e.bright, 0.8).Apply(pulses);
    Biquad::Peak(rate, firingHz * 2.0, 1.0, 3.0).Apply(pulses);
    pulses.Normalize(1.0f);
    pulses.Saturate(static_cast<float>(1.2 + 2.0 * e.load));

    if (e.whineHz > 0) {
        // A whole number of whine periods per engine cycle keeps the loop periodic.
        const double order = std::max(1.0, std::round(e.whineHz / cycleHz));
        const double whine = order * cycleHz;
        const float level = pulses.Rms() * 0.9f;
        pulses.Render(0.0, pulses.seconds(), [&](double t) {
            return static_cast<float>(level * (std::sin(kTwoPi * whine * t) + 0.3 * std::sin(kTwoPi * whine * 2 * t)));
        });
    }
    pulses.Normalize(0.85f);

    ClipInfo info{e.name, "engine", e.description, true, cycleHz * 120.0, firingHz, 0, std::move(pulses)};
    return info;
}

// A looping whistle or whine at a whole number of cycles per loop.
ClipInfo MakeWhine(const char* name, const char* description, double hz, double seconds, const std::vector<double>& partials,
                   double noiseLevel, double noiseHz, double flutterHz, double flutterDepth, double referenceRpm) {
    const int rate = kLoopRate;
    SynthBuffer buf(rate, seconds, true);
    const double f = std::round(hz * seconds) / seconds;
    const double flutter = std::round(flutterHz * seconds) / seconds;
    for (size_t p = 0; p < partials.size(); ++p) {
        const double fp = f * static_cast<double>(p + 1);
        if (fp > rate * 0.45) break;
        // A companion a few cycles per loop sharp beats slowly, like a real rotor.
        const double beat = fp + 2.0 / seconds;
        buf.Render(0.0, seconds, [&](double t) {
            return static_cast<float>(partials[p] * (std::sin(kTwoPi * fp * t) + 0.25 * std::sin(kTwoPi * beat * t + p)));
        });
    }
    NoiseSource rnd(name);
    SynthBuffer air(rate, seconds, true);
    rnd.Fill(air, 1.0f);
    Biquad::BandPass(rate, noiseHz, 1.5).Apply(air);
    buf.Mix(air, 0.0, static_cast<float>(noiseLevel * 3.0));
    buf.Shape([&](double t) { return static_cast<float>(1.0 - flutterDepth * (0.5 + 0.5 * std::sin(kTwoPi * flutter * t))); });
    buf.Normalize(0.8f);
    return ClipInfo{name, "engine", description, true, referenceRpm, f, 0, std::move(buf)};
}

// Noise through a band-pass that sweeps from f0 to f1, shaped by env.
void SweptNoise(SynthBuffer& buf, NoiseSource& rnd, double start, double duration, double f0, double f1, double q, float amp,
                const std::function<float(double)>& env) {
    Biquad filter = Biquad::BandPass(buf.rate(), f0, q);
    const int64_t count = std::llround(duration * buf.rate());
    const int64_t off = std::llround(start * buf.rate());
    for (int64_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / buf.rate();
        if (i % 32 == 0) filter.Retune(Biquad::BandPass(buf.rate(), f0 * std::pow(f1 / f0, t / duration), q));
        buf.Add(off + i, filter.Process(rnd.White()) * amp * env(t));
    }
}

ClipInfo BlowOff(const char* name, const char* description, double seconds, double flutterHz) {
    SynthBuffer buf(kShotRate, seconds, false);
    NoiseSource rnd(name);
    auto env = [&](double t) {
        float e = Env::Perc(t, 0.008, seconds * 0.28);
        if (flutterHz > 0) e *= static_cast<float>(0.55 + 0.45 * std::cos(kTwoPi * flutterHz * t));  // compressor surge
        return e;
    };
    SweptNoise(buf, rnd, 0.0, seconds, 4200, 1500, 2.5, 1.0f, env);
    SweptNoise(buf, rnd, 0.0, seconds, 7000, 5000, 1.0, 0.35f, env);
    buf.Normalize(0.85f);
    return ClipInfo{name, "engine", description, false, 0, 0, 0, std::move(buf)};
}

ClipInfo ShiftClack() {
    SynthBuffer buf(kShotRate, 0.3, false);
    NoiseSource rnd("shift_clack");
    // Two metallic knocks: the lever leaving one gate and dropping into the next.
    const double hits[2][2] = {{0.0, 1.0}, {0.045, 0.75}};
    for (const auto& h : hits) {
        buf.Render(h[0], 0.2, [&](double t) {
            double v = 0.6 * std::exp(-t / 0.0015) * rnd.White();
            v += 0.5 * std::exp(-t / 0.012) * std::sin(kTwoPi * 1850 * t);
            v += 0.35 * std::exp(-t / 0.009) * std::sin(kTwoPi * 3150 * t + 0.4);
            v += 0.6 * std::exp(-t / 0.03) * std::sin(kTwoPi * 140 * t);  // the thunk of the gearbox
            return static_cast<float>(v * h[1]);
        });
    }
    Biquad::HighPass(kShotRate, 60).Apply(buf);
    buf.Normalize(0.85f);
    return ClipInfo{"shift_clack", "vehicle", "gear-shift clack: two short metallic knocks", false, 0, 0, 0, std::move(buf)};
}

ClipInfo ExhaustPop() {
    SynthBuffer buf(kShotRate, 0.45, false);
    NoiseSource rnd("exhaust_pop");
    const double pops[3][2] = {{0.0, 1.0}, {0.07, 0.65}, {0.155, 0.45}};
    for (const auto& p : pops) {
        SynthBuffer bang(kShotRate, 0.2, false);
        bang.Render(0.0, 0.2, [&](double t) {
            return static_cast<float>(Env::Perc(t, 0.0004, 0.016) * rnd.White() + 0.9 * Env::Perc(t, 0.001, 0.022) * std::sin(kTwoPi * 85 * t));
        });
        Biquad::LowPass(kShotRate, 1300, 0.9).Apply(bang);
        buf.Mix(bang, p[0], static_cast<float>(p[1]));
    }
    buf.Normalize(1.0f);
    buf.Saturate(2.5f);
    buf.Normalize(0.9f);
    return ClipInfo{"exhaust_pop", "vehicle", "exhaust pops on the overrun: three quick bangs", false, 0, 0, 0, std::move(buf)};
}

ClipInfo SkidLoop() {
    const double seconds = 2.0;
    SynthBuffer buf(kLoopRate, seconds, true);
    // Every modulation has a whole number of periods in the loop and the mean pitch a whole
    // number of cycles, so the squeal wraps without a click.
    auto voice = [&](double base, double amp, double phase) {
        auto freq = [=](double t) {
            return base + 45 * std::sin(kTwoPi * 1.5 * t + phase) + 25 * std::sin(kTwoPi * 3.5 * t + 1 + phase) + 12 * std::sin(kTwoPi * 7 * t);
        };
        auto env = [=](double t) {
            return static_cast<float>(amp * (0.7 + 0.18 * std::sin(kTwoPi * 2.5 * t + phase) + 0.12 * std::sin(kTwoPi * 6.5 * t + 2 * phase)));
        };
        buf.Tone(0.0, seconds, Wave::Sine, freq, env);
        buf.Tone(0.0, seconds, Wave::Sine, [=](double t) { return 2 * freq(t); },
                 [=](double t) { return 0.22f * env(t); });
    };
    voice(950, 1.0, 0.0);
    voice(1330, 0.45, 2.1);
    NoiseSource rnd("tyre_skid");
    SynthBuffer scrub(kLoopRate, seconds, true);
    rnd.Fill(scrub, 1.0f);
    Biquad::BandPass(kLoopRate, 1500, 1.5).Apply(scrub);
    buf.Mix(scrub, 0.0, 0.35f);
    buf.Normalize(0.8f);
    return ClipInfo{"tyre_skid", "vehicle", "tyre squeal loop (rubber sliding on tarmac)", true, 0, 950, 0, std::move(buf)};
}

ClipInfo CrashImpact() {
    const double seconds = 1.6;
    SynthBuffer buf(kShotRate, seconds, false);
    NoiseSource rnd("crash_impact");
    // Body thump with a falling pitch.
    buf.Tone(0.0, 0.6, Wave::Sine, [](double t) { return 45 + 70 * std::exp(-t / 0.05); },
             [](double t) { return Env::Perc(t, 0.002, 0.14); });
    // Crunch of bending panels: noise with crackling bursts.
    SynthBuffer crunch(kShotRate, seconds, false);
    crunch.Render(0.0, 0.6, [&](double t) { return Env::Perc(t, 0.001, 0.12) * rnd.White(); });
    for (int i = 0; i < 14; ++i) {
        const double at = rnd.Range(0.0f, 0.35f);
        const float amp = rnd.Range(0.3f, 0.8f);
        crunch.Render(at, 0.05, [&](double t) { return amp * Env::Perc(t, 0.0005, 0.008) * rnd.White(); });
    }
    Biquad::BandPass(kShotRate, 1400, 0.7).Apply(crunch);
    buf.Mix(crunch, 0.0, 1.6f);
    // Ringing sheet metal: inharmonic partials dying away.
    const double ring[5][3] = {{523, 0.35, 0.5}, {1187, 0.25, 0.35}, {1753, 0.2, 0.3}, {2641, 0.12, 0.22}, {3310, 0.08, 0.15}};
    for (const auto& r : ring) {
        buf.Render(0.01, seconds - 0.01, [&](double t) { return static_cast<float>(r[1] * Env::Perc(t, 0.002, r[2]) * std::sin(kTwoPi * r[0] * t)); });
    }
    // Debris: glass and small parts tinkling down.
    for (int i = 0; i < 18; ++i) {
        const double at = rnd.Range(0.15f, 1.1f);
        const double f = rnd.Range(2500.0f, 6000.0f);
        const float amp = rnd.Range(0.04f, 0.14f);
        buf.Render(at, 0.08, [&](double t) { return static_cast<float>(amp * Env::Perc(t, 0.0003, 0.015) * std::sin(kTwoPi * f * t)); });
    }
    buf.Normalize(1.0f);
    buf.Saturate(1.8f);
    buf.Normalize(0.9f);
    return ClipInfo{"crash_impact", "vehicle", "crash: heavy thump, crunching metal, ringing panels, debris", false, 0, 0, 0, std::move(buf)};
}
}  // namespace

void VehicleClips::AddAll(ClipSet& set) {
    const EngineTone engines[] = {
        {"engine_idle", "engine idling, throttle closed", 900, 0.1, 1.5},
        {"engine_low", "engine on throttle at low revs", 2000, 0.75, 1.5},
        {"engine_medium", "engine on throttle at medium revs", 3500, 0.9, 1.5},
        {"engine_high", "engine on throttle at high revs", 5500, 1.0, 1.5},
        {"engine_limiter", "engine bouncing off the rev limiter", 7000, 1.0, 1.5, 6, 2},
        {"engine_reverse", "engine in reverse with straight-cut gear whine", 2500, 0.5, 1.5, 0, 0, 900},
    };
    for (const EngineTone& e : engines) set.Add(MakeEngine(e));

    // One engine per car class, its layers at the rpm the class's curves cross over at (the
    // gearbox runs every class from 2000 to 7000 rpm): a small four, a turbo five, a
    // supercharged six and a hard-revving turbo four.
    struct ClassEngine {
        const char* prefix;
        const char* kind;
        int cylinders;
        double pipeHz, bright;
    };
    const ClassEngine classes[] = {
        {"engine_i4", "small four-cylinder", 4, 110, 1.15},
        {"engine_i5t", "turbocharged five-cylinder", 5, 85, 0.95},
        {"engine_v6s", "supercharged six-cylinder", 6, 70, 0.8},
        {"engine_i4t", "turbocharged four-cylinder, free exhaust", 4, 100, 1.4},
    };
    struct ClassLayer {
        const char* suffix;
        const char* what;
        double rpm, load;
        int cutPeriod, cutCycles;
        double whineHz;
    };
    const ClassLayer layers[] = {
        {"idle", "at idle", 2000, 0.15, 0, 0, 0},          {"low", "on throttle at low revs", 3200, 0.75, 0, 0, 0},
        {"medium", "on throttle at medium revs", 4500, 0.9, 0, 0, 0}, {"high", "on throttle at high revs", 6200, 1.0, 0, 0, 0},
        {"limiter", "on the rev limiter", 7000, 1.0, 6, 2, 0},  {"reverse", "in reverse with gear whine", 3000, 0.5, 0, 0, 900},
    };
    for (const ClassEngine& c : classes)
        for (const ClassLayer& l : layers) {
            const std::string name = std::string(c.prefix) + "_" + l.suffix;
            const std::string description = std::string(c.kind) + " " + l.what;
            // The loop joins between two firings, where the wave is smoothest.
            EngineTone e{name.c_str(), description.c_str(), l.rpm, l.load, 1.5, l.cutPeriod, l.cutCycles, l.whineHz, c.cylinders, c.pipeHz, c.bright, 0.5};
            set.Add(MakeEngine(e));
        }

    set.Add(MakeWhine("turbo_whistle", "turbo spooling: high whistle with air rush", 2800, 1.0, {0.5, 0.08}, 0.3, 2800, 6, 0.08, 0));
    set.Add(MakeWhine("turbo_whistle_max", "turbo at full boost near the limiter: higher whistle, fluttering", 3600, 1.0, {0.45, 0.05}, 0.45, 3300, 12, 0.25, 0));
    set.Add(BlowOff("turbo_blowoff_short", "turbo blow-off valve: short pssh", 0.45, 0));
    set.Add(BlowOff("turbo_blowoff_long", "turbo blow-off valve: long fluttering pssh-tu-tu", 1.0, 14));
    set.Add(MakeWhine("supercharger_on", "supercharger whine on throttle", 1100, 1.0, {0.6, 0.35, 0.15, 0.08}, 0.15, 2000, 0, 0, 4000));
    set.Add(MakeWhine("supercharger_off", "supercharger freewheeling off throttle: softer whine, more air", 1100, 1.0, {0.35, 0.12, 0.04}, 0.35, 1800, 0, 0, 4000));
    set.Add(ShiftClack());
    set.Add(ExhaustPop());
    set.Add(SkidLoop());
    set.Add(CrashImpact());
}
