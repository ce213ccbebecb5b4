/*
 * Asks the subclass for the fraction every frame, even without an image, and moves the image's
 * fill towards it.
 */
#include "ui/FillBarBase.h"

#include <algorithm>

namespace Velk::UI {

void FillBarBase::Update() {
    _desired = Calculate();
    engine::Image* image = _image.Get();
    if (image == nullptr) {
        return;
    }
    if (_lerp < 0.0f) {
        image->fillAmount = _desired;
        return;
    }
    // With _lerp at 0.5, a fill of 0.2 and a target of 1.0 give 0.6, then 0.8; the cap at 1
    // prevents overshooting.
    image->fillAmount += (_desired - image->fillAmount) * std::min(_lerp, 1.0f);
}

}  // namespace Velk::UI
