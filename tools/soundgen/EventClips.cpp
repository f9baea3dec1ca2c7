/*
 * Synthesizes the race, menu and result sounds and adds each to the set it is given. A recipe
 * starts from an empty buffer, layers notes, strikes and noise at times given in seconds, and
 * passes the buffer to Clip, which scales it to a peak and attaches its name and texts. A filter
 * applied to the buffer changes what is already in it, so the order of layers and filters is part
 * of the sound. Recipes share no buffer and no noise source.
 */
#include "tools/soundgen/EventClips.h"

#include <cmath>

namespace {
constexpr double kTwoPi = 6.283185307179586;
// The helpers ask the buffer for its rate, but the filters in AddAll are tuned with this constant,
// so the buffers there must be made at this rate.
constexpr int kRate = 44100;

// Struck metal bar: partials 1, 2.76, 5.40 dying faster as they go up.
void Chime(SynthBuffer& b, double at, double hz, float amp, double tau) {
    const double partial[3][3] = {{1.0, 1.0, 1.0}, {2.76, 0.35, 0.45}, {5.40, 0.12, 0.25}};
    for (const auto& p : partial) {
        // Partials close to half the sample rate are left out, as they would fold back as false
        // tones. At 44100 Hz the limit is 19845 Hz: a 4000 Hz strike keeps its 2.76 partial (11040
        // Hz) and loses the 5.40 one (21600 Hz).
        if (hz * p[0] > b.rate() * 0.45) continue;
        // Each partial is rendered for six times its own decay constant; an exponential is down to
        // about 0.25 % by then. With tau 0.25 the three constants are 0.25, 0.1125 and 0.0625 s.
        b.Render(at, tau * p[2] * 6.0, [&](double t) {
            return static_cast<float>(amp * p[1] * Env::Perc(t, 0.001, tau * p[2]) * std::sin(kTwoPi * hz * p[0] * t));
        });
    }
}

// A held electronic tone with a quick attack and release.
void Beep(SynthBuffer& b, double at, double length, double hz, Wave wave, float amp) {
    b.Tone(at, length, wave, hz, [=](double t) { return amp * Env::Gate(t, 0.003, length, 0.03); });
}

// A brass-like note: saw through the clip's later low-pass, slow swell and a little vibrato.
void Brass(SynthBuffer& b, double at, double length, double hz, float amp, double vibrato = 0.0) {
    // vibrato is a fraction of the pitch, swinging 5.5 times a second and growing to full depth
    // over the first 0.2 s, so short notes stay nearly steady. A value of 0.02 moves the pitch 2 %
    // either way, about a third of a semitone.
    b.Tone(at, length, Wave::Saw, [=](double t) { return hz * (1.0 + vibrato * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, t / 0.2)); },
           [=](double t) { return amp * Env::Gate(t, 0.025, length, 0.06); });
}

// Decaying plucked square/triangle.
void Pluck(SynthBuffer& b, double at, double hz, float amp, double tau, Wave wave = Wave::Square) {
    b.Tone(at, tau * 6.0, wave, hz, [=](double t) { return amp * Env::Perc(t, 0.002, tau); });
}

// Noise through a band-pass sweeping from f0 to f1 (exponentially), shaped by env.
void Swoosh(SynthBuffer& b, NoiseSource& rnd, double at, double length, double f0, double f1, double q, float amp,
            const std::function<float(double)>& env) {
    Biquad filter = Biquad::BandPass(b.rate(), f0, q);
    const int64_t off = std::llround(at * b.rate());
    const int64_t count = std::llround(length * b.rate());
    for (int64_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / b.rate();
        // The band moves in steps of 32 samples, about 0.7 ms at 44100 Hz, which saves computing
        // new coefficients for each sample. The ratio f1 / f0 makes equal times cover equal
        // musical intervals and works downwards too; both frequencies and the length must be above
        // zero.
        if (i % 32 == 0) filter.Retune(Biquad::BandPass(b.rate(), f0 * std::pow(f1 / f0, t / length), q));
        // env gets the time since the swoosh began, not the time in the clip.
        b.Add(off + i, filter.Process(rnd.White()) * amp * env(t));
    }
}

void Click(SynthBuffer& b, NoiseSource& rnd, double at, double hz, float amp) {
    // The 40 ms are ten times the 4 ms decay of the sine; the noise at the front, with 0.8 ms, is
    // gone much sooner.
    b.Render(at, 0.04, [&](double t) {
        return static_cast<float>(amp * (0.5 * Env::Perc(t, 0.0002, 0.0008) * rnd.White() + Env::Perc(t, 0.0003, 0.004) * std::sin(kTwoPi * hz * t)));
    });
}

void Cymbal(SynthBuffer& b, NoiseSource& rnd, double at, double tau, float amp) {
    // The noise gets a buffer of its own so that the high-pass cannot thin out what b already
    // holds.
    SynthBuffer c(b.rate(), tau * 5.0, false);
    c.Render(0.0, c.seconds(), [&](double t) { return Env::Perc(t, 0.002, tau) * rnd.White(); });
    Biquad::HighPass(b.rate(), 5000, 0.8).Apply(c);
    b.Mix(c, at, amp);
}

void SnareHit(SynthBuffer& b, NoiseSource& rnd, double at, float amp) {
    SynthBuffer s(b.rate(), 0.25, false);
    s.Render(0.0, 0.25, [&](double t) {
        return static_cast<float>(Env::Perc(t, 0.001, 0.06) * rnd.White() + 0.5 * Env::Perc(t, 0.001, 0.04) * std::sin(kTwoPi * 190 * t));
    });
    // The band-pass also covers the 190 Hz body, far below its centre, so the 0.5 above is the
    // level before filtering and not what is heard.
    Biquad::BandPass(b.rate(), 2000, 0.6).Apply(s);
    b.Mix(s, at, amp);
}

ClipInfo Clip(const char* name, const char* category, const char* description, SynthBuffer buf, float peak = 0.85f) {
    // Because of this scaling, the amplitudes in a recipe only set the balance between its layers:
    // raising one layer lowers the others in the finished clip, and a lone layer has the same peak
    // at 0.6 as at 1.0.
    buf.Normalize(peak);
    // The values go by position and must follow the order of ClipInfo's fields. The clip is marked
    // as not looping and has no reference values, so a recipe that needs them sets them on the
    // result.
    return ClipInfo{name, category, description, false, 0, 0, 0, std::move(buf)};
}

double N(int midi) { return NoteHz(midi); }
}  // namespace

// The order of the blocks is the order of the entries in clips.json. Names must be unique, since
// they are both the file stem and the key there.
void EventClips::AddAll(ClipSet& set) {
    // --- Start lights -----------------------------------------------------------------------
    {
        SynthBuffer b(kRate, 0.35, false);
        Beep(b, 0.0, 0.25, 700, Wave::Square, 1.0f);
        // A square wave has odd harmonics only, here 700, 2100, 3500 Hz and so on; the cutoff
        // softens those from the fifth up.
        Biquad::LowPass(kRate, 3000).Apply(b);
        set.Add(Clip("start_tick", "race", "start-light countdown beep (low)", std::move(b)));
    }
    {
        SynthBuffer b(kRate, 1.0, false);
        // Twice the pitch of start_tick, an octave up. The cutoff below is higher too, so that the
        // third harmonic at 4200 Hz still lies under it.
        Beep(b, 0.0, 0.8, 1400, Wave::Square, 1.0f);
        Biquad::LowPass(kRate, 4500).Apply(b);
        set.Add(Clip("go", "race", "start-light go beep (high, long)", std::move(b)));
    }
    // --- Finish, crowd, results ---------------------------------------------------------------
    {
        SynthBuffer b(kRate, 2.4, false);
        NoiseSource rnd("finish");
        // Ta-ta-ta-taaa: three pickups on G4 then a held C major chord.
        for (int i = 0; i < 3; ++i) Brass(b, i * 0.14, 0.11, N(67), 0.6f);
        // The pickups start 0.14 s apart, so 0.42 is the next beat of the same rhythm.
        Brass(b, 0.42, 1.6, N(72), 0.6f, 0.004);
        Brass(b, 0.42, 1.6, N(76), 0.45f, 0.004);
        Brass(b, 0.42, 1.6, N(79), 0.4f, 0.004);
        Brass(b, 0.42, 1.6, N(60), 0.45f);
        // The low-pass must come before the cymbal, whose noise lies above 5000 Hz and would be
        // mostly lost under a 3200 Hz cutoff.
        Biquad::LowPass(kRate, 3200, 0.9).Apply(b);
        Cymbal(b, rnd, 0.42, 0.5, 0.5f);
        set.Add(Clip("finish", "race", "finish fanfare: ta-ta-ta-taaa on brass with a cymbal", std::move(b)));
    }
    {
        const double len = 4.0;
        SynthBuffer b(kRate, len, false);
        NoiseSource rnd("crowd");
        // Many voices: noise through vowel formants, each swelling at its own pace.
        const double formants[4][2] = {{700, 1220}, {570, 840}, {300, 2300}, {640, 1190}};
        // The four vowels take turns, which gives six voices to each.
        for (int v = 0; v < 24; ++v) {
            const auto& f = formants[v % 4];
            // One factor moves both formants, so a voice sounds larger or smaller but keeps its
            // vowel: 700 and 1220 Hz become 875 and 1525 Hz at 1.25.
            const double scale = rnd.Range(0.85f, 1.25f);
            const double rate = rnd.Range(0.4f, 1.6f), phase = rnd.Range(0.0f, 6.28f);
            SynthBuffer voice(kRate, len, false);
            rnd.Fill(voice, 1.0f);
            // Copied before filtering, so that each band-pass works on the same raw noise and the
            // two bands are then added. One filter after the other would leave little of either
            // formant.
            SynthBuffer second = voice;
            Biquad::BandPass(kRate, f[0] * scale, 5).Apply(voice);
            Biquad::BandPass(kRate, f[1] * scale, 6).Apply(second);
            voice.Mix(second, 0.0, 0.6f);
            // The level swings between 0.2 and 1.0, so a voice fades back but never drops out.
            voice.Shape([&](double t) { return static_cast<float>(0.6 + 0.4 * std::sin(kTwoPi * rate * t + phase)); });
            b.Mix(voice, 0.0, 0.35f);
        }
        // Clapping: short bright bursts, a few dozen a second.
        SynthBuffer claps(kRate, len, false);
        // The starts are spread over 3.65 s, about 36 claps a second, and the last possible one
        // ends before the clip does.
        for (int i = 0; i < 130; ++i) {
            const double at = rnd.Range(0.05f, static_cast<float>(len - 0.3));
            const float amp = rnd.Range(0.3f, 1.0f);
            claps.Render(at, 0.05, [&](double t) { return amp * Env::Perc(t, 0.0005, 0.006) * rnd.White(); });
        }
        Biquad::BandPass(kRate, 1500, 0.9).Apply(claps);
        b.Mix(claps, 0.0, 2.5f);
        // A couple of whistles from the stands.
        b.Tone(0.8, 0.6, Wave::Sine, [](double t) { return 1800 + 700 * std::sin(3.14159 * t / 0.6); },
               [](double t) { return 0.05f * Env::Gate(t, 0.05, 0.6, 0.1); });
        b.Tone(2.1, 0.5, Wave::Sine, [](double t) { return 2200 - 500 * t; }, [](double t) { return 0.04f * Env::Gate(t, 0.05, 0.5, 0.1); });
        // Applied after the last layer, so voices, claps and whistles fade in and out together.
        b.Shape([&](double t) { return Env::Gate(t, 0.35, len, 1.2); });
        set.Add(Clip("crowd", "race", "crowd cheering and clapping", std::move(b), 0.8f));
    }
    {
        SynthBuffer b(kRate, 0.9, false);
        Chime(b, 0.0, N(88), 0.8f, 0.25);
        Chime(b, 0.09, N(95), 0.8f, 0.35);
        set.Add(Clip("checkpoint", "race", "checkpoint: bright two-note ding (E6 then B6)", std::move(b)));
    }
    {
        // Loops when the alert is re-triggered, so it holds whole beeps and ends in silence.
        SynthBuffer b(kRate, 1.0, true);
        // The second beep starts at 0.2 s and lasts 0.12 s, which leaves more than half of the
        // one-second loop silent; the seam falls in that silence.
        Beep(b, 0.0, 0.12, 1000, Wave::Square, 1.0f);
        Beep(b, 0.2, 0.12, 1000, Wave::Square, 1.0f);
        Biquad::LowPass(kRate, 4000).Apply(b);
        ClipInfo c = Clip("time_alert", "race", "time running out: double warning beep, loops", std::move(b));
        // The index takes its loop flag from the ClipInfo and not from the buffer, so it has to be
        // set here. The reference frequency must follow the pitch of the beeps.
        c.loop = true;
        c.referenceFrequency = 1000;
        set.Add(std::move(c));
    }
    {
        SynthBuffer b(kRate, 0.12, false);
        NoiseSource rnd("time_counter");
        // 1900 and 3400 Hz are not in a simple ratio, which makes a knock rather than a note; the
        // 1 ms of noise is the impact.
        b.Render(0.0, 0.12, [&](double t) {
            return static_cast<float>(Env::Perc(t, 0.0003, 0.007) * (std::sin(kTwoPi * 1900 * t) + 0.5 * std::sin(kTwoPi * 3400 * t)) +
                                      0.4 * Env::Perc(t, 0.0002, 0.001) * rnd.White());
        });
        set.Add(Clip("time_counter", "race", "clock tick of a running timer (woodblock)", std::move(b)));
    }
    {
        SynthBuffer b(kRate, 2.2, false);
        // Sad trombone: four falling semitones, the last one wobbling.
        const int notes[4] = {67, 66, 65, 64};
        for (int i = 0; i < 3; ++i) Brass(b, i * 0.38, 0.34, N(notes[i]), 0.7f);
        // Starts at 3 * 0.38 s, the next step of the phrase, with five times the vibrato depth of
        // the finish fanfare.
        Brass(b, 1.14, 1.0, N(notes[3]), 0.7f, 0.02);
        Biquad::LowPass(kRate, 1600, 1.2).Apply(b);
        set.Add(Clip("game_over", "race", "game over: falling sad-trombone phrase", std::move(b)));
    }
    {
        SynthBuffer b(kRate, 1.6, false);
        const int arp[4] = {72, 76, 79, 84};
        for (int i = 0; i < 4; ++i) Pluck(b, i * 0.08, N(arp[i]), 0.5f, 0.12);
        // The arpeggio's last note starts at 0.24 s, so the chord comes just after it.
        for (int n : {84, 88, 91}) Chime(b, 0.34, N(n), 0.5f, 0.45);
        Biquad::LowPass(kRate, 6000).Apply(b);
        set.Add(Clip("hiscore", "race", "new record: rising arpeggio into a sparkling chord", std::move(b)));
    }
    {
        SynthBuffer b(kRate, 0.7, false);
        NoiseSource rnd("drifting");
        // The half sine is zero at both ends, so the noise starts and stops without a click. Its
        // divisor must equal the length. The peak at 0.35 s meets the band at about 1140 Hz, the
        // geometric mean of 500 and 2600.
        Swoosh(b, rnd, 0.0, 0.7, 500, 2600, 1.4, 1.0f, [](double t) { return static_cast<float>(std::sin(3.14159 * t / 0.7)); });
        set.Add(Clip("drifting", "race", "drift start/end: rising whoosh", std::move(b)));
    }
    {
        SynthBuffer b(kRate, 0.5, false);
        Pluck(b, 0.0, N(81), 0.6f, 0.05);
        Pluck(b, 0.06, N(88), 0.6f, 0.1);
        Chime(b, 0.06, N(100), 0.25f, 0.15);
        Biquad::LowPass(kRate, 7000).Apply(b);
        set.Add(Clip("drift_earned", "race", "drift points banked: quick rising blip with sparkle", std::move(b)));
    }
    {
        SynthBuffer b(kRate, 1.3, false);
        NoiseSource rnd("prize");
        const int arp[5] = {84, 88, 91, 96, 100};
        for (int i = 0; i < 5; ++i) Chime(b, i * 0.06, N(arp[i]), 0.55f, 0.3);
        Swoosh(b, rnd, 0.2, 1.0, 6000, 9000, 2.0, 0.15f, [](double t) { return Env::Perc(t, 0.1, 0.25); });
        set.Add(Clip("prize", "race", "drift prize: cascading chimes with shimmer", std::move(b)));
    }
    {
        SynthBuffer b(kRate, 0.3, false);
        NoiseSource rnd("flip");
        Swoosh(b, rnd, 0.0, 0.09, 1500, 4000, 1.2, 1.0f, [](double t) { return static_cast<float>(std::sin(3.14159 * t / 0.09)); });
        // Starts 20 ms after the first flap ends and sweeps down where that one went up; the tap
        // falls where this one stops.
        Swoosh(b, rnd, 0.11, 0.09, 3500, 1800, 1.2, 0.8f, [](double t) { return static_cast<float>(std::sin(3.14159 * t / 0.09)); });
        Click(b, rnd, 0.2, 2200, 0.4f);
        set.Add(Clip("flip", "race", "card flip: two paper flaps and a tap", std::move(b)));
    }
    // --- Money and counters -------------------------------------------------------------------
    {
        SynthBuffer b(kRate, 0.55, false);
        b.Tone(0.0, 0.075, Wave::Square, N(83), [](double t) { return 0.6f * Env::Gate(t, 0.002, 0.075, 0.005); });
        // Begins exactly where the first note's 0.075 s end, so the two lengths and this start
        // have to change together.
        b.Tone(0.075, 0.45, Wave::Square, N(88), [](double t) { return 0.6f * Env::Perc(t, 0.002, 0.12); });
        Biquad::LowPass(kRate, 8000).Apply(b);
        set.Add(Clip("coin", "ui", "coin collected: two quick square notes (B5, E6)", std::move(b)));
    }
    {
        SynthBuffer b(kRate, 0.06, false);
        NoiseSource rnd("counter");
        // Six times 0.008 s is 48 ms, which fits the 60 ms buffer, as does the 40 ms click.
        Pluck(b, 0.0, 1500, 0.6f, 0.008, Wave::Triangle);
        Click(b, rnd, 0.0, 3000, 0.3f);
        set.Add(Clip("counter", "ui", "count-up tick of a rolling number", std::move(b)));
    }
    // --- Menus and garage -----------------------------------------------------------------------
    {
        SynthBuffer b(kRate, 0.05, false);
        NoiseSource rnd("ui_click");
        Click(b, rnd, 0.0, 2500, 1.0f);
        set.Add(Clip("ui_click", "ui", "button click", std::move(b)));
    }
    {
        SynthBuffer b(kRate, 0.4, false);
        NoiseSource rnd("fx_open");
        Swoosh(b, rnd, 0.0, 0.4, 400, 2400, 1.2, 1.0f, [](double t) { return static_cast<float>(std::sin(3.14159 * t / 0.4)); });
        b.Tone(0.0, 0.35, Wave::Sine, [](double t) { return 500 + 1200 * t; }, [](double t) { return 0.12f * Env::Gate(t, 0.05, 0.35, 0.15); });
        set.Add(Clip("fx_open", "ui", "panel opening: soft upward whoosh", std::move(b)));
    }
    {
        SynthBuffer b(kRate, 1.5, false);
        NoiseSource rnd("unlock");
        Click(b, rnd, 0.0, 1800, 0.8f);  // the latch
        Click(b, rnd, 0.03, 1200, 0.6f);
        const int arp[5] = {72, 79, 84, 88, 91};
        // The chimes start from 0.1 to 0.38 s, after both clicks of the latch.
        for (int i = 0; i < 5; ++i) Chime(b, 0.1 + i * 0.07, N(arp[i]), 0.5f, 0.4);
        Swoosh(b, rnd, 0.3, 1.1, 5000, 9000, 2.0, 0.12f, [](double t) { return Env::Perc(t, 0.15, 0.3); });
        set.Add(Clip("unlock", "ui", "unlocked: latch click then a magic ascending arpeggio", std::move(b)));
    }
    {
        SynthBuffer b(kRate, 1.0, false);
        // The pitch climbs two octaves, from 300 to 1200 Hz, passing 600 Hz halfway. The level
        // flutters 18 times a second between 0.08 and 0.4.
        b.Tone(0.0, 0.45, Wave::Square, [](double t) { return 300 * std::pow(4.0, t / 0.45); },
               [](double t) { return static_cast<float>(0.4 * (0.6 + 0.4 * std::sin(kTwoPi * 18 * t)) * Env::Gate(t, 0.01, 0.45, 0.02)); });
        Biquad::LowPass(kRate, 5000).Apply(b);
        // Added after the low-pass, so the ding keeps its high partials; it strikes as the sweep
        // ends.
        Chime(b, 0.45, N(84), 0.6f, 0.3);
        Chime(b, 0.45, N(91), 0.45f, 0.3);
        set.Add(Clip("upgrade", "ui", "upgrade fitted: rising power-up sweep and a ding", std::move(b)));
    }
    {
        SynthBuffer b(kRate, 0.95, false);
        NoiseSource rnd("paint");
        // Shaking the can: the mixing ball rattles twice, then the spray hiss.
        Click(b, rnd, 0.0, 3200, 0.5f);
        Click(b, rnd, 0.09, 3600, 0.4f);
        // A separate buffer keeps the two spray filters away from the rattle already in b.
        SynthBuffer spray(kRate, 0.95, false);
        spray.Render(0.18, 0.75, [&](double t) { return Env::Gate(t, 0.04, 0.75, 0.2) * rnd.White(); });
        Biquad::HighPass(kRate, 3000, 0.7).Apply(spray);
        Biquad::Peak(kRate, 7000, 1.0, 6).Apply(spray);
        b.Mix(spray, 0.0, 0.6f);
        set.Add(Clip("paint", "ui", "paint applied: spray-can rattle and hiss", std::move(b)));
    }
    // --- Licence and course results ------------------------------------------------------------
    {
        SynthBuffer b(kRate, 1.9, false);
        NoiseSource rnd("course_succeed");
        const int arp[3] = {72, 76, 79};
        for (int i = 0; i < 3; ++i) Brass(b, i * 0.12, 0.11, N(arp[i]), 0.55f);
        for (int n : {72, 76, 79, 84}) Brass(b, 0.36, 1.2, N(n), 0.35f, 0.003);
        Biquad::LowPass(kRate, 3500).Apply(b);
        // Chime and cymbal follow the low-pass to stay bright above the softened brass.
        Chime(b, 0.36, N(96), 0.3f, 0.4);
        Cymbal(b, rnd, 0.36, 0.4, 0.3f);
        set.Add(Clip("course_succeed", "ui", "course succeeded: bright major fanfare", std::move(b)));
    }
    {
        SynthBuffer b(kRate, 1.7, false);
        const int notes[3] = {76, 72, 69};
        for (int i = 0; i < 2; ++i) b.Tone(i * 0.3, 0.27, Wave::Triangle, N(notes[i]), [](double t) { return 0.7f * Env::Gate(t, 0.01, 0.27, 0.05); });
        // The last note is apart from the loop because it sags while it sounds: 3 % over its
        // second, about half a semitone.
        b.Tone(0.6, 1.0, Wave::Triangle, [](double t) { return N(69) * (1 - 0.03 * t); }, [](double t) { return 0.7f * Env::Gate(t, 0.01, 1.0, 0.4); });
        b.Tone(0.6, 1.0, Wave::Triangle, N(60), [](double t) { return 0.35f * Env::Gate(t, 0.01, 1.0, 0.4); });
        Biquad::LowPass(kRate, 2500).Apply(b);
        set.Add(Clip("course_failed", "ui", "course failed: falling minor phrase", std::move(b)));
    }
    {
        SynthBuffer b(kRate, 3.2, false);
        NoiseSource rnd("license_passed");
        // The hits are 35 ms apart and grow from 0.2 to about 0.68. The last falls at 0.805 s,
        // just before the first chord at 0.85 s.
        for (int i = 0; i < 24; ++i) SnareHit(b, rnd, i * 0.035, 0.2f + 0.5f * i / 24.0f);  // drum roll
        const int chords[4][3] = {{60, 64, 67}, {65, 69, 72}, {67, 71, 74}, {72, 76, 79}};
        const double at[4] = {0.85, 1.15, 1.45, 1.75};
        const double len[4] = {0.25, 0.25, 0.25, 1.3};
        // The chords are C, F, G and C, a closing cadence. The first three are short and steady;
        // the last is held and alone gets vibrato.
        for (int c = 0; c < 4; ++c)
            for (int n : chords[c]) Brass(b, at[c], len[c], N(n), 0.3f, c == 3 ? 0.004 : 0.0);
        Brass(b, 1.75, 1.3, N(48), 0.35f);
        Biquad::LowPass(kRate, 3500).Apply(b);
        // This hit and the cymbal mark the final chord and come after the low-pass, which has
        // already darkened the roll. Their 1.75 s must match the last entry of at.
        SnareHit(b, rnd, 1.75, 0.8f);
        Cymbal(b, rnd, 1.75, 0.7, 0.5f);
        set.Add(Clip("license_passed", "ui", "licence passed: drum roll into a triumphant brass fanfare", std::move(b)));
    }
    {
        SynthBuffer b(kRate, 2.3, false);
        NoiseSource rnd("bonus_car");
        // Twelve strikes in whole tones, from note 72 up to 94; the last starts at 0.44 s, ahead
        // of the chord at 0.55 s.
        for (int i = 0; i < 12; ++i) Chime(b, i * 0.04, N(72 + i * 2), 0.35f, 0.25);  // glissando
        for (int n : {72, 76, 79, 84}) Brass(b, 0.55, 1.4, N(n), 0.3f, 0.004);
        Biquad::LowPass(kRate, 5000).Apply(b);
        Chime(b, 0.55, N(96), 0.4f, 0.5);
        Cymbal(b, rnd, 0.55, 0.6, 0.35f);
        set.Add(Clip("bonus_car_unlocked", "ui", "bonus car unlocked: sparkling glissando and a celebratory chord", std::move(b)));
    }
}
