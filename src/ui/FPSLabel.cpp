/*
 * Derives the rate from the unscaled frame time, so slowing or stopping game time does not change
 * it.
 */
#include "ui/FPSLabel.h"

#include <fmt/format.h>

#include "engine/time/Time.h"
#include "utilities/VelkMath.h"

namespace Velk::UI {

std::string FPSLabel::GetText() {
    const float frame = engine::Time::Instance().unscaledDeltaTime();
    // A frame of 0.02 seconds gives 50; a frame time of 0 shows 0 instead of dividing by it.
    const int rate = frame > 0.0f ? Utilities::VelkMath::Round(1.0f / frame) : 0;
    return fmt::format("{0}", rate);
}

}  // namespace Velk::UI
