// A headless engine with the navigation service attached, and the JSON of a walled floor scene.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavTypes.h"
#include "engine/nav/Navigation.h"
#include "engine/scene/Scene.h"
#include "support/TestEngine.h"

namespace engine::testing {

class NavSceneTest : public ::testing::Test {
protected:
    // A 20 x 20 floor (top at y 0) under a surface, with `extraObjects` (JSON objects, each
    // followed by a comma) placed in the scene as well.
    Scene& LoadFloor(const std::string& extraObjects) {
        return engine_.LoadText(R"({"objects": [)" + extraObjects + R"(
            {"name": "Floor", "position": [0, -0.1, 0], "components": [
                {"type": "NavMeshBox", "fields": {"size": [20, 0.2, 20]}}]},
            {"name": "Surface", "components": [{"type": "NavMeshSurface"}]}]})");
    }
    GameObject& Find(const char* name) {
        GameObject* object = engine_.scene().Find(name);
        EXPECT_NE(object, nullptr) << name;
        return *object;
    }
    NavMeshAgent& Agent(const char* name) { return *Find(name).GetComponent<NavMeshAgent>(); }
    NavMeshSurface& Surface() { return *Find("Surface").GetComponent<NavMeshSurface>(); }

    TestEngine engine_{TestEngine::DefaultContentRoot(), RegisterNavTypes};
    Navigation& navigation_ = engine_.navigation();
};

// A 4 x 4 pillar of 3 units' height in the middle of the floor.
inline constexpr const char* kPillar = R"(
    {"name": "Pillar", "position": [0, 1.5, 0], "components": [
        {"type": "NavMeshBox", "fields": {"size": [4, 3, 4], "walkable": false}}]},)";

}  // namespace engine::testing
