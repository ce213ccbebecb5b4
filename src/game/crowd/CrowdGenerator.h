// Keeps the running crowd: the pool of stickmen placed under the crowd in the scene (the active
// ones are the crowd), the formation slots new members take, the count the gates see, and the
// gates' arithmetic, which designer-wired gate events call. Every change of the count raises
// StickmanAnoundChanged. Holds Refs to the pool; the stickmen belong to the scene.
#pragma once

#include <span>
#include <vector>

#include "core/SmartScript.h"
#include "engine/math/Math.h"
#include "engine/scene/Event.h"
#include "engine/scene/Reflection.h"
#include "game/crowd/Stickman.h"

class CrowdGenerator : public Velk::Core::SmartScript {
    DELVE_TYPE(CrowdGenerator)
public:
    // The block formation always has five columns.
    static constexpr int kFormationColumns = 5;
    static constexpr float kSetAllStickmenDelay = 0.2f;

    engine::Ref<engine::Transform> _crowdParent;
    engine::Ref<engine::GameObject> _stickmanTemplate;
    int _stickmanAmount = 20;
    float _crowdNoise = 0.5f;
    // The ring formation: radius, slot count and depth divisor of each ring.
    std::vector<float> _ringDistanceArray{1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<int> _ringPositionsCountArray{5, 15, 25, 35, 45, 55, 65, 75};
    std::vector<float> _narrownessArray{1, 1, 2, 3, 3, 3, 4, 4};
    int maxPossibleStickmanAmount = 400;
    // The active stickmen of the crowd, by world x.
    std::vector<engine::Ref<Stickman>> activeStickmen;
    // The pool: every stickman that can become a crowd member, active or not.
    std::vector<engine::Ref<Stickman>> allStickmen;
    engine::Event<> StickmanAnoundChanged;
    float distanceBetweenColumns = 2.0f;
    int rowCount = 100;
    float distanceBetweenRows = 3.0f;
    int columnCount = 5;

    int GetStickmanAmount() const { return _stickmanAmount; }
    int totalStickmenAdded() const { return _totalStickmenAdded; }
    const std::vector<engine::Vector3>& stickmanPositionList() const {
        return _stickmanPositionList;
    }

    // The gates. Adding and multiplying switch on inactive pool stickmen at the next free slots;
    // subtracting and dividing explode crowd members from the end of the pool.
    void AddStickmen(int stickmenToAdd);
    void SubtractStickmen(int stickmenToSubtract);
    void SubtractStickmanAmount(int stickmenToSubtract);
    void MultiplyStickmen(int stickmenToMultiply);
    // A divisor below 1 is refused (logged): nothing changes.
    void DivideStickmen(int stickmenToDivide);

    void AddActiveStickmenInOrder();
    // Every stickman of the scene, active or not, becomes the pool, but for the last one found,
    // which is switched on instead.
    void SetAllStickmen();
    engine::Routine SetAllStickmenWithDelay();
    // Starts SetAllStickmenWithDelay, for designer-wired events.
    void StartSetAllStickmenWithDelay();
    void SetMaxStickmanAmount();

    // Rows of five slots along local +x, the columns `distanceBetweenColumns` apart around
    // local z = 0, each slot jittered by `_crowdNoise`; `columns` is not used.
    std::vector<engine::Vector3> GetPositionListChess(int columns, float distanceBetweenColumns,
                                                      int rows, float distanceBetweenRows) const;
    // The ring formation: the start, then every ring of the arrays.
    std::vector<engine::Vector3> GetPositionListAround(
        engine::Vector3 startPosition, std::span<const float> ringDistanceArray,
        std::span<const int> ringPositionsCountArray, std::span<const float> narrownessArray) const;
    std::vector<engine::Vector3> GetPositionListAround(engine::Vector3 startPosition,
                                                       float distance, int positionCount,
                                                       float narrowness) const;
    static engine::Vector3 ApplyRotationToVector(engine::Vector3 vector3, float angle);

    static void Reflect(engine::TypeBuilder<CrowdGenerator>& type);

protected:
    void Start() override;

private:
    // Switches on, for each slot in [firstSlot, endSlot), the first inactive pool stickman there.
    void ActivateAtSlots(int firstSlot, int endSlot);
    // Explodes the active, unexploded pool stickman of the highest index; false when none is left.
    bool ExplodeLastCrowdMember();
    int ScannedPoolSize() const;
    float Noise() const;

    std::vector<engine::Vector3> _stickmanPositionList;
    int _totalStickmenAdded = 0;
    engine::Subscription _amountChangedSubscription;
};
