#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/BaseVisit.h"
#include "app/BonusSummary.h"
#include "app/ConquestVisit.h"
#include "app/HazardReader.h"
#include "app/MenuSpending.h"
#include "app/RewardAnswers.h"
#include "content/scene/GameScene.h"
#include "engine/core/Ref.h"

namespace engine {
class Scene;
class ScriptedFinger;
}  // namespace engine

namespace app {

// How a level ended, as the run's line reports it.
enum class LevelOutcome {
    Win,      // the castle battle was won
    Lose,     // the castle battle was lost
    Dead,     // the crowd died on the track
    Bonus,    // a bonus map between levels was finished
    Castle,   // the crowd reached the castle and no battle took it over
    Timeout,  // the level hit the frame cap
};

// The outcome word of a line ("win", "lose", "dead", "bonus", "castle", "timeout").
[[nodiscard]] std::string_view OutcomeWord(LevelOutcome outcome);

// One played level.
struct LevelReport {
    int level = 0;
    LevelOutcome outcome = LevelOutcome::Timeout;
    // Crowd members that reached the castle (0 when the crowd died on the track).
    int castleMembers = 0;
    // The player's coins once the level's panels were answered.
    int coins = 0;
    // The bonus level's own line, printed before the level's ("bonus chest  members 1  coins +300"),
    // or empty.
    std::string bonusLine;
    // What the reward screens after the level paid.
    RewardReport rewards;
    // How far along the track the crowd got, 0 to 1 (1 at the castle).
    float trackShare = 0;
    // "level 4  win   castle 23  coins 1840".
    [[nodiscard]] std::string Line() const;
};

// How far a crowd reaches to the left and to the right of its centre member, edges included, units.
// Soldiers join where they stand, so a crowd is seldom even about its centre member.
struct CrowdSpan {
    float left = 0.5f;
    float right = 0.5f;
};

// The lowest and highest lanes (places of the centre member across the path, on `step` multiples)
// that fences `fence` units either side of the middle line leave a crowd of `span`: the fences stop
// the outermost members' centres, half a member inside the crowd's edges. A crowd wider than the
// path keeps the lane nearest `current`.
[[nodiscard]] glm::vec2 LaneLimits(float fence, CrowdSpan span, float step, float current);

// The headless player: a small steering policy on the scripted finger. Before each frame it reads
// the game (the game state, the crowd, the laid modules' neutral soldiers, pickups and harmful
// colliders, the shown panels) and moves the finger: in the menu it presses the start panel and holds;
// during the run it steers towards the lane ahead with the most soldiers and pickups and away from
// what kills (on a tap-to-spawn bonus level it taps the spawn button instead); after the level it presses the
// buttons a player presses on the result, lose, gift, chest and menu screens, by name, and between
// two levels it spends the coins in the menu (MenuSpending) and visits the base when the base tutorial
// waits or its main tower lags behind the attack level and the coins buy something there. After each
// frame it notices how the level ended. Every wait is bounded by frame caps. Main thread only.
class Autoplay final {
public:
    struct Limits {
        // Frames one level may take, from the tap to the menu after it.
        int framesPerLevel = 40 * 300;
        // Frames the crowd may stand past the castle's first detector with no battle taking over.
        int castleWaitFrames = 80;
        // Frames a panel may stay up before the autoplay gives up on it.
        int panelFrames = 40 * 60;
    };

    // Drives `finger` (installed on `scene`) through the game of `game`.
    Autoplay(engine::Scene& scene, content::GameScene game, engine::ScriptedFinger& finger);
    Autoplay(engine::Scene& scene, content::GameScene game, engine::ScriptedFinger& finger, Limits limits);

    // Steps the scene one frame with the finger moved for it; returns the report of a level that
    // ended in this frame.
    std::optional<LevelReport> Step();
    // The report of a base visit that ended in the last step, once.
    [[nodiscard]] std::optional<BaseReport> TakeBaseReport();
    // The report of a conquest that ended in the last step, once.
    [[nodiscard]] std::optional<ConquestReport> TakeConquestReport();
    // True once the run cannot go on: the crowd stood at a castle without a battle, or a cap was hit.
    [[nodiscard]] bool stopped() const { return phase == Phase::Stopped; }

    // Presses the promoted game's button once, the first time the menu shows it.
    bool clickPromo = false;
    // Update prompts that came up so far (an optional one is closed at once).
    [[nodiscard]] int updatePrompts() const { return promptsShown; }
    // Why the run stopped outside a level (a forced update prompt); empty otherwise.
    [[nodiscard]] const std::string& stopReason() const { return stopNote; }
    // What the autoplay waited for when it gave up at a cap, with the screens shown; empty otherwise.
    [[nodiscard]] const std::string& giveUpReason() const { return giveUpNote; }

private:
    enum class Phase { Menu, Base, Conquest, Running, AfterLevel, Stopped };
    // Something on the track ahead, in the path's frame.
    struct Sight {
        float lateral;    // offset from the path's middle line along its right, units
        float ahead;      // distance ahead of the crowd's centre along the running direction
        float halfWidth;  // half its width across the path
        float weight;     // > 0 wanted, < 0 to avoid
        float margin;     // room kept beside it, units
    };

    void BeforeFrame();
    // With an update prompt up: closes an optional one, stops the run at a forced one. True when it
    // took this frame's finger.
    bool AnswerUpdatePrompt();
    [[nodiscard]] bool ClickPromoOnce();
    std::optional<LevelReport> AfterFrame();
    void PressStart();
    // True when the base is to be visited before the menu spends: its tutorial waits or its main tower
    // lags behind the attack level. It is visited at most once between two levels.
    [[nodiscard]] bool BaseDue() const;
    void Steer();
    // On a tap-to-spawn bonus level: taps its spawn button again and again.
    void TapSpawn();
    void LookAhead();
    [[nodiscard]] float ChooseLane(float current, CrowdSpan span) const;
    // True when the hazard just ahead in `lane` is at the crowd's height (or coming up) and its sweep
    // starts right in front: the crowd stops outside the sweep and waits for its gap.
    [[nodiscard]] bool HazardBlocks(float lane, CrowdSpan span) const;
    // Keeps the finger up while a hazard blocks the crowd's lane (at most a few seconds per gap);
    // true while it waits.
    [[nodiscard]] bool WaitForGap(float lane, CrowdSpan span);
    void AnswerPanels();
    [[nodiscard]] bool TapFirstActive(std::initializer_list<std::string> paths);
    // The canvas element at a name path, looked up once and remembered while it lives.
    [[nodiscard]] engine::GameObject* Element(engine::GameObject& canvas, const std::string& path);
    [[nodiscard]] bool BackInMenu() const;
    [[nodiscard]] bool PastCastleDetector() const;
    // A debug line on where the crowd died and what was near.
    void LogDeath() const;
    // Adds the crowd's run along the track since the last frame.
    void NoteTravel();
    [[nodiscard]] LevelReport Report(LevelOutcome outcome) const;
    // Stops the run at a cap: a debug line says what the autoplay was waiting for; a timeout report.
    [[nodiscard]] LevelReport GiveUp(std::string_view waitingFor);
    // A level that timed out is not passed: a saved level the game already moved past it goes back.
    void KeepLevelUnpassed() const;
    [[nodiscard]] glm::vec2 ScreenCentre() const;

    engine::Scene& scene;
    content::GameScene game;
    engine::ScriptedFinger& finger;
    Limits limits;
    Phase phase = Phase::Menu;
    int frame = 0;
    int levelStartFrame = 0;
    int castleFrame = -1;
    int panelStartFrame = 0;
    int level = 0;
    // The level being played is a bonus map (or bonus level) between two levels.
    bool bonus = false;
    int castleMembers = 0;
    // Distance the crowd's centre ran along the track in this level, units.
    float travelled = 0;
    std::optional<glm::vec3> lastCentre;
    // The crowd's members in the last frame, and how many joined and fell on the track this level.
    int lastMembers = -1;
    int joined = 0;
    int fallen = 0;
    // Neutral soldiers left on the track when the crowd reached the castle.
    int missed = 0;
    // What the fallen fell to this level: the nearest hazard's module and name, with counts.
    std::map<std::string, int> fallenTo;
    // The crowd's members in the last frame and where they ran (compared by address only).
    std::vector<std::pair<const engine::GameObject*, glm::vec3>> memberPlaces;
    // The hero was in the crowd in the last frame.
    bool heroAlong = false;
    // Where the hero ran in the last frame.
    glm::vec3 heroAt{0.0f};
    // The hero's run along the path ahead of the crowd's rearmost member, and the crowd's depth, units.
    glm::vec2 heroPlace{0.0f};
    std::string heroFellTo;
    // The hazard, track enemy or machine-gun zone nearest to `at` within 8 units, for the debug lines
    // on who fell where ("none" when nothing is that near).
    [[nodiscard]] std::string NearestHazard(const glm::vec3& at) const;
    // NearestHazard at the crowd's centre, as "module/hazard".
    [[nodiscard]] std::string NearestHazard() const;
    std::optional<LevelOutcome> outcome;
    std::vector<Sight> sights;
    // The hazards ahead of the hero, measured from the hero along the path.
    std::vector<Sight> heroSights;
    // The hero's offset across the path from the crowd's centre, while the hero runs along.
    std::optional<float> heroOffset;
    // The next hazard with a known beat as the crowd would run into it now, and the crowd's front
    // along the path's own measure, at the last look.
    HazardReader::Crossing crossing;
    float crowdFront = 0;
    // The crowd's depth along the path and its span across it at the last look, units.
    float crowdDepth = 0;
    glm::vec2 crowdAcross{0.0f};
    // True when, at the last look, some member stood in or next to a hazard's sweep: a crowd that
    // stopped there could be struck, so it runs on.
    [[nodiscard]] bool InASweep() const;
    // The best stand before that crossing, and the game time the crowd may run on after it.
    HazardReader::Start start;
    double startAt = 0;
    // The crossing's first meeting per lane (its offset from the middle line in lane steps).
    std::map<int, float> laneHits;
    // The members the crossing would lose per lane, running on now.
    std::map<int, int> laneStruck;
    // The level of the last try that was not a bonus map, and the tries of it before this one.
    int lastLevel = 0;
    int tries = 0;
    // Frames the crowd stands at the start of this try.
    [[nodiscard]] int RetryPause() const;
    static constexpr int kRetryPauseStep = 23;
    static constexpr int kRetryPauseCycle = 120;
    HazardReader hazards;
    // The crowd's run along the path in the last frame, units.
    float lastStep = 0;
    // Frames the crowd has stood waiting for a hazard's gap, and the run after which it may wait again.
    int waitFrames = 0;
    float noWaitUntil = 0;
    bool relifting = false;
    RewardAnswers rewardAnswers;
    MenuSpending menuSpending;
    // Between two levels: the base is visited at most once.
    BaseVisit baseVisit;
    bool baseVisited = false;
    int baseStartFrame = 0;
    std::optional<BaseReport> baseReport;
    // Between two levels: at most one conquest, from the fight notice or the menu.
    ConquestVisit conquestVisit;
    bool conquestDone = false;
    int conquestStartFrame = 0;
    std::optional<ConquestReport> conquestReport;
    bool promptUp = false;
    int promptsShown = 0;
    std::string stopNote;
    std::string giveUpNote;
    bool promoClicked = false;
    BonusSummary bonusSummary;
    std::map<std::string, engine::Ref<engine::GameObject>, std::less<>> elements;
};

}  // namespace app
