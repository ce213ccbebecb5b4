// Components for the helper library's tests: one that lookups look for, one that no object
// carries, and one that writes its activation calls to a journal the test owns.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Reflection.h"

namespace Velk::Testing {

class Carried : public engine::Component {
    DELVE_TYPE(Carried)
};

class Missing : public engine::Component {
    DELVE_TYPE(Missing)
};

class ActivityJournal : public engine::Component {
    DELVE_TYPE(ActivityJournal)
public:
    std::vector<std::string>* journal = nullptr;  // entries "<object>.OnEnable", ...
    std::function<void()> onEnable;
    std::function<void()> onDisable;

protected:
    void OnEnable() override {
        Write("OnEnable");
        if (onEnable) {
            onEnable();
        }
    }
    void OnDisable() override {
        Write("OnDisable");
        if (onDisable) {
            onDisable();
        }
    }
    void OnDestroy() override { Write("OnDestroy"); }

private:
    void Write(const char* call) {
        if (journal != nullptr) {
            journal->push_back(name() + "." + call);
        }
    }
};

}  // namespace Velk::Testing
