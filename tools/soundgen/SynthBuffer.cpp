/*
 * Provides the sample-level tools for building sounds: a buffer, repeatable noise, second-order
 * filters, envelopes and note pitch. Rendering, tones and mixing turn seconds into sample
 * positions and write through Add, which alone decides whether a position wraps or is dropped.
 * Writes accumulate, whereas shaping, saturating, filtering and normalising rework whatever the
 * buffer holds at that moment, so the order of calls changes the result.
 */
#include "tools/soundgen/SynthBuffer.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kTwoPi = 6.283185307179586;

// Amplitude of harmonic n (1-based) of a unit waveform; 0 for the harmonics a wave lacks.
double HarmonicAmp(Wave wave, int n) {
    switch (wave) {
    case Wave::Sine: return n == 1 ? 1.0 : 0.0;
    // The 0.6 factor puts square and saw at a level of about 0.6, while sine and triangle peak
    // near 1.
    case Wave::Square: return (n % 2 == 1) ? 4.0 / (3.14159265 * n) * 0.6 : 0.0;
    case Wave::Saw: return 2.0 / (3.14159265 * n) * 0.6 * ((n % 2 == 1) ? 1 : -1);
    case Wave::Triangle: {
        if (n % 2 == 0) return 0.0;
        // Odd harmonics alternate in sign: n = 1 is positive, 3 negative, 5 positive.
        double s = ((n / 2) % 2 == 0) ? 1 : -1;
        return s * 8.0 / (9.8696 * n * n);
    }
    }
    return 0.0;
}
}  // namespace

SynthBuffer::SynthBuffer(int rate, double seconds, bool loop)
    : rate_(rate), loop_(loop), data_(static_cast<size_t>(std::llround(seconds * rate)), 0.0f) {}

SynthBuffer SynthBuffer::Frames(int rate, int64_t frames, bool loop) {
    SynthBuffer b(rate, 0.0, loop);
    b.data_.assign(static_cast<size_t>(frames), 0.0f);
    return b;
}

void SynthBuffer::Add(int64_t i, float v) {
    const int64_t n = size();
    // An empty buffer has to leave here, because the modulo below would divide by zero.
    if (n == 0) return;
    if (loop_) {
        i %= n;
        // The remainder keeps the sign of i: with 10 samples, -3 stays -3 and becomes 7 here.
        if (i < 0) i += n;
    } else if (i < 0 || i >= n) {
        return;
    }
    data_[static_cast<size_t>(i)] += v;
}

void SynthBuffer::Mix(const SynthBuffer& other, double start, float gain) {
    const int64_t off = std::llround(start * rate_);
    // Samples are paired one for one with no resampling, so both buffers need the same rate.
    for (int64_t i = 0; i < other.size(); ++i) Add(off + i, other[i] * gain);
}

void SynthBuffer::Render(double start, double duration, const std::function<float(double)>& fn) {
    const int64_t off = std::llround(start * rate_);
    const int64_t count = std::llround(duration * rate_);
    // fn runs even for samples that Add drops, so a noise source inside it advances equally
    // wherever the sound is placed.
    for (int64_t i = 0; i < count; ++i) Add(off + i, fn(static_cast<double>(i) / rate_));
}

void SynthBuffer::Tone(double start, double duration, Wave wave, const std::function<double(double)>& freq,
                       const std::function<float(double)>& env) {
    const int64_t off = std::llround(start * rate_);
    const int64_t count = std::llround(duration * rate_);
    const double nyquist = rate_ * 0.5;
    double phase = 0.0;  // in cycles
    for (int64_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate_;
        const double f = freq(t);
        const float e = env(t);
        // Silent samples skip the harmonic sum, but the phase below still advances.
        if (e != 0.0f) {
            // sin(n x) by rotation, one sin/cos per sample however many harmonics.
            const double s1 = std::sin(kTwoPi * phase), c1 = std::cos(kTwoPi * phase);
            double sn = s1, cn = c1, v = 0.0;
            // The sum stops a little below Nyquist: at 22050 Hz the limit is 10473.75 Hz, so a 440
            // Hz saw gets 23 harmonics. Low notes stop at 64 instead, and a fundamental above the
            // limit gives silence.
            for (int n = 1; n * f < nyquist * 0.95 && n <= 64; ++n) {
                v += HarmonicAmp(wave, n) * sn;
                if (wave == Wave::Sine) break;
                // The new sine waits in s2 because the cosine update still needs the old one.
                const double s2 = sn * c1 + cn * s1;
                cn = cn * c1 - sn * s1;
                sn = s2;
            }
            Add(off + i, static_cast<float>(v) * e);
        }
        // Adding up frequency sample by sample keeps the wave continuous while freq(t) moves.
        // Computing the phase as f times t would jump as f changes.
        phase += f / rate_;
        phase -= std::floor(phase);
    }
}

void SynthBuffer::Tone(double start, double duration, Wave wave, double freq, const std::function<float(double)>& env) {
    Tone(start, duration, wave, [freq](double) { return freq; }, env);
}

void SynthBuffer::Shape(const std::function<float(double)>& fn) {
    for (int64_t i = 0; i < size(); ++i) data_[static_cast<size_t>(i)] *= fn(static_cast<double>(i) / rate_);
}

void SynthBuffer::Scale(float gain) {
    for (float& s : data_) s *= gain;
}

void SynthBuffer::Saturate(float drive) {
    // Dividing by this maps an input of 1 back to 1. drive must not be zero, as that would divide
    // zero by zero.
    const float norm = std::tanh(drive);
    for (float& s : data_) s = std::tanh(drive * s) / norm;
}

float SynthBuffer::Peak() const {
    float p = 0.0f;
    for (float s : data_) p = std::max(p, std::fabs(s));
    return p;
}

float SynthBuffer::Rms() const {
    if (data_.empty()) return 0.0f;
    double sum = 0.0;
    for (float s : data_) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(data_.size())));
}

void SynthBuffer::Normalize(float peak) {
    const float p = Peak();
    // A silent or empty buffer has no peak to scale from and is left as it is.
    if (p > 0.0f) Scale(peak / p);
}

// Xorshift can never leave a zero state, so a zero seed is replaced.
NoiseSource::NoiseSource(uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}

NoiseSource::NoiseSource(const std::string& seedText) : state_(1469598103934665603ull) {
    for (unsigned char c : seedText) state_ = (state_ ^ c) * 1099511628211ull;  // FNV-1a
    if (!state_) state_ = 1;
}

float NoiseSource::White() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    // The top 53 bits fill a double exactly. Dividing by 2^53 and doubling gives a span of 2,
    // shifted to start at -1.
    return static_cast<float>(static_cast<double>(state_ >> 11) * (2.0 / 9007199254740992.0) - 1.0);
}

float NoiseSource::Range(float lo, float hi) { return lo + (White() * 0.5f + 0.5f) * (hi - lo); }

void NoiseSource::Fill(SynthBuffer& buf, float amp) {
    for (int64_t i = 0; i < buf.size(); ++i) buf[i] += White() * amp;
}

Biquad Biquad::LowPass(int rate, double freq, double q) {
    const double w = kTwoPi * freq / rate, cw = std::cos(w), alpha = std::sin(w) / (2 * q);
    Biquad b;
    const double a0 = 1 + alpha;
    // Coefficients are divided by a0 up front, so Process needs no division. The gain at 0 Hz
    // works out as 1.
    b.b0_ = (1 - cw) / 2 / a0; b.b1_ = (1 - cw) / a0; b.b2_ = (1 - cw) / 2 / a0;
    b.a1_ = -2 * cw / a0; b.a2_ = (1 - alpha) / a0;
    return b;
}

Biquad Biquad::HighPass(int rate, double freq, double q) {
    const double w = kTwoPi * freq / rate, cw = std::cos(w), alpha = std::sin(w) / (2 * q);
    Biquad b;
    const double a0 = 1 + alpha;
    b.b0_ = (1 + cw) / 2 / a0; b.b1_ = -(1 + cw) / a0; b.b2_ = (1 + cw) / 2 / a0;
    b.a1_ = -2 * cw / a0; b.a2_ = (1 - alpha) / a0;
    return b;
}

Biquad Biquad::BandPass(int rate, double freq, double q) {
    const double w = kTwoPi * freq / rate, cw = std::cos(w), alpha = std::sin(w) / (2 * q);
    Biquad b;
    const double a0 = 1 + alpha;
    b.b0_ = alpha / a0; b.b1_ = 0; b.b2_ = -alpha / a0;
    b.a1_ = -2 * cw / a0; b.a2_ = (1 - alpha) / a0;
    return b;
}

Biquad Biquad::Peak(int rate, double freq, double q, double gainDb) {
    // Dividing by 40 makes A the square root of the linear gain, because the centre gain is A
    // squared: 6 dB gives A of about 1.41 and a gain of about 2.
    const double A = std::pow(10.0, gainDb / 40.0);
    const double w = kTwoPi * freq / rate, cw = std::cos(w), alpha = std::sin(w) / (2 * q);
    Biquad b;
    const double a0 = 1 + alpha / A;
    b.b0_ = (1 + alpha * A) / a0; b.b1_ = -2 * cw / a0; b.b2_ = (1 - alpha * A) / a0;
    b.a1_ = -2 * cw / a0; b.a2_ = (1 - alpha / A) / a0;
    return b;
}

float Biquad::Process(float x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older samples must be shifted before the newer ones overwrite them.
    x2_ = x1_; x1_ = x; y2_ = y1_; y1_ = y;
    return static_cast<float>(y);
}

void Biquad::Reset() { x1_ = x2_ = y1_ = y2_ = 0; }

void Biquad::Retune(const Biquad& other) {
    b0_ = other.b0_; b1_ = other.b1_; b2_ = other.b2_; a1_ = other.a1_; a2_ = other.a2_;
}

void Biquad::Apply(SynthBuffer& buf) {
    // Clearing the state first keeps earlier use of this filter from leaking into the buffer.
    Reset();
    if (buf.loop()) {
        // Warm the state on one pass round the loop, then filter for real.
        for (int64_t i = 0; i < buf.size(); ++i) Process(buf[i]);
    }
    for (int64_t i = 0; i < buf.size(); ++i) buf[i] = Process(buf[i]);
}

namespace Env {
float Perc(double t, double attack, double tau) {
    if (t < 0) return 0.0f;
    if (t < attack) return static_cast<float>(t / attack);
    return static_cast<float>(std::exp(-(t - attack) / tau));
}

float Gate(double t, double attack, double length, double release) {
    if (t < 0 || t >= length) return 0.0f;
    double g = 1.0;
    if (attack > 0 && t < attack) g = t / attack;
    // Taking the smaller ramp handles notes shorter than attack plus release: with attack 0.3,
    // release 0.5 and length 0.4, the level peaks at 0.5 when t is 0.15.
    if (release > 0 && t > length - release) g = std::min(g, (length - t) / release);
    return static_cast<float>(g);
}
}  // namespace Env

// Twelve semitones double the frequency, so 57 gives 220 Hz. Fractional notes work too.
double NoteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }
