/*
 * Plays levels as a state machine that AfterFrame steps once per frame. BeginLevel binds to each
 * new StateManager and gathers the level's pieces; the steps then go from Settle through Run to
 * either Lost or Arrivals, Merge and Dig, and on to Reload. A step acts by moving the finger
 * directly or by queuing a gesture, and a queued gesture plays out before the current step runs
 * again. GoTo restarts the clock that the waits inside a step are measured on. Whatever ends the
 * session goes through Finish, after which AfterFrame does nothing.
 */
#include "Autoplay.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "AutoplayMerge.h"
#include "AutoplaySteering.h"
#include "game/crowd/CrowdGate.h"
#include "core/CommonGameplayFacade.h"
#include "core/GameProgressionDatabase.h"
#include "core/GameplaySettings.h"
#include "core/loading/LoadingFacade.h"
#include "core/loading/ReloadCurrentLevelOnClick.h"
#include "core/loading/SceneLoader.h"
#include "engine/input/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/splines/Spline.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/crowd/CrowdGenerator.h"
#include "game/crowd/CrowdMovement.h"
#include "game/phases/GridCell.h"
#include "game/phases/LevelSelector.h"
#include "game/phases/MergeGrid.h"
#include "game/phases/PurchaseButton.h"
#include "game/phases/StateManager.h"

namespace {

using Phase = StateManager::GameState;

// Frames of a new scene before the first touch: the level is placed and the crowd laid out.
constexpr double kSettleSeconds = 0.3;
// Where the finger goes down to start and steer: low on the screen, where a thumb rests.
constexpr float kSteerHeight = 0.2f;
// Pixels the steering finger moves at most in a frame, and how near the screen's edge it may get
// before it is lifted and put down again in the middle.
constexpr float kMaxSteerPixels = 24.0f;
// Also in pixels: with a 1080 pixel wide screen the finger may be anywhere from 30 to 1050.
constexpr float kEdgeMargin = 30.0f;
// The crowd is steered until it is this close to where the autoplay wants it.
constexpr float kSteerTolerance = 0.05f;
// Arrivals are over once the grid has not changed for this long, and at the earliest this long
// after the merge phase began (the stickmen jump for a second and a half).
constexpr double kGridSteadySeconds = 1.0;
constexpr double kArrivalSeconds = 2.0;
// A merge-phase action is followed by this pause before the next one is chosen.
constexpr int kSettleFrames = 8;
// A drag covers its whole distance in this many equal moves, so a longer drag moves faster, not
// longer.
constexpr int kDragFrames = 6;
// A player buys or digs once the grid has settled after the last merge and the tutorial has
// pointed at the next step (it looks again 0.2 s after every merge).
constexpr double kBeforeBuyOrDigSeconds = 0.6;
// The merge phase gives up waiting for something to do after this long.
constexpr double kMergeIdleSeconds = 8.0;
// Shared limit for anything the game has to do by itself: a phase controller appearing, the next
// level loading, the run starting, the lose window opening, the mine phase beginning.
constexpr double kWindowSeconds = 10.0;

// Only the x scale is compared, which lets a caller reject a button that is active but still
// small: with a threshold of 0.7, one at 0.65 does not count as shown. A null object is not shown.
bool Shown(const engine::GameObject* object, float scale) {
    return object != nullptr && object->activeInHierarchy() &&
           object->transform().localScale().x >= scale;
}

// Gives the screen position a tap or drag aims at. An object without a RectTransform yields (0,
// 0), so pass UI objects only.
engine::Vector2 CentreOf(const engine::GameObject& object) {
    const auto* rect = object.GetComponent<engine::RectTransform>();
    return rect != nullptr ? rect->ScreenBounds().center() : engine::Vector2(0.0f);
}

// The switch has no default case; a value outside the five phases falls through to the question
// mark.
const char* PhaseName(Phase phase) {
    switch (phase) {
        case Phase::Idle:
            return "Idle";
        case Phase::Run:
            return "Run";
        case Phase::Merge:
            return "Merge";
        case Phase::Mine:
            return "Mine";
        case Phase::Win:
            return "Win";
    }
    return "?";
}

// The active children of the crowd parent: the stickmen still running.
int Running(const CrowdMovement& movement) {
    // The parent's children can include inactive ones, so the child count alone would be too high.
    const engine::Transform* parent = movement.GetCrowdParent();
    if (parent == nullptr) {
        return 0;
    }
    return static_cast<int>(std::count_if(
        parent->children().begin(), parent->children().end(),
        [](const engine::Transform* child) { return child->gameObject().activeSelf(); }));
}

}  // namespace

// The screen and time are kept by reference, and the finger keeps the input the same way, so all
// three must outlive this object.
Autoplay::Autoplay(engine::Input& input, const engine::Screen& screen, const engine::Time& time,
                   AutoplayDesc desc)
    : screen_(screen), time_(time), desc_(std::move(desc)), finger_(input) {}

Autoplay::~Autoplay() = default;

// The one clock behind every deadline and pause given in seconds. Comparing a time from another
// clock with stepStart_, levelStart_ or lastMerge_ would break those waits.
double Autoplay::Now() const {
    return time_.unscaledTime();
}

void Autoplay::Print(const std::string& line) const {
    if (desc_.print) {
        desc_.print(line);
    }
}

int Autoplay::Money() const {
    Velk::Core::GameProgressionDatabase* db = Velk::Core::CommonGameplayFacade::_db();
    // The stored amount is rounded to the nearest whole number, so 99.6 counts as 100. Without a
    // database the autoplay has no money and therefore cannot afford anything with a price above
    // zero.
    return db != nullptr ? static_cast<int>(std::lround(db->Money.Value())) : 0;
}

// Calling this with the current step is meaningful: it restarts SinceStep, which Merge uses to
// count idle time from its last action.
void Autoplay::GoTo(Step step) {
    step_ = step;
    stepStart_ = Now();
}

// The stuck flag is only ever raised here, never cleared, and exitCode reads it. The finger is
// lifted first so that no touch is left down in the input when the autoplay stops.
void Autoplay::Finish(const std::string& line, bool stuck) {
    finger_.Lift();
    report_.stuck = report_.stuck || stuck;
    Print(line);
    Print(
        fmt::format("Autoplay: {} of {} levels played, {} reached the merge phase, {} lost, "
                    "{} merges, {} stickmen bought",
                    report_.levelsPlayed, desc_.levels, report_.reachedMerge, report_.lost,
                    report_.merges, report_.purchases));
    finished_ = true;
}

void Autoplay::AfterFrame(engine::Scene* scene) {
    if (finished_ || scene == nullptr) {
        return;
    }
    // A StateManager other than the bound one is the sign of a new scene. This has to come before
    // the timeout and the gesture, which still belong to the previous level. The new level gets
    // its first step on the following frame.
    if (StateManager::instance && StateManager::instance != phases_) {
        BeginLevel();
        return;
    }
    // Covers the time before the first level and the gap when the old controller is gone and the
    // new one is not there yet. Until the first GoTo, stepStart_ is 0, so the window runs from the
    // clock's zero.
    if (!phases_) {
        if (SinceStep() > kWindowSeconds) {
            Finish("Autoplay: stuck: the scene has no phase controller", true);
        }
        return;
    }
    // Checked ahead of gestures and steps, so neither a long chain of merges nor a step without a
    // deadline of its own can outlast the level's limit.
    if (Now() - levelStart_ > desc_.levelTimeout) {
        Finish(fmt::format("Autoplay: stuck in the {} phase of level {} for {:.0f} s",
                           PhaseName(phases_->gameState), level_, desc_.levelTimeout),
               true);
        return;
    }
    // One entry is played per frame and the step is held back meanwhile. Merge therefore picks its
    // next move only after the last drag has been released and its settle frames have passed.
    if (!gesture_.empty()) {
        PlayGesture();
        return;
    }
    switch (step_) {
        case Step::WaitForLevel:
        // Both only wait. The way out is the StateManager check above, which calls BeginLevel;
        // this deadline catches the case where the old controller simply stays.
        case Step::Reload:
            if (SinceStep() > kWindowSeconds) {
                Finish("Autoplay: stuck: the next level did not load", true);
            }
            break;
        case Step::Settle:
            Settle();
            break;
        case Step::Run:
            Run();
            break;
        case Step::Lost:
            Lost(*scene);
            break;
        case Step::Arrivals:
            Arrivals();
            break;
        case Step::Merge:
            Merge();
            break;
        case Step::Dig:
            Dig();
            break;
    }
}

void Autoplay::BeginLevel() {
    // Queued steps hold screen positions from the previous scene, and a finger still down would
    // carry its touch into the new one.
    finger_.Lift();
    gesture_.clear();
    // level_ counts scenes begun, retries after a lost run included. With two levels asked for,
    // the arrival of a third scene ends the session.
    if (level_ >= desc_.levels) {
        Finish("Autoplay: done", false);
        return;
    }
    ++level_;
    phases_ = StateManager::instance;
    grid_ = MergeGrid::instance;
    // The callback only raises a flag; Run acts on it when its turn comes in the frame loop, so no
    // step changes in the middle of the game's own event.
    lose_ = phases_->OnLose.Subscribe([this] { lostRun_ = true; });
    lostRun_ = false;
    runAnnounced_ = false;
    gatesReported_.clear();
    onGrid_ = 0;
    levelMerges_ = levelPurchases_ = levelSpent_ = 0;
    levelStart_ = Now();
    // Emptied before the lookups below, so the early exits cannot leave pieces of the previous
    // level bound.
    course_.reset();
    movement_ = {};
    crowd_ = {};
    const LevelSelector* selector = LevelSelector::instance.Get();
    engine::GameObject* placed = selector != nullptr ? selector->PlacedLevel() : nullptr;
    engine::GameObject* variant = nullptr;
    if (placed != nullptr) {
        for (engine::Transform* child : placed->transform().children()) {
            if (child->gameObject().activeSelf()) {
                // There is no break, so if several children are active the last one is taken.
                variant = &child->gameObject();
            }
        }
    }
    if (variant == nullptr) {
        Finish(fmt::format("Autoplay: stuck: level {} placed no level template", level_), true);
        return;
    }
    movement_ = engine::Ref<CrowdMovement>(variant->GetComponentInChildren<CrowdMovement>());
    crowd_ = engine::Ref<CrowdGenerator>(variant->GetComponentInChildren<CrowdGenerator>());
    // The steps that follow use the movement, crowd, spline and grid without checking them again,
    // so a level lacking any of these must end here.
    if (!movement_ || !crowd_ || !movement_->_spline || !grid_) {
        Finish(fmt::format("Autoplay: stuck: level {} ({}) has no crowd, track or grid", level_,
                           variant->name()),
               true);
        return;
    }
    // The course keeps a reference to the spline, so it must not be used once that track is gone;
    // it is rebuilt for each level.
    course_ = std::make_unique<AutoplayCourse>(*variant, *movement_->_spline);
    const auto& templates = Velk::Core::GameplaySettings::Instance()->levels;
    // The selector and the placed level cannot be null here, because a variant is only found
    // through them. An index outside the template list, or an empty entry in it, falls back to the
    // placed object's name.
    const int index = selector->LevelIndex;
    const std::string name = index >= 0 && index < static_cast<int>(templates.size()) &&
                                     templates[static_cast<std::size_t>(index)]
                                 ? templates[static_cast<std::size_t>(index)]->name()
                                 : placed->name();
    Print(
        fmt::format("Level {} of {}: {} (level index {}), variant \"{}\": {} gates, {} traps "
                    "and fires",
                    level_, desc_.levels, name, index, variant->name(), course_->gateCount(),
                    course_->hazardCount()));
    GoTo(Step::Settle);
}

void Autoplay::Settle() {
    if (SinceStep() < kSettleSeconds) {
        return;
    }
    // On a 1080 by 1920 screen this is (540, 384). The finger stays down into Run, where Steer
    // drags it from the middle with equal room on both sides.
    finger_.Press({screen_.width() * 0.5f, screen_.height() * kSteerHeight});
    GoTo(Step::Run);
}

void Autoplay::Run() {
    const Phase phase = phases_->gameState;
    // The run starts in answer to the press from Settle, so the phase may stay idle for some
    // frames first.
    if (phase == Phase::Idle) {
        if (SinceStep() > kWindowSeconds) {
            Finish("Autoplay: stuck: the first touch did not start the run", true);
        }
        return;
    }
    if (!runAnnounced_) {
        runAnnounced_ = true;
        Print(fmt::format("Run: crowd {}", crowd_->GetStickmanAmount()));
    }
    const std::vector<CourseGate>& gates = course_->gates();
    // The list was cleared in BeginLevel, so the first call of a level fills it with false and
    // later calls change nothing. The flags make each gate print once although passed() stays
    // under test every frame.
    gatesReported_.resize(gates.size(), false);
    for (std::size_t i = 0; i < gates.size(); ++i) {
        if (!gatesReported_[i] && gates[i].gate && gates[i].gate->passed()) {
            gatesReported_[i] = true;
            Print(fmt::format("Run: gate {}, count {}, {} running", gates[i].arithmetic.Label(),
                              crowd_->GetStickmanAmount(), Running(*movement_)));
        }
    }
    // Tested before the merge phase, so a lost run is counted as lost whatever phase the
    // controller shows in that frame. A lost level counts as played as well.
    if (lostRun_) {
        finger_.Lift();
        ++report_.levelsPlayed;
        ++report_.lost;
        const engine::Vector2 at = course_->Locate(movement_->transform().position());
        Print(fmt::format("Lose: the whole crowd died {:.0f} m down the {:.0f} m track", at.x,
                          movement_->_spline->Length()));
        GoTo(Step::Lost);
        return;
    }
    if (phase == Phase::Merge) {
        finger_.Lift();
        Print(fmt::format("Run: finish reached with {} running (count {})", Running(*movement_),
                          crowd_->GetStickmanAmount()));
        GoTo(Step::Arrivals);
        return;
    }
    Steer();
}

void Autoplay::Steer() {
    const engine::Transform* parent = movement_->GetCrowdParent();
    // Without a crowd parent, or without an active stickman in it, there is no crowd extent to
    // steer by, so the finger stays where it is.
    if (parent == nullptr) {
        return;
    }
    CrowdOnTrack crowd;
    const engine::Vector2 at = course_->Locate(parent->position());
    const engine::Vector2 base = course_->Locate(movement_->transform().position());
    float rowMin = 0.0f;
    float rowMax = 0.0f;
    bool any = false;
    for (const engine::Transform* child : parent->children()) {
        if (!child->gameObject().activeSelf()) {
            continue;
        }
        const engine::Vector3 local = child->localPosition();
        crowd.widthMin = any ? std::min(crowd.widthMin, local.z) : local.z;
        crowd.widthMax = any ? std::max(crowd.widthMax, local.z) : local.z;
        rowMin = any ? std::min(rowMin, local.x) : local.x;
        rowMax = any ? std::max(rowMax, local.x) : local.x;
        any = true;
    }
    if (!any) {
        return;
    }
    // Rows grow along the crowd's local +x, which is backwards along the track.
    crowd.front = at.x - rowMin;
    crowd.back = at.x - rowMax;
    crowd.across = at.y;
    crowd.count = crowd_->GetStickmanAmount();
    const engine::Vector2 range = movement_->leftRightMovementRange();
    const engine::Vector2 limits = movement_->crowdWidth();
    // The crowd's own width narrows how far its centre can go. With a base of 0, a range of -4 to
    // 4, a stickman width of 0.5 and a crowd from -1 to 1.5, the centre can reach from -2.5 to 2.
    crowd.reachMin = base.y + range.x + movement_->_stickmanWidth - limits.x;
    crowd.reachMax = base.y + range.y - movement_->_stickmanWidth - limits.y;
    const float target = AutoplaySteering::ChooseAcross(*course_, crowd);

    // Where the crowd is heading already: its target offset, before the easing catches up.
    const float aimed = base.y + movement_->leftRightMovement();
    // Taken as the sideways offset that one pixel of drag gives in this frame, which turns the
    // remaining distance into pixels.
    const float step = time_.unscaledDeltaTime() * movement_->speedHorizontal();
    // The second test also guards the division below: a frame with no elapsed time has a step of
    // zero.
    if (std::abs(target - aimed) < kSteerTolerance || step <= 0.0f) {
        return;
    }
    // With a step of 0.01 per pixel, a gap of 0.1 asks for 10 pixels, while a gap of 0.5 asks for
    // 50 and is held to 24; the rest follows in later frames.
    const float pixels = std::clamp((target - aimed) / step, -kMaxSteerPixels, kMaxSteerPixels);
    const engine::Vector2 next = finger_.position() + engine::Vector2(pixels, 0.0f);
    // Re-centring takes two frames: near the edge the finger is lifted in one, and the next finds
    // it up and presses in the middle. Moving it back while down would drag the crowd the other
    // way.
    if (!finger_.down()) {
        finger_.Press({screen_.width() * 0.5f, screen_.height() * kSteerHeight});
    } else if (next.x < kEdgeMargin || next.x > screen_.width() - kEdgeMargin) {
        finger_.Lift();
    } else {
        finger_.MoveTo(next);
    }
}

void Autoplay::Lost(engine::Scene& scene) {
    // Run has already counted this level, so after the last one the session ends without a retry.
    if (report_.levelsPlayed >= desc_.levels) {
        Finish("Autoplay: done", false);
        return;
    }
    for (Velk::Core::ReloadCurrentLevelOnClick* retry :
         scene.FindObjectsOfType<Velk::Core::ReloadCurrentLevelOnClick>()) {
        // The scene may hold the button while its window is still closed; only an active one is
        // tapped, and until then the search repeats each frame.
        if (retry->gameObject().activeInHierarchy()) {
            Print("Reload: the lose window's button retries the level");
            Tap(CentreOf(retry->gameObject()));
            GoTo(Step::Reload);
            return;
        }
    }
    if (SinceStep() > kWindowSeconds) {
        Finish("Autoplay: stuck: the lose window did not open", true);
    }
}

void Autoplay::Arrivals() {
    const int onGrid = AutoplayMerge::CountOnGrid(*grid_);
    if (onGrid != onGrid_) {
        onGrid_ = onGrid;
        gridSteadySince_ = Now();
    }
    // Both waits must pass. If the last stickman lands 1.6 s into the step, merging starts at 2.6
    // s; if the count last changed at 0.5 s, it starts at 2.0 s.
    if (SinceStep() < kArrivalSeconds || Now() - gridSteadySince_ < kGridSteadySeconds) {
        return;
    }
    ++report_.reachedMerge;
    Print(fmt::format("Merge: {} on the grid, money {}", onGrid, Money()));
    GoTo(Step::Merge);
}

void Autoplay::Merge() {
    const float price = grid_->NextPrice();
    const engine::GameObject* buy = phases_->_buyStickmanButton.Get();
    const auto* purchase = buy != nullptr ? buy->GetComponent<PurchaseButton>() : nullptr;
    MergeButtons buttons;
    // A buy button without a PurchaseButton component is judged by its size and the price alone.
    // The dig button must be almost at full scale, a stricter test than for buying.
    buttons.canBuy = Shown(buy, 0.7f) && (purchase == nullptr || purchase->IsInteractive()) &&
                     static_cast<float>(Money()) >= price;
    buttons.canDig = Shown(phases_->_startMiningButton.Get(), 0.99f);
    const MergeMove move = AutoplayMerge::Next(*grid_, buttons);
    // Merges may follow each other at once; only the other moves are held back after one.
    if (move.kind != MergeMove::Kind::Merge && Now() - lastMerge_ < kBeforeBuyOrDigSeconds) {
        return;
    }
    switch (move.kind) {
        case MergeMove::Kind::Merge:
            lastMerge_ = Now();
            ++levelMerges_;
            ++report_.merges;
            Drag(CentreOf(move.from->cellImage->gameObject()),
                 CentreOf(move.to->cellImage->gameObject()));
            GoTo(Step::Merge);
            break;
        case MergeMove::Kind::Buy:
            ++levelPurchases_;
            ++report_.purchases;
            // The price was read before the tap is played, so this records what the purchase was
            // expected to cost.
            levelSpent_ += static_cast<int>(std::lround(price));
            Tap(CentreOf(*buy));
            GoTo(Step::Merge);
            break;
        case MergeMove::Kind::Dig:
            Print(fmt::format(
                "Merge: {} merges, {} bought for {}, {} on the grid, highest level "
                "{}, money {}",
                levelMerges_, levelPurchases_, levelSpent_, AutoplayMerge::CountOnGrid(*grid_),
                AutoplayMerge::HighestLevel(*grid_), Money()));
            Tap(CentreOf(*phases_->_startMiningButton));
            GoTo(Step::Dig);
            break;
        case MergeMove::Kind::Wait:
            // Every merge and purchase calls GoTo, so this measures time since the last action and
            // not since the phase began.
            if (SinceStep() > kMergeIdleSeconds) {
                Finish(fmt::format("Autoplay: stuck: nothing to do on the grid of level {} and "
                                   "no dig button",
                                   level_),
                       true);
            }
            break;
    }
}

void Autoplay::Dig() {
    // The tap queued by Merge has been played by now, but the phase may change some frames later.
    if (phases_->gameState != Phase::Mine) {
        if (SinceStep() > kWindowSeconds) {
            Finish("Autoplay: stuck: the dig button did not start the mine phase", true);
        }
        return;
    }
    ++report_.levelsPlayed;
    Print(
        fmt::format("Mine: dig pressed with {} stickmen sent to the mine; digging is not built "
                    "yet, so the level ends here",
                    grid_->allStickmen.size()));
    if (report_.levelsPlayed >= desc_.levels) {
        Finish("Autoplay: done", false);
        return;
    }
    Print("Reload: the scene loader loads the level scene again");
    if (Velk::Core::SceneLoader* loader = Velk::Core::LoadingFacade::_sceneLoader()) {
        loader->ReloadCurrentScene();
    }
    // Entered even when there is no loader; the Reload deadline then reports the level that never
    // came.
    GoTo(Step::Reload);
}

// Press and lift are separate entries and so fall in separate frames. With the settle frames a tap
// takes ten frames, during which no step runs.
void Autoplay::Tap(engine::Vector2 at) {
    gesture_.push_back({FingerStep::Kind::Press, at});
    gesture_.push_back({FingerStep::Kind::Lift, at});
    gesture_.insert(gesture_.end(), kSettleFrames, {FingerStep::Kind::Wait, at});
}

void Autoplay::Drag(engine::Vector2 from, engine::Vector2 to) {
    gesture_.push_back({FingerStep::Kind::Press, from});
    gesture_.push_back({FingerStep::Kind::Wait, from});
    for (int i = 1; i <= kDragFrames; ++i) {
        // The cast keeps the division from being a whole-number one, which would give 0 until the
        // last move. From x 100 to x 220 the finger goes to 120, 140, 160, 180, 200 and 220.
        gesture_.push_back(
            {FingerStep::Kind::Move, from + (to - from) * (static_cast<float>(i) / kDragFrames)});
    }
    // The finger rests on the target for two frames before it is released, so the drop does not
    // share a frame with the last move.
    gesture_.push_back({FingerStep::Kind::Wait, to});
    gesture_.push_back({FingerStep::Kind::Wait, to});
    gesture_.push_back({FingerStep::Kind::Lift, to});
    gesture_.insert(gesture_.end(), kSettleFrames, {FingerStep::Kind::Wait, to});
}

// Must not be called on an empty queue; AfterFrame checks that first. A wait uses up its frame
// without queuing any touch event.
void Autoplay::PlayGesture() {
    const FingerStep next = gesture_.front();
    gesture_.pop_front();
    switch (next.kind) {
        case FingerStep::Kind::Press:
            finger_.Press(next.at);
            break;
        case FingerStep::Kind::Move:
            finger_.MoveTo(next.at);
            break;
        case FingerStep::Kind::Lift:
            finger_.Lift();
            break;
        case FingerStep::Kind::Wait:
            break;
    }
}
