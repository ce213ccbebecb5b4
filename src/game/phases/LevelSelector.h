// Places the level's content when the scene starts: the level template chosen by the saved index,
// and inside it one of its variants, at random and never the same twice in a row. Also holds the
// tutorial-completed flag read from the save. One per scene, reached through `instance`.
#pragma once

#include "engine/scene/Reflection.h"

class LevelSelector : public engine::Component {
    DELVE_TYPE(LevelSelector)
public:
    static constexpr const char* kLevelIndexKey = "LevelIndex";
    static constexpr const char* kSubLevelIndexKey = "SubLevelIndex";
    static constexpr const char* kTutorialCompletedKey = "TutorialCompleted";

    // The first selector that woke up in the scene.
    static inline engine::Ref<LevelSelector> instance;

    // Index of the level template in the gameplay settings' `levels`.
    int LevelIndex = 0;
    bool UseSavedLevelIndex = true;
    // Index of the variant shown last.
    int subLevelIndex = 0;
    // Where `LevelIndex` falls back to when it runs past the end of the list.
    int initialLevelIndex = 0;
    bool TutorialCompleted = false;

    // The flag of the selector of the scene. A scene without a selector has no tutorial.
    static bool IsTutorialCompleted() {
        const LevelSelector* selector = instance.Get();
        return selector == nullptr || selector->TutorialCompleted;
    }

    // The placed copy of the level template (null when no template could be placed).
    engine::GameObject* PlacedLevel() const { return placedLevel_.Get(); }

    static void Reflect(engine::TypeBuilder<LevelSelector>& type) {
        using L = LevelSelector;
        type.Field("LevelIndex", &L::LevelIndex, 0)
            .Field("UseSavedLevelIndex", &L::UseSavedLevelIndex, true)
            .Field("subLevelIndex", &L::subLevelIndex, 0)
            .Field("initialLevelIndex", &L::initialLevelIndex, 0)
            .Field("TutorialCompleted", &L::TutorialCompleted, false);
    }

protected:
    void Awake() override;

private:
    void ReadSave();
    void PlaceLevel();
    int ChooseVariant(int variantCount) const;

    engine::Ref<engine::GameObject> placedLevel_;
};
