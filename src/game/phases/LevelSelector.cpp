/*
 * Restores the saved progress on waking, then instantiates one level template with a single active
 * variant. The saved indices steer both choices, so reading the save has to come first. The chosen
 * variant is written back at once, which lets the next start avoid it.
 */
#include "game/phases/LevelSelector.h"

#include "core/CommonGameplayFacade.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneApi.h"
#include "engine/storage/PreferencesStore.h"
#include "engine/time/Random.h"

namespace {

// Reads `key` into `value` when the save has it; otherwise writes 0 under it.
void ReadOrInitialise(const char* key, int& value) {
    engine::PreferencesStore& save = engine::PreferencesStore::Instance();
    // With no saved key, `value` keeps what the caller passed in.
    if (save.HasKey(key)) {
        value = save.GetInt(key);
    } else {
        save.SetInt(key, 0);
    }
}

}  // namespace

void LevelSelector::Awake() {
    if (!instance) {
        instance = this;
    }
    ReadSave();
    PlaceLevel();
}

void LevelSelector::ReadSave() {
    if (UseSavedLevelIndex) {
        ReadOrInitialise(kLevelIndexKey, LevelIndex);
    }
    ReadOrInitialise(kSubLevelIndexKey, subLevelIndex);
    // The save holds the flag as an integer; only exactly 1 reads back as completed.
    int tutorial = TutorialCompleted ? 1 : 0;
    ReadOrInitialise(kTutorialCompletedKey, tutorial);
    TutorialCompleted = tutorial == 1;
}

void LevelSelector::PlaceLevel() {
    const Velk::Core::GameplaySettings* settings = Velk::Core::CommonGameplayFacade::_gameData();
    if (settings == nullptr) {
        return;
    }
    const auto& levels = settings->levels;
    const int count = static_cast<int>(levels.size());
    // With 5 levels the valid indices are 0 to 4, so a saved 5 falls back to `initialLevelIndex`,
    // and that is stored in its place.
    if (LevelIndex < 0 || LevelIndex >= count) {
        LevelIndex = initialLevelIndex;
        engine::PreferencesStore::Instance().SetInt(kLevelIndexKey, LevelIndex);
    }
    // Checked again because the fallback may itself be out of range, the list may be empty, or the
    // entry may hold no template.
    if (LevelIndex < 0 || LevelIndex >= count || !levels[LevelIndex]) {
        engine::Log::Error("LevelSelector on {}: no level template at index {} ({} in the list)",
                           name(), LevelIndex, count);
        return;
    }

    // The copy is made under an inactive holder, so that only the variant chosen ever wakes.
    engine::GameObject& holder = gameObject().scene().CreateGameObject("LevelSelector holder");
    holder.SetActive(false);
    engine::GameObject& level = engine::Instantiate(*levels[LevelIndex], transform().position(),
                                                    engine::kIdentityRotation, &holder.transform());
    engine::Transform& variants = level.transform();
    for (engine::Transform* variant : variants.children()) {
        variant->gameObject().SetActive(false);
    }
    const int variantCount = variants.childCount();
    // A template without children is still placed; the remembered variant then stays unchanged.
    if (variantCount > 0) {
        const int chosen = ChooseVariant(variantCount);
        variants.GetChild(chosen)->gameObject().SetActive(true);
        subLevelIndex = chosen;
        engine::PreferencesStore::Instance().SetInt(kSubLevelIndexKey, chosen);
    }
    // Moving the level out from under the inactive holder is what lets the chosen variant wake. It
    // must happen before the holder is destroyed, or the level would go with it.
    variants.SetParent(&transform());
    engine::Destroy(holder);
    placedLevel_ = &level;
}

int LevelSelector::ChooseVariant(int variantCount) const {
    engine::Random& random = engine::Random::Instance();
    int chosen = random.Range(0, variantCount);
    // Draws again until the variant differs from the last one: with 3 variants and 1 shown last,
    // the result is 0 or 2. A lone variant is accepted as a repeat, since otherwise the loop could
    // never end.
    while (chosen == subLevelIndex && variantCount >= 2) {
        chosen = random.Range(0, variantCount);
    }
    return chosen;
}
