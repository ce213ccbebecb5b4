/*
 * Keeps the enabled virtual cameras in a shared list, picks the winner by priority and then rank,
 * and computes what a camera shows. UpdateState starts from the transform, runs the object's
 * enabled bodies in the order position, rotation, shake, and caches the result in state_ for the
 * rest of the frame. Position and rotation are written back to the transform, while shake goes
 * into state_ alone.
 */
#include "engine/vcam/VirtualCamera.h"

#include "engine/render/ActiveList.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

using Cameras = ActiveList<VirtualCamera>;

// Ranks for the tie rule: enabling or raising a camera takes the next rank above every other;
// lowering one takes the next below every other, so the newest decision wins among equals.
std::int64_t& HighestRank() {
    static std::int64_t rank = 0;
    return rank;
}
std::int64_t& LowestRank() {
    static std::int64_t rank = 0;
    return rank;
}

}  // namespace

VirtualCamera::~VirtualCamera() {
    Cameras::Remove(listSlot_, &VirtualCamera::listSlot_);
}

void VirtualCamera::SetPriority(int priority) {
    // Setting the same priority keeps the rank. If A (rank 1) rises to equal B (rank 2), it takes
    // rank 3 and wins; if it drops to equal B, it takes -1 and loses.
    if (priority > priority_) {
        rank_ = ++HighestRank();
    } else if (priority < priority_) {
        rank_ = --LowestRank();
    }
    priority_ = priority;
}

VirtualCamera* VirtualCamera::Highest() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* camera : Cameras::All()) {
        // A camera being destroyed is passed over even while it is still listed.
        if (!camera->IsDestroying() && (best == nullptr || camera->OutranksCamera(*best))) {
            best = camera;
        }
    }
    return best;
}

std::span<VirtualCamera* const> VirtualCamera::allVirtualCameras() {
    return Cameras::All();
}

bool VirtualCamera::OutranksCamera(const VirtualCamera& other) const {
    if (priority_ != other.priority_) {
        return priority_ > other.priority_;
    }
    return rank_ > other.rank_;
}

void VirtualCamera::OnEnable() {
    rank_ = ++HighestRank();
    Cameras::Add(*this, listSlot_);
}

void VirtualCamera::OnDisable() {
    Cameras::Remove(listSlot_, &VirtualCamera::listSlot_);
}

const CameraState& VirtualCamera::UpdateState(const CameraUpdate& update) {
    const std::int64_t frame = Time::Instance().frameCount();
    // A second call in the same frame gets the stored state, so damping and noise advance once per
    // frame however many callers ask.
    if (frame == lastUpdateFrame_) {
        return state_;
    }
    CameraBodyContext context{*this, update};
    // Must be read before lastUpdateFrame_ is overwritten. A camera updated in frames 41 and 42
    // continues; one next updated in frame 44 does not, so its bodies place it at once.
    context.continuing = lastUpdateFrame_ == frame - 1;
    lastUpdateFrame_ = frame;
    context.position = transform().position();
    context.rotation = transform().rotation();
    RunStage(CameraBodyStage::Position, context);
    RunStage(CameraBodyStage::Rotation, context);
    if (context.position != transform().position() || context.rotation != transform().rotation()) {
        transform().SetPositionAndRotation(context.position, context.rotation);
    }
    // Runs after the write-back, so shake never enters the transform that next frame's damping
    // starts from.
    RunStage(CameraBodyStage::Shake, context);
    state_.position = context.position + context.shakePosition;
    state_.rotation = glm::normalize(context.rotation * context.shakeRotation);
    state_.lens = Lens();
    return state_;
}

void VirtualCamera::RunStage(CameraBodyStage stage, CameraBodyContext& context) {
    // Bodies of the same stage run in component order, each seeing what the earlier ones left in
    // the context.
    for (const auto& component : gameObject().components()) {
        auto* body = dynamic_cast<CameraBody*>(component.get());
        if (body != nullptr && body->stage() == stage && body->isActiveAndEnabled()) {
            body->Apply(context);
        }
    }
}

void VirtualCamera::Reflect(TypeBuilder<VirtualCamera>& type) {
    type.Field("priority", &VirtualCamera::priority_, 10)
        .Field("follow", &VirtualCamera::follow_)
        .Field("lookAt", &VirtualCamera::lookAt_)
        .Field("fieldOfView", &VirtualCamera::fieldOfView_, CameraLens{}.fieldOfView)
        .Field("orthographicSize", &VirtualCamera::orthographicSize_, CameraLens{}.orthographicSize)
        .Operation("SetPriority", &VirtualCamera::SetPriority);
}

}  // namespace engine
