// Shake: the smooth noise, the noise body's gains and seed, and impulses from a source.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "VcamTesting.h"
#include "engine/scene/SceneApi.h"
#include "engine/scene/Transform.h"
#include "engine/vcam/ImpulseListener.h"
#include "engine/vcam/ImpulseSource.h"
#include "engine/vcam/NoiseBody.h"
#include "engine/vcam/SmoothNoise.h"

namespace engine {
namespace {

using vcamtesting::MainCamera;
using vcamtesting::SceneOf;

TEST(SmoothNoiseTest, IsSeededBoundedAndSmooth) {
    float largest = 0.0f;
    float steepest = 0.0f;
    int differentFromOtherSeed = 0;
    int differentFromOtherLane = 0;
    for (int i = 0; i < 4000; ++i) {
        // Times run from -3 to about 11.8, so negative times and many whole-number crossings are
        // covered.
        const double t = i * 0.0037 - 3.0;
        const float value = SmoothNoise(7, 0, t);
        EXPECT_EQ(value, SmoothNoise(7, 0, t));
        EXPECT_LE(std::fabs(value), 1.0f);
        largest = std::max(largest, std::fabs(value));
        // A change below 0.01 over a step of 0.001 keeps the slope under 10 per unit of time; a
        // jump at a crossing would exceed it.
        steepest = std::max(steepest, std::fabs(SmoothNoise(7, 0, t + 1e-3) - value));
        differentFromOtherSeed += SmoothNoise(8, 0, t) != value ? 1 : 0;
        differentFromOtherLane += SmoothNoise(7, 1, t) != value ? 1 : 0;
    }
    // A function stuck at zero would pass the bound and the smoothness checks, so the noise must
    // also reach a visible size.
    EXPECT_GT(largest, 0.3f) << "the noise moves";
    EXPECT_LT(steepest, 0.01f) << "no jumps between nearby times";
    // Up to 100 of the 4000 samples may coincide, which leaves room for times where two seeds or
    // lanes happen to agree.
    EXPECT_GT(differentFromOtherSeed, 3900);
    EXPECT_GT(differentFromOtherLane, 3900);
}

// "Cam" at (0, 1, 0) with a noise body of the given fields; the real camera shows it.
std::string NoiseScene(std::string_view noiseFields) {
    // The placeholder follows a comma, so noiseFields must name at least one field or the JSON
    // does not parse.
    return SceneOf(fmt::format(R"({},
        {{"name": "Cam", "position": [0, 1, 0], "components": [
            {{"type": "VirtualCamera"}},
            {{"type": "NoiseBody", "fields": {{"positionAmplitude": [0.5, 0.5, 0.5],
                "rotationAmplitude": [2, 2, 2], "frequency": 3, {}}}}}]}})",
                               MainCamera(), noiseFields));
}

class CameraShakeTest : public vcamtesting::VcamTest {
protected:
    // The two lists run in parallel: index i in both is the i-th frame stepped by Record, counted
    // from 0.
    struct Shake {
        std::vector<Vector3> moves;
        std::vector<float> turns;
    };
    // The real camera's offsets from the virtual camera's own pose over 40 frames.
    Shake Record() {
        // Recording steps the engine, so each run to be compared needs a fresh Load before it to
        // start the noise from the same time. The result holds plain values and outlives the scene
        // it came from.
        Shake shake;
        const Transform& cam = Vcam("Cam").transform();
        for (int frame = 0; frame < 40; ++frame) {
            engine_.Step();
            shake.moves.push_back(main_->position() - cam.position());
            shake.turns.push_back(Angle(main_->rotation(), cam.rotation()));
        }
        return shake;
    }
};

TEST_F(CameraShakeTest, NoiseRepeatsUnderASeedAndScalesWithTheAmplitudeGain) {
    Load(NoiseScene(R"("seed": 7)"));
    const Shake first = Record();
    Load(NoiseScene(R"("seed": 7)"));
    const Shake again = Record();
    Load(NoiseScene(R"("seed": 7, "amplitudeGain": 2)"));
    const Shake doubled = Record();
    Load(NoiseScene(R"("seed": 8)"));
    const Shake otherSeed = Record();
    Load(NoiseScene(R"("seed": 7, "amplitudeGain": 0)"));
    const Shake still = Record();

    float largest = 0.0f;
    int differs = 0;
    for (std::size_t i = 0; i < first.moves.size(); ++i) {
        SCOPED_TRACE(i);
        // The same seed over the same frames must give identical values, so this is exact. The
        // doubled run below gets a tolerance, because its offsets are found by subtracting
        // positions and carry other rounding.
        EXPECT_EQ(again.moves[i], first.moves[i]);
        EXPECT_EQ(again.turns[i], first.turns[i]);
        EXPECT_NEAR(glm::distance(doubled.moves[i], first.moves[i] * 2.0f), 0.0f, 1e-5f);
        // Noise stays within 1 and each axis has an amplitude of 0.5, so the longest possible
        // offset is the diagonal, sqrt(3) * 0.5 or about 0.866.
        EXPECT_LE(glm::length(first.moves[i]), std::sqrt(3.0f) * 0.5f + 1e-5f);
        EXPECT_EQ(still.moves[i], Vector3(0.0f));
        EXPECT_EQ(still.turns[i], 0.0f);
        largest = std::max(largest, glm::length(first.moves[i]));
        differs += glm::distance(otherSeed.moves[i], first.moves[i]) > 1e-4f ? 1 : 0;
    }
    EXPECT_GT(largest, 0.05f) << "the shake is visible";
    EXPECT_GT(differs, 30) << "another seed shakes differently";
    EXPECT_EQ(Vcam("Cam").transform().position(), Vector3(0, 1, 0))
        << "shake never drifts into the camera's own pose";
}

TEST_F(CameraShakeTest, TheFrequencyGainSpeedsTheNoiseUp) {
    // With a gain of 0 the noise time never advances, so each frame samples the same starting
    // point.
    Load(NoiseScene(R"("seed": 3, "frequencyGain": 0)"));
    const Shake frozen = Record();
    for (const Vector3& move : frozen.moves) {
        EXPECT_EQ(move, Vector3(0.0f)) << "noise time stands still at its start, a lattice point";
    }
    Load(NoiseScene(R"("seed": 3)"));
    const Shake normal = Record();
    Load(NoiseScene(R"("seed": 3, "frequencyGain": 2)"));
    const Shake fast = Record();
    // After frame i (from 0) the noise has run (i + 1) frames' worth: frame i at double speed
    // matches frame 2i + 1 at normal speed.
    for (std::size_t i = 0; 2 * i + 1 < normal.moves.size(); ++i) {
        // Fast frame i has run 2 * (i + 1) frames' worth, the same as normal frame 2i + 1. Frame 0
        // pairs with 1 and frame 19 with 39, the last one recorded.
        EXPECT_NEAR(glm::distance(fast.moves[i], normal.moves[2 * i + 1]), 0.0f, 1e-4f) << i;
    }
}

// "Cam" at the origin listening for impulses; "Blast" sends them.
std::string ImpulseScene(std::string_view listenerFields, std::string_view sourceFields) {
    // Cam has no position and so sits at the origin, which makes the real camera's position the
    // shake offset itself.
    return SceneOf(fmt::format(R"({},
        {{"name": "Cam", "components": [
            {{"type": "VirtualCamera"}},
            {{"type": "ImpulseListener", "fields": {{{}}}}}]}},
        {{"name": "Blast", "components": [{{"type": "ImpulseSource", "fields": {{{}}}}}]}})",
                               MainCamera(), listenerFields, sourceFields));
}

TEST_F(CameraShakeTest, AnImpulseShakesAlongItsVelocityAndDiesAwayToNothing) {
    // The limit is the length of the velocity times force times gain: a force of 3 allows 3, and a
    // gain of 0.25 allows 0.25.
    const struct {
        const char* what;
        const char* listener;
        const char* source;
        float force;
        float largestAllowed;
    } rows[] = {
        {"default source", "", R"("defaultVelocity": [0, 1, 0], "duration": 0.5)", 1.0f, 1.0f},
        {"stronger force", "", R"("defaultVelocity": [0, 1, 0], "duration": 0.5)", 3.0f, 3.0f},
        {"quieter listener", R"("gain": 0.25)", R"("defaultVelocity": [0, 1, 0], "duration": 0.5)",
         1.0f, 0.25f},
        {"a single push", "", R"("defaultVelocity": [0, 1, 0], "duration": 0.5, "frequency": 0)",
         1.0f, 1.0f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Load(ImpulseScene(row.listener, row.source));
        engine_.Step();
        engine_.scene().Find("Blast")->GetComponent<ImpulseSource>()->GenerateImpulseWithForce(
            row.force);
        float largest = 0.0f;
        // The 24 frames cover 0.48 s of the 0.5 s duration. The two stepped after the loop bring
        // it to 0.52 s, past the end.
        for (int frame = 0; frame < 24; ++frame) {  // within the half second
            engine_.Step();
            const Vector3 offset = main_->position();
            EXPECT_NEAR(offset.x, 0.0f, 1e-6f);
            EXPECT_NEAR(offset.z, 0.0f, 1e-6f);
            EXPECT_LE(std::fabs(offset.y), row.largestAllowed + 1e-5f);
            largest = std::max(largest, std::fabs(offset.y));
        }
        // The peak may fall between two frames and the impulse fades as it goes, so only 30% of
        // the limit is asked for.
        EXPECT_GT(largest, 0.3f * row.largestAllowed) << "the impulse is felt";
        engine_.Step(2);
        EXPECT_EQ(main_->position(), Vector3(0.0f)) << "over after its duration";
        // An expired impulse must also leave the listener's list, not just add nothing to the
        // pose.
        EXPECT_EQ(engine_.scene().Find("Cam")->GetComponent<ImpulseListener>()->PendingCount(), 0u);
    }
}

TEST_F(CameraShakeTest, AnImpulseOutlivesItsSource) {
    Load(ImpulseScene("", R"("defaultVelocity": [1, 0, 0], "duration": 1)"));
    engine_.Step();
    GameObject& blast = *engine_.scene().Find("Blast");
    blast.GetComponent<ImpulseSource>()->GenerateImpulse();
    Destroy(blast);
    // Three frames are 0.06 s, early in the one-second impulse, so the offset seen here must come
    // from what the listener holds after the source is gone.
    engine_.Step(3);
    EXPECT_GT(std::fabs(main_->position().x), 0.1f);
}

TEST_F(CameraShakeTest, ACameraNotShownDoesNotPileUpOldImpulses) {
    // Live has priority 20 against Cam's default of 10, so Cam is not the one shown while the
    // impulses arrive.
    Load(SceneOf(fmt::format(R"({},
        {{"name": "Live", "components": [{{"type": "VirtualCamera", "fields": {{"priority": 20}}}}]}},
        {{"name": "Cam", "components": [{{"type": "VirtualCamera"}}, {{"type": "ImpulseListener"}}]}},
        {{"name": "Blast", "components": [{{"type": "ImpulseSource"}}]}})",
                             MainCamera())));
    auto& source = *engine_.scene().Find("Blast")->GetComponent<ImpulseSource>();
    auto& listener = *engine_.scene().Find("Cam")->GetComponent<ImpulseListener>();
    for (int i = 0; i < 10; ++i) {
        source.GenerateImpulse();
        engine_.Step(30);  // longer than the default half second
    }
    // Ten impulses were sent, and each had expired before the next. Only the latest is left,
    // itself expired after 0.6 s: a camera that is not shown sheds old impulses when a new one
    // arrives, not as frames pass.
    EXPECT_EQ(listener.PendingCount(), 1u);

    // Priority 30 beats Live's 20, so Cam comes on screen, and its listener then drops the last
    // expired impulse without a new one arriving.
    Vcam("Cam").SetPriority(30);
    engine_.Step(30);
    EXPECT_EQ(listener.PendingCount(), 0u);
}

}  // namespace
}  // namespace engine
