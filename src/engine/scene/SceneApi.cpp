/*
 * Chooses a Scene for each free function and forwards to its member of the same name. Given a
 * parent, or a target that belongs to a scene, no active scene is needed; otherwise ActiveScene
 * throws std::logic_error when there is none.
 */
#include "engine/scene/SceneApi.h"

namespace engine {

Scene& ActiveScene() {
    Scene* scene = SceneManager::Instance().activeScene();
    if (scene == nullptr) {
        throw std::logic_error("no scene is running");
    }
    return *scene;
}

GameObject& Instantiate(const GameObject& original, Transform* parent) {
    Scene& scene = parent != nullptr ? parent->gameObject().scene() : ActiveScene();
    return scene.Instantiate(original, parent);
}

GameObject& Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                        Transform* parent) {
    Scene& scene = parent != nullptr ? parent->gameObject().scene() : ActiveScene();
    return scene.Instantiate(original, position, rotation, parent);
}

void Destroy(Object& target, float delaySeconds) {
    if (auto* object = dynamic_cast<GameObject*>(&target)) {
        // The delay goes to the owning scene, so the wait sits in the list that its own
        // FlushDestroyed reads.
        object->scene().Destroy(target, delaySeconds);
    } else if (auto* component = dynamic_cast<Component*>(&target)) {
        component->gameObject().scene().Destroy(target, delaySeconds);
    } else {
        ActiveScene().Destroy(target, delaySeconds);
    }
}

}  // namespace engine
