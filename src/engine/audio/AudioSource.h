// A component that plays clips through the AudioDevice: its own clip with Play / Pause / Stop
// (looping or not), and any number of fire-and-forget one-shots on top. Changes to volume,
// pitch and mute reach the sounds already playing at the next Update. The mixer owns the voices;
// the source only keeps their ids and stops them when it is disabled or destroyed. With no
// AudioDevice bound every call is accepted and nothing plays.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflection.h"

namespace engine {

class AudioSource : public Component {
    DELVE_TYPE(AudioSource)

public:
    Ref<AudioClip> clip;
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = true;  // play `clip` every time the source becomes active and enabled
    bool mute = false;

    // Plays `clip` from its start, replacing what the source's own clip was playing.
    void Play();
    // Stops the source's clip and its one-shots.
    void Stop();
    void Pause();
    void UnPause();
    // Plays `oneShot` once, on top of anything playing, at `volume` × `volumeScale`.
    void PlayOneShot(Ref<AudioClip> oneShot);
    void PlayOneShot(Ref<AudioClip> oneShot, float volumeScale);

    // True while the clip or a one-shot sounds (not while paused).
    bool isPlaying() const;
    // Seconds into the source's clip; 0 when it is not playing.
    float time() const;

    static void Reflect(TypeBuilder<AudioSource>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct OneShot {
        VoiceId voice;
        float volumeScale;
    };

    bool CanPlay(const Ref<AudioClip>& sound, const char* operation) const;
    float VoiceVolume(float scale) const;
    void ForgetEndedOneShots(AudioMixer& mixer);
    void ApplyChanges(AudioMixer& mixer);

    VoiceId clipVoice_;
    std::vector<OneShot> oneShots_;
    bool paused_ = false;
    float appliedVolume_ = 1.0f;
    float appliedPitch_ = 1.0f;
    bool appliedMute_ = false;
    bool appliedLoop_ = false;
};

}  // namespace engine
