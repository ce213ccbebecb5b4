// AudioSource in a headless scene with a silent AudioDevice attached: what plays, at which volume
// and pitch, and that sounds end, stop and follow the source's changes frame by frame.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "WavBytes.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "support/TempDirectory.h"
#include "support/TestEngine.h"

namespace engine::testing {
namespace {

using ::testing::FloatEq;
using ::testing::SizeIs;

// 0.1 s of sound at 44.1 kHz: five frames of 0.02 s.
std::string TenthOfASecond() {
    WavSpec spec;
    // 4410 mono samples of two bytes each; 4410 / 44100 = 0.1 s.
    spec.data.assign(4410 * 2, 0x10);
    const std::vector<std::uint8_t> bytes = BuildWav(spec);
    return std::string(bytes.begin(), bytes.end());
}

// Each test loads a scene with one AudioSource, changes the source or calls it, steps the engine
// and reads the result from the mixer's voices. The members depend on their order: the folder must
// exist before the engine, whose initializer fills it with content, and the device is a reference
// into that engine.
class AudioSourceSceneTest : public ::testing::Test {
protected:
    // Attached before a scene is loaded, because playOnAwake starts its sound during LoadText and
    // needs the device by then.
    AudioSourceSceneTest() { device.Attach(engine.scenes(), engine.time()); }

    // Static because it runs inside a member initializer, before the fixture is fully built. It
    // hands the path back so that the files are written before the engine opens the folder.
    static std::filesystem::path MakeContent(const TempDirectory& folder) {
        folder.Write("sounds/beep.wav", TenthOfASecond());
        folder.Write("settings/Sound_Beep.json",
                     R"({"type": "AudioClip", "fields": {"file": "sounds/beep.wav"}})");
        folder.Write("settings/Sound_Other.json",
                     R"({"type": "AudioClip", "fields": {"file": "sounds/beep.wav"}})");
        return folder.path();
    }

    // The fields are spliced in as a JSON object. The returned reference lives only as long as the
    // Speaker object in the scene.
    AudioSource& LoadSpeaker(const std::string& fields) {
        engine.LoadText(R"({"objects": [{"name": "Speaker", "components": [
            {"type": "AudioSource", "fields": )" +
                        fields + "}]}]}");
        return *engine.scene().Find("Speaker")->GetComponent<AudioSource>();
    }

    Ref<AudioClip> Clip(std::string_view name) {
        return &dynamic_cast<AudioClip&>(engine.content().LoadAsset(name));
    }

    // Returns a snapshot by value, so it has to be called again after each change. The tests index
    // it in the order the sounds were started.
    std::vector<VoiceState> Voices() const { return device.mixer().ActiveVoices(); }

    TempDirectory folder;
    TestEngine engine{MakeContent(folder), RegisterAudioTypes};
    AudioDevice& device = engine.audio();
};

TEST_F(AudioSourceSceneTest, PlayOnAwakeStartsTheClipAtTheSourcesVolumeAndPitch) {
    AudioSource& source =
        LoadSpeaker(R"({"clip": {"asset": "Sound_Beep"}, "volume": 0.5, "pitch": 1.5})");
    EXPECT_TRUE(source.isPlaying());
    ASSERT_THAT(Voices(), SizeIs(1));
    // Comparing addresses shows that the voice plays the clip's own buffer and not a copy.
    EXPECT_EQ(Voices()[0].samples, Clip("Sound_Beep")->samples().get());
    EXPECT_EQ(Voices()[0].volume, 0.5f);
    EXPECT_EQ(Voices()[0].pitch, 1.5f);
    EXPECT_FALSE(Voices()[0].loop);
}

TEST_F(AudioSourceSceneTest, WithoutPlayOnAwakeNothingPlaysUntilAsked) {
    AudioSource& source = LoadSpeaker(R"({"clip": {"asset": "Sound_Beep"}, "playOnAwake": false})");
    // The step shows that nothing starts late, on the first frame, either.
    engine.Step();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_THAT(Voices(), SizeIs(0));
    source.Play();
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioSourceSceneTest, TheClipEndsAfterItsLengthOfFrameTime) {
    AudioSource& source = LoadSpeaker(R"({"clip": {"asset": "Sound_Beep"}})");
    engine.Step(2);
    EXPECT_FLOAT_EQ(source.time(), 0.04f);
    // Four steps make 0.08 s, still inside the 0.1 s clip; the fifth step reaches its end exactly.
    engine.Step(2);
    EXPECT_TRUE(source.isPlaying());
    engine.Step(1);
    EXPECT_FALSE(source.isPlaying()) << "0.1 s of sound after 0.1 s";
    // Once the clip has ended, the time goes back to zero and does not stay at the clip's length.
    EXPECT_EQ(source.time(), 0.0f);
    EXPECT_THAT(Voices(), SizeIs(0));
}

TEST_F(AudioSourceSceneTest, ALoopingClipKeepsPlaying) {
    AudioSource& source = LoadSpeaker(R"({"clip": {"asset": "Sound_Beep"}, "loop": true})");
    engine.Step(12);
    EXPECT_TRUE(source.isPlaying());
    // 12 steps are 0.24 s, which is two full passes of 0.1 s plus 0.04 s.
    EXPECT_NEAR(source.time(), 0.04f, 1e-4f);
}

TEST_F(AudioSourceSceneTest, OneShotsLayerOnTopAndStopEndsThemAll) {
    AudioSource& source =
        LoadSpeaker(R"({"clip": {"asset": "Sound_Beep"}, "loop": true, "volume": 0.8})");
    source.PlayOneShot(Clip("Sound_Other"), 0.5f);
    source.PlayOneShot(Clip("Sound_Other"));
    ASSERT_THAT(Voices(), SizeIs(3));
    // A one-shot's volume is its own scale times the source's: 0.5 × 0.8 = 0.4. Without a scale it
    // plays at the source's 0.8.
    EXPECT_THAT(Voices()[1].volume, FloatEq(0.4f));
    EXPECT_THAT(Voices()[2].volume, FloatEq(0.8f));

    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_THAT(Voices(), SizeIs(0));
}

TEST_F(AudioSourceSceneTest, AOneShotPlaysOnceAndEndsOnItsOwn) {
    AudioSource& source = LoadSpeaker(R"({"playOnAwake": false})");
    source.PlayOneShot(Clip("Sound_Beep"));
    // isPlaying also counts one-shots: this source has no clip of its own.
    EXPECT_TRUE(source.isPlaying());
    engine.Step(5);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceSceneTest, VolumePitchAndMuteChangesReachPlayingSoundsNextFrame) {
    AudioSource& source = LoadSpeaker(R"({"clip": {"asset": "Sound_Beep"}, "loop": true})");
    source.PlayOneShot(Clip("Sound_Other"), 0.5f);
    source.volume = 0.5f;
    source.pitch = 2.0f;
    // The new fields reach the voices during the step, not on assignment.
    engine.Step();
    EXPECT_EQ(Voices()[0].volume, 0.5f);
    EXPECT_EQ(Voices()[0].pitch, 2.0f);
    // The one-shot keeps its own scale of 0.5 across the change, giving 0.5 × 0.5 = 0.25 and not
    // the source's plain 0.5.
    EXPECT_EQ(Voices()[1].volume, 0.25f);
    source.mute = true;
    engine.Step();
    EXPECT_EQ(Voices()[0].volume, 0.0f);
    EXPECT_EQ(Voices()[1].volume, 0.0f);
    EXPECT_TRUE(source.isPlaying()) << "a muted source still plays, silently";
}

TEST_F(AudioSourceSceneTest, PauseHoldsThePlaceAndUnPauseGoesOn) {
    AudioSource& source = LoadSpeaker(R"({"clip": {"asset": "Sound_Beep"}})");
    engine.Step(2);
    source.Pause();
    // Ten steps are 0.2 s, twice the clip's length, so a pause that let time run on would have
    // ended the sound.
    engine.Step(10);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time(), 0.04f);
    source.UnPause();
    engine.Step(1);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time(), 0.06f);
}

TEST_F(AudioSourceSceneTest, DeactivatingStopsTheSoundAndReactivatingPlaysItAgain) {
    AudioSource& source = LoadSpeaker(R"({"clip": {"asset": "Sound_Beep"}, "loop": true})");
    source.PlayOneShot(Clip("Sound_Other"));
    source.gameObject().SetActive(false);
    // Both voices are gone at once, without a step.
    EXPECT_THAT(Voices(), SizeIs(0));
    source.gameObject().SetActive(true);
    // Only the clip starts again, through playOnAwake; the one-shot is lost for good.
    EXPECT_THAT(Voices(), SizeIs(1));
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioSourceSceneTest, DestroyingTheObjectStopsItsSounds) {
    AudioSource& source = LoadSpeaker(R"({"clip": {"asset": "Sound_Beep"}, "loop": true})");
    Destroy(source.gameObject());
    // The source belongs to the destroyed object, so it must not be used after this step; the
    // check asks the mixer instead.
    engine.Step();
    EXPECT_THAT(Voices(), SizeIs(0));
}

TEST_F(AudioSourceSceneTest, PlayingNothingIsReportedAndPlaysNothing) {
    AudioSource& source = LoadSpeaker(R"({"playOnAwake": true})");
    // Capturing starts after the load, so the messages checked below come from the two explicit
    // calls and not from playOnAwake.
    LogCapture log;
    source.Play();
    source.PlayOneShot(nullptr);
    EXPECT_THAT(Voices(), SizeIs(0));
    EXPECT_TRUE(log.ContainsError("AudioSource.Play on 'Speaker': no clip to play"));
    EXPECT_TRUE(log.ContainsError("AudioSource.PlayOneShot on 'Speaker': no clip to play"));
}

TEST_F(AudioSourceSceneTest, ADisabledSourceRefusesToPlay) {
    AudioSource& source = LoadSpeaker(R"({"clip": {"asset": "Sound_Beep"}, "playOnAwake": false})");
    // Disables only the component; its object stays active, and Play must still refuse with an
    // error and no voice.
    source.SetEnabled(false);
    LogCapture log;
    source.Play();
    EXPECT_THAT(Voices(), SizeIs(0));
    EXPECT_TRUE(log.ContainsError("the source is not active and enabled"));
}

}  // namespace
}  // namespace engine::testing
