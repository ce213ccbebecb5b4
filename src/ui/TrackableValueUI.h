// Base of the labels that follow a tracked value: while active they redraw on every change, can
// count up from the last shown target to the new value, and punch their icon or their text on a
// change (never in the first 0.1 seconds after becoming active, so the first drawing is quiet;
// the end of a count always punches). A subclass says which value it follows and how it reads.
#pragma once

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <type_traits>

#include "animations/TweenSugar.h"
#include "core/GameError.h"
#include "core/TrackableValue.h"
#include "engine/base/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "utilities/VelkMath.h"

namespace Velk::UI {

enum class PunchMode : std::int32_t { Icon = 0, Label = 1, Both = 2, None = 3 };

template <class T>
class TrackableValueUI : public engine::Component {
    DELVE_TYPE(TrackableValueUI)
public:
    static constexpr float kQuietSeconds = 0.1f;
    static constexpr const char* kNotNumericMessage =
        "If you want numeric animation, label also should be float or int!";

    engine::Ref<engine::Text> _label;
    engine::Ref<engine::Transform> _icon;  // may be none
    PunchMode _punchMode = PunchMode::Icon;
    float _numericAnimationDuration = -1.0f;
    float _numericAnimationDelay = 0.0f;

    static void Reflect(engine::TypeBuilder<TrackableValueUI>& type) {
        using L = TrackableValueUI;
        type.Field("_label", &L::_label)
            .Field("_icon", &L::_icon)
            .Field("_punchMode", &L::_punchMode, PunchMode::Icon)
            .Field("_numericAnimationDuration", &L::_numericAnimationDuration, -1.0f)
            .Field("_numericAnimationDelay", &L::_numericAnimationDelay, 0.0f);
    }

    // Shows a new value: at once, or as a count when a count duration is set.
    void Redraw(T newValue) {
        if (_numericAnimationDuration > 0.0f) {
            Count(newValue);
            return;
        }
        SetText(ValueToText(newValue));
        if (CanPunch()) {
            Punch();
        }
    }

    bool CanPunch() const {
        return Now() - _timeSinceStart > kQuietSeconds && _punchMode != PunchMode::None;
    }

protected:
    // The value to follow; null when there is none (logged, the label stays as it is).
    virtual Core::TrackableValue<T>* FindTrackable() = 0;
    virtual std::string ValueToText(T value) { return fmt::format("{}", value); }
    virtual std::string FloatToText(float value) {
        return std::to_string(Utilities::VelkMath::Round(value));
    }

    // Subclasses replacing these must call them to keep following the value.
    void OnEnable() override {
        _trackable = FindTrackable();
        if (_icon) {
            _iconScale = _icon->localScale();
        }
        if (_label) {
            _labelScale = _label->transform().localScale();
        }
        _timeSinceStart = Now();
        if (_trackable == nullptr) {
            engine::Log::Error("{} on '{}' found no value to show", type().name(),
                               gameObject().name());
            return;
        }
        _subscription = _trackable->Changed().Subscribe([this](T value) { Redraw(value); });
        Redraw(_trackable->Value());
    }
    void OnDisable() override { _subscription.Reset(); }

private:
    static float Now() { return static_cast<float>(engine::Time::Instance().time()); }

    void SetText(std::string text) {
        if (engine::Text* label = _label.Get()) {
            label->SetText(std::move(text));
        }
    }

    // Counts from the last target to `value`; a count started while another runs leaves it
    // running, and both write until they end.
    void Count(T value) {
        if constexpr (!std::is_arithmetic_v<T>) {
            throw GameError(kNotNumericMessage);
        } else {
            const float from = _lastDesired;
            _lastDesired = static_cast<float>(value);
            auto current = std::make_shared<float>(from);
            engine::Tweens::Instance()
                .To<float>([current] { return *current; },
                           [this, current](float x) {
                               *current = x;
                               SetText(FloatToText(x));
                           },
                           _lastDesired, _numericAnimationDuration)
                .SetDelay(std::max(_numericAnimationDelay, 0.0f))
                .SetTarget(*this)
                .OnComplete([this] { Punch(); });
        }
    }

    void Punch() {
        engine::Transform* target = nullptr;
        if ((_punchMode == PunchMode::Icon || _punchMode == PunchMode::Both) && _icon) {
            _icon->SetLocalScale(_iconScale);
            target = _icon.Get();
        }
        if ((_punchMode == PunchMode::Label || _punchMode == PunchMode::Both) && _label) {
            _label->transform().SetLocalScale(_labelScale);
            target = &_label->transform();
        }
        if (target == nullptr) {
            return;
        }
        _punchTween.Kill();
        _punchTween = Animations::TweenSugar::PunchUI(*target);
    }

    Core::TrackableValue<T>* _trackable = nullptr;
    engine::Vector3 _iconScale{1.0f};
    engine::Vector3 _labelScale{1.0f};
    float _timeSinceStart = 0.0f;
    float _lastDesired = 0.0f;
    engine::Tween _punchTween;
    engine::Subscription _subscription;
};

}  // namespace Velk::UI
