// A body cut into pieces beforehand: the pieces are its child objects, each with its own collider
// (authored in content, or made by Initialize as a grid of piecesX × piecesY × piecesZ boxes
// filling the object's BoxCollider). Until Demolish it acts as one body: the pieces' colliders
// are the shape of the object's Rigidbody (or static colliders when it has none). Demolish gives
// every piece a Rigidbody of its own that carries on with the whole body's motion at the piece's
// place, optionally blasts them apart, and raises `demolished`. The pieces stay children of the
// object; the whole body's Rigidbody is switched off.
#pragma once

#include <vector>

#include "engine/physics/ForceMode.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Reflection.h"

namespace engine {

class FracturedBody final : public Component {
    DELVE_TYPE(FracturedBody)
public:
    // Grid cut of the object's BoxCollider; all zero keeps the authored child pieces.
    int piecesX = 0;
    int piecesY = 0;
    int piecesZ = 0;
    // Total mass of the pieces when the object has no Rigidbody (else the body's mass).
    float mass = 1.0f;
    // A blast from the object's position when it is demolished; 0 or less means none.
    float explosionForce = 0.0f;
    float explosionRadius = 5.0f;
    float explosionUpwardsModifier = 0.0f;
    ForceMode explosionMode = ForceMode::Impulse;

    // Finds (or cuts) the pieces; called by Demolish when needed. Calling it again does nothing.
    void Initialize();
    // Breaks the body into its pieces; only the first call does anything.
    void Demolish();

    bool isInitialized() const { return initialized_; }
    bool isDemolished() const { return demolished_; }
    // The piece objects (entries read null once a piece has been destroyed).
    const std::vector<Ref<GameObject>>& pieces() const { return pieces_; }
    Event<>& demolished() { return demolishedEvent_; }

    static void Reflect(TypeBuilder<FracturedBody>& type) {
        type.Field("piecesX", &FracturedBody::piecesX, 0)
            .Field("piecesY", &FracturedBody::piecesY, 0)
            .Field("piecesZ", &FracturedBody::piecesZ, 0)
            .Field("mass", &FracturedBody::mass, 1.0f)
            .Field("explosionForce", &FracturedBody::explosionForce, 0.0f)
            .Field("explosionRadius", &FracturedBody::explosionRadius, 5.0f)
            .Field("explosionUpwardsModifier", &FracturedBody::explosionUpwardsModifier, 0.0f)
            .Field("explosionMode", &FracturedBody::explosionMode, ForceMode::Impulse)
            .Operation("Initialize", &FracturedBody::Initialize)
            .Operation("Demolish", &FracturedBody::Demolish);
    }

private:
    void CutGrid();

    std::vector<Ref<GameObject>> pieces_;
    bool initialized_ = false;
    bool demolished_ = false;
    Event<> demolishedEvent_;
};

}  // namespace engine
