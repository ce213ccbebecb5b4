/*
 * Breaks an object into separately simulated pieces. The pieces are either child objects that have
 * colliders or boxes cut from the object's own BoxCollider, and they are gathered once, on the
 * first call to Initialize or Demolish. Demolish then turns off the whole body and gives each
 * surviving piece a body with its share of the mass and motion, plus an optional explosion.
 */
#include "engine/fracture/FracturedBody.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// A floor for tiny slivers, whose share of the mass could otherwise come out at or near zero.
constexpr float kSmallestPieceMass = 1e-3f;

}  // namespace

void FracturedBody::Initialize() {
    if (initialized_) {
        return;
    }
    // Set before the work is done, so a setup that fails logs its error once and is not tried
    // again.
    initialized_ = true;
    // One positive count is enough to ask for a grid. Counts of 4, 0, 0 go to CutGrid and are
    // reported there; they do not fall back to the children.
    if (piecesX > 0 || piecesY > 0 || piecesZ > 0) {
        CutGrid();
        return;
    }
    for (Transform* child : transform().children()) {
        if (child->gameObject().GetComponent<Collider>() != nullptr) {
            pieces_.emplace_back(&child->gameObject());
        }
    }
    if (pieces_.empty()) {
        Log::Error("FracturedBody on '{}' has no pieces: no child has a collider", name());
    }
}

void FracturedBody::CutGrid() {
    BoxCollider* whole = GetComponent<BoxCollider>();
    if (whole == nullptr || piecesX <= 0 || piecesY <= 0 || piecesZ <= 0) {
        Log::Error(
            "FracturedBody on '{}': a grid cut needs a BoxCollider and at least one piece "
            "along each axis, got {} x {} x {}",
            name(), piecesX, piecesY, piecesZ);
        return;
    }
    const Vector3 counts(static_cast<float>(piecesX), static_cast<float>(piecesY),
                         static_cast<float>(piecesZ));
    const Vector3 size = whole->size();
    const Vector3 pieceSize = size / counts;
    const Vector3 corner = whole->center() - size * 0.5f;
    Scene& scene = gameObject().scene();
    for (int x = 0; x < piecesX; ++x) {
        for (int y = 0; y < piecesY; ++y) {
            for (int z = 0; z < piecesZ; ++z) {
                GameObject& piece = scene.CreateGameObject(
                    fmt::format("{} piece {}-{}-{}", name(), x, y, z), &transform());
                piece.SetLayer(gameObject().layer());
                const Vector3 cell(static_cast<float>(x), static_cast<float>(y),
                                   static_cast<float>(z));
                // Places each box at the middle of its cell, in this object's local space. With
                // size 4, centre 0 and 2 pieces along x, the piece size is 2 and the corner -2,
                // giving -2 + 0.5 * 2 = -1 and -2 + 1.5 * 2 = 1.
                piece.transform().SetLocalPosition(corner + (cell + 0.5f) * pieceSize);
                piece.AddComponent<BoxCollider>().SetSize(pieceSize);
                pieces_.emplace_back(&piece);
            }
        }
    }
    whole->SetEnabled(false);  // the pieces fill its place
}

void FracturedBody::Demolish() {
    if (demolished_) {
        return;
    }
    Initialize();
    // Set before the event fires, so a listener that calls Demolish again returns at once.
    demolished_ = true;
    Rigidbody* whole = GetComponent<Rigidbody>();
    // The motion, centre and mass are read before the whole body is disabled below. A kinematic
    // body, or one outside the world, passes on no velocity.
    const bool moving = whole != nullptr && whole->IsInWorld() && !whole->isKinematic();
    const Vector3 velocity = moving ? whole->velocity() : Vector3(0.0f);
    const Vector3 spin = moving ? whole->angularVelocity() : Vector3(0.0f);
    const Vector3 centre = whole != nullptr ? whole->worldCenterOfMass() : transform().position();
    const float totalMass = whole != nullptr ? whole->mass() : mass;

    std::vector<GameObject*> live;
    float totalVolume = 0.0f;
    for (const Ref<GameObject>& piece : pieces_) {
        if (GameObject* object = piece.Get(); object != nullptr && !object->IsDestroying()) {
            live.push_back(object);
            for (const Collider* collider : object->GetComponents<Collider>()) {
                totalVolume += collider->Volume();
            }
        }
    }
    if (whole != nullptr) {
        whole->SetEnabled(false);  // lets go of the pieces' colliders
    }
    for (GameObject* piece : live) {
        piece->SetActive(true);
        Rigidbody* body = piece->GetComponent<Rigidbody>();
        if (body == nullptr) {
            body = &piece->AddComponent<Rigidbody>();
        }
        body->SetIsKinematic(false);
        float volume = 0.0f;
        for (const Collider* collider : piece->GetComponents<Collider>()) {
            volume += collider->Volume();
        }
        // Splits the mass by volume: with a total of 10, pieces of volume 1 and 3 get 2.5 and 7.5.
        // Without any volume the pieces share equally; the loop does not run when none are left,
        // so the count is not zero here.
        const float share =
            totalVolume > 0.0f ? volume / totalVolume : 1.0f / static_cast<float>(live.size());
        body->SetMass(std::max(totalMass * share, kSmallestPieceMass));
        // Each piece gets the velocity its own centre had in the turning whole. A spin of (0, 0,
        // 2) and an offset of (1, 0, 0) add (0, 2, 0), so outer pieces fly off faster.
        body->SetVelocity(velocity + glm::cross(spin, body->worldCenterOfMass() - centre));
        body->SetAngularVelocity(spin);
        if (explosionForce > 0.0f) {
            body->AddExplosionForce(explosionForce, transform().position(), explosionRadius,
                                    explosionUpwardsModifier, explosionMode);
        }
    }
    // Comes last, so listeners find the pieces already active and with their mass and motion set.
    demolishedEvent_.Invoke();
}

}  // namespace engine
