// A bright band that sweeps across its object's shape (the rect, or the rounded shape of a
// RoundedImage on the same object) and fades out towards its edges. The band is `width` units
// wide, leans `angle` degrees from upright, travels at `speed` units per second of real time and,
// when looping, starts again `pause` seconds after it has left the shape. Play() starts a sweep
// at once. The colour is the band's brightest; it never catches the pointer.
#pragma once

#include "engine/ui/Graphic.h"

namespace engine {

class Shine : public Graphic {
    DELVE_TYPE(Shine)
public:
    float width = 80.0f;
    float angle = 20.0f;
    float speed = 1200.0f;
    float pause = 1.0f;
    bool loop = true;
    bool playOnEnable = true;

    static void Reflect(TypeBuilder<Shine>& type) {
        type.Base<Graphic>()
            .Field("width", &Shine::width, 80.0f)
            .Field("angle", &Shine::angle, 20.0f)
            .Field("speed", &Shine::speed, 1200.0f)
            .Field("pause", &Shine::pause, 1.0f)
            .Field("loop", &Shine::loop, true)
            .Field("playOnEnable", &Shine::playOnEnable, true)
            .Operation("Play", &Shine::Play);
    }

    void Play();
    void Stop();
    bool isSweeping() const { return sweeping_; }
    // How far the band's centre has come since the sweep began, units.
    float travelled() const { return travelled_; }
    // Moves the band on by `seconds`; the frame's Update does this with real time.
    void Advance(float seconds);

    void Populate(UiGeometry& out, UiPopulateContext& context) override;
    bool HitTest(Vector2) const override { return false; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    // The distance the band's centre covers in one sweep over a rect.
    float SweepLength(const UiRect& rect) const;
    Vector2 Normal() const;

    bool sweeping_ = false;
    float travelled_ = 0.0f;
    float waited_ = 0.0f;
};

}  // namespace engine
