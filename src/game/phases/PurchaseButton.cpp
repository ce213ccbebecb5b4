/*
 * Ties a button's interactivity to the player's balance. From OnEnable to OnDisable it listens to
 * changes of Money, and each change goes through UpdateInteractivity, which compares the amount
 * with _cost and passes the outcome on to the button and the associated labels.
 */
#include "game/phases/PurchaseButton.h"

#include <fmt/format.h>

#include "core/CommonGameplayFacade.h"
#include "core/GameProgressionDatabase.h"
#include "engine/ui/Text.h"
#include "utilities/VelkMath.h"

void PurchaseButton::Reflect(engine::TypeBuilder<PurchaseButton>& type) {
    using P = PurchaseButton;
    type.Base<Velk::UI::VelkButton>()
        .Field("priceLabel", &P::priceLabel)
        .Field("otherActivityAssociatedLabels", &P::otherActivityAssociatedLabels)
        .Field("_cost", &P::_cost, 0.0f)
        .Operation("SetCost", &P::SetCost);
}

void PurchaseButton::SetCost(float cost) {
    _cost = cost;
    if (engine::Text* label = priceLabel.Get()) {
        label->SetText(fmt::format("{}$", Velk::Utilities::VelkMath::Round(cost)));
    }
}

void PurchaseButton::OnEnable() {
    VelkButton::OnEnable();
    Velk::Core::GameProgressionDatabase* db = Velk::Core::CommonGameplayFacade::_db();
    if (db == nullptr) {
        return;
    }
    moneyChanged_ =
        db->Money.Changed().Subscribe([this](float money) { UpdateInteractivity(money); });
    // Applies the present balance at once, so the button does not keep an outdated state until the
    // money next changes.
    UpdateInteractivity(db->Money.Value());
}

void PurchaseButton::OnDisable() {
    moneyChanged_.Reset();
    VelkButton::OnDisable();
}

void PurchaseButton::UpdateInteractivity(float money) {
    // An exact match is enough: a balance of 100 can pay a cost of 100.
    const bool interactive = money >= _cost;
    SetIsInteractive(interactive);
    const float alpha = interactive ? 1.0f : DisabledAlpha();
    for (const auto& label : otherActivityAssociatedLabels) {
        if (label) {
            label->SetAlpha(alpha);
        }
    }
}
