#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

/// Waveforms for additive (alias-free) tones.
enum class Wave { Sine, Square, Saw, Triangle };

/// A mono float buffer being synthesised. A looping buffer wraps every write around its end, so
/// anything rendered into it (note tails, filter state) joins seamlessly at the loop point.
class SynthBuffer {
public:
    SynthBuffer(int rate, double seconds, bool loop);
    /// Exactly `frames` samples long.
    static SynthBuffer Frames(int rate, int64_t frames, bool loop);

    int rate() const { return rate_; }
    bool loop() const { return loop_; }
    int64_t size() const { return static_cast<int64_t>(data_.size()); }
    double seconds() const { return static_cast<double>(data_.size()) / rate_; }
    float& operator[](int64_t i) { return data_[static_cast<size_t>(i)]; }
    float operator[](int64_t i) const { return data_[static_cast<size_t>(i)]; }
    std::vector<float>& data() { return data_; }
    const std::vector<float>& data() const { return data_; }

    /// Adds v at sample i (wrapped when looping, dropped outside a one-shot buffer).
    void Add(int64_t i, float v);
    /// Adds another buffer starting at `start` seconds, scaled by gain.
    void Mix(const SynthBuffer& other, double start, float gain = 1.0f);
    /// Adds fn(t) for t in [0, duration) seconds, starting at `start` seconds.
    void Render(double start, double duration, const std::function<float(double)>& fn);
    /// Adds a tone whose frequency follows freq(t) (Hz) and amplitude env(t), starting at `start`.
    /// Harmonics above the Nyquist limit are left out.
    void Tone(double start, double duration, Wave wave, const std::function<double(double)>& freq,
              const std::function<float(double)>& env);
    /// Constant-frequency shorthand of Tone.
    void Tone(double start, double duration, Wave wave, double freq, const std::function<float(double)>& env);

    /// Multiplies every sample by fn(t).
    void Shape(const std::function<float(double)>& fn);
    void Scale(float gain);
    /// Soft saturation: tanh(drive x) / tanh(drive).
    void Saturate(float drive);
    /// Scales so the largest magnitude is `peak`.
    void Normalize(float peak);
    float Peak() const;
    float Rms() const;

private:
    int rate_;
    bool loop_;
    std::vector<float> data_;
};

/// Deterministic noise (xorshift), seeded per clip so every build writes the same files.
class NoiseSource {
public:
    explicit NoiseSource(uint64_t seed);
    explicit NoiseSource(const std::string& seedText);
    /// Uniform in [-1, 1).
    float White();
    /// Uniform in [lo, hi).
    float Range(float lo, float hi);
    /// A buffer-length run of white noise.
    void Fill(SynthBuffer& buf, float amp);

private:
    uint64_t state_;
};

/// RBJ biquad filter. On a looping buffer the filter runs twice round the loop so its state at the
/// loop point matches the start.
class Biquad {
public:
    static Biquad LowPass(int rate, double freq, double q = 0.7071);
    static Biquad HighPass(int rate, double freq, double q = 0.7071);
    /// Band-pass with 0 dB peak gain.
    static Biquad BandPass(int rate, double freq, double q);
    /// Peaking boost/cut of `gainDb` around freq.
    static Biquad Peak(int rate, double freq, double q, double gainDb);

    float Process(float x);
    void Reset();
    /// Takes another filter's coefficients and keeps this one's state (for sweeps).
    void Retune(const Biquad& other);
    /// Filters the whole buffer in place.
    void Apply(SynthBuffer& buf);

private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

/// Envelope helpers: t in seconds.
namespace Env {
/// Linear attack, then exponential decay with time constant tau.
float Perc(double t, double attack, double tau);
/// Attack, sustain at 1, linear release ending at `length`.
float Gate(double t, double attack, double length, double release);
}

/// Equal-tempered note frequency; midi 69 = A4 = 440 Hz.
double NoteHz(double midi);
