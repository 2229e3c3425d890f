// The game's sounds, synthesised into mono buffers at 44100 Hz when the game starts: the die's
// rattle, a token's step, a capture, a finish, the turn chime, a button click and the music loop.
//
// Every effect starts and ends at silence (short fades) and is scaled to a fixed peak below 0.9.
// The music is exactly periodic: every oscillator makes a whole number of cycles over the loop and
// notes that ring past the end are folded back onto its start, so it loops without a seam.
//
// [SECTION] Building blocks   [SECTION] Effects   [SECTION] Music

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "art/art_parts.hpp"
#include "engine/gfx/resources.hpp"

namespace art {

namespace {

constexpr int kRate = 44100;
constexpr double kTau = 6.283185307179586;

// [SECTION] Building blocks

// A sine oscillator stepped by rotation: one multiply-add per sample, no sin() in the loop.
class Sine {
public:
    Sine(double frequency, double start_phase = 0) {
        double step = kTau * frequency / kRate;
        m_cos_step = std::cos(step);
        m_sin_step = std::sin(step);
        m_c = std::cos(start_phase);
        m_s = std::sin(start_phase);
    }
    double next() {
        double v = m_s;
        double c = m_c * m_cos_step - m_s * m_sin_step;
        m_s = m_s * m_cos_step + m_c * m_sin_step;
        m_c = c;
        return v;
    }

private:
    double m_c, m_s, m_cos_step, m_sin_step;
};

class Noise {
public:
    explicit Noise(uint32_t seed) : m_state(seed ? seed : 1) {}
    double next() {  // in [-1, 1)
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return (m_state >> 8) / 8388608.0 - 1.0;
    }

private:
    uint32_t m_state;
};

// A two-pole band-pass (state-variable filter) for coloured noise.
class BandPass {
public:
    BandPass(double centre, double q) : m_f(2 * std::sin(3.141592653589793 * centre / kRate)), m_q(1 / q) {}
    double step(double in) {
        m_low += m_f * m_band;
        double high = in - m_low - m_q * m_band;
        m_band += m_f * high;
        return m_band;
    }

private:
    double m_f, m_q, m_low = 0, m_band = 0;
};

std::vector<float> silence(double seconds) { return std::vector<float>(static_cast<size_t>(seconds * kRate), 0.0f); }

double attack(int n, double seconds) { return std::min(1.0, n / (seconds * kRate)); }

// Scales to the given peak and fades both ends to silence (the start in a millisecond, the end
// over fade_seconds).
void finish(std::vector<float>& s, double peak, double fade_seconds = 0.004) {
    float top = 0;
    for (float v : s) top = std::max(top, std::abs(v));
    if (top > 0) {
        float k = static_cast<float>(peak / top);
        for (float& v : s) v *= k;
    }
    int half = static_cast<int>(s.size() / 2);
    int fade_in = std::min(kRate / 1000, half), fade_out = std::min(static_cast<int>(fade_seconds * kRate), half);
    for (int i = 0; i < fade_in; ++i) s[i] *= static_cast<float>(i) / fade_in;
    for (int i = 0; i < fade_out; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / fade_out;
}

// A bell-like note: a few partials that die away, the higher ones sooner.
void add_bell(std::vector<float>& s, double at, double frequency, double amplitude, double decay) {
    const double partials[][3] = {{1.0, 1.0, 1.0}, {2.0, 0.35, 0.6}, {3.01, 0.12, 0.35}, {4.2, 0.05, 0.25}};
    int start = static_cast<int>(at * kRate);
    for (const auto& p : partials) {
        Sine osc(frequency * p[0]);
        double fall = std::exp(-1.0 / (decay * p[2] * kRate));
        double env = amplitude * p[1];
        for (size_t i = start; i < s.size(); ++i) {
            int n = static_cast<int>(i) - start;
            s[i] += static_cast<float>(osc.next() * env * attack(n, 0.003));
            env *= fall;
        }
    }
}

// [SECTION] Effects

std::vector<float> roll() {
    auto s = silence(0.6);
    Noise noise(1234);
    double t = 0.0;
    for (int hit = 0; hit < 10; ++hit) {
        t += 0.035 + 0.025 * (noise.next() * 0.5 + 0.5);
        double loud = 1.0 - hit * 0.07;
        BandPass band(2200 + 1800 * (noise.next() * 0.5 + 0.5), 3.0);
        Sine clack(1500 + 900 * (noise.next() * 0.5 + 0.5));
        int start = static_cast<int>(t * kRate);
        int length = static_cast<int>(0.03 * kRate);
        double env = loud, fall = std::exp(-1.0 / (0.005 * kRate));
        for (int n = 0; n < length && start + n < static_cast<int>(s.size()); ++n) {
            double v = band.step(noise.next()) * 1.5 + clack.next() * 0.4;
            s[start + n] += static_cast<float>(v * env * attack(n, 0.0005));
            env *= fall;
        }
    }
    finish(s, 0.7);
    return s;
}

std::vector<float> step() {
    auto s = silence(0.11);
    Noise noise(77);
    double phase = 0, env = 1, fall = std::exp(-1.0 / (0.022 * kRate));
    for (size_t n = 0; n < s.size(); ++n) {
        double t = double(n) / kRate;
        double f = 520 + 260 * std::exp(-t * 60);
        phase += kTau * f / kRate;
        double tick = n < 90 ? noise.next() * (1 - n / 90.0) * 0.25 : 0.0;
        s[n] = static_cast<float>((std::sin(phase) + 0.3 * std::sin(2 * phase) + tick) * env * attack(n, 0.001));
        env *= fall;
    }
    finish(s, 0.6);
    return s;
}

std::vector<float> capture() {
    auto s = silence(0.55);
    Noise noise(5);
    double phase = 0;
    for (size_t n = 0; n < s.size(); ++n) {
        double t = double(n) / kRate, u = t / 0.55;
        double f = 1300 * std::exp(-t * 6.5) + 90;
        phase += kTau * f / kRate;
        // A soft square: odd partials only.
        double wave = std::sin(phase) + std::sin(3 * phase) / 3 + std::sin(5 * phase) / 5;
        double env = std::pow(1 - u, 1.6) * attack(n, 0.004);
        s[n] = static_cast<float>(wave * env + noise.next() * 0.25 * std::exp(-t * 30));
    }
    finish(s, 0.65);
    return s;
}

std::vector<float> finish_fanfare() {
    auto s = silence(1.3);
    const double notes[] = {523.25, 659.25, 783.99, 1046.5, 1318.5};
    for (int i = 0; i < 5; ++i) add_bell(s, i * 0.085, notes[i], 1.0, i == 4 ? 0.45 : 0.22);
    finish(s, 0.75, 0.02);
    return s;
}

std::vector<float> turn() {
    auto s = silence(0.8);
    add_bell(s, 0.0, 783.99, 1.0, 0.28);
    add_bell(s, 0.14, 1046.5, 0.9, 0.32);
    finish(s, 0.6, 0.02);
    return s;
}

std::vector<float> click() {
    auto s = silence(0.035);
    Noise noise(9);
    Sine tone(1500);
    for (size_t n = 0; n < s.size(); ++n) {
        double t = double(n) / kRate;
        s[n] = static_cast<float>((tone.next() * std::exp(-t / 0.004) + noise.next() * 0.5 * std::exp(-t / 0.0015)) *
                                  attack(n, 0.0003));
    }
    finish(s, 0.6, 0.002);
    return s;
}

// [SECTION] Music: C, Am, F, G at 96 beats a minute, four beats each, ten seconds in all; a soft
// pad, a bass note on beats one and three, and plucked eighth notes walking the chord.

constexpr double kBeat = 60.0 / 96.0;
constexpr double kLoopSeconds = 16 * kBeat;
constexpr int kLoopSamples = static_cast<int>(kLoopSeconds * kRate + 0.5);

// The nearest frequency that makes a whole number of cycles in the loop.
double whole_cycles(double frequency) { return std::round(frequency * kLoopSeconds) / kLoopSeconds; }

double midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// A sine in loop time: sample n of the loop has phase 2 pi f n / rate, so it matches across the seam.
Sine looped_sine(double frequency, int first_sample) {
    double f = whole_cycles(frequency);
    double cycles = std::fmod(f * first_sample / kRate, 1.0);
    return Sine(f, kTau * cycles);
}

// Adds a note from `first` for `length` samples with the given envelope, folding past the loop's end.
template <class Envelope>
void add_note(std::vector<float>& loop, double frequency, double second_partial, int first, int length, Envelope env) {
    Sine a = looped_sine(frequency, first), b = looped_sine(2 * frequency, first);
    int at = first % kLoopSamples;
    for (int n = 0; n < length; ++n) {
        double v = second_partial == 0 ? a.next() : a.next() + second_partial * b.next();
        loop[at] += static_cast<float>(v * env(n));
        if (++at == kLoopSamples) at = 0;
    }
}

std::vector<float> music() {
    std::vector<float> loop(kLoopSamples, 0.0f);
    // Chord tones (MIDI): root, third, fifth, and the root an octave up.
    const int chords[4][4] = {{60, 64, 67, 72}, {57, 60, 64, 69}, {53, 57, 60, 65}, {55, 59, 62, 67}};
    const int bar = static_cast<int>(4 * kBeat * kRate);
    const int fade = static_cast<int>(0.35 * kRate);

    for (int c = 0; c < 4; ++c) {
        // Pad: the chord's three tones swelling in and out, overlapping the next chord's entry.
        int first = (c * bar - fade + kLoopSamples) % kLoopSamples;
        int length = bar + 2 * fade;
        std::vector<float> swell(length);
        for (int n = 0; n < length; ++n) {
            double in = std::min(1.0, n / double(2 * fade)), out = std::min(1.0, (length - n) / double(2 * fade));
            double e = std::min(in, out);
            swell[n] = static_cast<float>(0.16 * e * e * (3 - 2 * e));
        }
        auto pad = [&swell](int n) { return swell[n]; };
        for (int t = 0; t < 3; ++t) {
            add_note(loop, midi(chords[c][t]), 0.25, first, length, pad);
            add_note(loop, midi(chords[c][t]) * 1.003, 0.0, first, length, pad);  // a slow beat for warmth
        }
        // Bass on beats one and three.
        for (int beat : {0, 2}) {
            int at = c * bar + static_cast<int>(beat * kBeat * kRate);
            double fall = std::exp(-1.0 / (0.45 * kRate));
            add_note(loop, midi(chords[c][0] - 24), 0.35, at, static_cast<int>(1.6 * kRate),
                     [fall, env = 0.45](int n) mutable {
                         double v = env * attack(n, 0.012);
                         env *= fall;
                         return v;
                     });
        }
        // Plucks: eighth notes up and down the chord, an octave above the pad.
        const int walk[8] = {0, 1, 2, 3, 2, 1, 2, 1};
        for (int e = 0; e < 8; ++e) {
            int at = c * bar + static_cast<int>(e * kBeat / 2 * kRate);
            double loud = e % 2 == 0 ? 0.22 : 0.15;
            double fall = std::exp(-1.0 / (0.16 * kRate));
            add_note(loop, midi(chords[c][walk[e]] + 12), 0.3, at, static_cast<int>(0.9 * kRate),
                     [fall, env = loud](int n) mutable {
                         double v = env * attack(n, 0.004);
                         env *= fall;
                         return v;
                     });
        }
    }
    float top = 0;
    for (float v : loop) top = std::max(top, std::abs(v));
    if (top > 0) {
        for (float& v : loop) v *= 0.6f / top;
    }
    return loop;
}

void add(engine::SoundLibrary& sounds, const char* name, std::vector<float> samples) {
    engine::SoundBuffer buffer;
    buffer.sample_rate = kRate;
    buffer.samples = std::move(samples);
    sounds.add(name, std::move(buffer));
}

}  // namespace

void register_sounds(engine::SoundLibrary& sounds) {
    add(sounds, "sfx/roll", roll());
    add(sounds, "sfx/step", step());
    add(sounds, "sfx/capture", capture());
    add(sounds, "sfx/finish", finish_fanfare());
    add(sounds, "sfx/turn", turn());
    add(sounds, "sfx/click", click());
    // The loop takes the longest to make and plays only once the hub is up: made on first use.
    sounds.add_lazy("music/loop", [] {
        engine::SoundBuffer buffer;
        buffer.sample_rate = kRate;
        buffer.samples = music();
        return buffer;
    });
}

}  // namespace art
