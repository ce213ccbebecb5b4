// The scene services the crowd's components share: the crowd generator, the crowd movement and
// the shared audio source, each the first active one in the scene, remembered until its object
// dies (a scene load, say) and then looked up again. Empty when the scene has none.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneApi.h"

class CrowdGenerator;
class CrowdMovement;

class CrowdServices {
public:
    static CrowdGenerator* _crowdGenerator();
    static CrowdMovement* _crowdMovement();
    static engine::AudioSource* _audioSource();

    // Plays one clip of `clips`, picked at random, on the shared audio source; nothing when the
    // list is empty or the scene has no source.
    static void PlayRandomClip(const std::vector<engine::Ref<engine::AudioClip>>& clips);

private:
    template <class T>
    static T* FirstInScene(engine::Ref<T>& cache) {
        if (T* service = cache.Get()) {
            return service;
        }
        cache = engine::FindObjectOfType<T>();
        return cache.Get();
    }

    static inline engine::Ref<CrowdGenerator> crowdGenerator_;
    static inline engine::Ref<CrowdMovement> crowdMovement_;
    static inline engine::Ref<engine::AudioSource> audioSource_;
};
