// A component that writes each lifecycle call it receives to a journal ("P.Awake", ...), and runs
// an optional test action in Update, so tests can read the exact order of calls.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Reflection.h"

namespace engine::testing {

class Probe : public Component {
    DELVE_TYPE(Probe)
public:
    static std::vector<std::string>& Journal();
    // Run by every probe's Awake while set, so a test can look at the scene from a waking
    // component.
    static std::function<void(Probe&)>& WakeAction();

    std::string label = "?";
    bool recordFrames = true;  // FixedUpdate / Update / LateUpdate entries
    std::function<void(Probe&)> onUpdate;

    static void Reflect(TypeBuilder<Probe>& type) {
        type.Field("label", &Probe::label, std::string("?"))
            .Field("recordFrames", &Probe::recordFrames, true);
    }

protected:
    void Awake() override {
        Write("Awake");
        if (WakeAction()) {
            WakeAction()(*this);
        }
    }
    void OnEnable() override { Write("OnEnable"); }
    void Start() override { Write("Start"); }
    void FixedUpdate() override { WriteFrame("FixedUpdate"); }
    void Update() override {
        WriteFrame("Update");
        if (onUpdate) {
            onUpdate(*this);
        }
    }
    void LateUpdate() override { WriteFrame("LateUpdate"); }
    void OnDisable() override { Write("OnDisable"); }
    void OnDestroy() override { Write("OnDestroy"); }
    void OnApplicationQuit() override { Write("OnApplicationQuit"); }

private:
    void Write(const char* call) { Journal().push_back(label + "." + call); }
    void WriteFrame(const char* call) {
        if (recordFrames) {
            Write(call);
        }
    }
};

inline std::vector<std::string>& Probe::Journal() {
    static std::vector<std::string> journal;
    return journal;
}

inline std::function<void(Probe&)>& Probe::WakeAction() {
    static std::function<void(Probe&)> action;
    return action;
}

}  // namespace engine::testing
