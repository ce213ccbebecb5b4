/*
 * Binds a figure's mesh renderers to one component and answers what the renderer asks in order to
 * draw them as a card. Refresh claims the parts and the pose driver; Describe then hashes the look
 * of the shown parts, CurrentPose rounds the clip time to a pictured frame and localReach measures
 * the figure once per claim. parts_ and slots_ run in parallel, so they are filled, erased from
 * and cleared together. Each claimed part points back here through impostor_, which Release
 * resets.
 */
#include "engine/render/Impostor.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/PoseDriver.h"
#include "engine/render/ActiveList.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

// Poses reach further than the parts do at rest (arms up, a jump).
constexpr float kPoseRoom = 1.3f;

// The result depends on the order of the values, so the same meshes on different parts give a
// different hash.
std::uint64_t Mix(std::uint64_t hash, std::uint64_t value) {
    hash ^= value + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2);
    return hash;
}

}  // namespace

void Impostor::Reflect(TypeBuilder<Impostor>& type) {
    type.Field("cardPixels", &Impostor::cardPixels, 64.0f)
        .Field("posesPerSecond", &Impostor::posesPerSecond, 15.0f)
        .Field("keepBonesPosed", &Impostor::keepBonesPosed, false);
}

std::span<Impostor* const> Impostor::allImpostors() {
    return ActiveList<Impostor>::All();
}

// Resets the parts' back pointers so that none is left pointing at a freed component.
Impostor::~Impostor() {
    Release();
    ActiveList<Impostor>::Remove(listSlot_, &Impostor::listSlot_);
}

void Impostor::OnEnable() {
    Refresh();
    ActiveList<Impostor>::Add(*this, listSlot_);
}

void Impostor::OnDisable() {
    ActiveList<Impostor>::Remove(listSlot_, &Impostor::listSlot_);
    // EndFrame may have told the driver that nobody watches the bones; with this component off,
    // nothing here would turn that back on.
    if (PoseDriver* driver = driver_.Get()) {
        driver->SetPoseWatched(true);
    }
    Release();
}

void Impostor::Refresh() {
    // Has to come first: parts still claimed from the last time would fail the null test below and
    // be left out.
    Release();
    for (MeshRenderer* part : gameObject().GetComponentsInChildren<MeshRenderer>(true)) {
        // A figure inside a figure keeps its own parts.
        if (part->impostor_ == nullptr) {
            part->impostor_ = this;
            parts_.push_back(part);
        }
    }
    slots_.assign(parts_.size(), -1);
    PoseDriver* driver = GetComponent<PoseDriver>();
    driver_ = driver != nullptr ? driver : GetComponentInChildren<PoseDriver>(true);
    reach_.reset();
}

void Impostor::Release() {
    for (MeshRenderer* part : parts_) {
        part->impostor_ = nullptr;
    }
    parts_.clear();
    slots_.clear();
}

// The renderer is only compared by address. slots_ is erased first because its position is worked
// out from `it`, which erasing from parts_ invalidates.
void Impostor::Forget(const MeshRenderer& part) {
    const auto it = std::find(parts_.begin(), parts_.end(), &part);
    if (it != parts_.end()) {
        slots_.erase(slots_.begin() + (it - parts_.begin()));
        parts_.erase(it);
    }
}

PoseDriver* Impostor::poseDriver() const {
    return driver_.Get();
}

// Rebuilds the look from nothing on each call. When a transparent part or a colour too many ends
// it early, slots_ is up to date only as far as that part.
bool Impostor::Describe(Look& look) {
    look = {};
    std::uint64_t shape = 0xCBF29CE484222325ull;
    bool shown = false;
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        slots_[i] = -1;
        const MeshRenderer& part = *parts_[i];
        if (!part.isActiveAndEnabled()) {
            continue;
        }
        MeshFilter* filter = part.meshFilter();
        const Mesh* mesh = filter != nullptr ? filter->sharedMesh().get() : nullptr;
        if (mesh == nullptr || mesh->triangleCount() == 0) {
            continue;
        }
        const Material& material = part.drawnMaterial();
        if (material.transparent) {
            return false;
        }
        // Finds the part's pair of colour and emission among those met so far. Parts in red, blue,
        // red get slots 0, 1, 0, as do parts in green, white, green, so both figures can share a
        // shape.
        int slot = 0;
        while (slot < look.colorCount &&
               !(look.colors[static_cast<std::size_t>(slot)] == material.color &&
                 look.emissions[static_cast<std::size_t>(slot)] == material.emissionColor)) {
            ++slot;
        }
        if (slot == look.colorCount) {
            // The slots are full, and this part brings a fifth distinct pair.
            if (slot == kMostColors) {
                return false;
            }
            look.colors[static_cast<std::size_t>(slot)] = material.color;
            look.emissions[static_cast<std::size_t>(slot)] = material.emissionColor;
            ++look.colorCount;
        }
        slots_[i] = static_cast<std::int8_t>(slot);
        // The mask keeps the shift within the 32 bits of `layers`.
        look.layers |= 1u << (part.gameObject().layer() & 31);
        look.castShadows = look.castShadows || part.castShadows;
        look.receiveShadows = look.receiveShadows || part.receiveShadows;
        // Hidden parts add nothing, so the index is mixed in to tell which parts are shown. The
        // slot goes in instead of the colours, which keeps the shape the same for figures that
        // differ only in colour.
        shape = Mix(shape, i);
        shape = Mix(shape, mesh->id());
        shape = Mix(shape, mesh->revision());
        shape = Mix(shape, static_cast<std::uint64_t>(material.kind()));
        shape = Mix(shape, static_cast<std::uint64_t>(slot));
        shown = true;
    }
    look.shape = shape;
    return shown;
}

std::optional<Impostor::Pose> Impostor::CurrentPose() const {
    if (!driver_) {
        return Pose{};
    }
    const PoseDriver& driver = *driver_;
    if (!driver.isActiveAndEnabled()) {
        return std::nullopt;
    }
    const std::optional<PoseDriver::ShownClip> shown = driver.shownClip();
    if (!shown) {
        return std::nullopt;
    }
    const float length = shown->clip->length();
    // A clip of 2 seconds at 15 poses per second has 30 frames. A length or rate of zero still
    // gives 1, which keeps the division below valid.
    const int frames =
        std::max(1, static_cast<int>(std::lround(length * std::max(posesPerSecond, 0.0f))));
    int frame = length > 0.0f ? static_cast<int>(std::lround(shown->time / length * frames)) : 0;
    // At 1.99 of 2 seconds the time rounds to frame 30: a looping clip wraps to 0, the same
    // moment, while one that stops keeps 30 as its end pose, pictured at 2.0 seconds.
    frame = shown->loop ? frame % frames : std::clamp(frame, 0, frames);
    const ObjectHandle clip = shown->clip->Handle();
    Pose pose;
    pose.clip = (static_cast<std::uint64_t>(clip.generation) << 32) | clip.index;
    pose.slot = shown->slot;
    pose.frame = frame;
    pose.time = length * static_cast<float>(frame) / static_cast<float>(frames);
    return pose;
}

const Impostor::Reach& Impostor::localReach() {
    if (!reach_) {
        // Measuring in the root's space makes the result independent of where the figure stands.
        const Matrix4x4 rootFromWorld = transform().worldToLocalMatrix();
        bool any = false;
        Vector3 low{0.0f};
        Vector3 high{0.0f};
        for (const MeshRenderer* part : parts_) {
            MeshFilter* filter = part->meshFilter();
            const Mesh* mesh = filter != nullptr ? filter->sharedMesh().get() : nullptr;
            if (mesh == nullptr || mesh->triangleCount() == 0) {
                continue;
            }
            const Bounds box =
                mesh->bounds().Transformed(rootFromWorld * part->transform().localToWorldMatrix());
            // The first box replaces the zero start values; merging with them would stretch the
            // bounds to the root's origin.
            low = any ? glm::min(low, box.min()) : box.min();
            high = any ? glm::max(high, box.max()) : box.max();
            any = true;
        }
        const float span = glm::length(high - low);
        // A box 2 units from corner to corner gives a radius of 1.3 and a span of 2. Without
        // meshes all are zero.
        reach_ = Reach{(low + high) * 0.5f, span * 0.5f * kPoseRoom, span};
    }
    return *reach_;
}

// The flag holds until BeginFrame, so one camera drawing the meshes is enough for EndFrame to keep
// the bones watched, whatever other cameras did.
void Impostor::DrawAsMeshes() {
    drawnAsMeshes_ = true;
    if (PoseDriver* driver = driver_.Get()) {
        driver->PoseNow();
    }
}

void Impostor::EndFrame() {
    if (PoseDriver* driver = driver_.Get()) {
        driver->SetPoseWatched(drawnAsMeshes_ || keepBonesPosed);
    }
}

}  // namespace engine
