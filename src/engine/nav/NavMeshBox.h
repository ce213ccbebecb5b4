// A box of walkable ground (its top is walked on) or an obstacle (its footprint is cut out of the
// ground), placed by its object's transform. Lets content lay out walkable levels on its own.
#pragma once

#include "engine/nav/NavMeshSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflection.h"

namespace engine {

class NavMeshBox : public Component, public NavMeshSource {
    DELVE_TYPE(NavMeshBox)
public:
    Vector3 center{0.0f};  // in the object's local frame
    Vector3 size{1.0f};
    bool walkable = true;  // false: an obstacle

    static void Reflect(TypeBuilder<NavMeshBox>& type) {
        type.Field("center", &NavMeshBox::center, Vector3(0.0f))
            .Field("size", &NavMeshBox::size, Vector3(1.0f))
            .Field("walkable", &NavMeshBox::walkable, true);
    }

    void CollectNavGeometry(NavMeshGeometry& geometry) const override;
};

}  // namespace engine
