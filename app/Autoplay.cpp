#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "battle/BaseEnemyObj.h"
#include "battle/BattleController.h"
#include "content/scene/Panels.h"
#include "core/GameMaster.h"
#include "core/PlayerPrefsUtil.h"
#include "core/PlayerStats.h"
#include "core/PopupManager.h"
#include "core/UIController.h"
#include "core/Utilities.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/input/ScriptedFinger.h"
#include "engine/physics/Collider.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"
#include "runner/AlliesController.h"
#include "runner/AlliesMovement.h"
#include "runner/LevelController.h"
#include "runner/MachineGunObstacle.h"
#include "sdk/SDKManager.h"
#include "sdk/UpdateGameController.h"

namespace app {

namespace {

using kalvo::sdk::PlayerPrefsUtil;
namespace panels = content::panels;

// How far ahead the policy looks for soldiers and pickups, and for what kills (units).
constexpr float kSoldierSight = 40.0f;
constexpr float kHazardSight = 16.0f;
// Lanes the policy weighs: offsets from the path's middle line, every half unit.
constexpr float kLaneStep = 0.5f;
// Extra room kept around a hazard, units.
constexpr float kHazardMargin = 0.8f;
// Room kept around a hazard's whole reach, and the room that counts a soldier as on the way.
constexpr float kReachMargin = 0.2f;
constexpr float kSoldierMargin = 0.3f;
// Weights: a soldier, a pickup, a hazard; the cost of changing lanes per unit.
constexpr float kSoldierWeight = 1.0f;
constexpr float kPickupWeight = 1.5f;
constexpr float kHazardWeight = -6.0f;
constexpr float kReachWeight = -3.0f;
constexpr float kLaneChangeCost = 0.05f;
// A hazard in the hero's way weighs this much more, with this much room kept around the hero.
constexpr float kHeroHazardWeight = -30.0f;
constexpr float kHeroHalfWidth = 0.5f;
constexpr float kHeroMargin = 0.4f;
// How far ahead of the hero a hazard is kept out of its lane (units): the hero runs at the crowd's
// back, so it must be in a safe lane before the crowd stops in front of a hazard (a standing crowd
// cannot change lanes).
constexpr float kHeroSight = 28.0f;
// Finger travel per frame at most, and how far from the screen's sides it may go (pixels).
constexpr float kMaxFingerStep = 24.0f;
constexpr float kFingerMargin = 80.0f;
// Frames between two looks along the track.
constexpr int kLookInterval = 4;
// How far ahead hazards are watched, so their motion is known before the crowd gets there (units).
constexpr float kHazardWatch = 110.0f;
// The crowd stops this near a hazard's sweep when it has to wait (units), and never inside it.
constexpr float kStopDistance = 3.0f;
constexpr float kInsideSweep = 0.3f;
// A running crowd with a member this near a hazard's sweep, or in it, runs on rather than stand
// there (units).
constexpr float kSweepRoom = 1.0f;
// How far past the castle's first detector the crowd can be found, units.
constexpr float kCastleReach = 40.0f;
// Longest wait for one gap (frames at 40 per second); then the crowd runs on for a stretch (units).
constexpr int kMaxWaitFrames = 40 * 8;
// Seconds a hazard is watched before the crowd enters its sweep: about one cycle of a tweened motion.
constexpr float kLearnSeconds = 5.5f;
// Room past a hazard's sweep the crowd must reach before its gap closes (units).
constexpr float kCrossMargin = 1.5f;
constexpr float kRunAfterWait = 6.0f;
// The crowd's running speed, units per second, assumed while it stands.
constexpr float kRunSpeed = 12.0f;
// How far ahead of the crowd's front a hazard's beat is read for the crossing, units, and a member's
// radius.
constexpr float kCrossingReach = 12.0f;
constexpr float kMemberRadius = 0.5f;
// A lane whose crossing a hazard is foreseen to meet weighs this much (less the later it comes);
// lanes foreseen on either side of the path's middle line.
constexpr float kForeseenHitWeight = -12.0f;
// Each member a lane's crossing is foreseen to lose weighs this much.
constexpr float kStruckMemberWeight = -1.5f;
constexpr int kLaneSlots = 16;
// The hero counts for this many members when a crossing is weighed: it carries the upgrades into
// the castle battle.
constexpr int kHeroWorth = 8;
// Longest stand weighed before a crossing, and the step between the stands tried, seconds.
constexpr float kLongestStand = 7.0f;
constexpr float kStandStep = 0.1f;

bool Active(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeInHierarchy();
}

// The first object named `name` in the subtree of `root` (depth first), or null.
engine::GameObject* FindInTree(engine::Transform& root, std::string_view name) {
    for (engine::Transform* child : root.Children()) {
        if (child->gameObject().name() == name) return &child->gameObject();
        if (engine::GameObject* found = FindInTree(*child, name)) return found;
    }
    return nullptr;
}

// The object at the name path "a/b/c": the first "a" anywhere under `root`, then children by name.
engine::GameObject* FindPath(engine::Transform& root, std::string_view path) {
    std::size_t slash = path.find('/');
    engine::GameObject* at = FindInTree(root, path.substr(0, slash));
    while (at && slash != std::string_view::npos) {
        path = path.substr(slash + 1);
        slash = path.find('/');
        engine::Transform* child = at->transform().Find(std::string(path.substr(0, slash)));
        at = child ? &child->gameObject() : nullptr;
    }
    return at;
}

// Deadly colliders, and the machine gun's zone, which kills whoever stays in it.
bool Harmful(const engine::GameObject& object) {
    return object.CompareTag(Utilities::OBSTACLE_STANDARD_COLLIDER_TAG) ||
           object.CompareTag(Utilities::FRAGILE_OBSTACLE_STANDARD_COLLIDER) ||
           object.GetComponent<MachineGunObstacle>() != nullptr;
}

bool IsPickup(const engine::GameObject& object) {
    return object.name().ends_with("Item");
}

}  // namespace

std::string_view OutcomeWord(LevelOutcome outcome) {
    switch (outcome) {
        case LevelOutcome::Win:
            return "win";
        case LevelOutcome::Lose:
            return "lose";
        case LevelOutcome::Dead:
            return "dead";
        case LevelOutcome::Bonus:
            return "bonus";
        case LevelOutcome::Castle:
            return "castle";
        case LevelOutcome::Timeout:
            return "timeout";
    }
    return "timeout";
}

glm::vec2 LaneLimits(float fence, CrowdSpan span, float step, float current) {
    const float lowest = std::ceil((-fence + span.left - kMemberRadius) / step - 1e-3f) * step;
    const float highest = std::floor((fence - span.right + kMemberRadius) / step + 1e-3f) * step;
    if (lowest <= highest) return {lowest, highest};
    const float nearest = std::clamp(std::round(current / step) * step, highest, lowest);
    return {nearest, nearest};
}

std::string LevelReport::Line() const {
    std::string word(OutcomeWord(outcome));
    word.resize(std::max<std::size_t>(word.size() + 1, 6), ' ');
    return "level " + std::to_string(level) + "  " + word + "castle " + std::to_string(castleMembers) +
           "  coins " + std::to_string(coins);
}

Autoplay::Autoplay(engine::Scene& scene, content::GameScene game, engine::ScriptedFinger& finger)
    : Autoplay(scene, std::move(game), finger, Limits{}) {}

Autoplay::Autoplay(engine::Scene& scene, content::GameScene game, engine::ScriptedFinger& finger,
                   Limits limits)
    : scene(scene),
      game(game),
      finger(finger),
      limits(limits),
      rewardAnswers(game, finger),
      menuSpending(scene, game, finger),
      baseVisit(std::move(game), finger),
      conquestVisit(this->game, finger) {}

std::optional<BaseReport> Autoplay::TakeBaseReport() {
    return std::exchange(baseReport, std::nullopt);
}

std::optional<ConquestReport> Autoplay::TakeConquestReport() {
    return std::exchange(conquestReport, std::nullopt);
}

std::optional<LevelReport> Autoplay::Step() {
    if (phase != Phase::Stopped && !AnswerUpdatePrompt()) BeforeFrame();
    scene.Step();
    ++frame;
    if (phase == Phase::Stopped) return std::nullopt;
    return AfterFrame();
}

// ---- Before a frame: move the finger.

void Autoplay::BeforeFrame() {
    switch (phase) {
        case Phase::Menu:
            if (finger.busy()) return;
            if (finger.pressed()) {  // a press the menu did not take: lift before trying again
                finger.SetUp();
                return;
            }
            if (game.popups && game.popups->current) {
                (void)TapFirstActive({std::string(panels::kCloseButton)});
                return;
            }
            // A bonus level laid for this turn starts by itself from the menu: no visit may start
            // on top of it.
            if (game.master && game.master->isBonusLevel) {
                PressStart();
                return;
            }
            if (!conquestDone && conquestVisit.Wanted()) {
                conquestDone = true;
                conquestStartFrame = frame;
                phase = Phase::Conquest;
                conquestVisit.Begin();
                return;
            }
            if (TapFirstActive({"settingOption/backToMenuButton", "ShopPanel/backToMenuButton",
                                "panelWeaponPack/backToMenuButton", "buildingPanel/backToMenuButton",
                                "historyPanel/backToMenuButton", "notifFightPanel/backToMenuButton",
                                "popupConnection/closePopupConnectionBtn", "notifAttackPanel/closeNotif"}))
                return;
            if (menuSpending.WaitingForWeaponAd(frame)) return;
            // The weapon and the upgrades, which win the castle battles, take the coins; the base is
            // visited only when its tutorial waits or its main tower lags behind the attack level.
            if (!BaseDue() && menuSpending.Spend(frame)) return;
            if (BaseDue() && baseVisit.Wanted()) {
                baseVisited = true;
                baseStartFrame = frame;
                phase = Phase::Base;
                baseVisit.Begin();
                return;
            }
            if (ClickPromoOnce()) return;
            // A login under way may still bring the raid list; the player reads it before playing.
            if (game.master && game.master->statusLogin == 2) return;
            PressStart();
            return;
        case Phase::Base:
            if (std::optional<BaseReport> report = baseVisit.BeforeFrame()) {
                baseReport = report;
                phase = Phase::Menu;
                panelStartFrame = frame;
            }
            return;
        case Phase::Conquest:
            if (std::optional<ConquestReport> report = conquestVisit.BeforeFrame()) {
                if (report->fought) conquestReport = report;
                phase = Phase::Menu;
                panelStartFrame = frame;
            }
            return;
        case Phase::Running:
            if (game.ui && Active(game.ui->btnSpawnAlly)) {
                TapSpawn();
                return;
            }
            Steer();
            return;
        case Phase::AfterLevel:
            if (finger.pressed() && !finger.busy()) finger.SetUp();
            AnswerPanels();
            return;
        case Phase::Stopped:
            return;
    }
}

bool Autoplay::BaseDue() const {
    return !baseVisited && baseVisit.ComesFirst(game.stats ? game.stats->playerATK.level : 1);
}

void Autoplay::PressStart() {
    UIController* ui = game.ui.Get();
    GameMaster* master = game.master.Get();
    if (!ui || !master || !Active(ui->panelStart) || ui->isWait4NewPlay ||
        master->gameStates != GAME_STATES::MENU)
        return;
    level = PlayerPrefsUtil::Level.Get();
    const auto* rect = ui->panelStart->GetComponent<engine::RectTransform>();
    // The press button acts on the touch; the finger then stays down to run.
    finger.SetDown(rect ? rect->ScreenRect().center() : ScreenCentre());
}

void Autoplay::TapSpawn() {
    if (finger.busy()) return;
    if (finger.pressed()) {
        finger.SetUp();
        return;
    }
    (void)TapFirstActive({"btnSpawnAlly"});
}

glm::vec2 Autoplay::ScreenCentre() const {
    return {0.5f * static_cast<float>(engine::Screen::width()),
            0.5f * static_cast<float>(engine::Screen::height())};
}

void Autoplay::Steer() {
    AlliesController* crowd = game.crowd.Get();
    AlliesMovement* movement = game.movement.Get();
    GameMaster* master = game.master.Get();
    if (!crowd || !movement || !master) return;
    // A retry starts after a pause that differs from the last try's, so the hazards come at
    // another beat than the one the crowd fell to.
    if (frame - levelStartFrame < RetryPause()) {
        if (finger.pressed()) finger.SetUp();
        return;
    }
    if (master->ingameStates == INGAME_STATES::TURNING) {  // the navigators steer through turns
        if (!finger.pressed()) finger.SetDown(ScreenCentre());
        return;
    }
    engine::GameObject* centre = crowd->CenterChar();
    if (!centre) return;
    if ((frame - levelStartFrame) % kLookInterval == 0) LookAhead();

    const glm::vec3 right = movement->RightDirection;
    const auto lateral = [&](const glm::vec3& p) { return glm::dot(p - movement->RunningPathAnchor, right); };
    const float current = lateral(centre->transform().position());
    // The crowd is seldom even about its centre member (soldiers join where they stand): its reach
    // to either side is measured on its own.
    CrowdSpan span{kMemberRadius, kMemberRadius};
    if (engine::GameObject* side = crowd->LeftChar())
        span.left = std::max(span.left, current - lateral(side->transform().position()) + kMemberRadius);
    if (engine::GameObject* side = crowd->RightChar())
        span.right = std::max(span.right, lateral(side->transform().position()) - current + kMemberRadius);
    // The hero carries the upgrades into the castle battle: its lane counts most.
    heroOffset.reset();
    for (const auto& member : crowd->AlliesCrowd)
        if (member && BattleController::IsHero(member->GetComponent<BaseEnemyObj>()))
            heroOffset = lateral(member->transform().position()) - current;
    const float lane = ChooseLane(current, span);
    if (WaitForGap(current, span)) return;
    if (relifting || !finger.pressed()) {  // back down in the middle after running out of screen or waiting
        relifting = false;
        finger.SetDown(ScreenCentre());
        return;
    }

    // The crowd follows the finger's travel, so aim what is still pending at the chosen lane.
    const float pending = current + movement->XAxisInput;
    const float deltaPixels = (lane - pending) * movement->kConvertPxtoWorldUnit;
    const float step = std::clamp(deltaPixels, -kMaxFingerStep, kMaxFingerStep);
    if (std::abs(step) < 1.0f) return;
    glm::vec2 at = finger.position();
    at.x += step;
    if (at.x < kFingerMargin || at.x > static_cast<float>(engine::Screen::width()) - kFingerMargin) {
        finger.SetUp();
        relifting = true;
        return;
    }
    finger.SetPosition(at);
}

void Autoplay::LookAhead() {
    sights.clear();
    heroSights.clear();
    const LevelController* builder = game.builder.Get();
    const AlliesController* crowd = game.crowd.Get();
    const AlliesMovement* movement = game.movement.Get();
    engine::GameObject* centre = crowd ? crowd->CenterChar() : nullptr;
    if (!builder || !movement || !centre) return;
    const glm::vec3 origin = centre->transform().position();
    const glm::vec3 forward = movement->ForwardDirection;
    const glm::vec3 right = movement->RightDirection;
    engine::GameObject* lead = crowd->TopChar();
    const float measured = lastStep / std::max(scene.time().deltaTime, 1e-4f);
    hazards.Begin({lead ? lead->transform().position() : origin, forward, right, movement->RunningPathAnchor,
                   origin.y, scene.time().time},
                  std::max(measured, kRunSpeed));
    const auto sight = [&](const glm::vec3& p, float halfWidth, float weight) {
        const float ahead = glm::dot(p - origin, forward);
        const float reach = weight < 0 ? kHazardSight : kSoldierSight;
        if (ahead < -1.0f || ahead > reach + halfWidth) return;
        sights.push_back({glm::dot(p - movement->RunningPathAnchor, right), ahead, halfWidth, weight,
                          weight < 0 ? kHazardMargin : kSoldierMargin});
    };
    std::function<void(engine::Transform&)> visit = [&](engine::Transform& at) {
        for (engine::Transform* child : at.Children()) {
            engine::GameObject& object = child->gameObject();
            if (!object.activeInHierarchy()) continue;
            if (object.CompareTag(Utilities::NEUTRAL_CHAR_TAG)) {
                sight(child->position(), 0.5f, kSoldierWeight);
                continue;
            }
            if (IsPickup(object)) sight(child->position(), 0.5f, kPickupWeight);
            if (Harmful(object))
                if (const auto* collider = object.GetComponent<engine::Collider>();
                    collider && collider->enabled()) {
                    const engine::Bounds box = collider->bounds();
                    const float ahead = glm::dot(box.center - origin, forward);
                    if (ahead > -4.0f && ahead < kHazardWatch) hazards.See(object, box);
                }
            visit(*child);
        }
    };
    visit(const_cast<LevelController*>(builder)->transform());
    hazards.End();
    // A hazard the front has passed still counts while the crowd's back (where the hero runs) is
    // under it.
    const float behind = -1.0f - std::max(0.0f, hazards.Along(lead ? lead->transform().position() : origin) -
                                                    hazards.Along(crowd->backwardAnchor));
    for (const HazardReader::Hazard& hazard : hazards.hazards()) {
        // Where a moving hazard has struck before, it strikes again: its whole reach is kept clear
        // where the path leaves room.
        if (hazard.reachMin <= hazard.reachMax && hazard.sweepFar >= behind &&
            hazard.sweepNear <= kHazardSight)
            sights.push_back({0.5f * (hazard.reachMin + hazard.reachMax), std::max(hazard.sweepNear, 0.0f),
                              0.5f * (hazard.reachMax - hazard.reachMin), kReachWeight, kReachMargin});
        if (!hazard.harmful || hazard.aheadFar < behind || hazard.aheadNear > kHazardSight) continue;
        sights.push_back({0.5f * (hazard.lateralMin + hazard.lateralMax), std::max(hazard.aheadNear, 0.0f),
                          0.5f * (hazard.lateralMax - hazard.lateralMin), kHazardWeight, kHazardMargin});
    }
    // The next hazard whose beat is known, as the crowd would run into it in its lane now.
    const auto across = [&](const engine::GameObject* m) {
        return m ? glm::dot(m->transform().position() - movement->RunningPathAnchor, right) : 0.0f;
    };
    HazardReader::Run run;
    run.lateralMin = std::min(across(crowd->LeftChar()), across(crowd->RightChar())) - kMemberRadius;
    run.lateralMax = std::max(across(crowd->LeftChar()), across(crowd->RightChar())) + kMemberRadius;
    run.front = hazards.Along(lead ? lead->transform().position() : origin) + kMemberRadius;
    run.back = std::min(hazards.Along(crowd->backwardAnchor), run.front) - kMemberRadius;
    run.speed = kRunSpeed;
    for (const auto& member : crowd->AlliesCrowd) {
        if (!member) continue;
        if (BattleController::IsHero(member->GetComponent<BaseEnemyObj>()))
            run.hero = static_cast<int>(run.members.size());
        run.members.emplace_back(across(member.Get()), hazards.Along(member->transform().position()));
    }
    run.heroWorth = kHeroWorth;
    // What the hero will run into, measured from where it runs: everywhere a hazard has struck, and
    // where a harmful one is now.
    if (run.hero >= 0) {
        const float behindLead =
            run.front - kMemberRadius - run.members[static_cast<std::size_t>(run.hero)].y;
        for (const HazardReader::Hazard& hazard : hazards.hazards()) {
            const auto add = [&](float near, float far, float low, float high) {
                if (far + behindLead < -1.0f || near + behindLead > kHeroSight) return;
                heroSights.push_back({0.5f * (low + high), std::max(near + behindLead, 0.0f),
                                      0.5f * (high - low), kHeroHazardWeight, kHeroMargin});
            };
            if (hazard.reachMin <= hazard.reachMax)
                add(hazard.sweepNear, hazard.sweepFar, hazard.reachMin, hazard.reachMax);
            if (hazard.harmful) add(hazard.aheadNear, hazard.aheadFar, hazard.lateralMin, hazard.lateralMax);
        }
    }
    crossing = hazards.NextCrossing(run, kCrossingReach);
    crowdFront = run.front;
    crowdDepth = run.front - run.back;
    crowdAcross = {run.lateralMin, run.lateralMax};
    // The stand after which the crowd runs through them losing the fewest members (none at best).
    start = std::isfinite(crossing.hit) ? hazards.BestStart(run, kCrossingReach, kLongestStand, kStandStep)
                                        : HazardReader::Start{};
    startAt = scene.time().time + start.wait;
    // The same crossing in every lane the crowd could take instead.
    laneHits.clear();
    laneStruck.clear();
    if (std::isfinite(crossing.leave)) {
        const float current = across(centre);
        for (int k = -kLaneSlots; k <= kLaneSlots; ++k) {
            run.shift = static_cast<float>(k) * kLaneStep - current;
            laneHits[k] = hazards.NextCrossing(run, kCrossingReach).hit;
            laneStruck[k] = hazards.StruckAfterWait(run, kCrossingReach, 0.0f);
        }
    }
}

bool Autoplay::WaitForGap(float lane, CrowdSpan span) {
    const AlliesMovement* movement = game.movement.Get();
    // The next hazard with a known beat would meet the crowd running on now: it waits outside
    // that hazard's sweep for a beat that lets it through.
    if (movement && !movement->boosting && travelled >= noWaitUntil && scene.time().time < startAt &&
        (waitFrames > 0 || !InASweep())) {
        if (++waitFrames > kMaxWaitFrames) {
            waitFrames = 0;
            noWaitUntil = travelled + kRunAfterWait;
            return false;
        }
        if (finger.pressed()) finger.SetUp();
        return true;
    }
    if (!movement || movement->boosting || travelled < noWaitUntil || (waitFrames == 0 && InASweep()) ||
        !HazardBlocks(lane, span)) {
        if (waitFrames > 0) {
            std::string near;
            for (const HazardReader::Hazard& h : hazards.hazards())
                if (h.aheadNear < 20.0f && h.aheadFar > -3.0f)
                    near +=
                        engine::Format(
                            " [{0:F1}..{1:F1} ahead, sweep {2:F1}..{3:F1} gap {4:F2} watched {5:F1}{6}{7}]",
                            h.aheadNear, h.aheadFar, h.sweepNear, h.sweepFar, h.gapLeft, h.watched,
                            h.harmful ? ", harmful" : "", h.rising ? ", rising" : "") +
                        (h.periodic ? ", periodic" : "");
            engine::Log::Debug(engine::Format("autoplay: goes after {0} frames (stand {1:F2} s, {2} struck):",
                                              waitFrames, start.wait, start.struck) +
                               near);
        }
        waitFrames = 0;
        return false;
    }
    if (++waitFrames > kMaxWaitFrames) {  // no gap comes: run on through it
        waitFrames = 0;
        noWaitUntil = travelled + kRunAfterWait;
        return false;
    }
    if (waitFrames == 1)
        engine::Log::Debug(
            engine::Format("autoplay: level {0}: waits {1:F1} units along the track", level, travelled));
    if (finger.pressed()) finger.SetUp();
    return true;
}

bool Autoplay::InASweep() const {
    return hazards.InAnySweep(crowdDepth, crowdAcross.x, crowdAcross.y, kSweepRoom);
}

bool Autoplay::HazardBlocks(float lane, CrowdSpan span) const {
    for (const HazardReader::Hazard& hazard : hazards.hazards()) {
        if (hazard.periodic) continue;  // its beat is foreseen instead
        // Crossing the whole sweep takes this long; a known gap must last that long.
        const float crossing = (hazard.sweepFar + span.left + span.right + kCrossMargin) / kRunSpeed;
        const bool gapTooShort = hazard.gapLeft >= 0 && hazard.gapLeft < crossing;
        if (!hazard.harmful && !hazard.rising && hazard.watched >= kLearnSeconds && !gapTooShort) continue;
        // A running crowd already inside the sweep goes on through; a waiting one stays while its
        // stretch of the sweep (seen or foreseen) reaches back to it.
        if (hazard.aheadFar < 0.0f || hazard.sweepNear > kStopDistance) continue;
        if (waitFrames == 0 && hazard.sweepNear < kInsideSweep) continue;
        if (lane + span.right < hazard.lateralMin || lane - span.left > hazard.lateralMax) continue;
        return true;
    }
    return false;
}

float Autoplay::ChooseLane(float current, CrowdSpan span) const {
    const AlliesMovement* movement = game.movement.Get();
    const float fence = movement ? movement->leftRightCheckingRange : 7.0f;
    const glm::vec2 limits = LaneLimits(fence, span, kLaneStep, current);
    float best = current;
    float bestScore = -1e9f;
    for (float lane = limits.x; lane <= limits.y + 1e-3f; lane += kLaneStep) {
        float score = -kLaneChangeCost * std::abs(lane - current);
        if (const auto hit = laneHits.find(static_cast<int>(std::lround(lane / kLaneStep)));
            hit != laneHits.end() && std::isfinite(hit->second))
            score += kForeseenHitWeight / (1.0f + hit->second);
        if (const auto struck = laneStruck.find(static_cast<int>(std::lround(lane / kLaneStep)));
            struck != laneStruck.end())
            score += kStruckMemberWeight * static_cast<float>(struck->second);
        if (heroOffset)
            for (const Sight& s : heroSights)
                if (std::abs(s.lateral - (lane + *heroOffset)) <= s.halfWidth + kHeroHalfWidth + s.margin)
                    score += s.weight / (1.0f + std::max(s.ahead, 0.0f) / 10.0f);
        for (const Sight& s : sights) {
            const float nearness = 1.0f + std::max(s.ahead, 0.0f) / 10.0f;
            if (lane + span.right < s.lateral - s.halfWidth - s.margin ||
                lane - span.left > s.lateral + s.halfWidth + s.margin)
                continue;
            score += s.weight / nearness;
        }
        if (score > bestScore) {
            bestScore = score;
            best = lane;
        }
    }
    return best;
}

// ---- After the level: the buttons a player presses.

bool Autoplay::TapFirstActive(std::initializer_list<std::string> paths) {
    engine::GameObject* canvas = game.canvas.Get();
    if (!canvas) return false;
    for (const std::string& path : paths) {
        engine::GameObject* target = Element(*canvas, path);
        if (target && target->activeInHierarchy()) {
            finger.TapElement(path);
            return true;
        }
    }
    return false;
}

engine::GameObject* Autoplay::Element(engine::GameObject& canvas, const std::string& path) {
    if (const auto it = elements.find(path); it != elements.end() && it->second) return it->second.Get();
    engine::GameObject* found = FindPath(canvas.transform(), path);
    if (found) elements[path] = engine::Ref<engine::GameObject>(found);
    return found;
}

void Autoplay::AnswerPanels() {
    if (finger.busy()) return;
    if (game.popups && game.popups->current) {
        (void)TapFirstActive({std::string(panels::kCloseButton)});
        return;
    }
    if (rewardAnswers.Answer()) return;
    (void)TapFirstActive({"notifFightPanel/backToMenuButton"});
}

// ---- After a frame: how the level goes.

std::optional<LevelReport> Autoplay::AfterFrame() {
    GameMaster* master = game.master.Get();
    AlliesController* crowd = game.crowd.Get();
    UIController* ui = game.ui.Get();
    if (!master || !crowd || !ui) {
        phase = Phase::Stopped;
        return Report(LevelOutcome::Timeout);
    }
    switch (phase) {
        case Phase::Menu:
            if (master->gameStates == GAME_STATES::INGAME) {
                if (level == 0) level = PlayerPrefsUtil::Level.Get();  // a level that started by itself
                bonus = PlayerPrefsUtil::memIdxbonusMap.Get() >= -1;
                tries = !bonus && level == lastLevel ? tries + 1 : 0;
                if (!bonus) lastLevel = level;
                phase = Phase::Running;
                levelStartFrame = frame;
                castleFrame = -1;
                castleMembers = 0;
                travelled = 0;
                lastCentre.reset();
                lastMembers = -1;
                missed = 0;
                joined = 0;
                fallen = 0;
                fallenTo.clear();
                memberPlaces.clear();
                heroAlong = false;
                heroFellTo.clear();
                outcome.reset();
                sights.clear();
                heroSights.clear();
                rewardAnswers.Reset();
                hazards.Reset();
                start = {};
                startAt = 0;
                waitFrames = 0;
                noWaitUntil = 0;
                baseVisited = false;
                bonusSummary.Begin();
                conquestDone = false;
            } else if (frame - panelStartFrame > limits.panelFrames) {
                return GiveUp("the menu did not start the level");
            }
            return std::nullopt;
        case Phase::Base:
            if (frame - baseStartFrame > limits.panelFrames) return GiveUp("the base visit did not end");
            return std::nullopt;
        case Phase::Conquest:
            if (frame - conquestStartFrame > limits.panelFrames) return GiveUp(conquestVisit.WaitingFor());
            return std::nullopt;
        case Phase::Running:
            if (bonus) bonusSummary.Watch();
            NoteTravel();
            if (crowd->AlliesCrowd.empty()) {
                LogDeath();
                outcome = LevelOutcome::Dead;
                castleMembers = 0;
                phase = Phase::AfterLevel;
            } else if (master->gameStates != GAME_STATES::INGAME) {  // the castle or the bonus map's end
                castleMembers =
                    castleFrame >= 0 ? castleMembers : static_cast<int>(crowd->AlliesCrowd.size());
                phase = Phase::AfterLevel;
            } else if (PastCastleDetector()) {
                if (castleFrame < 0) {
                    castleFrame = frame;
                    castleMembers = static_cast<int>(crowd->AlliesCrowd.size());
                    missed = 0;
                    std::function<void(engine::Transform&)> count = [&](engine::Transform& at) {
                        for (engine::Transform* child : at.Children()) {
                            if (!child->gameObject().activeInHierarchy()) continue;
                            if (child->gameObject().CompareTag(Utilities::NEUTRAL_CHAR_TAG))
                                ++missed;
                            else
                                count(*child);
                        }
                    };
                    if (game.builder) count(game.builder->transform());
                } else if (frame - castleFrame >= limits.castleWaitFrames) {
                    phase = Phase::Stopped;
                    finger.SetUp();
                    return Report(LevelOutcome::Castle);
                }
            }
            if (phase == Phase::AfterLevel) panelStartFrame = frame;
            if (frame - levelStartFrame > limits.framesPerLevel) return GiveUp("the run did not end");
            return std::nullopt;
        case Phase::AfterLevel: {
            if (bonus) bonusSummary.Watch();
            if (!outcome && Active(ui->winPanel)) {
                engine::Transform* title = ui->winPanel->transform().Find(std::string(panels::kWinTitle));
                const bool won = title && title->gameObject().activeSelf();
                outcome = !won ? LevelOutcome::Lose : bonus ? LevelOutcome::Bonus : LevelOutcome::Win;
            }
            if (!outcome && Active(ui->losePanel)) outcome = LevelOutcome::Dead;
            if (BackInMenu()) {
                LevelReport report = Report(outcome.value_or(LevelOutcome::Timeout));
                engine::Log::Debug(engine::Format(
                    "autoplay: level {0} {1}: {2} joined ({6} missed), {3} fell on the track, {4} at the "
                    "castle{5}",
                    report.level, OutcomeWord(report.outcome), joined, fallen, castleMembers,
                    [&] {
                        std::string to;
                        for (const auto& [name, count] : fallenTo)
                            to += engine::Format(" {0}x{1}", count, name);
                        if (!heroFellTo.empty()) to += "; the hero fell to " + heroFellTo;
                        return to;
                    }(),
                    missed));
                phase = Phase::Menu;
                panelStartFrame = frame;
                level = 0;
                menuSpending.NewVisit();
                return report;
            }
            if (frame - levelStartFrame > limits.framesPerLevel ||
                frame - panelStartFrame > limits.panelFrames)
                return GiveUp("the level's panels did not lead back to the menu");
            return std::nullopt;
        }
        case Phase::Stopped:
            return std::nullopt;
    }
    return std::nullopt;
}

bool Autoplay::AnswerUpdatePrompt() {
    const kalvo::sdk::SDKManager* sdk = kalvo::sdk::SDKManager::Instance;
    engine::GameObject* prompt = sdk ? sdk->updateGameController.Get() : nullptr;
    const bool up = prompt && prompt->activeInHierarchy();
    if (up && !promptUp) ++promptsShown;
    promptUp = up;
    if (!up) return false;
    const auto* controller = prompt->GetComponent<kalvo::sdk::UpdateGameController>();
    if (controller && controller->statusUpdate == 2) {
        phase = Phase::Stopped;
        finger.SetUp();
        stopNote = "a forced update prompt is up";
        return true;
    }
    if (finger.busy()) return true;
    if (finger.pressed()) {
        finger.SetUp();
        return true;
    }
    finger.TapElement("CanvasUpdate/PopupUpdate/btClose");
    return true;
}

bool Autoplay::ClickPromoOnce() {
    if (!clickPromo || promoClicked || !game.ui || !Active(game.ui->btOtherGame)) return false;
    promoClicked = true;
    return TapFirstActive({"MainMenu/btOtherGame"});
}

bool Autoplay::BackInMenu() const {
    const UIController* ui = game.ui.Get();
    const GameMaster* master = game.master.Get();
    if (!ui || !master || master->gameStates != GAME_STATES::MENU) return false;
    for (const auto* panel : {&ui->winPanel, &ui->losePanel, &ui->bonusGiftPanel, &ui->surpriseGift,
                              &ui->chestRewardPanel, &ui->notifFightPanel})
        if (Active(*panel)) return false;
    return Active(ui->menuUI);
}

bool Autoplay::PastCastleDetector() const {
    const LevelController* builder = game.builder.Get();
    const AlliesController* crowd = game.crowd.Get();
    const AlliesMovement* movement = game.movement.Get();
    const BattleController* castle = builder ? builder->currBattle.Get() : nullptr;
    engine::GameObject* lead = crowd ? crowd->TopChar() : nullptr;
    if (!castle || !movement || !lead) return false;
    const engine::Transform* detector = castle->transform().Find("EndgameDetector_PreBattle");
    if (!detector) return false;
    // On a track that turns, the castle may lie ahead and to a side: past its detector means on the
    // castle's own straight, beside the detector and beyond it.
    const glm::vec3 offset = lead->transform().position() - detector->position();
    const float along = glm::dot(offset, movement->ForwardDirection);
    return along >= 0.0f && along < kCastleReach &&
           std::abs(glm::dot(offset, movement->RightDirection)) < Utilities::RUNNING_PATH_WIDTH;
}

LevelReport Autoplay::GiveUp(std::string_view waitingFor) {
    phase = Phase::Stopped;
    finger.SetUp();
    KeepLevelUnpassed();
    const GameMaster* master = game.master.Get();
    std::string shown;
    if (engine::GameObject* canvas = game.canvas.Get())
        for (engine::Transform* child : canvas->transform().Children())
            if (child->gameObject().activeSelf()) shown += " " + child->gameObject().name();
    giveUpNote = engine::Format("{0} (game state {1}, end state {2}; shown:{3})", waitingFor,
                                master ? static_cast<int>(master->gameStates) : -1,
                                master ? static_cast<int>(master->endgameStates) : -1, shown);
    engine::Log::Debug(engine::Format("autoplay: gave up at frame {0}: {1}", frame, giveUpNote));
    return Report(LevelOutcome::Timeout);
}

void Autoplay::KeepLevelUnpassed() const {
    if (level == 0 || bonus) return;
    const int saved = PlayerPrefsUtil::Level.Get();
    if (saved == level) return;
    engine::Log::Debug(engine::Format(
        "autoplay: level {0} timed out, so the saved level {1} goes back to {0}", level, saved));
    PlayerPrefsUtil::Level.Set(level);
}

void Autoplay::LogDeath() const {
    std::string near;
    for (const HazardReader::Hazard& h : hazards.hazards())
        if (h.aheadNear < 3.0f && h.aheadFar > -3.0f)
            near += engine::Format(" [{0:F1}..{1:F1} across, {2:F1}..{3:F1} ahead, sweep {4:F1}{5}{6}]",
                                   h.lateralMin, h.lateralMax, h.aheadNear, h.aheadFar, h.sweepNear,
                                   h.harmful ? ", harmful" : "", h.rising ? ", rising" : "");
    engine::Log::Debug(
        engine::Format("autoplay: level {0}: the crowd died {1:F1} units along the track; hazards near:{2}",
                       level, travelled, near.empty() ? std::string(" none") : near));
}

void Autoplay::NoteTravel() {
    const AlliesController* crowd = game.crowd.Get();
    const AlliesMovement* movement = game.movement.Get();
    engine::GameObject* centre = crowd ? crowd->CenterChar() : nullptr;
    if (!centre || !movement) return;
    const int members = static_cast<int>(crowd->AlliesCrowd.size());
    if (lastMembers >= 0 && castleFrame < 0) {
        joined += std::max(0, members - lastMembers);
        fallen += std::max(0, lastMembers - members);
        if (members < lastMembers) {
            // Each fallen member is put down to what was nearest where it ran last.
            std::string to;
            for (const auto& [member, place] : memberPlaces)
                if (std::none_of(crowd->AlliesCrowd.begin(), crowd->AlliesCrowd.end(),
                                 [member](const auto& m) { return m.Get() == member; })) {
                    const std::string name = NearestHazard(place);
                    ++fallenTo[name];
                    to += " " + name;
                }
            const glm::vec3 right = movement->RightDirection;
            const auto lateral = [&](engine::GameObject* m) {
                return m ? glm::dot(m->transform().position() - movement->RunningPathAnchor, right) : 0.0f;
            };
            std::string near;
            for (const HazardReader::Hazard& h : hazards.hazards())
                if (h.aheadNear < 4.0f && h.aheadFar > -8.0f)
                    near += engine::Format(" [{0:F1}..{1:F1} reach {2:F1}..{3:F1} ahead {4:F1}..{5:F1}{6}]",
                                           h.lateralMin, h.lateralMax, h.reachMin, h.reachMax, h.aheadNear,
                                           h.aheadFar, h.harmful ? " harmful" : "");
            engine::Log::Debug(engine::Format("autoplay: fall {0}: crowd {1:F1}..{2:F1} ({3}) to{4}:{5}",
                                              lastMembers - members, lateral(crowd->LeftChar()),
                                              lateral(crowd->RightChar()), members, to, near));
        }
    }
    memberPlaces.clear();
    for (const auto& member : crowd->AlliesCrowd)
        if (member) memberPlaces.emplace_back(member.Get(), member->transform().position());
    bool hero = false;
    glm::vec3 heroNow = heroAt;
    float back = 1e9f, front = -1e9f;
    for (const auto& member : crowd->AlliesCrowd) {
        if (!member) continue;
        const float along = glm::dot(member->transform().position(), movement->ForwardDirection);
        back = std::min(back, along);
        front = std::max(front, along);
        if (BattleController::IsHero(member->GetComponent<BaseEnemyObj>())) {
            hero = true;
            heroNow = member->transform().position();
        }
    }
    if (heroAlong && !hero && castleFrame < 0) {
        heroFellTo = NearestHazard(heroAt) + engine::Format(" at {0:F0}", travelled);
        engine::Log::Debug(engine::Format(
            "autoplay: the hero fell {0:F1} units ahead of the crowd's back ({1:F1} deep, {2} members), "
            "{3:F1} across",
            heroPlace.x, heroPlace.y, lastMembers,
            glm::dot(heroAt - movement->RunningPathAnchor, movement->RightDirection)));
    }
    if (hero) heroPlace = {glm::dot(heroNow, movement->ForwardDirection) - back, front - back};
    heroAt = heroNow;
    heroAlong = hero;
    lastMembers = members;
    const glm::vec3 at = centre->transform().position();
    lastStep = lastCentre ? std::max(0.0f, glm::dot(at - *lastCentre, movement->ForwardDirection)) : 0.0f;
    travelled += lastStep;
    lastCentre = at;
}

int Autoplay::RetryPause() const {
    return tries == 0 ? 0 : (tries * kRetryPauseStep) % kRetryPauseCycle;
}

std::string Autoplay::NearestHazard() const {
    const AlliesController* crowd = game.crowd.Get();
    engine::GameObject* centre = crowd ? crowd->CenterChar() : nullptr;
    return centre ? NearestHazard(centre->transform().position()) : "?";
}

std::string Autoplay::NearestHazard(const glm::vec3& at) const {
    const LevelController* builder = game.builder.Get();
    if (!builder) return "?";
    // How far `at` lies outside a collider's box: 0 inside it, so a long log or a wide zone counts
    // from its nearest side rather than its middle.
    const auto outside = [&at](const engine::Collider& collider) {
        const engine::Bounds box = collider.bounds();
        return glm::length(glm::max(glm::abs(at - box.center) - box.extents, glm::vec3(0.0f)));
    };
    std::string best = "none";
    float bestDistance = 1e9f;
    std::function<void(engine::Transform&, const std::string&)> visit = [&](engine::Transform& node,
                                                                            const std::string& module) {
        for (engine::Transform* child : node.Children()) {
            engine::GameObject& object = child->gameObject();
            if (!object.activeInHierarchy()) continue;
            const std::string& where = module.empty() ? object.name() : module;
            if (object.name() == "EnemySoldier") {
                const float distance = glm::length(child->position() - at) - 6.0f;
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = where + "/EnemySoldier";
                }
            }
            // The machine gun kills whoever is in its zone, which carries no deadly tag.
            if (object.GetComponent<MachineGunObstacle>())
                if (const auto* zone = object.GetComponent<engine::Collider>(); zone && zone->enabled()) {
                    const float distance = outside(*zone);
                    if (distance < bestDistance) {
                        bestDistance = distance;
                        best = where + "/MachineGunObstacle";
                    }
                }
            if (Harmful(object))
                if (const auto* collider = object.GetComponent<engine::Collider>();
                    collider && collider->enabled()) {
                    const float distance = outside(*collider);
                    if (distance < bestDistance) {
                        bestDistance = distance;
                        best = where + "/" +
                               (child->parent() ? child->parent()->gameObject().name() + "/" : "") +
                               object.name();
                    }
                }
            visit(*child, where);
        }
    };
    visit(const_cast<LevelController*>(builder)->transform(), "");
    return bestDistance < 8.0f ? best : "none";
}

LevelReport Autoplay::Report(LevelOutcome result) const {
    const PlayerStats* stats = game.stats.Get();
    const LevelController* builder = game.builder.Get();
    const float length = builder ? builder->mapLength : 0.0f;
    const float share = castleFrame >= 0 || result == LevelOutcome::Win || result == LevelOutcome::Lose ? 1.0f
                        : length > 0 ? std::min(1.0f, travelled / length)
                                     : 0.0f;
    return {level != 0 ? level : PlayerPrefsUtil::Level.Get(),
            result,
            castleMembers,
            stats ? stats->currentCoins : 0,
            bonusSummary.Line(),
            rewardAnswers.report(),
            share};
}

}  // namespace app
