/*
 * Carries out the parts of the gameplay shortcuts that need no template: activity switches,
 * delays, layers, box overlaps and the errors for failed lookups. Targets of the activity switches
 * and askers of the lookups pass through one null check, which either lets a null through for the
 * caller to ignore or throws with the parameter's name. Delayed work is handed to the tween
 * engine, while GameTimeWait only compares clock readings and has to be polled.
 */
#include "utilities/GameplaySugar.h"

#include <bit>
#include <string>
#include <string_view>

#include "core/GameError.h"
#include "engine/base/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/FieldTraits.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"

namespace Velk::Utilities {
namespace {

// The object an operation must act on; null only when that is allowed.
engine::GameObject* Required(GameplaySugar::ObjectArg argument, bool canBeNull,
                             std::string_view parameter) {
    if (argument.get() == nullptr && !canBeNull) {
        throw GameError(std::string(parameter) + " cannot be null!");
    }
    return argument.get();
}

engine::GameObject* ActivityTarget(GameplaySugar::ObjectArg target, bool canBeNull) {
    return Required(target, canBeNull, "target");
}

// Walks depth first, setting each parent before its children and without looking at active flags.
// The layer is not checked here; SetLayerRecursively does that before the walk starts.
void SetLayerOfTree(engine::GameObject& object, int layer) {
    object.SetLayer(layer);
    for (const engine::Transform* child : object.transform().children()) {
        SetLayerOfTree(child->gameObject(), layer);
    }
}

}  // namespace

bool GameplaySugar::GameTimeWait::IsDone() const {
    // The margin lets a wait finish on a frame that falls just short of `until`, rather than one
    // whole frame later.
    return engine::Time::Instance().frameTime() + engine::Time::kDueMargin >= until;
}

void GameplaySugar::On(ObjectArg target, bool canBeNull) {
    if (engine::GameObject* object = ActivityTarget(target, canBeNull)) {
        object->SetActive(true);
    }
}

void GameplaySugar::Off(ObjectArg target, bool canBeNull) {
    if (engine::GameObject* object = ActivityTarget(target, canBeNull)) {
        object->SetActive(false);
    }
}

static void SetActiveLater(GameplaySugar::ObjectArg target, float after, bool canBeNull,
                           bool active) {
    engine::GameObject* object = ActivityTarget(target, canBeNull);
    if (object == nullptr) {
        return;
    }
    // The object may be destroyed during the delay, so the callback holds a Ref, which then reads
    // null, and not a raw pointer that would dangle.
    const engine::Ref<engine::GameObject> later = object;
    engine::Tweens::Instance().DelayedCall(after, [later, canBeNull, active] {
        // With canBeNull false, a target destroyed in the meantime throws from inside the delayed
        // call, not from the code that scheduled it.
        if (engine::GameObject* due = ActivityTarget(later.Get(), canBeNull)) {
            due->SetActive(active);
        }
    });
}

void GameplaySugar::On(ObjectArg target, float after, bool canBeNull) {
    SetActiveLater(target, after, canBeNull, true);
}

void GameplaySugar::Off(ObjectArg target, float after, bool canBeNull) {
    SetActiveLater(target, after, canBeNull, false);
}

// The object is switched off even if it was already inactive, and the delayed On activates it
// either way.
void GameplaySugar::Reactivate(ObjectArg target, float delay, bool canBeNull) {
    Off(target, canBeNull);
    On(target, delay, canBeNull);
}

engine::Tween GameplaySugar::AfterCall(float delay, std::function<void()> a) {
    return engine::Tweens::Instance().DelayedCall(delay, [a = std::move(a)] {
        // Calling an empty std::function would throw; this way the delay still runs and its tween
        // is still returned.
        if (a) {
            a();
        }
    });
}

engine::Tween GameplaySugar::SineEase(engine::Tween t) {
    return t.SetEase(engine::Ease::InOutSine);
}

void GameplaySugar::Reactivate(ObjectArg target, bool canBeNull) {
    if (engine::GameObject* object = ActivityTarget(target, canBeNull)) {
        // On an inactive object this first call changes nothing, and the object ends up active all
        // the same.
        object->SetActive(false);
        object->SetActive(true);
    }
}

void GameplaySugar::SwitchActivity(ObjectArg target, bool canBeNull) {
    if (engine::GameObject* object = ActivityTarget(target, canBeNull)) {
        // Reads the object's own flag, so under an inactive parent the flag flips although the
        // object stays inactive in the scene.
        object->SetActive(!object->activeSelf());
    }
}

void GameplaySugar::DeattachOn(ObjectArg target, bool canBeNull) {
    if (engine::GameObject* object = ActivityTarget(target, canBeNull)) {
        // Detaching comes first: under an inactive parent the activation would not take effect,
        // and the handlers it runs should already see the object on its own.
        object->transform().SetParent(nullptr, true);
        object->SetActive(true);
    }
}

GameplaySugar::GameTimeWait GameplaySugar::Seconds(float f) {
    // Counts from the time of the current frame, so waits of equal length made in the same frame
    // finish together.
    return GameTimeWait{engine::Time::Instance().frameTime() + f};
}

bool GameplaySugar::IsTimeCountAppropriate(int frames) {
    // A gate of 0 frames has no frame to skip; a division by it would be undefined.
    if (frames == 0) {
        return true;
    }
    // The sign of the divisor does not affect whether the remainder is zero: frame 10 passes for
    // both 5 and -5.
    return engine::Time::Instance().frameCount() % frames == 0;
}

int GameplaySugar::ToLayer(int layerMask) {
    // Bit 31 is the sign bit, so a mask that has it set is negative and is caught here along with
    // the empty one.
    if (layerMask <= 0) {
        return -1;
    }
    // For mask 10 (binary 1010) the bit width is 4, so the result is layer 3; the lower bit is
    // ignored.
    return static_cast<int>(std::bit_width(static_cast<unsigned>(layerMask))) - 1;
}

void GameplaySugar::SetLayerRecursively(ObjectArg obj, int newLayer) {
    engine::GameObject* object = obj.get();
    if (object == nullptr) {
        return;
    }
    // No layer mask can hold such a layer: the objects would drop out of every physics query.
    if (newLayer < 0 || newLayer >= engine::kLayerCount) {
        engine::Log::Error("layer {} is outside 0..{}; '{}' keeps its layers", newLayer,
                           engine::kLayerCount - 1, object->name());
        return;
    }
    SetLayerOfTree(*object, newLayer);
}

std::vector<engine::Collider*> GameplaySugar::GetOverlaps(const engine::BoxCollider& b) {
    const engine::ColliderGeometry box = b.WorldGeometry();
    const engine::Transform& placed = b.transform();
    const engine::Quaternion rotation = placed.rotation();
    // The centre offset still lies along the box's own axes, so it is rotated before the position
    // is added: with a quarter turn about z, an offset of (1, 0, 0) lands at (0, 1, 0) from the
    // position.
    return engine::Physics::OverlapBox(placed.position() + rotation * box.center, box.halfExtents,
                                       rotation);
}

engine::GameObject* GameplaySugar::PartnerOf(const engine::Collision& collision) {
    // The body comes first because a collider may sit on a child of the object that carries the
    // body. Both references can read null by now, and then the result is null.
    if (const engine::Rigidbody* body = collision.rigidbody.Get()) {
        return &body->gameObject();
    }
    const engine::Collider* collider = collision.collider.Get();
    return collider != nullptr ? &collider->gameObject() : nullptr;
}

// Differs from ActivityTarget only in the parameter name that the error message carries.
const engine::GameObject* GameplaySugar::Asker(ObjectArg other, bool canBeNull) {
    return Required(other, canBeNull, "other");
}

void GameplaySugar::ThrowSingleNotFound(const std::type_info& type,
                                        const engine::GameObject& asker) {
    throw GameError("Single NOT found " + engine::ReferenceTypeName(type) + " for " + asker.name() +
                    "!");
}

void GameplaySugar::LogNotFound(const std::type_info& type, ObjectArg g) {
    const std::string typeName = engine::ReferenceTypeName(type);
    // The object only adds its name to the message, so a null one shortens the text and is no
    // error in itself.
    if (g.get() != nullptr) {
        engine::Log::Error(typeName + " not found for " + g.get()->name() + "!");
    } else {
        engine::Log::Error(typeName + " not found!");
    }
}

}  // namespace Velk::Utilities
