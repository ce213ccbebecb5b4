/*
 * Connects the tween passes to the frame and carries out the kills and queries that span many
 * tweens. Each hook runs the pass of one update type with the time steps of its stage. Bulk kills
 * and queries walk active_ and skip entries that are nested or no longer alive; nested tweens are
 * reached through their sequence instead, by way of Matches.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

std::size_t PassIndex(UpdateType type) {
    return static_cast<std::size_t>(type);
}

}  // namespace

Tweens::BusyScope::~BusyScope() {
    // Recycling scans the stepping list, so single kills between frames wait for a batch.
    constexpr std::size_t kReclaimBatch = 64;
    // Scopes nest, so only the outermost brings busy_ to zero. With 63 killed slots waiting
    // nothing is recycled; with 64 the scope reclaims them.
    if (--tweens_.busy_ == 0 && tweens_.killed_.size() >= kReclaimBatch) {
        tweens_.Reclaim();
    }
}

Tweens::Tweens(Time& time) : time_(time) {}

Tweens::~Tweens() {
    // The hooks capture this, so they are dropped before any state they use is torn down.
    Detach();
    // Clearing the slots destroys the callbacks' captures; anything they ask of the engine on
    // the way out finds it whole, and busy, so nothing is recycled under the loop.
    ++busy_;
    pool_.Clear();
}

void Tweens::Attach(SceneManager& scenes) {
    hooks_[0] = scenes.Stage(FrameStage::Tweens).Subscribe([this] {
        RunPass(UpdateType::Normal, time_.deltaTime(), time_.unscaledDeltaTime());
    });
    hooks_[1] = scenes.Stage(FrameStage::Cameras).Subscribe([this] {
        RunPass(UpdateType::Late, time_.deltaTime(), time_.unscaledDeltaTime());
    });
    // Physics steps happen in game time; a fixed-step tween moves by the step either way.
    hooks_[2] = scenes.Stage(FrameStage::PhysicsStep).Subscribe([this] {
        RunPass(UpdateType::Fixed, time_.fixedDeltaTime(), time_.fixedDeltaTime());
    });
}

void Tweens::Detach() {
    for (Subscription& hook : hooks_) {
        hook.Reset();
    }
}

void Tweens::ManualUpdate(float deltaTime, float unscaledDeltaTime) {
    RunPass(UpdateType::Manual, deltaTime, unscaledDeltaTime);
}

void Tweens::Reserve(std::size_t tweens) {
    pool_.Reserve(tweens);
    active_.reserve(tweens);
    killed_.reserve(tweens);
    reclaiming_.reserve(tweens);
}

// Null means either that the handle is stale, which passes silently, or that the tween is nested,
// which is logged. One null check covers both for the caller.
Tweens::Slot* Tweens::FindControllable(TweenId id, const char* operation) {
    Slot* slot = Find(id);
    if (slot != nullptr && slot->nested) {
        Log::Error("{}: this tween plays inside a sequence; control the sequence instead",
                   operation);
        return nullptr;
    }
    return slot;
}

Tweens::Slot* Tweens::FindConfigurable(TweenId id, const char* option) {
    Slot* slot = Find(id);
    if (slot != nullptr && slot->nested) {
        Log::Error("{} cannot change on a tween inside a sequence: its timing is fixed there",
                   option);
        return nullptr;
    }
    return slot;
}

void Tweens::UsePass(UpdateType type) {
    passUsed_[PassIndex(type)] = true;
}

// Searches depth first and stops at the first hit. The recursion also covers sequences inside
// sequences, so a match at any depth counts for the outermost one.
bool Tweens::Matches(const Slot& slot, const std::function<bool(const Slot&)>& predicate) const {
    if (predicate(slot)) {
        return true;
    }
    for (std::uint32_t child = slot.links.firstChild; child != detail::kNoSlot;
         child = pool_[child].links.nextSibling) {
        if (Matches(pool_[child], predicate)) {
            return true;
        }
    }
    return false;
}

int Tweens::KillMatching(const std::function<bool(const Slot&)>& predicate, bool complete) {
    BusyScope busy(*this);
    int killed = 0;
    // Tweens made by the callbacks of the tweens being killed are not part of this request.
    const std::size_t count = active_.size();
    // Walks by index because a callback may append to active_, and a growing vector would
    // invalidate iterators. The busy scope keeps the listed slots from being recycled meanwhile.
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t index = active_[i];
        const Slot& slot = pool_[index];
        // The state is read when the entry's turn comes, so a tween already killed by an earlier
        // one's callback is neither killed again nor counted.
        if (slot.state == detail::SlotState::Alive && !slot.nested && Matches(slot, predicate)) {
            CompleteAndKill(index, complete);
            ++killed;
        }
    }
    return killed;
}

int Tweens::Kill(const Object& target, bool complete) {
    return KillMatching([&target](const Slot& slot) { return slot.target.Is(target); }, complete);
}

int Tweens::KillById(int id, bool complete) {
    // An empty optional equals no int, so tweens without an id never match, not even for id 0.
    return KillMatching([id](const Slot& slot) { return slot.intId == id; }, complete);
}

int Tweens::KillById(std::string_view id, bool complete) {
    return KillMatching([id](const Slot& slot) { return slot.stringId == id; }, complete);
}

int Tweens::KillAll(bool complete) {
    // Matches the top-level slot at once, so children are not searched.
    return KillMatching([](const Slot&) { return true; }, complete);
}

bool Tweens::IsTweening(const Object& target) const {
    const auto onTarget = [&target](const Slot& slot) { return slot.target.Is(target); };
    // A tween that is complete but still alive does not count, and an empty list gives false.
    return std::any_of(active_.begin(), active_.end(), [&](std::uint32_t index) {
        const Slot& slot = pool_[index];
        return slot.state == detail::SlotState::Alive && !slot.nested && !slot.complete &&
               Matches(slot, onTarget);
    });
}

int Tweens::PlayingCount() const {
    return static_cast<int>(std::count_if(active_.begin(), active_.end(), [&](std::uint32_t i) {
        const Slot& slot = pool_[i];
        return slot.state == detail::SlotState::Alive && !slot.nested && slot.playing &&
               !slot.complete;
    }));
}

// Paused and completed tweens count here but not in PlayingCount: with three alive, one of them
// paused and another complete, this gives 3 and PlayingCount gives 1.
int Tweens::ActiveCount() const {
    return static_cast<int>(std::count_if(active_.begin(), active_.end(), [&](std::uint32_t i) {
        const Slot& slot = pool_[i];
        return slot.state == detail::SlotState::Alive && !slot.nested;
    }));
}

}  // namespace engine
