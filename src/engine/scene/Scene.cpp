/*
 * Wakes, runs and tears down the components of one scene's objects. A change of activity flows
 * through RefreshActiveState into ActivateComponent, which queues a Start; the frame stages then
 * walk behaviours_, filled by Register, with framePasses_ matching it slot for slot. Destroy
 * without a delay only marks and queues; FlushDestroyed later makes the final calls and frees the
 * memory, so an object outlives the callback that destroys it. Callbacks go through Call and may
 * re-enter the scene, which is why the loops around them use indices or copied lists.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <exception>

#include "engine/base/Log.h"
#include "engine/scene/Reflection.h"
#include "engine/time/Time.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

// Dormant teardown: no callbacks. A live scene is ended through Unload() first.
Scene::~Scene() {
    live_ = false;
    // Routine frames go before the objects, because destroying a frame runs the destructors of its
    // locals, and those may still refer to components.
    routines_.Clear();
    roots_.clear();
    objects_.clear();
}

// Keeps one throwing callback from cutting short the pass or teardown around it. Flags set before
// the call stay set, so an Awake that throws is not tried again.
template <class F>
void Scene::Call(Component& component, const char* what, F&& call) {
    try {
        call();
    } catch (const std::exception& error) {
        Log::Error("exception in {}.{} on '{}': {}", component.type().name(), what,
                   component.gameObject().name(), error.what());
    } catch (...) {
        Log::Error("unknown exception in {}.{} on '{}'", component.type().name(), what,
                   component.gameObject().name());
    }
}

GameObject& Scene::CreateGameObject(std::string name, Transform* parent) {
    return NewObject(std::move(name), parent, true);
}

// The active flag and the parent link must be in place before the RefreshActiveState at the end,
// which reads both. In a scene that is not live the object stays inactive there.
GameObject& Scene::NewObject(std::string name, Transform* parent, bool active) {
    auto created = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& object = *created;
    object.activeSelf_ = active;
    object.sceneIndex_ = objects_.size();
    objects_.push_back(std::move(created));
    if (parent != nullptr && &parent->gameObject().scene() == this) {
        // Straight under its parent with an identity local pose: no detour through the roots.
        object.transform_.parent_ = parent;
        parent->children_.push_back(&object.transform_);
        object.transform_.MarkDirty();
    } else {
        // A parent from another scene also leads here: the object is first a root of this scene,
        // and SetParent takes it from there.
        roots_.push_back(&object);
        if (parent != nullptr) {
            object.transform().SetParent(parent, false);
        }
    }
    RefreshActiveState(object);
    return object;
}

void Scene::Destroy(Object& target, float delaySeconds) {
    if (delaySeconds > 0.0f) {
        // The target is not marked yet, so it stays active and findable while it waits. At frame
        // time 10.0 a delay of 2.5 gives a due time of 12.5.
        delayedDestroys_.push_back(
            {Ref<Object>(&target), Time::Instance().frameTime() + delaySeconds});
        return;
    }
    if (auto* object = dynamic_cast<GameObject*>(&target)) {
        if (&object->scene() != this) {
            object->scene().Destroy(target);
            return;
        }
        // A second Destroy of the same object, or of a child whose parent is already marked, adds
        // nothing to the queue.
        if (!object->destroying_) {
            MarkDestroying(*object);
            destroyQueue_.emplace_back(&target);
        }
    } else if (auto* component = dynamic_cast<Component*>(&target)) {
        if (&component->gameObject().scene() != this) {
            component->gameObject().scene().Destroy(target);
            return;
        }
        if (!component->IsDestroying()) {
            component->Set(Component::kDestroying, true);
            // Routines stop at the mark, not at the flush, so none of them resumes on a component
            // that is waiting to be removed.
            routines_.StopAll(*component);
            destroyQueue_.emplace_back(&target);
        }
    } else if (dynamic_cast<Transform*>(&target) != nullptr) {
        Log::Error("a Transform cannot be destroyed on its own; destroy its game object");
    } else {
        Log::Error("only game objects and components can be destroyed");
    }
}

// A linear search in creation order: with duplicate names the oldest findable object wins.
// Inactive objects are passed over except as Findable allows during activation.
GameObject* Scene::Find(std::string_view name) const {
    for (const auto& object : objects_) {
        if (Findable(*object, false) && object->name() == name) {
            return object.get();
        }
    }
    return nullptr;
}

void Scene::RemoveRoot(GameObject& object) {
    // A root is listed once; the search stops there.
    if (const auto it = std::find(roots_.begin(), roots_.end(), &object); it != roots_.end()) {
        roots_.erase(it);
    }
}

// Gives the number of roots, not -1, for an object that is not a root.
int Scene::RootIndex(const GameObject& object) const {
    const auto it = std::find(roots_.begin(), roots_.end(), &object);
    return static_cast<int>(it - roots_.begin());
}

void Scene::SetRootIndex(GameObject& object, int index) {
    std::erase(roots_, &object);
    // The clamp comes after the removal, so the largest index means last. With roots A, B, C,
    // moving A to 5 leaves B, C, clamps to 2 and gives B, C, A; a negative index puts it first.
    const int clamped = std::clamp(index, 0, static_cast<int>(roots_.size()));
    roots_.insert(roots_.begin() + clamped, &object);
}

// --- activation -------------------------------------------------------------------------------

void Scene::Activate() {
    // Must be set before the roots are refreshed, since RefreshActiveState treats everything in a
    // scene that is not live as inactive. Roots created by a callback are missing from the copied
    // list, but NewObject refreshes them itself.
    live_ = true;
    activating_ = true;
    const std::vector<GameObject*> roots = roots_;
    for (GameObject* root : roots) {
        RefreshActiveState(*root);
    }
    activating_ = false;
}

bool Scene::Findable(const GameObject& object, bool includeInactive) const {
    if (object.IsDestroying()) {
        return false;
    }
    if (includeInactive || object.activeInHierarchy()) {
        return true;
    }
    if (!activating_) {
        return false;
    }
    // activeInHierarchy lags behind while the scene wakes, so the answer is worked out from the
    // objects' own flags up to the root. An object under a switched-off parent is still refused.
    for (const Transform* node = &object.transform(); node != nullptr; node = node->parent()) {
        if (!node->gameObject().activeSelf()) {
            return false;
        }
    }
    return true;
}

// Both lists grow together, and the component remembers its slot in them. The slot starts with
// every pass bit but without kRunningSlot, so no frame pass calls the component until NoteRunning
// sets that bit.
void Scene::Register(Component& component) {
    component.behaviourIndex_ = behaviours_.size();
    behaviours_.push_back(&component);
    framePasses_.push_back(Component::kEveryPass);
}

// Brings one object's activeInHierarchy in line with its own flag and its parent's, calling its
// components, then does the same for its children. Callbacks may change the hierarchy again;
// every step re-reads the current state, so nested changes settle rather than conflict.
void Scene::RefreshActiveState(GameObject& object) {
    const bool shouldBeActive =
        live_ && object.activeSelf_ && object.ParentActive() && !object.destroying_;
    // An unchanged object ends the descent, so its children are not visited.
    if (shouldBeActive == object.activeInHierarchy_) {
        return;
    }
    object.activeInHierarchy_ = shouldBeActive;
    const std::size_t count = object.components_.size();
    // The flag is tested before each component: if a callback flips the object back, the nested
    // refresh has already dealt with its components and this outer loop must not undo that.
    for (std::size_t i = 0; i < count && object.activeInHierarchy_ == shouldBeActive; ++i) {
        Component& component = *object.components_[i];
        if (shouldBeActive) {
            ActivateComponent(component);
        } else {
            DeactivateComponent(component);
            // DeactivateComponent alone leaves routines going. They end here because the object
            // itself went inactive, even for a component that never had OnEnable.
            routines_.StopAll(component);
        }
    }
    const std::vector<Transform*> children = object.transform_.children();
    for (Transform* child : children) {
        // A callback may have moved a child of the copied list elsewhere; its state then depends
        // on another parent.
        if (child->parent_ == &object.transform_) {
            RefreshActiveState(child->gameObject());
        }
    }
}

void Scene::ActivateComponent(Component& component) {
    if (component.IsDestroying()) {
        return;
    }
    if (!component.Has(Component::kAwoken)) {
        // The flag is set before the call, so a nested activation from within Awake does not run
        // Awake twice. A disabled component gets its Awake here too; only OnEnable waits for
        // enabled_.
        component.Set(Component::kAwoken, true);
        Call(component, "Awake", [&] { component.Awake(); });
    }
    // Checked after Awake, which may have disabled or destroyed this component or switched its
    // object off.
    if (component.enabled_ && !component.Has(Component::kEnableCalled) &&
        component.gameObject().activeInHierarchy_ && !component.IsDestroying()) {
        component.Set(Component::kEnableCalled, true);
        Call(component, "OnEnable", [&] { component.OnEnable(); });
        QueueStart(component);
    }
}

// Pairs each OnDisable with an earlier OnEnable: a component that was never enabled gets none, and
// clearing the flag first stops a nested call from repeating it.
void Scene::DeactivateComponent(Component& component) {
    if (component.Has(Component::kEnableCalled)) {
        component.Set(Component::kEnableCalled, false);
        Call(component, "OnDisable", [&] { component.OnDisable(); });
    }
}

// Enabling, disabling and enabling again before the next pass leaves one entry in the queue, and a
// component that has started is never queued again.
void Scene::QueueStart(Component& component) {
    if (!component.Has(Component::kStarted) && !component.Has(Component::kStartQueued)) {
        component.Set(Component::kStartQueued, true);
        pendingStarts_.push_back(&component);
    }
}

// --- frame stages -----------------------------------------------------------------------------

void Scene::RunPendingStarts() {
    // Components created by a Start are started in the same pass.
    for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* component = pendingStarts_[i];
        // Cleared before the tests, so a component that was disabled while it waited is skipped
        // now but can be queued again by its next OnEnable.
        component->Set(Component::kStartQueued, false);
        if (component->Has(Component::kEnableCalled) && !component->Has(Component::kStarted) &&
            !component->IsDestroying()) {
            component->Set(Component::kStarted, true);
            Call(*component, "Start", [component] { component->Start(); });
        }
    }
    pendingStarts_.clear();
}

void Scene::NoteRunning(const Component& component) {
    const std::size_t slot = component.behaviourIndex_;
    // An unloaded scene has let go of its list while its components still wind down.
    if (slot >= behaviours_.size() || behaviours_[slot] != &component) {
        return;
    }
    if (component.Runs()) {
        framePasses_[slot] |= kRunningSlot;
    } else {
        framePasses_[slot] &= static_cast<std::uint8_t>(~kRunningSlot);
    }
}

namespace {

// Of eight update-list slots read as one word: non-zero when one of them takes part in the pass
// whose bit is `passBit` and runs. Each slot's pass bit is shifted onto its running bit, so the
// test is one shift and two ands for all eight; a large scene is mostly slots that take part in
// nothing, and the pass skips them eight at a time.
bool AnyTakesPart(const std::uint8_t* slots, int passBit, std::uint8_t runningBit) {
    constexpr std::uint64_t kEveryByte = 0x0101010101010101ull;
    std::uint64_t word;
    std::memcpy(&word, slots, sizeof word);
    const int runningIndex = std::countr_zero(runningBit);
    // For passBit 1 the shift is 2: a slot of 0x0A becomes 0x28, and 0x28 & 0x0A & 0x08 is 0x08, a
    // hit; a slot of 0x08 has only the running bit and gives 0. Slots use bits 0 to 3 and shift by
    // at most 3, so nothing spills into the neighbouring byte.
    return ((word << (runningIndex - passBit)) & word & (kEveryByte * runningBit)) != 0;
}

}  // namespace

// `pass` must hold a single bit, as its position sets the shift in AnyTakesPart. Emptied slots
// hold 0 and never match, so the null pointers beside them are not called.
void Scene::CallEachRunning(const char* what, void (Component::*call)(), std::uint8_t pass) {
    // Components added during the pass wait for the next frame: only the ones present now run.
    // A call may stop later components; their slots already say so when the loop gets there.
    const auto wanted = static_cast<std::uint8_t>(pass | kRunningSlot);
    const int passBit = std::countr_zero(pass);
    static_assert(kRunningSlot > Component::kEveryPass, "the pass bits shift up onto it");
    constexpr std::size_t kGroup = sizeof(std::uint64_t);
    const std::size_t count = behaviours_.size();
    std::size_t i = 0;
    while (i < count) {
        // The slots are read afresh for every group: a call may have grown the list.
        if (i + kGroup <= count && !AnyTakesPart(&framePasses_[i], passBit, kRunningSlot)) {
            i += kGroup;
            continue;
        }
        // A group with a hit is walked slot by slot, and so is a tail shorter than eight, which
        // cannot be read as a word: with 19 slots, the last three.
        for (const std::size_t end = std::min(i + kGroup, count); i < end; ++i) {
            if ((framePasses_[i] & wanted) == wanted) {
                Component* component = behaviours_[i];
                Call(*component, what, [component, call] { (component->*call)(); });
            }
        }
    }
}

void Scene::RunFixedUpdate() {
    CallEachRunning("FixedUpdate", &Component::FixedUpdate, Component::kFixedUpdatePass);
}

void Scene::RunUpdate() {
    CallEachRunning("Update", &Component::Update, Component::kUpdatePass);
}

void Scene::RunLateUpdate() {
    CallEachRunning("LateUpdate", &Component::LateUpdate, Component::kLateUpdatePass);
}

void Scene::NotifyApplicationQuit() {
    const std::size_t count = behaviours_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = behaviours_[i];
        // Asks the component itself and not its slot, so one that has left the frame passes is
        // still told.
        if (component != nullptr && component->isActiveAndEnabled()) {
            Call(*component, "OnApplicationQuit", [component] { component->OnApplicationQuit(); });
        }
    }
}

// --- destruction ------------------------------------------------------------------------------

void Scene::MarkDestroying(GameObject& object) {
    // Marks the whole subtree at once, which hides it from finds and keeps it from being
    // activated, but calls no callbacks. Destroy queues only the top object; the children go down
    // with it.
    object.destroying_ = true;
    for (const auto& component : object.components_) {
        component->Set(Component::kDestroying, true);
        routines_.StopAll(*component);
    }
    for (Transform* child : object.transform_.children()) {
        MarkDestroying(child->gameObject());
    }
}

void Scene::FlushDestroyed() {
    if (!delayedDestroys_.empty()) {
        const double now = Time::Instance().frameTime();
        std::vector<Ref<Object>> due;
        std::erase_if(delayedDestroys_, [&](const DelayedDestroy& entry) {
            if (!entry.target.IsValid()) {
                return true;
            }
            if (entry.dueTime <= now + Time::kDueMargin) {
                due.push_back(entry.target);
                return true;
            }
            return false;
        });
        // Due targets join destroyQueue_ and are removed by the loop below in this same flush. Get
        // is asked again for each, as a target may be gone.
        for (const Ref<Object>& target : due) {
            if (Object* object = target.Get()) {
                Destroy(*object);
            }
        }
    }
    // OnDisable and OnDestroy may destroy further objects: they join this same flush.
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
        // An empty reference gives null, and both casts of null fail, so the entry is skipped.
        Object* target = destroyQueue_[i].Get();
        if (auto* object = dynamic_cast<GameObject*>(target)) {
            DestroyNow(*object);
        } else if (auto* component = dynamic_cast<Component*>(target)) {
            DestroyNow(*component);
        }
    }
    destroyQueue_.clear();
    CompactFreed();
}

void Scene::CallDisable(GameObject& object) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        DeactivateComponent(*object.components_[i]);
    }
    // Cleared after the object's own OnDisable calls, whereas RefreshActiveState changes the flag
    // before them.
    object.activeInHierarchy_ = false;
    const std::vector<Transform*> children = object.transform_.children();
    for (Transform* child : children) {
        CallDisable(child->gameObject());
    }
}

// Runs once CallDisable has covered the whole subtree, so no OnDestroy comes before a child's
// OnDisable. Components that never woke get no call.
void Scene::CallDestroy(GameObject& object) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& component = *object.components_[i];
        if (component.Has(Component::kAwoken)) {
            Call(component, "OnDestroy", [&] { component.OnDestroy(); });
        }
    }
    const std::vector<Transform*> children = object.transform_.children();
    for (Transform* child : children) {
        CallDestroy(child->gameObject());
    }
}

void Scene::DestroyNow(GameObject& object) {
    // Freed objects stay in objects_ until CompactFreed, so a child queued after its parent can
    // still be asked for this flag.
    if (object.freed_) {
        return;  // already taken down with its parent
    }
    CallDisable(object);
    CallDestroy(object);
    object.transform_.Detach();
    MarkFreed(object);
}

void Scene::DestroyNow(Component& component) {
    GameObject& owner = component.gameObject();
    if (owner.freed_) {
        return;  // already taken down with its game object
    }
    DeactivateComponent(component);
    if (component.Has(Component::kAwoken)) {
        Call(component, "OnDestroy", [&] { component.OnDestroy(); });
    }
    // Must come before the erase, which deletes the component: its slot number is needed to clear
    // the lists that point at it.
    ForgetComponent(component);
    std::erase_if(owner.components_, [&](const auto& c) { return c.get() == &component; });
}

void Scene::ForgetComponent(Component& component) {
    routines_.StopAll(component);
    // The slot is emptied, not erased, so the slot numbers of the other components stay right
    // until CompactFreed closes the list up.
    behaviours_[component.behaviourIndex_] = nullptr;
    framePasses_[component.behaviourIndex_] = 0;
    std::erase(pendingStarts_, &component);
    ++behaviourHoles_;
}

void Scene::MarkFreed(GameObject& object) {
    object.freed_ = true;
    firstFreed_ = std::min(firstFreed_, object.sceneIndex_);
    for (const auto& component : object.components_) {
        ForgetComponent(*component);
    }
    for (Transform* child : object.transform_.children()) {
        MarkFreed(child->gameObject());
    }
}

void Scene::CompactFreed() {
    if (firstFreed_ < objects_.size()) {
        const auto from = objects_.begin() + static_cast<std::ptrdiff_t>(firstFreed_);
        objects_.erase(
            std::remove_if(from, objects_.end(), [](const auto& object) { return object->freed_; }),
            objects_.end());
        // Objects behind the first gap have moved down, so their stored places are renumbered;
        // those before it kept theirs.
        for (std::size_t i = firstFreed_; i < objects_.size(); ++i) {
            objects_[i]->sceneIndex_ = i;
        }
    }
    firstFreed_ = static_cast<std::size_t>(-1);
    // Closes the list once an eighth of it is empty: of 80 slots, 9 holes stay and 10 trigger it.
    // Order is kept, and both lists and each stored slot number change together.
    if (behaviourHoles_ > 0 && behaviourHoles_ * 8 >= behaviours_.size()) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < behaviours_.size(); ++i) {
            if (Component* component = behaviours_[i]) {
                behaviours_[kept] = component;
                framePasses_[kept] = framePasses_[i];
                component->behaviourIndex_ = kept;
                ++kept;
            }
        }
        behaviours_.resize(kept);
        framePasses_.resize(kept);
        behaviourHoles_ = 0;
    }
}

// Each stage covers all roots before the next begins: everything is marked before the first
// OnDisable, and every OnDisable comes before the first OnDestroy. Callbacks that destroy a marked
// object therefore queue nothing. The objects themselves stay in objects_ until the destructor.
void Scene::Unload() {
    const std::vector<GameObject*> roots = roots_;
    for (GameObject* root : roots) {
        MarkDestroying(*root);
    }
    for (GameObject* root : roots) {
        CallDisable(*root);
    }
    for (GameObject* root : roots) {
        CallDestroy(*root);
    }
    live_ = false;
    destroyQueue_.clear();
    delayedDestroys_.clear();
    pendingStarts_.clear();
    behaviours_.clear();
    framePasses_.clear();
    behaviourHoles_ = 0;
    routines_.Clear();
}

}  // namespace engine
