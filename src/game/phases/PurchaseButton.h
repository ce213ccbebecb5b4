// A button that can only be pressed while the player has the money for it: its interactivity
// follows the money, its price label shows the cost, and other labels dim with it.
#pragma once

#include <vector>

#include "engine/scene/Event.h"
#include "ui/VelkButton.h"

namespace engine {
class Text;
}

class PurchaseButton : public Velk::UI::VelkButton {
    DELVE_TYPE(PurchaseButton)
public:
    engine::Ref<engine::Text> priceLabel;
    std::vector<engine::Ref<engine::Text>> otherActivityAssociatedLabels;
    float _cost = 0.0f;

    float Cost() const { return _cost; }
    // Shows the cost, rounded to a whole number (halves to even) and followed by "$".
    void SetCost(float cost);

    static void Reflect(engine::TypeBuilder<PurchaseButton>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateInteractivity(float money);

    engine::Subscription moneyChanged_;
};
