/*
 * The win callback logs first, then starts a tween whose vector is an offset, because of
 * SetRelative, not a destination.
 */
#include "core/Testing_SubToWinAndDie.h"

#include "engine/base/Log.h"
#include "engine/tween/Tweens.h"

namespace Velk::Core {

void Testing_SubToWinAndDie::OnGameWin() {
    engine::Log::Info("{} got the win", gameObject().name());
    engine::Tweens::Instance().Move(transform(), {0.0f, 5.0f, 0.0f}, 1.0f).SetRelative();
}

}  // namespace Velk::Core
