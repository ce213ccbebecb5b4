/*
 * Runs the crowd from a table of formation slots, a pool of stickmen and a count. Start builds the
 * table once. Adding or multiplying then switches pool members on, subtracting or dividing
 * explodes them, and each ends by raising StickmanAnoundChanged, whose subscriber here rebuilds
 * `activeStickmen`. The count doubles as the index of the next slot to fill. SetAllStickmen
 * refills the pool by a scene search and leaves the count alone.
 */
#include "game/crowd/CrowdGenerator.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "utilities/VelkMath.h"

namespace {

using engine::Vector3;

constexpr engine::Color kSubtractedColor{0.5f, 0.5f, 0.5f, 1.0f};

}  // namespace

void CrowdGenerator::Reflect(engine::TypeBuilder<CrowdGenerator>& type) {
    using C = CrowdGenerator;
    // The defaults repeat the header's initialisers, so a change to one belongs in both.
    type.Base<Velk::Core::SmartScript>()
        .Field("_crowdParent", &C::_crowdParent)
        .Field("_stickmanTemplate", &C::_stickmanTemplate)
        .Field("_stickmanAmount", &C::_stickmanAmount, 20)
        .Field("_crowdNoise", &C::_crowdNoise, 0.5f)
        .Field("_ringDistanceArray", &C::_ringDistanceArray)
        .Field("_ringPositionsCountArray", &C::_ringPositionsCountArray)
        .Field("_narrownessArray", &C::_narrownessArray)
        .Field("maxPossibleStickmanAmount", &C::maxPossibleStickmanAmount, 400)
        .Field("allStickmen", &C::allStickmen)
        .Field("distanceBetweenColumns", &C::distanceBetweenColumns, 2.0f)
        .Field("rowCount", &C::rowCount, 100)
        .Field("distanceBetweenRows", &C::distanceBetweenRows, 3.0f)
        .Field("columnCount", &C::columnCount, 5)
        .Operation("AddStickmen", &C::AddStickmen)
        .Operation("SubtractStickmen", &C::SubtractStickmen)
        .Operation("SubtractStickmanAmount", &C::SubtractStickmanAmount)
        .Operation("MultiplyStickmen", &C::MultiplyStickmen)
        .Operation("DivideStickmen", &C::DivideStickmen)
        .Operation("AddActiveStickmenInOrder", &C::AddActiveStickmenInOrder)
        .Operation("SetAllStickmen", &C::SetAllStickmen)
        .Operation("SetAllStickmenWithDelay", &C::StartSetAllStickmenWithDelay)
        .Operation("SetMaxStickmanAmount", &C::SetMaxStickmanAmount);
}

void CrowdGenerator::Start() {
    // Comes first because joining stickmen read this table. Its noise is drawn once, so a slot
    // keeps its place for the whole run.
    _stickmanPositionList =
        GetPositionListChess(columnCount, distanceBetweenColumns, rowCount, distanceBetweenRows);
    AddActiveStickmenInOrder();
    _amountChangedSubscription =
        StickmanAnoundChanged.Subscribe([this] { AddActiveStickmenInOrder(); });
    _totalStickmenAdded = _stickmanAmount;
}

void CrowdGenerator::AddStickmen(int stickmenToAdd) {
    const int amount = _stickmanAmount;
    // A crowd of 20 with 10 added asks for slots 20 to 29, and the count becomes 30.
    ActivateAtSlots(amount, amount + stickmenToAdd);
    _stickmanAmount = amount + stickmenToAdd;
    StickmanAnoundChanged.Invoke();
}

void CrowdGenerator::SubtractStickmen(int stickmenToSubtract) {
    for (int i = 0; i < stickmenToSubtract; ++i) {
        ExplodeLastCrowdMember();
    }
    _stickmanAmount -= stickmenToSubtract;
    _totalStickmenAdded -= stickmenToSubtract;
    StickmanAnoundChanged.Invoke();
}

// Only the count falls here: no stickman explodes, and `_totalStickmenAdded` stays as it is.
void CrowdGenerator::SubtractStickmanAmount(int stickmenToSubtract) {
    _stickmanAmount -= stickmenToSubtract;
    StickmanAnoundChanged.Invoke();
}

void CrowdGenerator::MultiplyStickmen(int stickmenToMultiply) {
    const int amount = _stickmanAmount;
    // The factor gives the new total, not the number joining: 20 times 3 asks for slots 20 to 59,
    // so 40 join.
    ActivateAtSlots(amount, stickmenToMultiply * amount);
    _stickmanAmount = stickmenToMultiply * amount;
    StickmanAnoundChanged.Invoke();
}

void CrowdGenerator::DivideStickmen(int stickmenToDivide) {
    if (stickmenToDivide < 1) {
        engine::Log::Error("CrowdGenerator on '{}': cannot divide the crowd by {}", name(),
                           stickmenToDivide);
        return;
    }
    const int amount = _stickmanAmount;
    // Integer division rounds down: 17 divided by 3 leaves 5, so 12 explode and
    // `_totalStickmenAdded` falls by 12.
    const int quotient = amount / stickmenToDivide;
    for (int i = 0; i < amount - quotient; ++i) {
        ExplodeLastCrowdMember();
    }
    _totalStickmenAdded += quotient - amount;
    _stickmanAmount = quotient;
    StickmanAnoundChanged.Invoke();
}

void CrowdGenerator::ActivateAtSlots(int firstSlot, int endSlot) {
    const int scanned = ScannedPoolSize();
    const int slots = static_cast<int>(_stickmanPositionList.size());
    // With 500 slots, a request for 495 to 504 can fill 495 to 499 and logs 500 to 504.
    if (endSlot > slots && firstSlot < endSlot) {
        engine::Log::Error(
            "CrowdGenerator on '{}': the crowd has {} formation slots; slots {} to "
            "{} stay empty",
            name(), slots, std::max(firstSlot, slots), endSlot - 1);
    }
    // Kept across slots, so the pool is walked once per call however many stickmen join.
    int searchFrom = 0;
    for (int slot = std::max(firstSlot, 0); slot < std::min(endSlot, slots); ++slot) {
        // Entries before `searchFrom` were active already or have just been switched on.
        while (searchFrom < scanned &&
               (!allStickmen[static_cast<std::size_t>(searchFrom)] ||
                allStickmen[static_cast<std::size_t>(searchFrom)]->gameObject().activeSelf())) {
            ++searchFrom;
        }
        if (searchFrom == scanned) {
            return;
        }
        Stickman& joining = *allStickmen[static_cast<std::size_t>(searchFrom)];
        // Placed before it is switched on, so that whatever runs on activation already finds it in
        // its slot.
        joining.transform().SetLocalPosition(_stickmanPositionList[static_cast<std::size_t>(slot)]);
        joining.gameObject().SetActive(true);
    }
}

bool CrowdGenerator::ExplodeLastCrowdMember() {
    for (int i = ScannedPoolSize() - 1; i >= 0; --i) {
        Stickman* member = allStickmen[static_cast<std::size_t>(i)].Get();
        // A ragdolling stickman can still be active; without this test, repeated calls in one
        // subtraction could pick the same one again.
        if (member != nullptr && member->gameObject().activeSelf() && !member->isRagdolling()) {
            member->Explode(kSubtractedColor);
            return true;
        }
    }
    return false;
}

int CrowdGenerator::ScannedPoolSize() const {
    // Keeps the index loops inside the pool: a maximum of 400 over a pool of 120 gives 120, a
    // negative one 0.
    return std::clamp(maxPossibleStickmanAmount, 0, static_cast<int>(allStickmen.size()));
}

void CrowdGenerator::AddActiveStickmenInOrder() {
    activeStickmen.clear();
    for (Stickman* member : GetComponentsInChildren<Stickman>()) {
        activeStickmen.emplace_back(member);
    }
    // Ordered by position at the time of the call; later movement does not reorder the list.
    std::stable_sort(activeStickmen.begin(), activeStickmen.end(),
                     [](const engine::Ref<Stickman>& a, const engine::Ref<Stickman>& b) {
                         return a->transform().position().x < b->transform().position().x;
                     });
}

void CrowdGenerator::SetAllStickmen() {
    std::vector<Stickman*> found = engine::FindObjectsOfType<Stickman>(true);
    // The last one found leaves the list before the pool is assigned, so the gates do not pick it.
    if (!found.empty()) {
        found.back()->gameObject().SetActive(true);
        found.pop_back();
    }
    allStickmen.assign(found.begin(), found.end());
    AddActiveStickmenInOrder();
}

engine::Routine CrowdGenerator::SetAllStickmenWithDelay() {
    co_await engine::WaitForSeconds{kSetAllStickmenDelay};
    SetAllStickmen();
}

void CrowdGenerator::StartSetAllStickmenWithDelay() {
    StartRoutine(SetAllStickmenWithDelay());
}

void CrowdGenerator::SetMaxStickmanAmount() {
    // The shorter array decides. The header's arrays give 5 + 15 + 25 + 35 + 45 + 55 + 65 + 75 =
    // 320.
    const std::size_t rings = std::min(_ringDistanceArray.size(), _ringPositionsCountArray.size());
    int total = 0;
    for (std::size_t i = 0; i < rings; ++i) {
        total += _ringPositionsCountArray[i];
    }
    maxPossibleStickmanAmount = total;
}

float CrowdGenerator::Noise() const {
    return Velk::Utilities::VelkMath::Random(-_crowdNoise, _crowdNoise);
}

std::vector<Vector3> CrowdGenerator::GetPositionListChess(int, float distanceBetweenColumns,
                                                          int rows,
                                                          float distanceBetweenRows) const {
    std::vector<Vector3> slots;
    slots.reserve(static_cast<std::size_t>(std::max(rows, 0) * kFormationColumns));
    // Slot n lies in row n / 5, column n % 5. At spacings of 2 and 3, slot 7 is row 1, column 2: x
    // 3, z 0 before noise.
    for (int row = 0; row < rows; ++row) {
        // Five columns centred on the crowd, counted rather than stepped to, so that no spacing
        // (however small, or zero) changes their number.
        for (int column = 0; column < kFormationColumns; ++column) {
            const float lateral =
                static_cast<float>(column - kFormationColumns / 2) * distanceBetweenColumns;
            // Named values fix the order of the draws, which function arguments would leave
            // unspecified.
            const float nx = Noise();
            const float nz = Noise();
            slots.emplace_back(static_cast<float>(row) * distanceBetweenRows + nx, 0.0f,
                               lateral + nz);
        }
    }
    return slots;
}

std::vector<Vector3> CrowdGenerator::GetPositionListAround(
    Vector3 startPosition, std::span<const float> ringDistanceArray,
    std::span<const int> ringPositionsCountArray, std::span<const float> narrownessArray) const {
    // The start itself is slot 0, without noise; the rings follow it.
    std::vector<Vector3> slots{startPosition};
    const std::size_t rings = std::min(
        {ringDistanceArray.size(), ringPositionsCountArray.size(), narrownessArray.size()});
    for (std::size_t i = 0; i < rings; ++i) {
        std::vector<Vector3> ring = GetPositionListAround(
            startPosition, ringDistanceArray[i], ringPositionsCountArray[i], narrownessArray[i]);
        slots.insert(slots.end(), ring.begin(), ring.end());
    }
    return slots;
}

std::vector<Vector3> CrowdGenerator::GetPositionListAround(Vector3 startPosition, float distance,
                                                           int positionCount,
                                                           float narrowness) const {
    std::vector<Vector3> slots;
    for (int j = 0; j < positionCount; ++j) {
        // Five positions stand 72 degrees apart, from 0 to 288. A count of 0 skips the loop and so
        // the division.
        const Vector3 direction = ApplyRotationToVector(
            Vector3(1.0f, 0.0f, 0.0f),
            360.0f / static_cast<float>(positionCount) * static_cast<float>(j));
        const float nx = Noise();
        const float nz = Noise();
        // `narrowness` squeezes depth only: at radius 4 and narrowness 2 the ring reaches 4 along
        // x but 2 along z, before noise. It must not be 0.
        slots.emplace_back(startPosition.x + direction.x * distance + nx,
                           startPosition.y + direction.y * distance,
                           startPosition.z + direction.z / narrowness * distance + nz);
    }
    return slots;
}

Vector3 CrowdGenerator::ApplyRotationToVector(Vector3 vector3, float angle) {
    return engine::Euler(Vector3(0.0f, angle, 0.0f)) * vector3;
}
