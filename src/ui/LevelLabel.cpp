/*
 * Reads the progression database at each redraw; 4 passed levels show as 5, and without a database
 * the label shows 1.
 */
#include "ui/LevelLabel.h"

#include <fmt/format.h>

#include "core/CommonGameplayFacade.h"
#include "core/GameProgressionDatabase.h"

namespace Velk::UI {

std::string LevelLabel::GetText() {
    Core::GameProgressionDatabase* db = Core::CommonGameplayFacade::_db();
    const int passed = db != nullptr ? db->PassedLevels.Value() : 0;
    return fmt::format("{0}", passed + 1);
}

}  // namespace Velk::UI
