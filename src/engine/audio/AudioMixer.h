// The software mixer behind the audio device: a fixed set of voices, each playing one buffer at
// its own volume and pitch (pitch by resampling with linear interpolation), summed in float and
// scaled by the master volume, then clamped into 16-bit samples. Voices are named by VoiceId
// handles that go stale when the voice ends, so a stopped or stolen voice is never touched again.
// Every operation takes the mixer's lock: the game thread plays and stops voices while the
// device's callback thread mixes.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "engine/audio/AudioBuffer.h"

namespace engine {

struct VoiceId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a voice: a zeroed id is null

    bool IsNull() const { return generation == 0; }
    friend bool operator==(VoiceId, VoiceId) = default;
};

struct VoiceDesc {
    std::shared_ptr<const AudioBuffer> samples;
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;   // playback speed; 2 plays an octave up in half the time
    bool loop = false;
};

// What a voice is doing, for tests and the developer console.
struct VoiceState {
    VoiceId id;
    const AudioBuffer* samples = nullptr;
    float volume = 0.0f;
    float pitch = 0.0f;
    bool loop = false;
    bool paused = false;
    double seconds = 0.0;  // position in the buffer
};

struct AudioMixerDesc {
    int sampleRate = 44100;  // of the output
    int voiceCount = 32;
};

class AudioMixer {
public:
    static constexpr int kOutputChannels = 2;
    // Pitch is kept in this range so that every voice moves on and none reads far ahead.
    static constexpr float kMinPitch = 1.0f / 16.0f;
    static constexpr float kMaxPitch = 16.0f;

    explicit AudioMixer(AudioMixerDesc desc = {});

    int sampleRate() const { return sampleRate_; }
    int voiceCount() const { return static_cast<int>(voices_.size()); }

    // Starts a voice. When every voice is busy the one-shot that started longest ago is cut
    // off for the new sound; when all of them loop, the play is refused and the id is null.
    VoiceId Play(VoiceDesc desc);
    void Stop(VoiceId id);
    void StopAll();
    void SetPaused(VoiceId id, bool paused);
    void SetVolume(VoiceId id, float volume);
    void SetPitch(VoiceId id, float pitch);
    void SetLoop(VoiceId id, bool loop);

    float masterVolume() const;
    void SetMasterVolume(float volume);

    // True while the voice exists, paused or not.
    bool IsActive(VoiceId id) const;
    std::optional<VoiceState> State(VoiceId id) const;
    std::vector<VoiceState> ActiveVoices() const;

    // Mixes interleaved stereo frames (out.size() / 2 of them) and moves every voice on.
    void Mix(std::span<float> out);
    void Mix(std::span<std::int16_t> out);
    // Moves every voice on by `frames` without producing sound (silent headless runs).
    void Advance(std::size_t frames);
    // Output frames mixed or advanced so far.
    std::uint64_t framesProcessed() const;

private:
    struct Voice {
        VoiceDesc desc;
        std::uint32_t generation = 0;
        std::uint64_t startOrder = 0;
        double position = 0.0;  // in frames of the buffer
        bool active = false;
        bool paused = false;
    };

    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    std::size_t PickVoice() const;
    double Step(const Voice& voice) const;
    // Moves the voice on by one output frame; false when it has ended.
    bool MoveOn(Voice& voice, double step) const;
    void End(Voice& voice);
    VoiceState Describe(const Voice& voice, std::size_t index) const;
    void MixLocked(std::span<float> out);

    mutable std::mutex mutex_;
    int sampleRate_;
    std::vector<Voice> voices_;
    std::vector<float> scratch_;
    float masterVolume_ = 1.0f;
    std::uint64_t nextStartOrder_ = 1;
    std::uint64_t framesProcessed_ = 0;
};

}  // namespace engine
