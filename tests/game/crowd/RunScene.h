// A small level for scene tests of the run, built as content JSON: the phase controller, a state
// machine that starts running, a main camera, a floor, a straight track along +Z and the crowd on
// it (crowd movement, crowd parent with the crowd generator, and a pool of stickmen of the game's
// template, the first `members` active in their formation slots). Tests add their own objects
// (traps, free stickmen, a finish) in front of the crowd.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "CrowdContent.h"
#include "game/GameWorld.h"
#include "game/crowd/CrowdGenerator.h"
#include "game/crowd/CrowdMovement.h"
#include "game/crowd/Stickman.h"
#include "game/phases/StateManager.h"

namespace Velk::Testing {

struct RunSceneDesc {
    int members = 5;  // active crowd members, in slots 0, 1, ...
    int pool = 5;     // pool size, inactive beyond `members`
    float crowdNoise = 0.0f;
    float runningSpeed = 8.0f;
    std::vector<nlohmann::json> extras;  // more objects of the scene

    static RunSceneDesc Crowd(int members, int pool, float runningSpeed = 8.0f) {
        RunSceneDesc desc;
        desc.members = members;
        desc.pool = pool;
        desc.runningSpeed = runningSpeed;
        return desc;
    }
    RunSceneDesc& With(nlohmann::json object) {
        extras.push_back(std::move(object));
        return *this;
    }
};

// Ids the tests and their extras may use: the crowd's are fixed, extras take theirs from 500 on.
inline constexpr int kCrowdId = 1;
inline constexpr int kCrowdParentId = 2;
inline constexpr int kTrackId = 3;
inline constexpr int kFirstStickmanId = 100;

inline nlohmann::json Box(std::string name, std::string layer, engine::Vector3 position,
                          engine::Vector3 size, bool trigger = false) {
    return {{"name", std::move(name)},
            {"layer", std::move(layer)},
            {"position", {position.x, position.y, position.z}},
            {"components",
             {{{"type", "BoxCollider"},
               {"fields", {{"size", {size.x, size.y, size.z}}, {"isTrigger", trigger}}}}}}};
}

// A stickman of the game's template standing free at a world position, facing the crowd.
inline nlohmann::json FreeStickman(std::string name, engine::Vector3 position) {
    return {{"template", "Stickman"},
            {"name", std::move(name)},
            {"position", {position.x, position.y, position.z}}};
}

inline std::string RunScene(const RunSceneDesc& desc) {
    using nlohmann::json;
    json pool = json::array();
    json members = json::array();
    for (int i = 0; i < desc.pool; ++i) {
        const int row = i / CrowdGenerator::kFormationColumns;
        const int column = i % CrowdGenerator::kFormationColumns;
        members.push_back({{"template", "Stickman"},
                           {"id", kFirstStickmanId + i},
                           {"name", "Member " + std::to_string(i)},
                           {"active", i < desc.members},
                           {"position", {3.0f * row, 0, 2.0f * (column - 2)}},
                           {"rotation", {0, 90, 0}}});
        pool.push_back({{"ref", kFirstStickmanId + i}});
    }
    json objects = {
        {{"name", "Phases"}, {"components", {{{"type", "StateManager"}}}}},
        {{"name", "States"},
         {"components", {{{"type", "GameStateMachine"}, {"fields", {{"_startState", 1}}}}}}},
        {{"name", "Camera"},
         {"position", {0, 14, -14}},
         {"rotation", {40, 0, 0}},
         {"components", {{{"type", "Camera"}, {"fields", {{"isMainCamera", true}}}}}}},
        {{"name", "Sound"}, {"components", {{{"type", "AudioSource"}}}}},
        Box("Floor", "Default", {0.0f, -0.6f, 100.0f}, {60.0f, 1.0f, 300.0f}),
        {{"name", "Track"},
         {"components",
          {{{"type", "Spline"},
            {"id", kTrackId},
            {"fields", {{"points", {{0, 0, 0}, {0, 0, 250}}}}}}}}},
        {{"name", "Crowd"},
         {"id", kCrowdId},
         {"rotation", {0, 90, 0}},
         {"components",
          {{{"type", "CrowdMovement"},
            {"fields",
             {{"_crowdParent", {{"ref", kCrowdParentId}}},
              {"_spline", {{"ref", kTrackId}}},
              {"_runningSpeed", desc.runningSpeed}}}}}},
         {"children",
          {{{"name", "CrowdParent"},
            {"id", kCrowdParentId},
            {"components",
             {{{"type", "CrowdGenerator"},
               {"fields",
                {{"_stickmanAmount", desc.members},
                 {"_crowdNoise", desc.crowdNoise},
                 {"allStickmen", pool}}}}}},
            {"children", members}}}}}};
    for (const json& extra : desc.extras) {
        objects.push_back(extra);
    }
    return json{{"objects", objects}}.dump();
}

// The run scene loaded in a game world, with shortcuts to its parts.
class RunWorld : public GameWorld {
public:
    explicit RunWorld(const RunSceneDesc& desc = {}) : GameWorld(CrowdContent()) {
        LoadText(RunScene(desc));
    }

    CrowdMovement& movement() { return *Object("Crowd").GetComponent<CrowdMovement>(); }
    CrowdGenerator& generator() { return *Object("CrowdParent").GetComponent<CrowdGenerator>(); }
    engine::Transform& crowdParent() { return Object("CrowdParent").transform(); }
    StateManager& phases() { return *StateManager::instance; }
    // Pool entry `index`, active or not.
    Stickman& Member(int index) {
        return *generator().allStickmen.at(static_cast<std::size_t>(index));
    }
    Stickman& Named(std::string_view name) { return *Object(name).GetComponent<Stickman>(); }
    // Presses the pointer (which starts the run) and lets go at once.
    void StartRun(std::int64_t frame, float x = 270.0f) {
        Script(engine::InputScript().Tap(frame, {x, 480.0f}));
    }
};

}  // namespace Velk::Testing
