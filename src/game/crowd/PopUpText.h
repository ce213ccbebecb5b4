// A short-lived text shown over a point of the world (the "+1" over a stickman that joins the
// crowd): its object stands in the world and rises, while its label, on a screen canvas below
// it, is kept over that point as the main camera sees it and fades out. The object destroys
// itself when the text has faded.
#pragma once

#include "engine/scene/Reflection.h"
#include "engine/ui/Text.h"

class PopUpText : public engine::Component {
    DELVE_TYPE(PopUpText)
public:
    engine::Ref<engine::Text> _label;
    float _riseHeight = 2.0f;  // world units over the lifetime
    float _lifetime = 1.0f;    // seconds of game time

    static void Reflect(engine::TypeBuilder<PopUpText>& type);

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void PlaceLabel();

    engine::Vector3 _start{0.0f};
    float _age = 0.0f;
};
