// A small level for scene tests of the phases, built as content JSON: the state machine, the
// progress database, the phase controller with a merge camera, the merge grid with its cells lying
// on the ground in front of the main camera, the drag controller, and a canvas with the cells'
// images, the buy button (wired to the grid), the dig button (wired to the phase controller) and
// the tutorial's hand. Optional: a level selector (for the tutorial flag), the merge tutorial, and
// a crowd on a short track with its own run camera.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/CommonGameplayFacade.h"
#include "core/GameProgressionDatabase.h"
#include "core/GameStateMachine.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneApi.h"
#include "engine/ui/RectTransform.h"
#include "game/GameWorld.h"
#include "game/crowd/Stickman.h"
#include "game/phases/DragController.h"
#include "game/phases/GridCell.h"
#include "game/phases/MergeGrid.h"
#include "game/phases/MergeTutorial.h"
#include "game/phases/StateManager.h"

namespace Velk::Testing {

// MergeScene() reads these switches once, while it builds the text. Tests fill the struct with
// designated initializers, which C++ accepts only in declaration order, so swapping fields can
// break calls such as {.selector = true, .tutorial = true}.
struct MergeSceneDesc {
    // Fills rows of kGridColumns: 3 cells make one row at z 0, 6 add a second row at z 3.
    int cells = 3;
    bool selector = false;  // a level selector, whose tutorial flag comes from the save
    bool tutorial = false;  // the merge tutorial
    // Zero differs from negative: it still builds the track, the crowd and the run camera, with no
    // member under the crowd parent, which the lose check needs.
    int crowdMembers = -1;  // a crowd with this many members; none when negative
    // Read only inside the crowd block, so it has no effect while crowdMembers is negative.
    int waitingPool = 0;    // inactive pool stickmen under the crowd parent, waiting for gates
    bool cart = false;      // a reward cart on its own track, and a mining progress bar
    bool menu = false;      // the start menu
};

// Refs in the JSON find their targets by these ids, so each must be unique within a scene.
// kTrackId, kCartId and kCartTrackId sit on a component instead of an object. The win window takes
// 15 as a literal, so leave that number free here.
inline constexpr int kPhasesId = 1;
inline constexpr int kGridId = 2;
inline constexpr int kDragId = 3;
inline constexpr int kMergeCameraId = 4;
inline constexpr int kRunCameraId = 5;
inline constexpr int kCrowdId = 6;
inline constexpr int kCrowdParentId = 7;
inline constexpr int kTrackId = 8;
inline constexpr int kCartId = 9;
inline constexpr int kCartTrackId = 10;
inline constexpr int kProgressBarId = 11;
inline constexpr int kThrowTargetId = 12;
inline constexpr int kMenuId = 13;
inline constexpr int kRewardLabelId = 14;
inline constexpr int kBuyButtonId = 20;
inline constexpr int kBuyLabelId = 21;
inline constexpr int kDigButtonId = 22;
inline constexpr int kHandId = 23;
// Cell i has id 100 + i and its image 200 + i, so the two ranges stay apart for up to 100 cells;
// cell 100 would get the id of image 0.
inline constexpr int kFirstCellId = 100;
inline constexpr int kFirstImageId = 200;
inline constexpr int kGridColumns = 3;
inline constexpr float kCellSpacing = 3.0f;

// Puts a RectTransform in front of the given components; an empty array leaves it alone there.
// Callers set children and the active flag on the returned object.
inline nlohmann::json UiObject(std::string name, int id, engine::Vector2 position,
                               engine::Vector2 size, nlohmann::json components) {
    // The outer braces make this an array holding one object. nlohmann::json turns a braced list
    // of string-keyed pairs into an object and other lists into arrays, and push_back below needs
    // the array.
    nlohmann::json all = {
        {{"type", "RectTransform"},
         {"fields",
          {{"anchoredPosition", {position.x, position.y}}, {"sizeDelta", {size.x, size.y}}}}}};
    for (auto& component : components) {
        all.push_back(std::move(component));
    }
    return {{"name", std::move(name)}, {"id", id}, {"components", std::move(all)}};
}

// Gives the value of a Clicked field: a list with a single call, made of the target's id, the
// component and the operation. The names are plain strings, so the compiler won't notice when a
// component or method is renamed.
inline nlohmann::json Wired(int target, const char* component, const char* operation) {
    return {{{"target", target}, {"component", component}, {"operation", operation}}};
}

// Collects the parts first and copies them into the object list afterwards. Whatever goes on the
// canvas, under the grid or into the phase controller's fields must therefore be added before that
// list is built; whole new objects can be appended after it.
inline std::string MergeScene(const MergeSceneDesc& desc) {
    using nlohmann::json;
    // Filled in the same loop, so entry i of each list belongs to the same cell. The order of
    // cellRefs becomes the order of _gridCells, which MergeWorld::Cell() indexes.
    json cells = json::array();
    json cellRefs = json::array();
    json canvasChildren = json::array();
    for (int i = 0; i < desc.cells; ++i) {
        // Cells 0, 1 and 2 get x -3, 0 and 3 at z 0; cell 4 gets x 0 and z 3. The - 1 centres the
        // row on x 0 for three columns only.
        const float x = kCellSpacing * static_cast<float>(i % kGridColumns - 1);
        const float z = kCellSpacing * static_cast<float>(i / kGridColumns);
        cells.push_back(
            {{"name", "Cell " + std::to_string(i)},
             {"id", kFirstCellId + i},
             {"position", {x, 0, z}},
             {"rotation", {90, 0, 0}},
             {"components",
              {{{"type", "GridCell"},
                {"fields",
                 {{"cellImage", {{"ref", kFirstImageId + i}}}, {"tileSize", {2.5, 2.5}}}}}}}});
        cellRefs.push_back({{"ref", kFirstCellId + i}});
        canvasChildren.push_back(UiObject("Cell Image " + std::to_string(i), kFirstImageId + i,
                                          {0, 0}, {100, 100}, {{{"type", "Image"}}}));
    }
    json buy = UiObject(
        "Buy Button", kBuyButtonId, {-300, -800}, {300, 150},
        {{{"type", "Image"}},
         {{"type", "PurchaseButton"},
          {"fields", {{"Clicked", Wired(kGridId, "MergeGrid", "SpawnNewStickmanToGrid")}}}}});
    // The label has its own id because the grid's _buyButtonText refers to it. Children must be
    // set before buy is copied into canvasChildren.
    buy["children"] =
        json::array({UiObject("Buy Label", kBuyLabelId, {0, 0}, {300, 100}, {{{"type", "Text"}}})});
    canvasChildren.push_back(buy);
    canvasChildren.push_back(UiObject(
        "Dig Button", kDigButtonId, {300, -800}, {300, 150},
        {{{"type", "Image"}},
         {{"type", "VelkButton"},
          {"fields", {{"Clicked", Wired(kPhasesId, "StateManager", "OnPressStartMining")}}}}}));
    json hand = UiObject("Hand", kHandId, {0, 0}, {80, 80}, {{{"type", "Image"}}});
    hand["active"] = false;
    canvasChildren.push_back(hand);

    // These refs point at objects that come later in the list, such as the canvas buttons. The run
    // camera has no entry; the controller finds it under the crowd.
    json phases = {{"_mergeCamera", {{"ref", kMergeCameraId}}},
                   {"_buyStickmanButton", {{"ref", kBuyButtonId}}},
                   {"_startMiningButton", {{"ref", kDigButtonId}}},
                   {"resourceThrowPosition", {{"ref", kThrowTargetId}}}};
    if (desc.cart) {
        phases["_vagon"] = {{"ref", kCartId}};
        phases["_miningProgressBar"] = {{"ref", kProgressBarId}};
        phases["_levelRewardLabel"] = {{"ref", kRewardLabelId}};
        json window = UiObject("Win Window", 15, {0, 0}, {600, 400}, json::array());
        window["active"] = false;
        window["children"] =
            json::array({UiObject("Reward", kRewardLabelId, {0, 0}, {400, 100},
                                  {{{"type", "Text"}},
                                   {{"type", "LevelRewardLabel"},
                                    {"fields", {{"_label", {{"ref", kRewardLabelId}}}}}}})});
        canvasChildren.push_back(window);
        json bar =
            UiObject("Progress Bar", kProgressBarId, {0, 800}, {600, 50}, {{{"type", "Image"}}});
        bar["active"] = false;
        canvasChildren.push_back(bar);
    }
    // Only the panel is made here, since it has to join the canvas children before they are
    // copied; the MainMenu component that refers to it is appended further down.
    if (desc.menu) {
        canvasChildren.push_back(UiObject("Menu", kMenuId, {0, 0}, {600, 300},
                                          {{{"type", "Image"}}, {{"type", "CanvasGroup"}}}));
    }
    // The merge camera has the same pose as the main camera and starts at priority 0, below the
    // run camera's 5, so with a crowd the run camera ranks first until the merge phase.
    json objects = {
        {{"name", "States"},
         {"components", {{{"type", "GameStateMachine"}, {"fields", {{"_startState", 1}}}}}}},
        {{"name", "Throw Target"}, {"id", kThrowTargetId}, {"position", {0, 2, 8}}},
        {{"name", "Database"}, {"components", {{{"type", "GameProgressionDatabase"}}}}},
        {{"name", "Main Camera"},
         {"position", {0, 11, -9}},
         {"rotation", {50, 0, 0}},
         {"components",
          {{{"type", "Camera"}, {"fields", {{"isMainCamera", true}}}}, {{"type", "CameraBrain"}}}}},
        {{"name", "Merge Camera"},
         {"id", kMergeCameraId},
         {"position", {0, 11, -9}},
         {"rotation", {50, 0, 0}},
         {"components", {{{"type", "VirtualCamera"}, {"fields", {{"priority", 0}}}}}}},
        {{"name", "Phases"},
         {"id", kPhasesId},
         {"components", {{{"type", "StateManager"}, {"fields", phases}}}}},
        {{"name", "Grid"},
         {"id", kGridId},
         {"components",
          {{{"type", "MergeGrid"},
            {"fields",
             {{"_gridCells", cellRefs},
              {"_stickmanTemplate", {{"template", "Stickman_1"}}},
              {"_buyButtonText", {{"ref", kBuyLabelId}}}}}}}},
         {"children", cells}},
        {{"name", "Drag"},
         {"id", kDragId},
         {"components",
          {{{"type", "DragController"}, {"fields", {{"mergeGrid", {{"ref", kGridId}}}}}}}}},
        {{"name", "Canvas"},
         {"components",
          {{{"type", "RectTransform"}},
           {{"type", "Canvas"}, {"fields", {{"referenceResolution", {1080, 1920}}}}}}},
         {"children", canvasChildren}}};
    if (desc.cart) {
        objects.push_back({{"name", "Cart Track"},
                           {"components",
                            {{{"type", "Spline"},
                              {"id", kCartTrackId},
                              {"fields", {{"points", {{10, 0, 0}, {10, 0, 10}}}}}}}}});
        // The follower is disabled and has speed 0, so a change of its percent has to come from
        // elsewhere. The id is on the component, so the _vagon ref leads to the SplineFollower
        // itself.
        objects.push_back(
            {{"name", "Cart"},
             {"components",
              {{{"type", "SplineFollower"},
                {"id", kCartId},
                {"enabled", false},
                {"fields", {{"spline", {{"ref", kCartTrackId}}}, {"followSpeed", 0}}}}}}});
    }
    if (desc.menu) {
        objects.push_back(
            {{"name", "Main Menu"},
             {"components",
              {{{"type", "MainMenu"},
                {"fields", {{"_mainMenuParent", {{"ref", kMenuId}}}, {"_fadeTime", 1.0}}}}}}});
    }
    if (desc.selector) {
        objects.push_back({{"name", "Selector"}, {"components", {{{"type", "LevelSelector"}}}}});
    }
    if (desc.tutorial) {
        objects.push_back({{"name", "Tutorial"},
                           {"components",
                            {{{"type", "MergeTutorial"},
                              {"fields",
                               {{"_handImage", {{"ref", kHandId}}},
                                {"_digTransform", {{"ref", kDigButtonId}}},
                                {"_buyStickmanTransform", {{"ref", kBuyButtonId}}},
                                {"_buyStickmanButton", {{"ref", kBuyButtonId}}}}}}}}});
    }
    if (desc.crowdMembers >= 0) {
        json members = json::array();
        for (int i = 0; i < desc.crowdMembers; ++i) {
            members.push_back({{"template", "Stickman_1"},
                               {"name", "Member " + std::to_string(i)},
                               {"position", {0, 0, 1.0f * static_cast<float>(i)}},
                               {"rotation", {0, 90, 0}}});
        }
        // i + 1 starts the pool at z -1, behind member 0 at z 0, so the two rows don't overlap.
        for (int i = 0; i < desc.waitingPool; ++i) {
            members.push_back({{"template", "Stickman_1"},
                               {"name", "Waiting " + std::to_string(i)},
                               {"active", false},
                               {"position", {0, 0, -1.0f * static_cast<float>(i + 1)}},
                               {"rotation", {0, 90, 0}}});
        }
        // The track starts at z -60, where the crowd stands, and ends at z -20, short of the grid,
        // whose first row is at z 0.
        objects.push_back({{"name", "Track"},
                           {"components",
                            {{{"type", "Spline"},
                              {"id", kTrackId},
                              {"fields", {{"points", {{0, 0, -60}, {0, 0, -20}}}}}}}}});
        objects.push_back(
            {{"name", "Crowd"},
             {"id", kCrowdId},
             {"position", {0, 0, -60}},
             {"rotation", {0, 90, 0}},
             {"components",
              {{{"type", "CrowdMovement"},
                {"fields",
                 {{"_crowdParent", {{"ref", kCrowdParentId}}},
                  {"_spline", {{"ref", kTrackId}}}}}}}},
             {"children",
              {{{"name", "Run Camera"},
                {"id", kRunCameraId},
                {"components", {{{"type", "VirtualCamera"}, {"fields", {{"priority", 5}}}}}}},
               {{"name", "Crowd Parent"}, {"id", kCrowdParentId}, {"children", members}}}}});
    }
    return json{{"objects", objects}}.dump();
}

struct NoScene {};
inline constexpr NoScene kNoScene;

// The merge scene loaded in a game world, with shortcuts to its parts.
class MergeWorld : public GameWorld {
public:
    explicit MergeWorld(const MergeSceneDesc& desc = {}) : MergeWorld(kNoScene) { Reload(desc); }
    // A world whose first scene the test loads itself (after preparing the save, say).
    explicit MergeWorld(NoScene) : GameWorld(DELVE_PHASES_CONTENT) {}

    // Loads the scene again: a new level in the same save.
    void Reload(const MergeSceneDesc& desc) {
        LoadText(MergeScene(desc));
        // Runs one frame, so tests see the scene after its first step; the merge buttons, for
        // instance, are already scaled to zero.
        Step();
    }

    // The shortcuts look up the current instance on each call and dereference it unchecked. After
    // kNoScene they need a Reload() first, and references kept from before a Reload() should be
    // fetched again.
    StateManager& phases() { return *StateManager::instance; }
    MergeGrid& grid() { return *MergeGrid::instance; }
    DragController& drag() { return *DragController::Instance; }
    GridCell& Cell(int index) { return *grid()._gridCells.at(static_cast<std::size_t>(index)); }
    Core::GameProgressionDatabase& db() { return *Core::CommonGameplayFacade::_db(); }
    Core::GameStateMachine& machine() { return *Core::CommonGameplayFacade::_stateMachine(); }
    engine::Camera& camera() { return *engine::Camera::main(); }
    MergeTutorial& tutorial() { return *Object("Tutorial").GetComponent<MergeTutorial>(); }

    // A stickman of level `level` (1 to 5) standing on cell `index`, as if bought there.
    Stickman& Place(int level, int index) {
        const engine::GameObject& stickmanTemplate =
            engine().content().LoadTemplate("Stickman_" + std::to_string(level));
        // Goes through the grid's own spawn function. Spawn() below leaves the grid out, and a
        // test passes its result to AddToGrid() when it wants it there.
        return *MergeGrid::SpawnOnCell(stickmanTemplate, Cell(index), false);
    }
    // A stickman of level `level` standing on the ground at `position`, off the grid.
    Stickman& Spawn(int level, engine::Vector3 position) {
        engine::GameObject& copy = engine::Instantiate(
            engine().content().LoadTemplate("Stickman_" + std::to_string(level)), position,
            engine::kIdentityRotation);
        return *copy.GetComponent<Stickman>();
    }
    Stickman* On(int index) { return Cell(index).Occupant(); }
    int LevelOf(const Stickman& stickman) {
        for (int level = 1; level <= 5; ++level) {
            // Compares addresses, not contents: the level is the number of the asset the
            // stickman's miner refers to. One that holds Miner_2 fails at level 1 and returns 2.
            // This relies on LoadAsset() giving the same object for the same name.
            if (&*stickman.miner ==
                &engine().content().LoadAsset("Miner_" + std::to_string(level))) {
                return level;
            }
        }
        // No asset matched; levels start at 1, so 0 can't be mistaken for one.
        return 0;
    }
    int StickmenInScene() { return static_cast<int>(scene().FindObjectsOfType<Stickman>().size()); }

    // Where the camera shows a point of the world, in screen pixels.
    engine::Vector2 ScreenPoint(engine::Vector3 world) {
        const engine::Vector3 point = camera().WorldToScreenPoint(world);
        return {point.x, point.y};
    }
    engine::Vector2 CellOnScreen(int index) {
        return ScreenPoint(Cell(index).transform().position());
    }
    // The centre of a UI element on the screen, as laid out now.
    engine::Vector2 UiCentre(std::string_view name) {
        // Forces a layout because the bounds are read right after, with no frame in between to
        // refresh them.
        ui().Layout();
        return Object(name).GetComponent<engine::RectTransform>()->ScreenBounds().center();
    }
};

}  // namespace Velk::Testing
