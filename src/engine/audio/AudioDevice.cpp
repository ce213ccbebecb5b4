/*
 * Builds the mixer first, then opens a sound-card output on it if the description asks for one; a
 * failed open leaves the output null. That pointer decides what moves the voices on: the output's
 * callback when it is set, else a per-frame hook that turns elapsed time into mixer frames. The
 * hook captures this object and the time source by reference, so both must stay alive until
 * Detach.
 */
#include "engine/audio/AudioDevice.h"

#include <cmath>
#include <stdexcept>

#include "engine/audio/SdlAudioOutput.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"

namespace engine {

AudioDevice::AudioDevice(AudioDeviceDesc desc)
    : mixer_(AudioMixerDesc{desc.sampleRate, desc.voiceCount}) {
    if (desc.output == AudioOutput::Sdl) {
        try {
            output_ = std::make_unique<SdlAudioOutput>(mixer_, desc.bufferFrames);
            Log::Info("audio: {} Hz stereo on SDL's '{}' driver", mixer_.sampleRate(),
                      output_->driverName());
        } catch (const std::runtime_error& error) {
            // A machine without sound still plays the game, silently.
            Log::Error("audio: {}; the game plays without sound", error.what());
        }
    }
}

AudioDevice::~AudioDevice() {
    Detach();
    output_.reset();
}

std::string AudioDevice::driverName() const {
    return output_ ? output_->driverName() : "none";
}

void AudioDevice::Attach(SceneManager& scenes, const Time& time) {
    Detach();
    frameHook_ = scenes.Stage(FrameStage::Render).Subscribe([this, &time] {
        if (output_) {
            return;
        }
        // Counted from the total time, rounded, so float frame steps never lose a frame.
        attachedSeconds_ += static_cast<double>(time.unscaledDeltaTime());
        // At 44100 Hz, frames of 7 ms bring the total to 308.7, 617.4 and 926.1, so the mixer
        // advances by 309, 308 and 309.
        const auto due =
            static_cast<std::uint64_t>(std::llround(attachedSeconds_ * mixer_.sampleRate()));
        mixer_.Advance(static_cast<std::size_t>(due - framesAdvanced_));
        framesAdvanced_ = due;
    });
}

void AudioDevice::Detach() {
    frameHook_.Reset();
    // Both counters go back together: with only the seconds zeroed, `due` would fall below
    // framesAdvanced_ and the unsigned difference would wrap.
    attachedSeconds_ = 0.0;
    framesAdvanced_ = 0;
}

}  // namespace engine
