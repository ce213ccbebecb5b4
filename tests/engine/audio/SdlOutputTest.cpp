// The SDL output opened for real. ctest runs this with SDL_AUDIODRIVER=dummy, SDL's driver that
// consumes sound on its own thread without a sound card, so the callback path runs everywhere.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "engine/audio/AudioDevice.h"
#include "engine/base/Log.h"

namespace engine::testing {
namespace {

// The callback runs on SDL's thread; waits are bounded so a broken driver fails instead of hanging.
template <class Condition>
bool WaitFor(Condition condition) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > giveUp) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(SdlOutputTest, OpensOnTheDummyDriverAndItsCallbackPlaysVoicesToTheEnd) {
    ASSERT_STREQ(std::getenv("SDL_AUDIODRIVER"), "dummy") << "set by the test's environment";
    AudioDevice device(AudioDeviceDesc{.output = AudioOutput::Sdl, .bufferFrames = 256});
    ASSERT_TRUE(device.HasOutput());
    EXPECT_EQ(device.driverName(), "dummy");

    // 0.05 s of sound: the callback thread must mix it through and free the voice.
    auto samples =
        std::make_shared<const AudioBuffer>(AudioBuffer{1, 44100, std::vector<float>(2205, 0.5f)});
    const VoiceId voice = device.mixer().Play({samples});
    ASSERT_FALSE(voice.IsNull());
    EXPECT_TRUE(WaitFor([&] { return !device.mixer().IsActive(voice); }));
    EXPECT_GE(device.mixer().framesProcessed(), 2205u);
}

TEST(SdlOutputTest, PlaysAndStopsFromTheGameThreadWhileTheCallbackMixes) {
    AudioDevice device(
        AudioDeviceDesc{.output = AudioOutput::Sdl, .voiceCount = 8, .bufferFrames = 64});
    ASSERT_TRUE(device.HasOutput());
    auto samples =
        std::make_shared<const AudioBuffer>(AudioBuffer{2, 22050, std::vector<float>(2000, 0.1f)});
    for (int i = 0; i < 2000; ++i) {
        const VoiceId voice = device.mixer().Play({samples, 0.5f, 1.0f + (i % 5) * 0.25f});
        if (i % 3 == 0) {
            device.mixer().Stop(voice);
        }
    }
    const std::uint64_t before = device.mixer().framesProcessed();
    EXPECT_TRUE(WaitFor([&] { return device.mixer().framesProcessed() > before; }));
}

TEST(SdlOutputTest, AnUnknownDriverFallsBackToSilenceWithAnError) {
    const std::string previous =
        std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture log;
    {
        AudioDevice device(AudioDeviceDesc{.output = AudioOutput::Sdl});
        EXPECT_FALSE(device.HasOutput());
        EXPECT_EQ(device.driverName(), "none");
        EXPECT_FALSE(device.mixer()
                         .Play({std::make_shared<const AudioBuffer>(AudioBuffer{1, 44100, {0.5f}})})
                         .IsNull())
            << "the silent device still takes plays";
    }
    setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
    EXPECT_TRUE(log.ContainsError("the game plays without sound"));
}

}  // namespace
}  // namespace engine::testing
