/*
 * Supplies the lookups that Cached runs when its reference is empty; a database lookup that finds
 * nothing is repeated on the next call.
 */
#include "core/CommonGameplayFacade.h"

#include "core/GameProgressionDatabase.h"
#include "core/GameStateMachine.h"
#include "core/LazySugar.h"

namespace Velk::Core {

GameStateMachine* CommonGameplayFacade::_stateMachine() {
    return Cached(stateMachine_, [] { return LazySugar::FindLazy<GameStateMachine>(); });
}

GameProgressionDatabase* CommonGameplayFacade::_db() {
    return Cached(db_, [] { return engine::FindObjectOfType<GameProgressionDatabase>(); });
}

}  // namespace Velk::Core
