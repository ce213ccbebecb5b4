// A scene: the objects of one level or menu and the frame-by-frame calls into their components.
// The scene owns its objects (and through them their components) and its routines. A scene built
// by the content loader is dormant until Activate(); template stores stay dormant for ever, so
// their objects never receive a lifecycle call.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/RoutineScheduler.h"

namespace engine {

class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool isLive() const { return live_; }

    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
    // A copy of `original` and its children with every reflected field copied; references inside
    // the copied hierarchy point at the copies. Goes under `parent` with the original's local
    // pose, or at the root. Awake and OnEnable run at once when this scene is live and the copy
    // is active.
    GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject& Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                            Transform* parent = nullptr);
    // Marks the object (and its children) or the component for removal at the end of the frame,
    // or after `delaySeconds` of game time.
    void Destroy(Object& target, float delaySeconds = 0.0f);

    std::vector<GameObject*> GetRootGameObjects() const { return roots_; }
    int RootCount() const { return static_cast<int>(roots_.size()); }
    // Every object of the scene, in creation order (including ones marked for destruction).
    const std::vector<std::unique_ptr<GameObject>>& allObjects() const { return objects_; }

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    GameObject* Find(std::string_view name) const;

    RoutineScheduler& routines() { return routines_; }

    // Frame stages, called by the SceneManager in its fixed order.
    void Activate();
    void RunPendingStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void ResumeRoutines() { routines_.ResumeDue(); }
    void RunLateUpdate();
    // Removes what was destroyed this frame and what delayed destruction made due.
    void FlushDestroyed();
    void NotifyApplicationQuit();
    // Ends the scene: OnDisable and OnDestroy for every object, then frees everything.
    void Unload();

private:
    friend class GameObject;
    friend class Transform;
    friend class Component;

    struct DelayedDestroy {
        Ref<Object> target;
        double dueTime;
    };

    void AddRoot(GameObject& object) { roots_.push_back(&object); }
    void RemoveRoot(GameObject& object);
    int RootIndex(const GameObject& object) const;
    // What finds by type or name see: active objects, and while a loaded scene wakes, the objects
    // further down it that are about to become active, so that a component waking early finds
    // a service placed after it rather than creating a second one.
    bool Findable(const GameObject& object, bool includeInactive) const;
    void SetRootIndex(GameObject& object, int index);

    // Lifecycle plumbing used by GameObject and Component.
    void Register(Component& component);
    void RefreshActiveState(GameObject& object);
    void ActivateComponent(Component& component);
    void DeactivateComponent(Component& component);
    void QueueStart(Component& component);
    void MarkDestroying(GameObject& object);
    void DestroyNow(GameObject& object);
    void DestroyNow(Component& component);
    GameObject& NewObject(std::string name, Transform* parent, bool active);
    GameObject& CloneDormant(const GameObject& original, Transform* parent);
    void CallDisable(GameObject& object);
    void CallDestroy(GameObject& object);
    void MarkFreed(GameObject& object);
    void ForgetComponent(Component& component);
    void CompactFreed();

    template <class F>
    void Call(Component& component, const char* what, F&& call);
    void CallEachRunning(const char* what, void (Component::*call)(), std::uint8_t pass);
    void LeaveFramePass(const Component& component, std::uint8_t pass) {
        framePasses_[component.behaviourIndex_] &= static_cast<std::uint8_t>(~pass);
    }
    // Copies the component's Runs() into its update-list slot.
    void NoteRunning(const Component& component);

    // Beside the pass bits of an update-list slot: its component runs (Component::Runs), so
    // that a pass skips the ones that do not without reading them.
    static constexpr std::uint8_t kRunningSlot = 1 << 3;
    static_assert((kRunningSlot & Component::kEveryPass) == 0);

    std::string name_;
    int buildIndex_;
    bool live_ = false;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    // Every component in creation order; slots of removed ones are null until compaction.
    std::vector<Component*> behaviours_;
    // Per update-list slot: the frame passes (Component::FramePass bits) its component still
    // takes part in, and kRunningSlot. Kept apart from the components so a pass reads them
    // without touching each; components that are asleep, switched off or not started yet (the
    // parts of a rig left for later, effects waiting to be shown) then cost one byte a pass.
    std::vector<std::uint8_t> framePasses_;
    std::vector<Component*> pendingStarts_;
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<DelayedDestroy> delayedDestroys_;
    // True while Activate wakes a freshly loaded scene.
    bool activating_ = false;
    // Slots of the update list emptied by destroyed components; the list is closed up once they
    // are a good part of it, so a scene that destroys a few objects every frame does not move
    // all of its components every frame.
    std::size_t behaviourHoles_ = 0;
    // The lowest place in objects_ of an object freed this frame, or the largest size when
    // none was. Freed objects are mostly recent ones, footprints and sparks: closing up the
    // list from there leaves the long-lived part of a large scene untouched.
    std::size_t firstFreed_ = static_cast<std::size_t>(-1);
    RoutineScheduler routines_;
};

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
    for (const auto& object : objects_) {
        if (Findable(*object, includeInactive)) {
            if (T* found = object->GetComponent<T>()) {
                return found;
            }
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> found;
    for (const auto& object : objects_) {
        if (Findable(*object, includeInactive)) {
            for (T* match : object->GetComponents<T>()) {
                found.push_back(match);
            }
        }
    }
    return found;
}

}  // namespace engine
