// The everyday vocabulary of gameplay components: typed component lookups with one rule for a
// miss, tests on objects, switching objects on and off, layers, game-time waits and frame gating.
// Stateless: every operation acts only on what it is given, for the length of the call.
#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <ranges>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneApi.h"
#include "engine/tween/Tween.h"

namespace Velk::Utilities {

// Numbers other than float and bool that a delay may be written as.
template <class T>
inline constexpr bool kIsDelay =
    std::is_arithmetic_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, float>;

class GameplaySugar {
public:
    // The game object an operation acts on, named by the object itself, its transform or one of
    // its components, by pointer, by reference or through a Ref. It is null when absent or when
    // the Ref reads null because its object was destroyed. Made for one call, never stored.
    class ObjectArg {
    public:
        ObjectArg(std::nullptr_t) {}
        ObjectArg(engine::GameObject* object) : object_(object) {}
        ObjectArg(engine::GameObject& object) : object_(&object) {}
        ObjectArg(const engine::Transform* transform)
            : object_(transform != nullptr ? &transform->gameObject() : nullptr) {}
        ObjectArg(const engine::Transform& transform) : object_(&transform.gameObject()) {}
        ObjectArg(const engine::Component* component)
            : object_(component != nullptr ? &component->gameObject() : nullptr) {}
        ObjectArg(const engine::Component& component) : object_(&component.gameObject()) {}
        template <class T>
        requires std::constructible_from<ObjectArg, T*> ObjectArg(const engine::Ref<T>& ref)
            : ObjectArg(ref.Get()) {}

        engine::GameObject* get() const { return object_; }

    private:
        engine::GameObject* object_ = nullptr;
    };

    // Done once its seconds of game time (which follows the time scale) have passed since it was
    // made; a routine awaiting it tests it once per frame.
    struct GameTimeWait {
        double until = 0.0;
        bool IsDone() const;
    };

    // --- Component lookups ----------------------------------------------------------------------
    // Each searches from the object of `other`: Get on the object itself; ChildrenGet on it and
    // its active descendants, the object first, then depth first; ParentGet on it and its
    // ancestors, nearest first; Find on the active objects of the whole scene. A single lookup that
    // finds nothing returns null, or with canBeNull false throws GameError
    // "Single NOT found <full type name> for <asker's name>!". Plural lookups return what they
    // find, an empty list included. A null `other` finds nothing; with canBeNull false it is a
    // GameError "other cannot be null!". The action forms call `a` on every component found, in
    // order, before returning them.

    template <class T>
    static T* Get(ObjectArg other, bool canBeNull = true) {
        return Single<T>(other, canBeNull, Search::Self);
    }
    template <class T>
    static std::vector<T*> Gets(ObjectArg other, bool canBeNull = true) {
        return Many<T>(other, canBeNull, Search::Self);
    }
    template <class T, std::invocable<T&> Action>
    static std::vector<T*> Gets(ObjectArg other, Action&& a, bool canBeNull = true) {
        return Each(Gets<T>(other, canBeNull), a);
    }

    template <class T>
    static T* ChildrenGet(ObjectArg other, bool canBeNull = true) {
        return Single<T>(other, canBeNull, Search::Children);
    }
    template <class T>
    static std::vector<T*> ChildrenGets(ObjectArg other, bool canBeNull = true) {
        return Many<T>(other, canBeNull, Search::Children);
    }
    template <class T, std::invocable<T&> Action>
    static std::vector<T*> ChildrenGets(ObjectArg other, Action&& a, bool canBeNull = true) {
        return Each(ChildrenGets<T>(other, canBeNull), a);
    }

    template <class T>
    static T* ParentGet(ObjectArg other, bool canBeNull = true) {
        return Single<T>(other, canBeNull, Search::Parents);
    }
    template <class T>
    static std::vector<T*> ParentGets(ObjectArg other, bool canBeNull = true) {
        return Many<T>(other, canBeNull, Search::Parents);
    }
    template <class T, std::invocable<T&> Action>
    static std::vector<T*> ParentGets(ObjectArg other, Action&& a, bool canBeNull = true) {
        return Each(ParentGets<T>(other, canBeNull), a);
    }

    template <class T>
    static T* Find(ObjectArg other, bool canBeNull = true) {
        return Single<T>(other, canBeNull, Search::Scene);
    }
    template <class T>
    static std::vector<T*> Finds(ObjectArg other, bool canBeNull = true) {
        return Many<T>(other, canBeNull, Search::Scene);
    }
    template <class T, std::invocable<T&> Action>
    static std::vector<T*> Finds(ObjectArg other, Action&& a, bool canBeNull = true) {
        return Each(Finds<T>(other, canBeNull), a);
    }

    // --- Tests and conditional calls
    // --------------------------------------------------------------

    // True when `other` names a live object that carries a T.
    template <class T>
    static bool Is(ObjectArg other) {
        return other.get() != nullptr && other.get()->GetComponent<T>() != nullptr;
    }

    // Call `func` (when given) with the T found by Get, ChildrenGet or Find; nothing when none.
    template <class T>
    static void IfCanGet(ObjectArg other, const std::function<void(T&)>& func) {
        CallIfFound(Get<T>(other), func);
    }
    template <class T>
    static void IfCanChildrenGet(ObjectArg other, const std::function<void(T&)>& func) {
        CallIfFound(ChildrenGet<T>(other), func);
    }
    template <class T>
    static void IfCanFind(ObjectArg other, const std::function<void(T&)>& func) {
        CallIfFound(Find<T>(other), func);
    }

    // --- Collisions ------------------------------------------------------------------------------
    // The partner of a collision is the object of the other side's body, or of its collider when
    // that side is static: where a listener on that side hears of the contact. A partner that has
    // died since finds nothing.

    template <class T>
    static bool Is(const engine::Collision& collision) {
        return Is<T>(PartnerOf(collision));
    }
    template <class T>
    static T* Get(const engine::Collision& collision) {
        return Get<T>(PartnerOf(collision));
    }
    template <class T>
    static void IfCanGet(const engine::Collision& collision, const std::function<void(T&)>& func) {
        CallIfFound(Get<T>(collision), func);
    }

    // Every collider overlapping the box of `b` as it stands in the world (its centre, size,
    // scale and rotation all applied), `b` itself included.
    static std::vector<engine::Collider*> GetOverlaps(const engine::BoxCollider& b);

    // Call `func(other)` (when given) if `other` is null / not null; a Ref that reads null is null.
    template <class T>
    static void IfNull(T* other, const std::type_identity_t<std::function<void(T*)>>& func) {
        if (other == nullptr && func) {
            func(other);
        }
    }
    template <class T>
    static void IfNull(
        const engine::Ref<T>& other,
        const std::type_identity_t<std::function<void(const engine::Ref<T>&)>>& func) {
        if (!other.IsValid() && func) {
            func(other);
        }
    }
    template <class T>
    static void IfNotNull(T* other, const std::type_identity_t<std::function<void(T*)>>& func) {
        if (other != nullptr && func) {
            func(other);
        }
    }
    template <class T>
    static void IfNotNull(
        const engine::Ref<T>& other,
        const std::type_identity_t<std::function<void(const engine::Ref<T>&)>>& func) {
        if (other.IsValid() && func) {
            func(other);
        }
    }

    // `other` when it is not null. Otherwise logs the error "<full type name> not found for
    // <name of g>!" (or "<full type name> not found!" without g) and returns null.
    template <class T>
    static T* NotNull(T* other, ObjectArg g = nullptr) {
        if (other == nullptr) {
            LogNotFound(typeid(T), g);
        }
        return other;
    }
    template <class T>
    static engine::Ref<T> NotNull(const engine::Ref<T>& other, ObjectArg g = nullptr) {
        if (!other.IsValid()) {
            LogNotFound(typeid(T), g);
            return {};
        }
        return other;
    }
    template <class T>
    static T* Important(T* other, ObjectArg g = nullptr) {
        return NotNull(other, g);
    }
    template <class T>
    static engine::Ref<T> Important(const engine::Ref<T>& other, ObjectArg g = nullptr) {
        return NotNull(other, g);
    }

    // The first T on g's object or on one of its ancestors, nearest first, whether active or not;
    // null when there is none up to the top (or g is null).
    template <class T>
    static T* ParentGetRecursive(ObjectArg g) {
        const engine::Transform* level = g.get() != nullptr ? &g.get()->transform() : nullptr;
        for (; level != nullptr; level = level->parent()) {
            if (T* found = level->gameObject().GetComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }

    // --- Activity -------------------------------------------------------------------------------
    // A null target is ignored, or with canBeNull false is a GameError "target cannot be null!".

    static void On(ObjectArg target, bool canBeNull = true);
    static void Off(ObjectArg target, bool canBeNull = true);
    // The same `after` seconds of real time later (the time scale does not hold it back), through
    // a delayed call of the tween engine. The target is checked now and again when the call fires.
    static void On(ObjectArg target, float after, bool canBeNull = true);
    static void Off(ObjectArg target, float after, bool canBeNull = true);
    // Whole-number and double delays read as seconds too; a plain 2 is not taken for canBeNull.
    template <class Seconds>
    requires kIsDelay<Seconds>
    static void On(ObjectArg target, Seconds after, bool canBeNull = true) {
        On(target, static_cast<float>(after), canBeNull);
    }
    template <class Seconds>
    requires kIsDelay<Seconds>
    static void Off(ObjectArg target, Seconds after, bool canBeNull = true) {
        Off(target, static_cast<float>(after), canBeNull);
    }
    // Deactivates and at once reactivates the object, so that its activation handlers run again.
    static void Reactivate(ObjectArg target, bool canBeNull = true);
    // Deactivates now and reactivates `delay` seconds of real time later.
    static void Reactivate(ObjectArg target, float delay, bool canBeNull = true);
    template <class Seconds>
    requires kIsDelay<Seconds>
    static void Reactivate(ObjectArg target, Seconds delay, bool canBeNull = true) {
        Reactivate(target, static_cast<float>(delay), canBeNull);
    }
    // Flips the object's own active flag.
    static void SwitchActivity(ObjectArg target, bool canBeNull = true);
    // Detaches the object from its parent, keeping its world placement, and activates it.
    static void DeattachOn(ObjectArg target, bool canBeNull = true);

    // On / Off for every element, in order. The elements are read before any object changes, so
    // handlers that reorder the list (say, a transform's children) do not disturb the walk.
    template <std::ranges::input_range Targets>
    static void OnAll(Targets&& targets, bool canBeNull = true) {
        for (ObjectArg target : Collect(targets)) {
            On(target, canBeNull);
        }
    }
    template <std::ranges::input_range Targets>
    static void OffAll(Targets&& targets, bool canBeNull = true) {
        for (ObjectArg target : Collect(targets)) {
            Off(target, canBeNull);
        }
    }

    // Plays every animation of the list (components with Play(), held by pointer or Ref), in
    // order; null and destroyed entries are skipped.
    template <std::ranges::input_range Animations>
    static void PlayAll(const Animations& animations) {
        for (const auto& entry : animations) {
            auto* animation = [&] {
                if constexpr (requires { entry.Get(); }) {
                    return entry.Get();
                } else {
                    return entry;
                }
            }();
            if (animation != nullptr) {
                animation->Play();
            }
        }
    }

    // --- Timing and layers ----------------------------------------------------------------------

    static GameTimeWait Seconds(float f);
    // Calls `a` (when given) after `delay` seconds of real time, through the tween engine.
    static engine::Tween AfterCall(float delay, std::function<void()> a);
    // Gives the tween the in-out sine ease and hands it back.
    static engine::Tween SineEase(engine::Tween t);
    // True on frames whose frame count is a multiple of `frames`. 0 gates nothing (true on every
    // frame, as 1 does); a negative count gates like its magnitude.
    static bool IsTimeCountAppropriate(int frames);
    // The index of the highest set bit (the layer of a one-layer mask); -1 for an empty mask or
    // one with bit 31 set.
    static int ToLayer(int layerMask);
    // Puts `obj` and all its descendants, active or not, on `newLayer`. A null obj is ignored; a
    // layer outside 0..31 is logged as an error and nothing changes.
    static void SetLayerRecursively(ObjectArg obj, int newLayer);

private:
    enum class Search { Self, Children, Parents, Scene };

    template <class T>
    static T* Single(ObjectArg other, bool canBeNull, Search search) {
        const engine::GameObject* asker = Asker(other, canBeNull);
        if (asker == nullptr) {
            return nullptr;
        }
        T* found = nullptr;
        switch (search) {
            case Search::Self:
                found = asker->GetComponent<T>();
                break;
            case Search::Children:
                found = asker->GetComponentInChildren<T>();
                break;
            case Search::Parents:
                found = asker->GetComponentInParent<T>();
                break;
            case Search::Scene:
                found = engine::FindObjectOfType<T>();
                break;
        }
        if (found == nullptr && !canBeNull) {
            ThrowSingleNotFound(typeid(T), *asker);
        }
        return found;
    }

    template <class T>
    static std::vector<T*> Many(ObjectArg other, bool canBeNull, Search search) {
        const engine::GameObject* asker = Asker(other, canBeNull);
        if (asker == nullptr) {
            return {};
        }
        switch (search) {
            case Search::Self:
                return asker->GetComponents<T>();
            case Search::Children:
                return asker->GetComponentsInChildren<T>();
            case Search::Parents:
                return asker->GetComponentsInParent<T>();
            case Search::Scene:
                return engine::FindObjectsOfType<T>();
        }
        return {};
    }

    template <class T, class Action>
    static std::vector<T*> Each(std::vector<T*> found, Action& a) {
        for (T* component : found) {
            a(*component);
        }
        return found;
    }

    template <class T>
    static void CallIfFound(T* found, const std::function<void(T&)>& func) {
        if (found != nullptr && func) {
            func(*found);
        }
    }

    template <class Targets>
    static std::vector<ObjectArg> Collect(Targets& targets) {
        std::vector<ObjectArg> collected;
        for (auto&& target : targets) {
            collected.emplace_back(target);
        }
        return collected;
    }

    static engine::GameObject* PartnerOf(const engine::Collision& collision);
    // The asker's object; null when there is none, which canBeNull false refuses.
    static const engine::GameObject* Asker(ObjectArg other, bool canBeNull);
    [[noreturn]] static void ThrowSingleNotFound(const std::type_info& type,
                                                 const engine::GameObject& asker);
    static void LogNotFound(const std::type_info& type, ObjectArg g);
};

}  // namespace Velk::Utilities
