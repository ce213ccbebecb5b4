/*
 * Computes each effect sample by sample from oscillators, noise, filters and envelopes. Simple
 * effects fill one buffer in a single loop; melodic ones make separate notes and mix them in with
 * AddAt at their start times. Each recipe ends with Finish, which sets the peak, so the weights
 * inside a recipe decide only the balance between its layers. Generators are local to each call
 * and noise seeds are fixed, so a recipe gives the same samples every time.
 */
#include "Sounds.h"

#include <tuple>

namespace sfx {
namespace {

// Note frequencies in Hz (equal temperament, A4 = 440).
constexpr double kC4 = 261.63;
constexpr double kEb4 = 311.13;
constexpr double kG4 = 392.00;
constexpr double kC5 = 523.25;
constexpr double kE5 = 659.26;
constexpr double kG5 = 783.99;
constexpr double kB5 = 987.77;
constexpr double kC6 = 1046.50;
constexpr double kE6 = 1318.51;

// A bell-like note: a sine with a quieter octave and a soft attack.
Samples Chime(double frequency, double seconds, double decay) {
    Samples note(FrameCount(seconds));
    // Each partial needs its own oscillator: a shared one would advance its phase twice per sample
    // and spoil both pitches.
    Oscillator fundamental;
    Oscillator octave;
    for (int i = 0; i < static_cast<int>(note.size()); ++i) {
        const double t = SecondsAt(i);
        const float tone = fundamental.Sine(frequency) + 0.3f * octave.Sine(frequency * 2.0);
        // The buffer length cuts the note wherever the envelope has got to: with 0.35 s and a
        // decay of 0.12 s it ends at about 6% of its peak.
        note[i] = Envelope(t, 0.004, decay) * tone;
    }
    return note;
}

// A rounded square note, low-passed so it reads as warm rather than buzzy.
Samples SoftSquare(double frequency, double seconds, double cutoff, double droop) {
    Samples note(FrameCount(seconds));
    Oscillator oscillator;
    LowPass filter;
    for (int i = 0; i < static_cast<int>(note.size()); ++i) {
        const double t = SecondsAt(i);
        // A droop of 1.0 holds the pitch; 0.94 lets it sag over the whole note, as from 261.63 Hz
        // to about 245.9 Hz.
        const double pitch = Glide(frequency, frequency * droop, seconds, t);
        note[i] =
            Envelope(t, 0.01, seconds * 0.45) * filter.Process(oscillator.Square(pitch), cutoff);
    }
    return note;
}

}  // namespace

Samples Pop() {
    Samples sound(FrameCount(0.12));
    Oscillator blip;
    Noise click(0x5eed0001u);
    for (int i = 0; i < static_cast<int>(sound.size()); ++i) {
        const double t = SecondsAt(i);
        // The pitch falls by equal ratios, so halfway through the glide, at 0.04 s, it is near 445
        // Hz, not the midpoint of 560. It then stays at 220 Hz for the rest of the sound.
        const float body = Envelope(t, 0.002, 0.035) * blip.Sine(Glide(900.0, 220.0, 0.08, t));
        // The click covers only the first 4 ms. An attack of 0.0 makes the envelope start at full
        // level.
        const float transient = t < 0.004 ? 0.35f * click.Next() * Envelope(t, 0.0, 0.001) : 0.0f;
        sound[i] = body + transient;
    }
    Finish(sound);
    return sound;
}

Samples Coin() {
    Samples sound;
    // The second note starts at 0.07 s, before the first ends at 0.09 s, so they overlap briefly.
    // AddAt grows the empty buffer to 0.40 s in all.
    for (const auto& [frequency, at, length] :
         {std::tuple{kB5, 0.0, 0.09}, std::tuple{kE6, 0.07, 0.33}}) {
        Samples note(FrameCount(length));
        Oscillator bright;
        Oscillator pure;
        for (int i = 0; i < static_cast<int>(note.size()); ++i) {
            const double t = SecondsAt(i);
            const float tone = 0.35f * bright.Square(frequency) + 0.65f * pure.Sine(frequency);
            note[i] = Envelope(t, 0.002, length * 0.4) * tone;
        }
        AddAt(sound, note, at);
    }
    Finish(sound, 0.7f);
    return sound;
}

Samples Hit() {
    Samples sound(FrameCount(0.16));
    Oscillator thump;
    Noise grit(0x5eed0002u);
    LowPass filter;
    for (int i = 0; i < static_cast<int>(sound.size()); ++i) {
        const double t = SecondsAt(i);
        const float body = Envelope(t, 0.001, 0.04) * thump.Sine(Glide(180.0, 60.0, 0.1, t));
        // The grit decays with a 15 ms constant against 40 ms for the thump, so the low tone is
        // what lingers.
        const float burst = Envelope(t, 0.0005, 0.015) * filter.Process(grit.Next(), 2500.0);
        sound[i] = body + 0.8f * burst;
    }
    Finish(sound);
    return sound;
}

Samples Explosion() {
    Samples sound(FrameCount(0.9));
    Noise blast(0x5eed0003u);
    LowPass first;
    LowPass second;
    Oscillator rumble;
    for (int i = 0; i < static_cast<int>(sound.size()); ++i) {
        const double t = SecondsAt(i);
        // Two filter stages whose cutoff falls: the bang darkens into a rumble.
        const double cutoff = Glide(3000.0, 150.0, 0.6, t);
        // Both stages get the same cutoff, which steepens the roll-off; at 0.3 s it has fallen to
        // about 671 Hz. Filtering takes away much of the noise's level, which the factor of 2.5
        // below offsets.
        const float noise = second.Process(first.Process(blast.Next(), cutoff), cutoff);
        const float low = 0.5f * rumble.Sine(Glide(70.0, 30.0, 0.7, t));
        sound[i] = Envelope(t, 0.003, 0.22) * (2.5f * noise + low);
    }
    Finish(sound, 0.85f);
    return sound;
}

Samples Merge() {
    Samples sound(FrameCount(0.26));
    Oscillator swoop;
    Oscillator body;
    for (int i = 0; i < static_cast<int>(sound.size()); ++i) {
        const double t = SecondsAt(i);
        const double pitch = Glide(320.0, 960.0, 0.22, t);
        // The triangle runs at half the pitch, an octave under the sine, and follows the same
        // glide.
        const float tone = swoop.Sine(pitch) + 0.25f * body.Triangle(pitch * 0.5);
        sound[i] = Envelope(t, 0.03, 0.12) * tone;
    }
    // The chime starts at 0.2 s, before the swoop ends, and lasts 0.3 s, so the sound grows from
    // 0.26 s to 0.5 s.
    AddAt(sound, Chime(kC6 * 1.5, 0.3, 0.08), 0.2, 0.6f);
    Finish(sound, 0.7f);
    return sound;
}

Samples Click() {
    Samples sound(FrameCount(0.04));
    Oscillator tick;
    Noise edge(0x5eed0004u);
    for (int i = 0; i < static_cast<int>(sound.size()); ++i) {
        const double t = SecondsAt(i);
        const float tone = Envelope(t, 0.0005, 0.008) * tick.Sine(2200.0);
        // Noise colours only the first 2 ms and has no envelope of its own.
        const float transient = t < 0.002 ? 0.3f * edge.Next() : 0.0f;
        sound[i] = tone + transient;
    }
    Finish(sound, 0.6f);
    return sound;
}

Samples Win() {
    Samples sound;
    const double notes[] = {kC5, kE5, kG5, kC6};
    for (int n = 0; n < 4; ++n) {
        const bool last = n == 3;
        // Notes start 0.11 s apart but ring for 0.35 s, so they overlap into a chord. The last
        // starts at 0.33 s and rings for 0.8 s, giving 1.13 s in all.
        AddAt(sound, Chime(notes[n], last ? 0.8 : 0.35, last ? 0.3 : 0.12), 0.11 * n);
    }
    Finish(sound, 0.75f);
    return sound;
}

Samples Lose() {
    Samples sound;
    const double notes[] = {kG4, kEb4, kC4};
    for (int n = 0; n < 3; ++n) {
        const bool last = n == 2;
        // Notes of 0.26 s every 0.24 s overlap by 0.02 s, which avoids gaps. Only the last one is
        // longer and sags in pitch; it ends at 1.08 s.
        AddAt(sound, SoftSquare(notes[n], last ? 0.6 : 0.26, 1400.0, last ? 0.94 : 1.0), 0.24 * n);
    }
    Finish(sound, 0.7f);
    return sound;
}

// Built on the first call and kept until the program ends, so the reference stays valid. A new
// effect needs an entry here to be written by the tool.
const std::vector<SoundRecipe>& AllSounds() {
    static const std::vector<SoundRecipe> sounds = {
        {"pop", &Pop},     {"coin", &Coin},   {"hit", &Hit}, {"explosion", &Explosion},
        {"merge", &Merge}, {"click", &Click}, {"win", &Win}, {"lose", &Lose},
    };
    return sounds;
}

}  // namespace sfx
