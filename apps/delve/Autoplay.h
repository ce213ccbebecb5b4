// The game playing itself through the input layer, as a player would with one finger: the first
// touch starts the run, drags steer the crowd through the better gates and round traps and fire,
// taps buy stickmen, drags between cells merge pairs of one level, and a tap on the dig button
// ends the merge phase. It reads the scene to decide, queues touch events into the engine's input
// after every frame, and prints one line per phase. A lost run is retried through the lose
// window's button. The mining phase is not built yet, so a level ends when the dig button has
// been pressed: the scene is then reloaded through the scene loader, as the game does between
// levels. After `levels` levels it is done; it never writes the save itself.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AutoplayCourse.h"
#include "AutoplayFinger.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"

class CrowdGenerator;
class CrowdMovement;
class MergeGrid;
class StateManager;

namespace engine {
class Input;
class Scene;
class Screen;
class Time;
}  // namespace engine

struct AutoplayDesc {
    int levels = 1;
    // Longest a level may take, in seconds of game time, before the autoplay gives up.
    double levelTimeout = 240.0;
    // Where the phase lines go.
    std::function<void(const std::string&)> print;
};

struct AutoplayReport {
    int levelsPlayed = 0;
    int reachedMerge = 0;
    int lost = 0;
    int merges = 0;
    int purchases = 0;
    bool stuck = false;
};

class Autoplay {
public:
    Autoplay(engine::Input& input, const engine::Screen& screen, const engine::Time& time,
             AutoplayDesc desc);
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    // Looks at the scene after a frame and queues the input of the next one.
    void AfterFrame(engine::Scene* scene);

    // Every level played, or stuck.
    bool finished() const { return finished_; }
    const AutoplayReport& report() const { return report_; }
    // 0 when every level was played through, 1 when the autoplay got stuck.
    int exitCode() const { return report_.stuck ? 1 : 0; }

private:
    enum class Step { WaitForLevel, Settle, Run, Lost, Arrivals, Merge, Dig, Reload };

    void BeginLevel();
    void Settle();
    void Run();
    void Steer();
    void Lost(engine::Scene& scene);
    void Arrivals();
    void Merge();
    void Dig();
    void Finish(const std::string& line, bool stuck);

    void Tap(engine::Vector2 at);
    void Drag(engine::Vector2 from, engine::Vector2 to);
    void PlayGesture();
    void GoTo(Step step);
    double Now() const;
    double SinceStep() const { return Now() - stepStart_; }
    int Money() const;
    void Print(const std::string& line) const;

    const engine::Screen& screen_;
    const engine::Time& time_;
    AutoplayDesc desc_;
    AutoplayFinger finger_;
    AutoplayReport report_;
    bool finished_ = false;

    Step step_ = Step::WaitForLevel;
    double stepStart_ = 0.0;
    double levelStart_ = 0.0;
    int level_ = 0;
    engine::Ref<StateManager> phases_;
    engine::Ref<CrowdMovement> movement_;
    engine::Ref<CrowdGenerator> crowd_;
    engine::Ref<MergeGrid> grid_;
    std::unique_ptr<AutoplayCourse> course_;
    engine::Subscription lose_;
    bool lostRun_ = false;
    bool runAnnounced_ = false;
    std::vector<bool> gatesReported_;
    int onGrid_ = 0;
    double gridSteadySince_ = 0.0;
    double lastMerge_ = 0.0;
    int levelMerges_ = 0;
    int levelPurchases_ = 0;
    int levelSpent_ = 0;

    // Finger steps queued by a tap or a drag, one per frame.
    struct FingerStep {
        enum class Kind { Press, Move, Lift, Wait } kind;
        engine::Vector2 at{0.0f};
    };
    std::deque<FingerStep> gesture_;
};
