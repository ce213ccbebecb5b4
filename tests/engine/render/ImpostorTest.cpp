// The Impostor component without GL: which parts it claims, how it describes the figure's look
// and pose to the renderer, when a card cannot show the figure, and how it lets the bones of a
// figure nobody sees stay behind.
#include <gtest/gtest.h>

#include <functional>

#include "ImpostorFigure.h"
#include "engine/anim/Animator.h"
#include "engine/render/Impostor.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneApi.h"
#include "support/TestEngine.h"

namespace engine {
namespace {

// Loads two figures from the same text, so that a test can change one and hold the other against
// it. The lookups dereference what they find without checking, so the names and paths passed in
// must exist in the loaded scene.
class ImpostorTest : public ::testing::Test {
public:  // the table of cases below changes the scene through them
    ImpostorTest() {
        engine_.LoadText(R"({"objects": [)" + testing::FigureObject("Figure") + "," +
                         testing::FigureObject("Twin", 2.0f) + "]}");
    }
    GameObject& Object(const char* figure) { return *engine_.scene().Find(figure); }
    Impostor& Figure(const char* figure = "Figure") {
        return *Object(figure).GetComponent<Impostor>();
    }
    Animator& AnimatorOf(const char* figure) { return *Object(figure).GetComponent<Animator>(); }
    // `path` starts below the figure's root and names each level, as in "Arm/ArmMesh".
    MeshRenderer& Part(const char* figure, const char* path) {
        return *Object(figure).transform().Find(path)->gameObject().GetComponent<MeshRenderer>();
    }
    Quaternion ArmOf(const char* figure) {
        return Object(figure).transform().Find("Arm")->localRotation();
    }
    // One frame as the renderer keeps it, with the figure drawn as a card (or not at all).
    void FrameUnseen(Impostor& figure) {
        // The step comes first so that the clip moves on. Ending the frame without a DrawAsMeshes
        // call since BeginFrame is what counts as unseen.
        engine_.Step();
        figure.BeginFrame();
        figure.EndFrame();
    }

    testing::TestEngine engine_{DELVE_IMPOSTOR_CONTENT, testing::RegisterImpostorTypes};
};

TEST_F(ImpostorTest, ClaimsThePartsBelowItAndLetsThemGoWhenDisabled) {
    Impostor& figure = Figure();
    // Body, ArmMesh and Tool. The Arm between them has no renderer and is not counted.
    ASSERT_EQ(figure.parts().size(), 3u);
    for (MeshRenderer* part : figure.parts()) {
        EXPECT_EQ(part->impostor(), &figure);
    }
    EXPECT_EQ(figure.poseDriver(), &AnimatorOf("Figure"));
    EXPECT_EQ(Impostor::allImpostors().size(), 2u);

    figure.SetEnabled(false);
    EXPECT_EQ(Part("Figure", "Body").impostor(), nullptr);
    EXPECT_EQ(Impostor::allImpostors().size(), 1u);
    figure.SetEnabled(true);
    EXPECT_EQ(Part("Figure", "Body").impostor(), &figure);
}

TEST_F(ImpostorTest, APartDestroyedIsForgotten) {
    Destroy(Object("Figure").transform().Find("Tool")->gameObject());
    // The part has to be gone from the list once a step has passed. Body and ArmMesh remain, and
    // since both use the Body material one colour is left.
    engine_.Step();
    EXPECT_EQ(Figure().parts().size(), 2u);
    Impostor::Look look;
    ASSERT_TRUE(Figure().Describe(look));
    EXPECT_EQ(look.colorCount, 1);
}

TEST_F(ImpostorTest, PartsOfOneColourShareASlotAndTwinsShareTheirShapeNotTheirColours) {
    Impostor::Look look;
    ASSERT_TRUE(Figure().Describe(look));
    EXPECT_EQ(look.colorCount, 2);
    EXPECT_EQ(look.colors[0], Part("Figure", "Body").drawnMaterial().color);
    EXPECT_EQ(look.colors[1], Part("Figure", "Tool").drawnMaterial().color);
    // Slots follow the order of parts(): Body and ArmMesh point at colour 0, Tool at colour 1.
    const std::span<const std::int8_t> slots = Figure().partSlots();
    EXPECT_EQ(std::vector<std::int8_t>(slots.begin(), slots.end()),
              (std::vector<std::int8_t>{0, 0, 1}));
    EXPECT_TRUE(look.castShadows);
    EXPECT_TRUE(look.receiveShadows);
    EXPECT_EQ(look.layers, 1u);

    // A twin in other colours (but the same pattern of them) shares the pictures.
    for (const char* path : {"Body", "Arm/ArmMesh"}) {
        // material() gives each renderer its own copy, so the first figure keeps the asset's
        // colour. Body and arm then hold separate materials of equal colour and must still share a
        // slot, or the shape would differ.
        Part("Twin", path).material().color = {0.2f, 0.8f, 0.3f, 1.0f};
    }
    Impostor::Look twin;
    ASSERT_TRUE(Figure("Twin").Describe(twin));
    EXPECT_EQ(twin.shape, look.shape);
    EXPECT_EQ(twin.colors[0], (Color{0.2f, 0.8f, 0.3f, 1.0f}));

    // An arm of its own colour changes the pattern; a hidden tool leaves the figure's shape.
    Part("Twin", "Arm/ArmMesh").material().color = {0.0f, 0.0f, 0.0f, 1.0f};
    ASSERT_TRUE(Figure("Twin").Describe(twin));
    EXPECT_NE(twin.shape, look.shape);
    // The body's green, the arm's black and the tool's own colour.
    EXPECT_EQ(twin.colorCount, 3);
    Object("Figure").transform().Find("Tool")->gameObject().SetActive(false);
    Impostor::Look toolless;
    ASSERT_TRUE(Figure().Describe(toolless));
    EXPECT_NE(toolless.shape, look.shape);
    // The hidden tool keeps its place in the list, and -1 says that it has no colour slot. The
    // slots are read after Describe, which has just looked at the figure again.
    EXPECT_EQ(Figure().partSlots()[2], -1);
}

TEST_F(ImpostorTest, ACardCannotShowEveryFigure) {
    struct Case {
        const char* what;
        std::function<void(ImpostorTest&)> change;
    };
    const std::vector<Case> cases = {
        {"a transparent part",
         [](ImpostorTest& t) { t.Part("Figure", "Tool").material().transparent = true; }},
        {"more than four colours",
         [](ImpostorTest& t) {
             t.Figure("Twin").SetEnabled(false);  // lets its parts go to the figure
             for (const char* path : {"Body", "Tool"}) {
                 // Two of the twin's parts join the figure's three. Refresh then gathers the list
                 // anew, and the loop gives the five parts five shades from 0.1 to 0.5, one more
                 // than a card can hold.
                 t.Part("Twin", path).transform().SetParent(&t.Object("Figure").transform());
             }
             t.Figure().Refresh();
             float shade = 0.1f;
             for (MeshRenderer* part : t.Figure().parts()) {
                 part->material().color = {shade, 0.0f, 0.0f, 1.0f};
                 shade += 0.1f;
             }
         }},
        {"no part shown",
         [](ImpostorTest& t) {
             for (MeshRenderer* part : t.Figure().parts()) {
                 part->SetEnabled(false);
             }
         }},
    };
    for (const Case& c : cases) {
        // Each case spoils the figure in its own way, so each starts from a freshly loaded scene.
        // Otherwise a later case could be refused for an earlier one's change.
        engine_.LoadText(R"({"objects": [)" + testing::FigureObject("Figure") + "," +
                         testing::FigureObject("Twin", 2.0f) + "]}");
        c.change(*this);
        Impostor::Look look;
        EXPECT_FALSE(Figure().Describe(look)) << c.what;
    }
}

TEST_F(ImpostorTest, ThePoseIsTheNearestPictureOfTheClipAlonePlaying) {
    Impostor& figure = Figure();
    // The first step shows time 0 and each later one adds 0.02 s, so 27 steps give 26 * 0.02 =
    // 0.52 s. Times 15 that is 7.8, which rounds to 8.
    engine_.Step(27);  // 0.52 s into the one-second Wave: 15 pictures a second make it picture 8
    std::optional<Impostor::Pose> pose = figure.CurrentPose();
    ASSERT_TRUE(pose.has_value());
    EXPECT_EQ(pose->slot, 0u);
    EXPECT_EQ(pose->frame, 8);
    // The pose carries the picture's own time, 8/15 or about 0.533 s, and not the 0.52 s the clip
    // has reached. Figures at slightly different moments can thus agree on one picture.
    EXPECT_NEAR(pose->time, 8.0f / 15.0f, 1e-5f);
    EXPECT_NE(pose->clip, 0u);
    engine_.Step(14);  // 0.8 s
    EXPECT_EQ(figure.CurrentPose()->frame, 12);
    // 51 steps in all reach 1.0 s. That would be picture 15, which is the same moment as picture 0
    // in a looping one-second clip.
    engine_.Step(10);  // 1.0 s: round again to the first picture
    EXPECT_EQ(figure.CurrentPose()->frame, 0);

    figure.posesPerSecond = 4.0f;
    EXPECT_EQ(figure.CurrentPose()->frame, 0);

    AnimatorOf("Figure").CrossFadeInFixedTime("Hold", 0.2f);
    engine_.Step();
    EXPECT_FALSE(figure.CurrentPose().has_value()) << "two clips mixed";
    // Eleven steps since the cross-fade began make 0.22 s, just past its 0.2 s, so Hold plays
    // alone and the figure has a single clip to show again.
    engine_.Step(10);
    ASSERT_TRUE(figure.CurrentPose().has_value());
    EXPECT_EQ(figure.CurrentPose()->slot, 1u);
    EXPECT_NE(figure.CurrentPose()->clip, pose->clip);

    AnimatorOf("Figure").SetEnabled(false);
    EXPECT_FALSE(figure.CurrentPose().has_value()) << "a ragdoll poses itself";
}

TEST_F(ImpostorTest, AFigureWithoutPoseDriverHasOneStillPose) {
    // Replaces the fixture's scene with one figure that has no Animator. With no clip to follow,
    // its pose is the default one, which needs no picture numbers or times.
    engine_.LoadText(R"({"objects": [)" + testing::FigureObject("Figure", 0.0f, false) + "]}");
    EXPECT_EQ(Figure().poseDriver(), nullptr);
    ASSERT_TRUE(Figure().CurrentPose().has_value());
    EXPECT_EQ(*Figure().CurrentPose(), Impostor::Pose{});
}

TEST_F(ImpostorTest, BonesNobodySeesStayBehindUntilTheMeshesAreDrawn) {
    Impostor& figure = Figure();
    engine_.Step(5);
    // Only the first figure goes through unseen frames. The twin gets no BeginFrame or EndFrame
    // here, so its arm keeps following the clip and shows where the other arm ought to be.
    for (int frame = 0; frame < 10; ++frame) {
        FrameUnseen(figure);
    }
    EXPECT_FALSE(AnimatorOf("Figure").poseWatched());
    engine_.Step();  // a frame of play with the bones left behind
    EXPECT_NE(ArmOf("Figure"), ArmOf("Twin")) << "the twin has played the same frames";
    figure.BeginFrame();
    // The bones must catch up within this call, before EndFrame, because the meshes are drawn in
    // this same frame. The rotations are compared exactly, so catching up has to land on the very
    // pose the twin reached by playing every frame.
    figure.DrawAsMeshes();
    EXPECT_EQ(ArmOf("Figure"), ArmOf("Twin"));
    figure.EndFrame();
    EXPECT_TRUE(AnimatorOf("Figure").poseWatched());
}

TEST_F(ImpostorTest, KeepBonesPosedAndDisablingKeepTheBonesFollowing) {
    Impostor& figure = Figure();
    figure.keepBonesPosed = true;
    FrameUnseen(figure);
    EXPECT_TRUE(AnimatorOf("Figure").poseWatched());
    figure.keepBonesPosed = false;
    FrameUnseen(figure);
    EXPECT_FALSE(AnimatorOf("Figure").poseWatched());
    // Disabling must hand the bones back to the Animator. Once disabled, the component no longer
    // claims the parts, and a pose left unwatched would leave the meshes frozen.
    figure.SetEnabled(false);
    EXPECT_TRUE(AnimatorOf("Figure").poseWatched());
}

TEST_F(ImpostorTest, TheReachHoldsThePartsWithRoomForPoses) {
    const Impostor::Reach& reach = Figure().localReach();
    // The parts' box runs from -0.4 to 0.36 across, 0 to 1.2 up and -0.15 to 0.15 deep.
    EXPECT_NEAR(reach.center.y, 0.6f, 1e-4f);
    // The span is the diagonal of that box: the square root of 0.76² + 1.2² + 0.3², about 1.452.
    // The radius must exceed half of it, about 0.726, so that a swinging arm still fits.
    EXPECT_NEAR(reach.span, glm::length(Vector3(0.76f, 1.2f, 0.3f)), 1e-3f);
    EXPECT_GT(reach.radius, reach.span * 0.5f);
}

}  // namespace
}  // namespace engine
