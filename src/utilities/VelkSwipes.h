// Watches the touches and raises the process-wide SwipeHappened event whenever a finger has
// travelled more than minDistanceForSwipe pixels along one axis since the touch began or since
// the last swipe it raised, so one long moving touch can raise several swipes. Found or created
// by the find-or-create lookup; every instance raises the same event.
#pragma once

#include <cstdint>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Reflection.h"

namespace Velk::Utilities {

enum class SwipeDirection : std::int32_t { Up = 0, Down = 1, Left = 2, Right = 3 };

struct SwipeData {
    engine::Vector2 startPosition{0.0f};  // where the swipe began (screen pixels)
    engine::Vector2 endPosition{0.0f};    // where the finger is when it is detected
    SwipeDirection direction = SwipeDirection::Up;
};

class VelkSwipes : public engine::Component {
    DELVE_TYPE(VelkSwipes)
public:
    static constexpr float kDefaultMinDistance = 10.0f;

    bool detectSwipeOnlyAfterRelease = false;
    float minDistanceForSwipe = kDefaultMinDistance;
    // The finger's latest position, and the anchor the next swipe is measured from.
    engine::Vector2 fingerDownPosition{0.0f};
    engine::Vector2 fingerUpPosition{0.0f};

    static void Reflect(engine::TypeBuilder<VelkSwipes>& type) {
        type.Field("detectSwipeOnlyAfterRelease", &VelkSwipes::detectSwipeOnlyAfterRelease, false)
            .Field("minDistanceForSwipe", &VelkSwipes::minDistanceForSwipe, kDefaultMinDistance);
    }

    static engine::Event<SwipeData>& SwipeHappened() { return swipeHappened_; }

protected:
    void Update() override;

private:
    void DetectSwipe();

    static inline engine::Event<SwipeData> swipeHappened_;
};

}  // namespace Velk::Utilities
