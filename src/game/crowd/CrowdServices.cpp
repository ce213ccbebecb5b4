/*
 * Finds shared scene components through cached Refs, so a scene search runs only while a cache is
 * empty or its object is gone.
 */
#include "game/crowd/CrowdServices.h"

#include "game/crowd/CrowdGenerator.h"
#include "game/crowd/CrowdMovement.h"
#include "utilities/EnumerableSugar.h"

CrowdGenerator* CrowdServices::_crowdGenerator() {
    return FirstInScene(crowdGenerator_);
}

CrowdMovement* CrowdServices::_crowdMovement() {
    return FirstInScene(crowdMovement_);
}

engine::AudioSource* CrowdServices::_audioSource() {
    return FirstInScene(audioSource_);
}

void CrowdServices::PlayRandomClip(const std::vector<engine::Ref<engine::AudioClip>>& clips) {
    // Checked first, so an empty list neither draws an element nor looks for a source.
    if (Velk::Utilities::EnumerableSugar::IsNullOrEmpty(clips)) {
        return;
    }
    if (engine::AudioSource* source = _audioSource()) {
        source->PlayOneShot(Velk::Utilities::EnumerableSugar::GetRandomElement(clips));
    }
}
