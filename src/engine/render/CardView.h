// The directions a figure drawn as a card is pictured from, and the axes of a card. Pictures are
// taken around the figure in rings 15 degrees of elevation apart, with 16 steps of turn on the
// ring around its middle and fewer towards the poles, so that any viewer finds one within about
// 8 degrees. Directions are in the figure's own space (its root's axes), pointing from the figure
// towards the viewer. Plain math, usable without GL.
#pragma once

#include "engine/math/Math.h"

namespace engine {

// A card's axes: across and up as a viewer along `toViewer` sees them (right-handed as the
// screen shows it: right = toViewer x up).
struct CardFrame {
    Vector3 right{-1.0f, 0.0f, 0.0f};
    Vector3 up{0.0f, 1.0f, 0.0f};
    Vector3 toViewer{0.0f, 0.0f, 1.0f};
};

struct CardView {
    int index = 0;      // which pictured direction, from 0 to kCardViewCount - 1
    bool pole = false;  // straight above or below: the card's up is the figure's forward
    CardFrame frame;    // the pictured direction and its axes
};

inline constexpr int kCardViewCount = 122;

// The pictured direction nearest to `toViewer` (need not be of unit length; a zero vector is
// taken as seen from the front).
CardView NearestCardView(Vector3 toViewer);

// The axes of a card facing along `toViewer` exactly, with the up of the pictures of `view`:
// `up` is the figure's up axis, `forward` its forward axis (both in the space of `toViewer`).
CardFrame FacingFrame(Vector3 toViewer, Vector3 up, Vector3 forward, const CardView& view);

}  // namespace engine
