// The hand hint of the merge phase until the player's first win: it gives exactly the money for one
// stickman, then points in turn at the next useful action (sweeping between two stickmen that can
// merge, pulsing on the buy button, or pulsing on the dig button). References scene objects only;
// owns the running hint animation.
#pragma once

#include <vector>

#include "engine/scene/Event.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Routine.h"
#include "engine/tween/Tween.h"

class Stickman;

namespace engine {
class Image;
}

namespace Velk::UI {
class VelkButton;
}

class MergeTutorial : public engine::Component {
    DELVE_TYPE(MergeTutorial)
public:
    static constexpr float kFirstHintDelay = 2.0f;
    static constexpr float kRecollectDelay = 0.2f;
    static constexpr float kSweepOffset = 100.0f;
    static constexpr float kSweepSeconds = 1.0f;
    static constexpr float kPulseOffset = 110.0f;
    static constexpr float kPulseScale = 0.75f;
    static constexpr float kDigPulseSeconds = 1.0f;
    static constexpr float kBuyPulseSeconds = 0.75f;

    engine::Ref<engine::Image> _handImage;
    engine::Ref<engine::Transform> _digTransform;
    engine::Ref<engine::Transform> _buyStickmanTransform;
    engine::Ref<Velk::UI::VelkButton> _buyStickmanButton;
    engine::Ref<Stickman> stickman1;
    engine::Ref<Stickman> stickman2;
    engine::Tween _tweener;
    bool _boughtStickman = false;

    engine::Routine ShowTutorial();
    void HideTutorial();
    engine::Routine FindNewStickmenForMerge();
    engine::Routine OnBuyButtonPressed();
    // Stops the running hint animation and nothing else.
    void StopHintAnimation();

    static void Reflect(engine::TypeBuilder<MergeTutorial>& type);

protected:
    void Start() override;

private:
    bool FindMergePair();
    void ShowMergeSweep();
    void ShowDigPulse();
    void ShowBuyPulse();
    void ListenToBuyButton();

    std::vector<engine::Subscription> subscriptions_;
    engine::Subscription buyButtonClicked_;
};
