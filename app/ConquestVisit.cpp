/*
 * Plays one conquest with a scripted finger, from the attack button through the opponent picker,
 * the battle and the result panel to the way back. Begin taps the button, notes the warriors owned
 * and clears the counters. BeforeFrame then moves on whenever the panel its step waits for is up,
 * and hands the report over once, on the frame it enters Done. WaitingFor puts the current step
 * into words for a run that gets stuck.
 */
#include "app/ConquestVisit.h"

#include <utility>

#include "app/BaseVisit.h"
#include "base/BuildingPanel.h"
#include "base/BuildingSystem.h"
#include "base/ConquerSystemController.h"
#include "base/PlayerBuilding.h"
#include "base/RandomPlayer.h"
#include "core/GameMaster.h"
#include "core/PlayerPrefsUtil.h"
#include "core/UIController.h"
#include "engine/input/ScriptedFinger.h"

namespace app {
namespace {

using kalvo::sdk::PlayerPrefsUtil;

// The menu offers attacks from this level on.
constexpr int kMenuAttackLevel = 5;
// Frames the result panel is read before the way back (its count-up takes 3 s at 40 frames a second).
constexpr int kResultReadFrames = 40 * 4;
// Frames the own base stands before the way back to the menu.
constexpr int kSettleFrames = 40;
// Frames the way back may take before the base's own back button is pressed anyway.
constexpr int kLeaveWaitFrames = 400;

bool Active(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeInHierarchy();
}

}  // namespace

// Both outcomes are padded to six characters, so the text after them starts in the same column.
std::string ConquestReport::Line() const {
    return std::string("conquest ") + (win ? "win   " : "lose  ") + "vs " + opponent +
           (bot ? " (bot)" : " (server)") + "  world " + std::to_string(world) + "  loot " +
           std::to_string(loot) + "  defenders lost " + std::to_string(defendersLost) + "  warriors lost " +
           std::to_string(warriorsLost) + "  chances " + std::to_string(chances);
}

ConquestVisit::ConquestVisit(content::GameScene game, engine::ScriptedFinger& finger)
    : game(std::move(game)), finger(finger) {}

// Without a chance left, neither button counts. Button 1 belongs to the fight notice and is enough
// at any level; button 0 is the menu's and also needs the level: at level 4 only the notice can
// start a visit.
bool ConquestVisit::Wanted() const {
    const UIController* ui = game.ui.Get();
    if (!ui || PlayerPrefsUtil::CurrentChanceAttack.Get() <= 0) return false;
    if (ui->attackOtherPlayerBtn.size() > 1 && Active(ui->attackOtherPlayerBtn[1])) return true;
    return PlayerPrefsUtil::Level.Get() >= kMenuAttackLevel && !ui->attackOtherPlayerBtn.empty() &&
           Active(ui->attackOtherPlayerBtn[0]);
}

void ConquestVisit::Begin() {
    const UIController* ui = game.ui.Get();
    // The same test as in Wanted, with the notice again preferred when both buttons show.
    const bool notice = ui && ui->attackOtherPlayerBtn.size() > 1 && Active(ui->attackOtherPlayerBtn[1]);
    finger.TapElement(notice ? "notifFightPanel/attackOtherPlayerBtn" : "MainMenu/attackOtherPlayerBtn");
    const PlayerBuilding* base = game.base ? game.base->playerBuilding.Get() : nullptr;
    // Kept for the result: 5 attackers now and 3 after the battle are reported as 2 lost.
    warriorsBefore = base ? base->attackWarrior : 0;
    report = {};
    resultFrames = 0;
    leaveFrames = 0;
    leaveWaitFrames = 0;
    step = Step::Search;
}

std::string ConquestVisit::WaitingFor() const {
    switch (step) {
        case Step::Search:
            return "the conquest's opponent picker";
        case Step::Fight:
            return "the picked opponent's card";
        case Step::Battle:
            return "the conquest's result panel";
        case Step::Result:
        case Step::Leave: {
            // What the way back shows, so a give-up line tells where it stuck.
            const BuildingPanel* panel = game.base ? game.base->buildingPanel.Get() : nullptr;
            // Builds a list such as \"result panel up, group bar down, back button down\"; a part
            // that is not set reads as down.
            std::string shown;
            if (panel)
                for (const auto& [name, part] : {std::pair{"result panel", &panel->endBattlePanel},
                                                 std::pair{"group bar", &panel->openGrControl},
                                                 std::pair{"back button", &panel->backToMenuBtn}})
                    shown +=
                        std::string(shown.empty() ? "" : ", ") + name + (Active(*part) ? " up" : " down");
            if (finger.busy()) shown += ", finger busy";
            return "the way back from the conquest (" + shown + ")";
        }
        case Step::Done:
            break;
    }
    return "nothing";
}

std::optional<ConquestReport> ConquestVisit::BeforeFrame() {
    if (step == Step::Done || finger.busy()) return std::nullopt;
    // The finger is lifted on a frame of its own before any step may tap again.
    if (finger.pressed()) {
        finger.SetUp();
        return std::nullopt;
    }
    BuildingSystem* system = game.base.Get();
    BuildingPanel* panel = system ? system->buildingPanel.Get() : nullptr;
    const RandomPlayer* picker =
        panel && panel->randomPlayerPanel ? panel->randomPlayerPanel->GetComponent<RandomPlayer>() : nullptr;
    // With the base screen or its picker gone no step could finish, so the visit ends with the
    // report as it stands.
    if (!panel || !picker) {
        step = Step::Done;
        return report;
    }
    // A world completed before the battle gives up the fight and heads back. From Battle on only
    // the frame is skipped, and the step resumes where it was.
    if (AnswerWorldComplete(game, finger, completing)) {
        if (step == Step::Search || step == Step::Fight) {
            report.fought = false;
            step = Step::Leave;
        }
        return std::nullopt;
    }
    switch (step) {
        case Step::Search:
            // The step changes together with the tap, so the picker is started once, and the next
            // step waits for the opponent's card.
            if (Active(picker->startBtn)) {
                finger.TapElement("randomPlayerPanel/startBtn");
                step = Step::Fight;
            }
            return std::nullopt;
        case Step::Fight:
            if (Active(picker->opponentPanel)) {
                finger.TapElement("opponentPanel/fightBtn");
                step = Step::Battle;
            }
            return std::nullopt;
        case Step::Battle:
            if (Active(panel->endBattlePanel)) step = Step::Result;
            return std::nullopt;
        case Step::Result: {
            // The first 159 frames only count; on the 160th the numbers are read and the way back
            // is tapped.
            if (++resultFrames < kResultReadFrames) return std::nullopt;
            const ConquerSystemController* battle = system->conquerSystem.Get();
            const GameMaster* master = GameMaster::Instance;
            const PlayerBuilding* base = system->playerBuilding.Get();
            if (battle) {
                report.win = battle->isDance;  // only a win dances
                report.opponent = battle->otherPlayerObj.otherPlayerName;
                // An opponent ID of \"0\" marks a bot; any other ID is reported as coming from the
                // server.
                report.bot = battle->otherPlayerObj.otherPlayerID == "0";
                report.world = battle->otherPlayerObj.otherCurrentworld;
            }
            // Loot and lost defenders come from the game master's totals and count as 0 when there
            // is none.
            report.loot = master ? master->otherCoinLost : 0;
            report.defendersLost = master ? master->otherDefendLost : 0;
            report.warriorsLost = base ? warriorsBefore - base->attackWarrior : 0;
            report.chances = PlayerPrefsUtil::CurrentChanceAttack.Get();
            finger.TapElement("endBattlePanel/backToMainBase");
            step = Step::Leave;
            return std::nullopt;
        }
        // Two counters run here, and only on frames where the finger is free. leaveFrames counts
        // frames with the group bar up and the result panel gone; leaveWaitFrames counts frames
        // with the result panel still up, and repeats the tap at 40, 80, 120 and so on.
        case Step::Leave:
            // Back in the own base once its group bar shows again after the clouds.
            if (Active(panel->openGrControl) && !Active(panel->endBattlePanel)) ++leaveFrames;
            // The result panel may still be up when the first tap came too early: tap it again.
            if (Active(panel->endBattlePanel) && ++leaveWaitFrames % kSettleFrames == 0)
                finger.TapElement("endBattlePanel/backToMainBase");
            // The usual way out opens on the 41st settled frame. If the result panel stays up, the
            // 401st waiting frame opens it instead, so a stuck panel cannot hold the visit by
            // itself. Either way the back button must be active.
            if ((leaveFrames > kSettleFrames || leaveWaitFrames > kLeaveWaitFrames) &&
                Active(panel->backToMenuBtn)) {
                finger.TapElement("buildingPanel/backToMenuButton");
                // The report goes out in the same frame as the tap, without waiting for the menu
                // to show.
                step = Step::Done;
                return report;
            }
            return std::nullopt;
        case Step::Done:
            break;
    }
    return std::nullopt;
}

}  // namespace app
