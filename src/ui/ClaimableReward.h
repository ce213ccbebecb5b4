// What the finish-screen buttons ask of the scene's reward-claim control: whether a claim has
// started. The claim control implements it next to its component base, so that the click that
// claimed the reward does not also leave the scene.
#pragma once

namespace Velk::UI {

class ClaimableReward {
public:
    virtual ~ClaimableReward() = default;
    virtual bool IsClaimed() const = 0;
};

}  // namespace Velk::UI
