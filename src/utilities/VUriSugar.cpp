#include "utilities/VUriSugar.h"

#include "engine/time/Time.h"

namespace Velk {

bool VUriSugar::IsTimePassed(float checkTime) {
    // Frame steps add up a hair short of round numbers; the clock's own margin absorbs that.
    return engine::Time::Instance().time() + engine::Time::kDueMargin >= checkTime;
}

}  // namespace Velk
