/*
 * Synthesises two looping tunes and adds them to a clip set. Each tune creates its own Song with a
 * fixed noise seed and length, places notes in beats, then calls Finish once to get the audio.
 * Drums, bass and pads are mixed into the looping output straight away, while plucks and leads are
 * kept as separate voices until Finish sends them through the echo. The drum hits of a song draw
 * on one shared noise source, so adding or reordering them changes the noise of later hits.
 */
#include "tools/soundgen/MusicClips.h"

#include <cmath>
#include <vector>

namespace {
constexpr double kTwoPi = 6.283185307179586;
constexpr int kRate = 22050;

// A song being written: times are in beats, rendered onto the looping buffer.
class Song {
public:
    // The length is whole bars of four beats: 8 bars at 100 bpm is 32 beats of 0.6 s, or 423360
    // frames, and at 140 bpm it is 302400.
    Song(const char* seed, double bpm, int bars)
        : bpm_(bpm), beat_(60.0 / bpm), out_(SynthBuffer::Frames(kRate, std::llround(bars * 4 * 60.0 / bpm * kRate), true)), rnd_(seed) {}

    double Sec(double beats) const { return beats * beat_; }

    void Kick(double at, float amp) {
        // The hit is built in a one-shot scratch buffer and then mixed into the looping output, so
        // a tail that runs past the last bar lands on the first.
        SynthBuffer k(kRate, 0.4, false);
        // The pitch falls from 158 Hz towards 48 Hz with a 30 ms time constant.
        k.Tone(0.0, 0.4, Wave::Sine, [](double t) { return 48 + 110 * std::exp(-t / 0.03); },
               [](double t) { return Env::Perc(t, 0.001, 0.12); });
        k.Render(0.0, 0.01, [&](double t) { return 0.3f * Env::Perc(t, 0.0002, 0.002) * rnd_.White(); });
        out_.Mix(k, Sec(at), amp);
    }
    void Snare(double at, float amp) {
        SynthBuffer s(kRate, 0.3, false);
        s.Render(0.0, 0.3, [&](double t) {
            return static_cast<float>(Env::Perc(t, 0.001, 0.07) * rnd_.White() + 0.6 * Env::Perc(t, 0.001, 0.05) * std::sin(kTwoPi * 185 * t));
        });
        Biquad::BandPass(kRate, 1800, 0.7).Apply(s);
        out_.Mix(s, Sec(at), amp * 1.6f);
    }
    void Hat(double at, float amp, bool open) {
        SynthBuffer h(kRate, open ? 0.4 : 0.08, false);
        const double tau = open ? 0.09 : 0.018;
        h.Render(0.0, h.seconds(), [&](double t) { return Env::Perc(t, 0.0005, tau) * rnd_.White(); });
        Biquad::HighPass(kRate, 6500, 0.8).Apply(h);
        out_.Mix(h, Sec(at), amp);
    }
    // Saw bass through a low-pass with a little filter envelope (rendered per note).
    void Bass(double at, double beats, int midi, float amp) {
        const double len = Sec(beats);
        // The spare 50 ms lets the filter ring out after the gate closes at len.
        SynthBuffer n(kRate, len + 0.05, false);
        n.Tone(0.0, len, Wave::Saw, NoteHz(midi), [=](double t) { return Env::Gate(t, 0.004, len, 0.03); });
        Biquad::LowPass(kRate, 700, 1.1).Apply(n);
        out_.Mix(n, Sec(at), amp);
    }
    // Two detuned saws, soft attack, dark filter.
    void Pad(double at, double beats, const std::vector<int>& chord, float amp) {
        const double len = Sec(beats);
        SynthBuffer n(kRate, len + 0.6, false);
        for (int m : chord) {
            for (double detune : {0.997, 1.003}) {
                // The gate is 0.5 s longer than the chord and releases over 0.5 s, so the fade
                // starts at len and overlaps the 0.3 s attack of the next chord.
                n.Tone(0.0, len + 0.5, Wave::Saw, NoteHz(m) * detune, [=](double t) { return Env::Gate(t, 0.3, len + 0.5, 0.5); });
            }
        }
        Biquad::LowPass(kRate, 1400, 0.7).Apply(n);
        out_.Mix(n, Sec(at), amp / static_cast<float>(chord.size()));
    }
    void Pluck(double at, int midi, float amp, double tau) {
        // Six time constants take the decay down to about 0.25% before the buffer ends.
        SynthBuffer n(kRate, tau * 6, false);
        n.Tone(0.0, tau * 6, Wave::Saw, NoteHz(midi), [=](double t) { return Env::Perc(t, 0.002, tau); });
        Biquad::LowPass(kRate, 2600, 0.9).Apply(n);
        arp_.push_back({Sec(at), amp, std::move(n)});
    }
    // Square lead with delayed vibrato; goes through the echo.
    void Lead(double at, double beats, int midi, float amp) {
        const double len = Sec(beats);
        SynthBuffer n(kRate, len + 0.05, false);
        const double hz = NoteHz(midi);
        // Vibrato swings the pitch by 0.6%, about 10 cents, and takes 0.25 s to reach full depth,
        // so short notes stay steadier.
        n.Tone(0.0, len, Wave::Square, [=](double t) { return hz * (1 + 0.006 * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, t / 0.25)); },
               [=](double t) { return Env::Gate(t, 0.01, len, 0.06); });
        Biquad::LowPass(kRate, 3200, 0.8).Apply(n);
        arp_.push_back({Sec(at), amp, std::move(n)});
    }

    // Mixes the lead and arpeggio through a feedback echo that wraps round the loop, and returns
    // the finished loop.
    SynthBuffer Finish(double echoBeats, float feedback, float wet) {
        SynthBuffer dry = SynthBuffer::Frames(kRate, out_.size(), true);
        for (auto& n : arp_) dry.Mix(n.buf, n.at, n.amp);
        SynthBuffer echo = dry;
        // The delay must not exceed the loop length, or the wrapped index below goes negative.
        const int64_t d = std::llround(Sec(echoBeats) * kRate), size = echo.size();
        for (int pass = 0; pass < 3; ++pass) {  // the echo's own tail circles the loop
            // Reading samples already rewritten in this pass is what builds the repeats. The first
            // d samples read the end of the loop as the previous pass left it, hence more than one
            // pass.
            for (int64_t i = 0; i < size; ++i) echo[i] = dry[i] + feedback * echo[(i - d + size) % size];
        }
        // The echo already contains the dry signal, so these two mixes leave the dry part at full
        // level and scale just the repeats by wet.
        out_.Mix(dry, 0.0, 1.0f - wet);
        out_.Mix(echo, 0.0, wet);
        // Normalising comes last, so note amplitudes set the balance between parts and not the
        // final loudness.
        out_.Normalize(0.8f);
        // A member is not moved implicitly on return. The song's audio is gone after this, though
        // bpm() still works.
        return std::move(out_);
    }

    double bpm() const { return bpm_; }

private:
    // The start time is already in seconds here, unlike the beats passed to Pluck and Lead.
    struct Voice { double at; float amp; SynthBuffer buf; };
    double bpm_, beat_;
    SynthBuffer out_;
    NoiseSource rnd_;
    std::vector<Voice> arp_;
};

// Relaxed menu groove, A minor, 100 bpm, 8 bars.
ClipInfo MenuMusic() {
    Song s("menu_music", 100, 8);
    // One triad per bar. The last is E major, which leads back to A minor at the loop point.
    const std::vector<std::vector<int>> chords = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62},
                                                  {57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {52, 56, 59}};
    const int roots[8] = {45, 41, 36, 43, 45, 41, 36, 40};
    for (int bar = 0; bar < 8; ++bar) {
        const double b0 = bar * 4.0;
        s.Pad(b0, 4.0, chords[bar], 0.5f);
        s.Kick(b0, 0.9f);
        s.Kick(b0 + 2.5, 0.6f);
        s.Snare(b0 + 1, 0.35f);
        s.Snare(b0 + 3, 0.35f);
        for (int e = 0; e < 8; ++e) s.Hat(b0 + e * 0.5, e % 2 ? 0.12f : 0.2f, e == 7);
        // Semitones above the root: root twice, octave, fifth. The first bar plays 45, 45, 57, 52.
        const int bassPattern[4] = {0, 0, 12, 7};
        for (int q = 0; q < 4; ++q) s.Bass(b0 + q, 0.9, roots[bar] + bassPattern[q], 0.55f);
        // Gentle arpeggio on the chord, up and down.
        const int order[8] = {0, 1, 2, 1, 0, 1, 2, 1};
        for (int e = 0; e < 8; ++e) s.Pluck(b0 + e * 0.5, chords[bar][order[e]] + 12, 0.18f, 0.18);
    }
    // A simple pentatonic melody over the second half.
    const int melody[][3] = {  // beat (x2), midi, length (x2 beats)
        {32, 76, 2}, {33, 79, 2}, {34, 81, 4}, {38, 79, 2}, {39, 76, 2},
        {40, 74, 4}, {44, 72, 2}, {45, 74, 2}, {46, 76, 6},
        {52, 76, 2}, {53, 79, 2}, {54, 84, 4}, {58, 81, 2}, {59, 79, 2}, {60, 80, 8}};
    // The first row starts at beat 16 and lasts 0.95 beats, the 0.05 leaving a gap before the next
    // note. The last row starts at beat 30 and lasts 3.95, so it wraps almost two beats into the
    // start of the loop.
    for (const auto& m : melody) s.Lead(m[0] * 0.5, m[2] * 0.5 - 0.05, m[1], 0.3f);
    SynthBuffer buf = s.Finish(0.75, 0.35f, 0.3f);
    return ClipInfo{"music_menu", "music", "menu music: relaxed A-minor groove, 8 bars, loops", true, 0, 0, s.bpm(), std::move(buf)};
}

// Driving race track, E minor, 140 bpm, 8 bars.
ClipInfo RaceMusic() {
    Song s("race_music", 140, 8);
    const std::vector<std::vector<int>> chords = {{52, 55, 59}, {48, 52, 55}, {55, 59, 62}, {50, 54, 57},
                                                  {52, 55, 59}, {48, 52, 55}, {50, 54, 57}, {47, 51, 54}};
    const int roots[8] = {40, 36, 43, 38, 40, 36, 38, 35};
    for (int bar = 0; bar < 8; ++bar) {
        const double b0 = bar * 4.0;
        s.Pad(b0, 4.0, chords[bar], 0.35f);
        for (int q = 0; q < 4; ++q) s.Kick(b0 + q, 1.0f);  // four on the floor
        s.Snare(b0 + 1, 0.55f);
        s.Snare(b0 + 3, 0.55f);
        if (bar == 7) {
            // The four hits rise from 0.3 to 0.54, and the first adds to the snare already placed
            // on that beat.
            for (int e = 0; e < 4; ++e) s.Snare(b0 + 3 + e * 0.25, 0.3f + 0.08f * e);  // fill into the loop
        }
        for (int e = 0; e < 16; ++e) s.Hat(b0 + e * 0.25, e % 4 == 2 ? 0.22f : 0.1f, e % 4 == 2);
        // Driving eighth-note bass with octave jumps.
        for (int e = 0; e < 8; ++e) s.Bass(b0 + e * 0.5, 0.45, roots[bar] + (e % 2 ? 12 : 0), 0.6f);
        // Sixteenth arpeggio over the chord.
        const int order[4] = {0, 1, 2, 1};
        // The second half of the bar repeats the figure an octave up: in the first bar, step 0
        // plays 64 and step 8 plays 76.
        for (int e = 0; e < 16; ++e) s.Pluck(b0 + e * 0.25, chords[bar][order[e % 4]] + 12 + (e >= 8 ? 12 : 0), 0.12f, 0.08);
    }
    const int melody[][3] = {  // beat (x2), midi, length (x2 beats)
        {32, 71, 3}, {35, 74, 1}, {36, 76, 4}, {40, 74, 2}, {42, 72, 2}, {44, 71, 4}, {48, 67, 4},
        {52, 69, 2}, {54, 71, 2}, {56, 74, 4}, {60, 71, 4}};
    for (const auto& m : melody) s.Lead(m[0] * 0.5, m[2] * 0.5 - 0.05, m[1], 0.3f);
    SynthBuffer buf = s.Finish(0.75, 0.3f, 0.25f);
    return ClipInfo{"music_race", "music", "race music: driving E-minor track at 140 bpm, 8 bars, loops", true, 0, 0, s.bpm(), std::move(buf)};
}
}  // namespace

void MusicClips::AddAll(ClipSet& set) {
    set.Add(MenuMusic());
    set.Add(RaceMusic());
}
