/*
 * Play fills a voice slot and returns an id made of its index and generation; later calls look the
 * slot up by that id and do nothing when it is stale. Mix and Advance both move voices through
 * their buffers, the first producing samples and the second only positions, and end those that run
 * out. Apart from the constructor, the public methods here lock the mutex. The private helpers
 * expect it to be held already, since one thread cannot lock a std::mutex twice.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// NaN from a bad draw must not reach the mix: it would silence every other voice.
float SafeVolume(float volume) {
    // NaN fails the comparison and becomes 0, as negative values do; 1.5 becomes 1.
    return volume >= 0.0f ? std::min(volume, 1.0f) : 0.0f;
}

float SafePitch(float pitch) {
    // Only NaN differs from itself. std::clamp would pass it through, so it is replaced by normal
    // speed.
    return pitch == pitch ? std::clamp(pitch, AudioMixer::kMinPitch, AudioMixer::kMaxPitch) : 1.0f;
}

// Play admits only buffers that pass here, so the code below can divide by the rate, wrap by the
// frame count and index the channels without checking again.
bool Playable(const std::shared_ptr<const AudioBuffer>& samples) {
    return samples && samples->sampleRate > 0 &&
           (samples->channels == 1 || samples->channels == 2) && samples->frameCount() > 0;
}

}  // namespace

// A rate of at least 1 keeps the division in Step defined. The voice vector keeps this size for
// good, so a slot's index stays valid.
AudioMixer::AudioMixer(AudioMixerDesc desc)
    : sampleRate_(std::max(desc.sampleRate, 1)),
      voices_(static_cast<std::size_t>(std::max(desc.voiceCount, 1))) {}

AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
    if (id.IsNull() || id.index >= voices_.size()) {
        return nullptr;
    }
    Voice& voice = voices_[id.index];
    // An id with generation 3 finds nothing once its slot has been reused as generation 4.
    return voice.active && voice.generation == id.generation ? &voice : nullptr;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId id) const {
    return const_cast<AudioMixer*>(this)->Find(id);
}

// Takes the first free slot, else the non-looping voice with the lowest startOrder. A result of
// voices_.size() means that every voice loops. Paused one-shots count as busy and can be replaced
// too.
std::size_t AudioMixer::PickVoice() const {
    std::size_t oldestOneShot = voices_.size();
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        const Voice& voice = voices_[i];
        if (!voice.active) {
            return i;
        }
        if (!voice.desc.loop && (oldestOneShot == voices_.size() ||
                                 voice.startOrder < voices_[oldestOneShot].startOrder)) {
            oldestOneShot = i;
        }
    }
    return oldestOneShot;
}

VoiceId AudioMixer::Play(VoiceDesc desc) {
    if (!Playable(desc.samples)) {
        return {};
    }
    std::lock_guard lock(mutex_);
    const std::size_t index = PickVoice();
    if (index == voices_.size()) {
        return {};
    }
    Voice& voice = voices_[index];
    // Wraps from the largest 32-bit value to 1, because 0 marks a null id.
    const std::uint32_t generation = voice.generation + 1 == 0 ? 1 : voice.generation + 1;
    desc.volume = SafeVolume(desc.volume);
    desc.pitch = SafePitch(desc.pitch);
    // Overwriting the whole slot cuts off a replaced voice, clears its position and pause, and
    // makes its old id stale.
    voice = Voice{std::move(desc), generation, nextStartOrder_++, 0.0, true, false};
    return VoiceId{static_cast<std::uint32_t>(index), generation};
}

// The generation is left alone so that Play can count on from it; until then the cleared `active`
// flag is what makes the id stale.
void AudioMixer::End(Voice& voice) {
    voice.active = false;
    voice.desc.samples.reset();  // a clip's samples are freed once nothing plays them
}

void AudioMixer::Stop(VoiceId id) {
    std::lock_guard lock(mutex_);
    if (Voice* voice = Find(id)) {
        End(*voice);
    }
}

void AudioMixer::StopAll() {
    std::lock_guard lock(mutex_);
    for (Voice& voice : voices_) {
        if (voice.active) {
            End(voice);
        }
    }
}

void AudioMixer::SetPaused(VoiceId id, bool paused) {
    std::lock_guard lock(mutex_);
    if (Voice* voice = Find(id)) {
        voice->paused = paused;
    }
}

void AudioMixer::SetVolume(VoiceId id, float volume) {
    std::lock_guard lock(mutex_);
    if (Voice* voice = Find(id)) {
        voice->desc.volume = SafeVolume(volume);
    }
}

void AudioMixer::SetPitch(VoiceId id, float pitch) {
    std::lock_guard lock(mutex_);
    if (Voice* voice = Find(id)) {
        voice->desc.pitch = SafePitch(pitch);
    }
}

void AudioMixer::SetLoop(VoiceId id, bool loop) {
    std::lock_guard lock(mutex_);
    if (Voice* voice = Find(id)) {
        voice->desc.loop = loop;
    }
}

float AudioMixer::masterVolume() const {
    std::lock_guard lock(mutex_);
    return masterVolume_;
}

void AudioMixer::SetMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    masterVolume_ = SafeVolume(volume);
}

bool AudioMixer::IsActive(VoiceId id) const {
    std::lock_guard lock(mutex_);
    return Find(id) != nullptr;
}

// Needs an active voice, because End drops the samples of the others. Seconds are counted at the
// buffer's own rate, whatever the pitch: frame 11025 at 22050 Hz is 0.5. The raw samples pointer
// does not keep the buffer alive.
VoiceState AudioMixer::Describe(const Voice& voice, std::size_t index) const {
    return VoiceState{VoiceId{static_cast<std::uint32_t>(index), voice.generation},
                      voice.desc.samples.get(),
                      voice.desc.volume,
                      voice.desc.pitch,
                      voice.desc.loop,
                      voice.paused,
                      voice.position / voice.desc.samples->sampleRate};
}

std::optional<VoiceState> AudioMixer::State(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* voice = Find(id);
    return voice ? std::optional(Describe(*voice, id.index)) : std::nullopt;
}

std::vector<VoiceState> AudioMixer::ActiveVoices() const {
    std::lock_guard lock(mutex_);
    std::vector<VoiceState> states;
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        if (voices_[i].active) {
            states.push_back(Describe(voices_[i], i));
        }
    }
    return states;
}

std::uint64_t AudioMixer::framesProcessed() const {
    std::lock_guard lock(mutex_);
    return framesProcessed_;
}

// Buffer frames per output frame: pitch 2 on a 22050 Hz buffer with 44100 Hz output gives 1.
double AudioMixer::Step(const Voice& voice) const {
    return static_cast<double>(voice.desc.pitch) * voice.desc.samples->sampleRate / sampleRate_;
}

bool AudioMixer::MoveOn(Voice& voice, double step) const {
    voice.position += step;
    const auto frames = static_cast<double>(voice.desc.samples->frameCount());
    if (voice.position < frames) {
        return true;
    }
    if (voice.desc.loop) {
        // Keeping the remainder instead of jumping to 0 holds the loop in time: with 100 frames,
        // 101.5 becomes 1.5. It also covers steps longer than the whole buffer.
        voice.position = std::fmod(voice.position, frames);
        return true;
    }
    return false;
}

void AudioMixer::MixLocked(std::span<float> out) {
    // Voices are added on top of each other, so the buffer has to start at zero; with nothing
    // playing, this is the silence that goes out.
    std::fill(out.begin(), out.end(), 0.0f);
    const std::size_t frames = out.size() / kOutputChannels;
    for (Voice& voice : voices_) {
        if (!voice.active || voice.paused) {
            continue;
        }
        const AudioBuffer& buffer = *voice.desc.samples;
        const std::size_t count = buffer.frameCount();
        const std::size_t channels = static_cast<std::size_t>(buffer.channels);
        const float gain = voice.desc.volume * masterVolume_;
        const double step = Step(voice);
        for (std::size_t frame = 0; frame < frames; ++frame) {
            // Position 10.25 gives three quarters of frame 10 plus one quarter of frame 11.
            const auto at = static_cast<std::size_t>(voice.position);
            // After the last frame a loop blends into frame 0, while a one-shot repeats its last
            // frame so as not to read past the end.
            const std::size_t next = at + 1 < count ? at + 1 : voice.desc.loop ? 0 : at;
            const auto fraction = static_cast<float>(voice.position - static_cast<double>(at));
            for (std::size_t c = 0; c < kOutputChannels; ++c) {
                const std::size_t source = std::min(c, channels - 1);  // mono feeds both sides
                const float a = buffer.samples[at * channels + source];
                const float b = buffer.samples[next * channels + source];
                out[frame * kOutputChannels + c] += gain * (a + (b - a) * fraction);
            }
            if (!MoveOn(voice, step)) {
                End(voice);
                break;
            }
        }
    }
    // Counts up even when no voice sounds.
    framesProcessed_ += frames;
}

void AudioMixer::Mix(std::span<float> out) {
    std::lock_guard lock(mutex_);
    MixLocked(out);
}

void AudioMixer::Mix(std::span<std::int16_t> out) {
    std::lock_guard lock(mutex_);
    // Grows but never shrinks, so repeated calls of the same size allocate once.
    if (scratch_.size() < out.size()) {
        scratch_.resize(out.size());
    }
    const std::span<float> mixed(scratch_.data(), out.size());
    MixLocked(mixed);
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Loud voices can add up past 1: a sum of 1.4 is cut to 1 and becomes 32767, where the
        // bare product would not fit 16 bits.
        const float clamped = std::clamp(mixed[i], -1.0f, 1.0f);
        out[i] = static_cast<std::int16_t>(std::lrint(clamped * 32767.0f));
    }
}

void AudioMixer::Advance(std::size_t frames) {
    std::lock_guard lock(mutex_);
    for (Voice& voice : voices_) {
        // Covers the whole distance in one move: with a step of 0.5, 1000 output frames take the
        // voice 500 buffer frames on.
        if (voice.active && !voice.paused && !MoveOn(voice, Step(voice) * frames)) {
            End(voice);
        }
    }
    framesProcessed_ += frames;
}

}  // namespace engine
