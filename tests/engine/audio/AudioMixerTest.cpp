// The mixer's arithmetic, checked offline on buffers made in the test: volumes, sums, the 16-bit
// clamp, pitch and rate conversion by resampling, voices freed when a one-shot ends, and what
// happens when more sounds play than there are voices.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/audio/AudioMixer.h"

namespace engine::testing {
namespace {

using ::testing::Each;
using ::testing::FloatEq;
using ::testing::FloatNear;

// Tests each build their own mixer, start voices with Play, then pull frames through Mix or
// Advance, which is what moves the voices on. Buffers of one constant value make volumes and sums
// readable whatever position a voice is at, while ramps reveal the position itself. Buffers at
// this rate, played at pitch 1 by a mixer running at the same rate, advance one source frame per
// output frame, so the expected values can be worked out by hand.
constexpr int kRate = 44100;

// A mono buffer. Interpolating between equal samples gives the same value back, so pitch and rate
// do not disturb the level.
std::shared_ptr<const AudioBuffer> Constant(float value, std::size_t frames, int rate = kRate) {
    return std::make_shared<const AudioBuffer>(
        AudioBuffer{1, rate, std::vector<float>(frames, value)});
}

// Sample i holds i / frames: the position a voice has reached can be read off its output.
std::shared_ptr<const AudioBuffer> Ramp(std::size_t frames, int rate = kRate) {
    AudioBuffer buffer{1, rate, {}};
    for (std::size_t i = 0; i < frames; ++i) {
        buffer.samples.push_back(static_cast<float>(i) / static_cast<float>(frames));
    }
    return std::make_shared<const AudioBuffer>(std::move(buffer));
}

// Counts frames, not samples: the returned vector is interleaved and holds kOutputChannels floats
// per frame. Each call continues where the last one left the voices.
std::vector<float> MixFrames(AudioMixer& mixer, std::size_t frames) {
    std::vector<float> out(frames * AudioMixer::kOutputChannels);
    mixer.Mix(std::span<float>(out));
    return out;
}

// Takes the even indices, since the left sample comes first in each interleaved pair.
std::vector<float> Left(const std::vector<float>& stereo) {
    std::vector<float> left;
    for (std::size_t i = 0; i < stereo.size(); i += 2) {
        left.push_back(stereo[i]);
    }
    return left;
}

TEST(AudioMixerTest, OneVoiceAtHalfVolumeIsHalfAsLoudOnBothSides) {
    AudioMixer mixer;
    // The braces fill buffer, volume, pitch and loop in that order; what is left out keeps its
    // default.
    mixer.Play({Constant(0.8f, 64), 0.5f});
    EXPECT_THAT(MixFrames(mixer, 32), Each(FloatEq(0.4f)));
}

TEST(AudioMixerTest, StereoBuffersKeepTheirSides) {
    AudioMixer mixer;
    mixer.Play(
        {std::make_shared<const AudioBuffer>(AudioBuffer{2, kRate, {0.25f, -0.5f, 0.25f, -0.5f}})});
    EXPECT_THAT(MixFrames(mixer, 1), ::testing::ElementsAre(FloatEq(0.25f), FloatEq(-0.5f)));
}

TEST(AudioMixerTest, VoicesAreSummedAndScaledByTheMasterVolume) {
    AudioMixer mixer;
    mixer.Play({Constant(0.25f, 64)});
    mixer.Play({Constant(0.5f, 64), 0.5f});
    // 0.25 × 1 + 0.5 × 0.5 = 0.5, which the master volume of 0.5 then brings down to 0.25.
    EXPECT_THAT(MixFrames(mixer, 8), Each(FloatEq(0.5f)));
    mixer.SetMasterVolume(0.5f);
    EXPECT_THAT(MixFrames(mixer, 8), Each(FloatEq(0.25f)));
}

TEST(AudioMixerTest, SixteenBitOutputClampsInsteadOfWrappingAround) {
    AudioMixer mixer;
    mixer.Play({Constant(0.9f, 16)});
    mixer.Play({Constant(0.9f, 16)});
    // The negative voice comes last on purpose: the sum is 0.9 + 0.9 - 0.2 = 1.6. Clamping after
    // each addition would reach 1.0 and then drop to 0.8, so full scale proves that the clamp is
    // applied once, to the finished sum.
    mixer.Play({Constant(-0.2f, 32)});
    std::vector<std::int16_t> out(8 * 2);
    mixer.Mix(std::span<std::int16_t>(out));
    EXPECT_THAT(out, Each(32767));  // 1.6 clamped to full scale

    AudioMixer negative;
    negative.Play({Constant(-1.0f, 16)});
    negative.Play({Constant(-0.7f, 16)});
    negative.Mix(std::span<std::int16_t>(out));
    // -1.7 is clamped to -1 and scaled by 32767, so the lowest output is -32767 and not -32768.
    EXPECT_THAT(out, Each(-32767));

    AudioMixer quiet;
    quiet.Play({Constant(0.5f, 16), 0.5f});
    quiet.Mix(std::span<std::int16_t>(out));
    // The product is 8191.75, so cutting off the fraction instead of rounding would give 8191.
    EXPECT_THAT(out, Each(8192));  // 0.25 × 32767, rounded
}

TEST(AudioMixerTest, PitchTwoPlaysTwiceAsFastAndEndsInHalfTheTime) {
    AudioMixer mixer;
    const VoiceId fast = mixer.Play({Ramp(100), 1.0f, 2.0f});
    // Volume 0 keeps this voice out of the output, so the left channel shows the fast ramp alone,
    // yet the voice must still move on.
    const VoiceId normal = mixer.Play({Ramp(100, kRate), 0.0f, 1.0f});
    const std::vector<float> left = Left(MixFrames(mixer, 10));
    for (std::size_t i = 0; i < left.size(); ++i) {
        // Output frame i reads source frame 2i; frame 3, for instance, holds 6 / 100 = 0.06.
        EXPECT_THAT(left[i], FloatNear(static_cast<float>(2 * i) / 100.0f, 1e-6f)) << i;
    }
    MixFrames(mixer, 40);  // 50 output frames: 100 source frames at pitch 2
    EXPECT_FALSE(mixer.IsActive(fast));
    EXPECT_TRUE(mixer.IsActive(normal));
    EXPECT_NEAR(mixer.State(normal)->seconds, 50.0 / kRate, 1e-9);
}

TEST(AudioMixerTest, HalfPitchInterpolatesBetweenSamples) {
    AudioMixer mixer;
    // The position grows by 0.5 per output frame, so frame 1 falls midway between samples 0.0 and
    // 0.1 and must give 0.05.
    mixer.Play({Ramp(10), 1.0f, 0.5f});
    const std::vector<float> left = Left(MixFrames(mixer, 4));
    EXPECT_THAT(left, ::testing::ElementsAre(FloatNear(0.0f, 1e-6f), FloatNear(0.05f, 1e-6f),
                                             FloatNear(0.1f, 1e-6f), FloatNear(0.15f, 1e-6f)));
}

TEST(AudioMixerTest, ABufferAtHalfTheOutputRateLastsTwiceAsManyFrames) {
    AudioMixer mixer(AudioMixerDesc{44100, 4});
    const VoiceId voice = mixer.Play({Constant(0.5f, 100, 22050)});
    // At 22050 / 44100 the voice moves half a source frame per output frame. After 199 frames it
    // stands at 99.5 of 100 and is still active; the 200th frame takes it to the end.
    MixFrames(mixer, 199);
    EXPECT_TRUE(mixer.IsActive(voice));
    MixFrames(mixer, 1);
    EXPECT_FALSE(mixer.IsActive(voice));
}

TEST(AudioMixerTest, AFinishedOneShotFreesItsVoiceAndFallsSilent) {
    AudioMixer mixer(AudioMixerDesc{kRate, 1});
    const VoiceId shot = mixer.Play({Constant(0.5f, 10)});
    // Asks for 16 frames from a 10-frame sound, so it ends in the middle of one Mix call and the
    // last 6 frames must be filled with silence.
    const std::vector<float> left = Left(MixFrames(mixer, 16));
    EXPECT_THAT(std::vector<float>(left.begin(), left.begin() + 10), Each(FloatEq(0.5f)));
    EXPECT_THAT(std::vector<float>(left.begin() + 10, left.end()), Each(FloatEq(0.0f)));
    EXPECT_FALSE(mixer.IsActive(shot));
    EXPECT_TRUE(mixer.ActiveVoices().empty());

    const VoiceId next = mixer.Play({Constant(0.5f, 10), 1.0f, 1.0f, true});
    EXPECT_FALSE(next.IsNull()) << "the only voice is free again";
}

TEST(AudioMixerTest, ALoopingVoiceWrapsAround) {
    AudioMixer mixer;
    const VoiceId voice = mixer.Play({Ramp(4), 1.0f, 1.0f, true});
    // Frames 4 and 5 read samples 0 and 1 again, with no gap at the seam.
    EXPECT_THAT(Left(MixFrames(mixer, 6)),
                ::testing::ElementsAre(FloatEq(0.0f), FloatEq(0.25f), FloatEq(0.5f), FloatEq(0.75f),
                                       FloatEq(0.0f), FloatEq(0.25f)));
    EXPECT_TRUE(mixer.IsActive(voice));
}

TEST(AudioMixerTest, MorePlaysThanVoicesCutOffTheOldestOneShot) {
    AudioMixer mixer(AudioMixerDesc{kRate, 3});
    const VoiceId music = mixer.Play({Constant(0.1f, 100), 1.0f, 1.0f, true});
    const VoiceId first = mixer.Play({Constant(0.1f, 100)});
    const VoiceId second = mixer.Play({Constant(0.1f, 100)});
    // All three voices are taken by now. The music started earliest but loops, so the choice falls
    // on the first one-shot.
    const VoiceId third = mixer.Play({Constant(0.4f, 100)});

    EXPECT_FALSE(third.IsNull());
    EXPECT_FALSE(mixer.IsActive(first)) << "the oldest one-shot gave up its voice";
    EXPECT_TRUE(mixer.IsActive(music)) << "a looping sound is never cut off";
    EXPECT_TRUE(mixer.IsActive(second));
    EXPECT_EQ(mixer.ActiveVoices().size(), 3u);

    // The stale id of the cut-off sound must not reach the voice that took its place.
    mixer.SetVolume(first, 0.0f);
    mixer.Stop(first);
    EXPECT_TRUE(mixer.IsActive(third));
    // 0.1 from the music, 0.1 from the second and 0.4 from the third make 0.6. Had the stale id
    // reached the third sound, only 0.2 would remain.
    EXPECT_THAT(Left(MixFrames(mixer, 1)), ::testing::ElementsAre(FloatEq(0.6f)));
}

TEST(AudioMixerTest, WhenEveryVoiceLoopsANewPlayIsRefused) {
    AudioMixer mixer(AudioMixerDesc{kRate, 2});
    mixer.Play({Constant(0.1f, 10), 1.0f, 1.0f, true});
    mixer.Play({Constant(0.1f, 10), 1.0f, 1.0f, true});
    // With no one-shot to cut off, Play returns a null id and leaves both loops running.
    EXPECT_TRUE(mixer.Play({Constant(0.1f, 10)}).IsNull());
    EXPECT_EQ(mixer.ActiveVoices().size(), 2u);
}

TEST(AudioMixerTest, PausedVoicesHoldTheirPlaceAndStaySilent) {
    AudioMixer mixer;
    const VoiceId voice = mixer.Play({Ramp(10)});
    MixFrames(mixer, 3);
    mixer.SetPaused(voice, true);
    // These 4 frames must not count: the voice stopped at source frame 3, so the first frame after
    // resuming is 3 / 10 = 0.3.
    EXPECT_THAT(MixFrames(mixer, 4), Each(FloatEq(0.0f)));
    mixer.SetPaused(voice, false);
    EXPECT_THAT(Left(MixFrames(mixer, 1)), ::testing::ElementsAre(FloatEq(0.3f)));
}

TEST(AudioMixerTest, AdvanceMovesVoicesOnWithoutMixing) {
    AudioMixer mixer;
    const VoiceId shot = mixer.Play({Constant(0.5f, 100)});
    const VoiceId loop = mixer.Play({Ramp(100), 1.0f, 1.0f, true});
    // 150 frames outlast the 100-frame one-shot, while the loop wraps round to 150 - 100 = 50. The
    // frame counter grows just as it does when mixing.
    mixer.Advance(150);
    EXPECT_FALSE(mixer.IsActive(shot));
    EXPECT_NEAR(mixer.State(loop)->seconds, 50.0 / kRate, 1e-9);
    EXPECT_EQ(mixer.framesProcessed(), 150u);
}

TEST(AudioMixerTest, BadValuesFromGameplayNeverPoisonTheMix) {
    AudioMixer mixer;
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    const VoiceId voice = mixer.Play({Constant(0.5f, 100), nan, nan});
    mixer.Play({Constant(0.25f, 100), 7.0f, 0.0f});  // volume above 1, pitch 0
    // The voice with a NaN volume adds nothing, and the volume of 7 counts as 1, so 0.25 is all
    // that is heard. A single NaN let through would spoil the whole sum.
    EXPECT_THAT(MixFrames(mixer, 4), Each(FloatEq(0.25f)));
    EXPECT_EQ(mixer.State(voice)->pitch, 1.0f);
    EXPECT_TRUE(mixer.Play({nullptr}).IsNull());
    // A buffer without frames is refused just like a null one.
    EXPECT_TRUE(mixer.Play({Constant(0.5f, 0)}).IsNull());
}

}  // namespace
}  // namespace engine::testing
