/*
 * Turns a component's fields and calls into voices on the shared mixer and remembers them by id.
 * Play and PlayOneShot check the source and the clip, then start a voice from the current field
 * values. Update later drops ended one-shots and sends changed fields to the voices that remain,
 * comparing against the applied values to notice a change. Ids may outlive their voices, since the
 * mixer ignores stale ones.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioDevice.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// Sources keep no mixer pointer; they ask again on each call and handle the null that means no
// device is bound.
AudioMixer* Mixer() {
    return AudioDevice::HasInstance() ? &AudioDevice::Instance().mixer() : nullptr;
}

}  // namespace

// The third arguments repeat the member initializers in the header, so change both together. The
// cast picks one of the two PlayOneShot overloads, whose address would otherwise be ambiguous.
void AudioSource::Reflect(TypeBuilder<AudioSource>& type) {
    type.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume, 1.0f)
        .Field("pitch", &AudioSource::pitch, 1.0f)
        .Field("loop", &AudioSource::loop, false)
        .Field("playOnAwake", &AudioSource::playOnAwake, true)
        .Field("mute", &AudioSource::mute, false)
        .Operation("Play", &AudioSource::Play)
        .Operation("Stop", &AudioSource::Stop)
        .Operation("Pause", &AudioSource::Pause)
        .Operation("UnPause", &AudioSource::UnPause)
        .Operation("PlayOneShot",
                   static_cast<void (AudioSource::*)(Ref<AudioClip>)>(&AudioSource::PlayOneShot));
}

bool AudioSource::CanPlay(const Ref<AudioClip>& sound, const char* operation) const {
    if (!isActiveAndEnabled()) {
        Log::Error("AudioSource.{} on '{}': the source is not active and enabled", operation,
                   name());
        return false;
    }
    // Has to come before the samples check, which dereferences the clip.
    if (!sound) {
        Log::Error("AudioSource.{} on '{}': no clip to play", operation, name());
        return false;
    }
    if (!sound->samples()) {
        Log::Error("AudioSource.{} on '{}': the clip '{}' has no sound file", operation, name(),
                   sound->name());
        return false;
    }
    return true;
}

// The scale has no upper limit here; the mixer caps the product, so volume 0.5 with scale 3 gives
// 1.5 and plays at 1. A muted voice gets 0 but keeps moving, so unmuting picks it up further on.
float AudioSource::VoiceVolume(float scale) const {
    return mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f) * std::max(scale, 0.0f);
}

void AudioSource::Play() {
    AudioMixer* mixer = Mixer();
    if (mixer == nullptr || !CanPlay(clip, "Play")) {
        return;
    }
    // Comes after the checks, so a refused Play leaves the current sound running. UnPause also
    // resumes one-shots that were paused with the source.
    mixer->Stop(clipVoice_);
    UnPause();
    clipVoice_ = mixer->Play(VoiceDesc{clip->samples(), VoiceVolume(1.0f), pitch, loop});
    if (clipVoice_.IsNull()) {
        Log::Error("AudioSource.Play on '{}': every voice is busy with a looping sound", name());
    }
    // Records what the new voice started with, for the next Update to compare against.
    appliedVolume_ = volume;
    appliedPitch_ = pitch;
    appliedMute_ = mute;
    appliedLoop_ = loop;
}

void AudioSource::PlayOneShot(Ref<AudioClip> oneShot) {
    PlayOneShot(std::move(oneShot), 1.0f);
}

void AudioSource::PlayOneShot(Ref<AudioClip> oneShot, float volumeScale) {
    AudioMixer* mixer = Mixer();
    if (mixer == nullptr || !CanPlay(oneShot, "PlayOneShot")) {
        return;
    }
    // Clearing out ended voices here keeps the list short even when many one-shots start between
    // two Updates.
    ForgetEndedOneShots(*mixer);
    const VoiceId voice =
        mixer->Play(VoiceDesc{oneShot->samples(), VoiceVolume(volumeScale), pitch, false});
    if (!voice.IsNull()) {
        oneShots_.push_back(OneShot{voice, volumeScale});
    }
}

void AudioSource::Stop() {
    if (AudioMixer* mixer = Mixer()) {
        mixer->Stop(clipVoice_);
        for (const OneShot& oneShot : oneShots_) {
            mixer->Stop(oneShot.voice);
        }
    }
    clipVoice_ = {};
    oneShots_.clear();
    paused_ = false;
}

// Paused voices stay active in the mixer without moving, so time() holds its value and UnPause
// carries on from there.
void AudioSource::Pause() {
    paused_ = true;
    if (AudioMixer* mixer = Mixer()) {
        mixer->SetPaused(clipVoice_, true);
        for (const OneShot& oneShot : oneShots_) {
            mixer->SetPaused(oneShot.voice, true);
        }
    }
}

void AudioSource::UnPause() {
    paused_ = false;
    if (AudioMixer* mixer = Mixer()) {
        mixer->SetPaused(clipVoice_, false);
        for (const OneShot& oneShot : oneShots_) {
            mixer->SetPaused(oneShot.voice, false);
        }
    }
}

bool AudioSource::isPlaying() const {
    const AudioMixer* mixer = Mixer();
    if (mixer == nullptr || paused_) {
        return false;
    }
    return mixer->IsActive(clipVoice_) ||
           std::any_of(oneShots_.begin(), oneShots_.end(),
                       [mixer](const OneShot& oneShot) { return mixer->IsActive(oneShot.voice); });
}

float AudioSource::time() const {
    const AudioMixer* mixer = Mixer();
    const std::optional<VoiceState> state = mixer ? mixer->State(clipVoice_) : std::nullopt;
    return state ? static_cast<float>(state->seconds) : 0.0f;
}

void AudioSource::ForgetEndedOneShots(AudioMixer& mixer) {
    std::erase_if(oneShots_,
                  [&mixer](const OneShot& oneShot) { return !mixer.IsActive(oneShot.voice); });
}

void AudioSource::ApplyChanges(AudioMixer& mixer) {
    // With nothing changed, the mixer's lock is not taken for every voice on every frame.
    if (volume == appliedVolume_ && pitch == appliedPitch_ && mute == appliedMute_ &&
        loop == appliedLoop_) {
        return;
    }
    mixer.SetVolume(clipVoice_, VoiceVolume(1.0f));
    mixer.SetPitch(clipVoice_, pitch);
    mixer.SetLoop(clipVoice_, loop);
    for (const OneShot& oneShot : oneShots_) {
        // Each one-shot keeps its own scale: at volume 0.5, a scale of 0.8 sends 0.4. Loop is not
        // sent to them, so they still end.
        mixer.SetVolume(oneShot.voice, VoiceVolume(oneShot.volumeScale));
        mixer.SetPitch(oneShot.voice, pitch);
    }
    appliedVolume_ = volume;
    appliedPitch_ = pitch;
    appliedMute_ = mute;
    appliedLoop_ = loop;
}

void AudioSource::OnEnable() {
    // Testing the clip first spares a source without one the error that CanPlay would log.
    if (playOnAwake && clip) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Update() {
    if (AudioMixer* mixer = Mixer()) {
        // Ended one-shots go first, so changes are sent only to those still in the list.
        ForgetEndedOneShots(*mixer);
        ApplyChanges(*mixer);
    }
}

}  // namespace engine
