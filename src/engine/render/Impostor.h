// Lets the renderer draw a figure that is small on screen as one camera-facing card instead of
// its meshes: a picture of the whole figure in its current pose, seen from about the camera's
// direction, which the renderer takes the first time it is needed and shares between every figure
// made of the same meshes in the same colour pattern (colours themselves are per figure). Content
// puts it on the root of a character, beside its Animator:
//     {"type": "Impostor", "fields": {"cardPixels": 64, "posesPerSecond": 15}}
// Close up the figure keeps its meshes, and so it does whenever a picture could not show it
// right: while fading between two clips, while its animator is off (a ragdoll), when a part is
// transparent or the parts wear more than kMostColors colours. Without a pose driver the parts
// are taken not to move against the root.
//
// When enabled it claims the MeshRenderers below it (Refresh claims again after the rig changed;
// renderers added later are drawn on their own) and the first pose driver on it or below. It
// references them and owns nothing; while the renderer draws it as a card or not at all, its
// driver leaves the bones behind unless keepBonesPosed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/scene/Reflection.h"

namespace engine {

class MeshRenderer;
class PoseDriver;

class Impostor : public Component {
    DELVE_TYPE(Impostor)
public:
    static constexpr int kMostColors = 4;

    // Drawn as a card while the figure (its parts at rest, corner to corner) spans fewer pixels
    // than this on screen. The renderer's pictures are 64 pixels wide, and it never draws them
    // magnified: a larger value counts as 64.
    float cardPixels = 64.0f;
    // Pictures taken per second of each clip; the card shows the nearest one.
    float posesPerSecond = 15.0f;
    // Keeps posing the bones while the figure is drawn as a card or not at all, for code that
    // reads where the bones of far figures are.
    bool keepBonesPosed = false;

    static void Reflect(TypeBuilder<Impostor>& type);
    // Every enabled one, in the order they were enabled.
    static std::span<Impostor* const> allImpostors();

    ~Impostor() override;

    // Claims the renderers and the pose driver below again.
    void Refresh();
    // The parts claimed, in the order of the hierarchy.
    std::span<MeshRenderer* const> parts() const { return parts_; }
    PoseDriver* poseDriver() const;

    // --- What the renderer reads once a frame ----------------------------------------------

    // How the shown parts look now.
    struct Look {
        std::uint64_t shape = 0;  // equal for figures of the same meshes and colour pattern
        std::array<Color, kMostColors> colors{};
        std::array<Color, kMostColors> emissions{};
        int colorCount = 0;
        std::uint32_t layers = 0;  // one bit per layer the shown parts are on
        bool castShadows = false;  // any shown part casts
        bool receiveShadows = false;
    };
    // False when a card cannot show the figure now (a transparent part, too many colours, no
    // part shown).
    bool Describe(Look& look);
    // Per part, the colour slot the last Describe gave it (-1: not shown).
    std::span<const std::int8_t> partSlots() const { return slots_; }

    // The pose a card shows: one of the pictures of a clip.
    struct Pose {
        std::uint64_t clip = 0;  // the clip's handle; 0 for a figure without pose driver
        std::size_t slot = 0;    // the clip's slot in the pose driver
        int frame = 0;
        float time = 0.0f;  // the clip time pictured
        friend bool operator==(const Pose&, const Pose&) = default;
    };
    // None when the figure must be drawn as meshes now (fading, driver off, nothing playing).
    std::optional<Pose> CurrentPose() const;

    // Where the figure reaches in its root's space, measured from the parts as they are at the
    // first call after claiming.
    struct Reach {
        Vector3 center{0.0f};
        float radius = 0.0f;  // a sphere about the centre with room for the poses
        float span = 0.0f;    // the parts' box, corner to corner
    };
    const Reach& localReach();

    // --- The renderer's bookkeeping of one frame -------------------------------------------

    void BeginFrame() { drawnAsMeshes_ = false; }
    // A camera draws the parts as meshes: the bones are brought up to date first.
    void DrawAsMeshes();
    // The camera pass `pass` (never 0) draws the figure as a card or not at all.
    void HideParts(std::uint32_t pass) { hiddenPass_ = pass; }
    bool PartsHidden(std::uint32_t pass) const { return hiddenPass_ == pass; }
    // Nobody needs the bones until the next frame unless a camera drew the meshes.
    void EndFrame();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class MeshRenderer;

    void Release();
    void Forget(const MeshRenderer& part);

    std::vector<MeshRenderer*> parts_;
    std::vector<std::int8_t> slots_;
    Ref<PoseDriver> driver_;
    std::optional<Reach> reach_;
    std::uint32_t hiddenPass_ = 0;
    bool drawnAsMeshes_ = false;
    std::ptrdiff_t listSlot_ = -1;
};

}  // namespace engine
