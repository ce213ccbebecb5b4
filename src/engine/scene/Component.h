// Base of every behaviour attached to a GameObject. The GameObject owns its components; the scene
// calls their lifecycle in the order the frame loop fixes (see docs/architecture.md):
// Awake once when first active, OnEnable at every activation, Start once before the first Update,
// FixedUpdate / Update / LateUpdate while active and enabled, OnDisable, OnDestroy.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"

namespace engine {

class GameObject;
class Transform;
class TypeInfo;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const { return *transform_; }
    const std::string& name() const;
    const TypeInfo& type() const { return *type_; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // True between OnEnable and OnDisable: the object is active in the hierarchy, the component
    // enabled, and neither is being destroyed.
    bool isActiveAndEnabled() const { return (state_ & kEnableCalled) != 0 && !IsDestroying(); }
    bool IsDestroying() const { return (state_ & kDestroying) != 0; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

    // Runs the routine at once up to its first wait; refused (logged, null handle) while the
    // object is inactive or being destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // A component that does not override a frame callback leaves that pass the first time the
    // base version runs, so a scene of many small components pays only for those that act.
    virtual void FixedUpdate() { LeavePass(kFixedUpdatePass); }
    virtual void Update() { LeavePass(kUpdatePass); }
    virtual void LateUpdate() { LeavePass(kLateUpdatePass); }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class Scene;

    enum FramePass : std::uint8_t {
        kFixedUpdatePass = 1 << 0,
        kUpdatePass = 1 << 1,
        kLateUpdatePass = 1 << 2,
        kEveryPass = kFixedUpdatePass | kUpdatePass | kLateUpdatePass,
    };
    void LeavePass(FramePass pass);

    enum StateBits : std::uint8_t {
        kAwoken = 1 << 0,
        kEnableCalled = 1 << 1,
        kStarted = 1 << 2,
        kStartQueued = 1 << 3,
        kDestroying = 1 << 4,
    };
    bool Has(StateBits bit) const { return (state_ & bit) != 0; }
    // Also tells the scene's update list when the component starts or stops running.
    void Set(StateBits bit, bool on);
    // Started, enabled and not being destroyed: the one test the per-frame loops make.
    bool Runs() const {
        return (state_ & (kStarted | kEnableCalled | kDestroying)) == (kStarted | kEnableCalled);
    }

    GameObject* gameObject_ = nullptr;
    // The game object's own transform, which lives as long as the component.
    Transform* transform_ = nullptr;
    const TypeInfo* type_ = nullptr;
    std::size_t behaviourIndex_ = 0;  // slot in the scene's update list
    bool enabled_ = true;
    std::uint8_t state_ = 0;
};

}  // namespace engine
