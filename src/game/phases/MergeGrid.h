// The board of the merge phase: a fixed list of cells, each holding at most one stickman, filled in
// list order. Stickmen land on it at the end of the run, are bought onto it with money, leave it
// for the mining field and run back to it at the win. It decides when mining is over (every
// stickman tired) and runs the win sequence. One per scene, reached through `instance`; it only
// references its cells and stickmen.
#pragma once

#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Event.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Routine.h"

class GridCell;
class Stickman;

namespace engine {
class Text;
}

class MergeGrid : public engine::Component {
    DELVE_TYPE(MergeGrid)
public:
    static constexpr float kFirstCollectionDelay = 1.0f;
    static constexpr float kSpawnScale = 0.05f;
    static constexpr float kGrowSeconds = 0.5f;
    static constexpr float kRunBackSeconds = 2.0f;
    static constexpr float kSettleSeconds = 0.5f;
    static constexpr float kWinStateDelay = 1.0f;
    static constexpr float kVanishSeconds = 1.0f;

    // The first grid that woke up in the scene.
    static inline engine::Ref<MergeGrid> instance;

    float _jumpDuration = 1.5f;
    engine::Vector2 _randomJumpPower{6.0f, 10.0f};
    // The cells, in the order free cells are taken.
    std::vector<engine::Ref<GridCell>> _gridCells;
    // The stickmen sent to mine.
    std::vector<engine::Ref<Stickman>> allStickmen;
    // The stickmen on the grid, as last collected.
    std::vector<engine::Ref<Stickman>> allMergeStickmen;
    bool _collectedFirstMergeStickmen = false;
    // The stickman bought with money.
    engine::Ref<Stickman> _stickmanTemplate;
    // Shows the next price on the buy button.
    engine::Ref<engine::Text> _buyButtonText;
    int _newStickmenBought = 0;

    // A stickman that reached the finish jumps onto the first free cell.
    void AddToGrid(Stickman& stickman);
    // The buy button's action: a new stickman on the first free cell for the current price.
    void SpawnNewStickmanToGrid();
    // The price the next purchase costs.
    float NextPrice() const;
    // Rebuilds `allMergeStickmen` from the cells; the first call of a scene waits a second.
    engine::Routine GetAllMergeStickmen();
    // Adds every stickman on the grid to `allStickmen` and listens for each getting tired.
    void GetAllStickmen();
    // Every cell forgets its stickman; the stickmen leave for the mining field.
    void ClearStickmenFromGrid();
    // Ends mining with the win sequence once every stickman is tired.
    engine::Routine CheckIfAllTired();
    // The win sequence; done when the win state has been pushed.
    engine::Routine Win();
    // A stickman returning at the win runs to the first free cell.
    void RunToGrid(Stickman& stickman);
    void SetNormalColorToAllGridCells();
    void DestroyAllStickmenThatAreNotOnButtons();

    // The free cell with the lowest index, or null when the grid is full.
    GridCell* FirstFreeCell() const;
    // Puts a new stickman made from `stickmanTemplate` on `cell`, standing idle and grown in
    // from a speck, as buying and merging do. Null (logged) when the template has no Stickman.
    static Stickman* SpawnOnCell(const engine::GameObject& stickmanTemplate, GridCell& cell,
                                 bool idleFromRandomTime);

    static void Reflect(engine::TypeBuilder<MergeGrid>& type);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void StartCollecting();
    void StartTiredCheck();
    engine::Routine RunToCell(engine::Ref<Stickman> stickman, engine::Ref<GridCell> cell);
    void ShowPrice(float price);
    static bool EveryExplosionButtonActivated();

    std::vector<engine::Subscription> phaseSubscriptions_;
    std::vector<engine::Subscription> tiredSubscriptions_;
};
