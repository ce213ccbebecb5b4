/*
 * Hands the type registry the physics components and the settings asset, one Register call for
 * each.
 */
#include "engine/physics/RegisterPhysicsTypes.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

// A new physics component needs its own line here to be registered along with the others. Collider
// and Joint themselves are not in the list, only specific kinds of them.
void RegisterPhysicsTypes(TypeRegistry& types) {
    types.Register<Rigidbody>();
    types.Register<BoxCollider>();
    types.Register<SphereCollider>();
    types.Register<CapsuleCollider>();
    types.Register<MeshCollider>();
    types.Register<CharacterController>();
    types.Register<HingeJoint>();
    types.Register<ConeTwistJoint>();
    types.Register<PhysicsSettings>();
}

}  // namespace engine
