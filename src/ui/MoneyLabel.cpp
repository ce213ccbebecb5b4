/*
 * Lets the base follow the database's Money and formats plain redraws and counting steps alike:
 * 12.3 reads "12$" with the postfix on.
 */
#include "ui/MoneyLabel.h"

#include "core/CommonGameplayFacade.h"
#include "core/GameProgressionDatabase.h"

namespace Velk::UI {

Core::TrackableValue<float>* MoneyLabel::FindTrackable() {
    Core::GameProgressionDatabase* db = Core::CommonGameplayFacade::_db();
    // The pointer is borrowed from the database, which must outlive the label's use of it.
    return db != nullptr ? &db->Money : nullptr;
}

std::string MoneyLabel::FloatToText(float value) {
    std::string text = std::to_string(Utilities::VelkMath::Round(value));
    if (_useDollarPostfix) {
        text += '$';
    }
    return text;
}

}  // namespace Velk::UI
