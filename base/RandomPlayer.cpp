/*
 * Takes the picker from a list of opponents to an attack. Init deals the opponents onto the slots,
 * StartRandom runs the spin as a routine, and the end of the spin fills the card that
 * PrepareTheFight needs before it attacks. The steps hand over through `filled`, which bounds the
 * draw, and `currentSelect`, which the card and the attack both read. OnEnable has to come before
 * Init, because it clears `filled` and puts the slots back to loading.
 */
#include "base/RandomPlayer.h"

#include <algorithm>

#include "base/BuildingPanel.h"
#include "base/BuildingSystem.h"
#include "base/ConquerSystemController.h"
#include "base/MainBuilding.h"
#include "base/OtherPlayerObj.h"
#include "base/PlayerBuilding.h"
#include "base/UiBits.h"
#include "base/WarriorBuilding.h"
#include "core/AudioManager.h"
#include "core/PlayerPrefsUtil.h"
#include "engine/core/Transform.h"
#include "engine/util/Random.h"
#include "sdk/FlagManager.h"

using kalvo::sdk::PlayerPrefsUtil;

namespace {

void PlaySound(std::string_view clip) {
    if (AudioManager* audio = AudioManager::Instance) audio->PlayOneShot(clip, 1.0f);
}

}  // namespace

// The slot number is the child's index under the holder. The result can be null, so callers test
// it.
OtherPlayerObj* RandomPlayer::Slot(int index) const {
    engine::GameObject* holder = parentT.Get();
    engine::Transform* child = holder ? holder->transform().GetChild(index) : nullptr;
    return child ? child->gameObject().GetComponent<OtherPlayerObj>() : nullptr;
}

void RandomPlayer::OnEnable() {
    base_ui::Bind(startBtn, base_ui::Call(this, &RandomPlayer::StartRandom));
    base_ui::Bind(fightBtn, base_ui::Call(this, &RandomPlayer::PrepareTheFight));
    base_ui::SetActive(startBtn, false);
    base_ui::SetChildActive(startBtn, 1, PlayerPrefsUtil::FirstTimeOpenBuilding.Get() < kHintTutorialStep);
    base_ui::SetActive(opponentPanel, false);
    // With `filled` at 0 a start does nothing, and with `last` at -1 the first spin has no earlier
    // slot to deselect.
    filled = 0;
    currentSelect = nullptr;
    last = -1;
    for (int i = 0; i < kSlotCount; ++i) {
        OtherPlayerObj* slot = Slot(i);
        if (!slot) continue;
        slot->gameObject().SetActive(true);
        slot->DeSelect();
        slot->setLoading();
    }
}

void RandomPlayer::Init(const std::vector<InfoOtherPlayer>& otherPlayerObjs) {
    const BuildingPanel* panel = buildingPanel.Get();
    filled = 0;
    for (int i = 0; i < kSlotCount; ++i) {
        OtherPlayerObj* slot = Slot(i);
        if (!slot) continue;
        // With 4 opponents, slots 0 to 3 are filled, 4 to 8 are hidden and `filled` ends at 4.
        if (i >= static_cast<int>(otherPlayerObjs.size())) {
            slot->gameObject().SetActive(false);
            continue;
        }
        slot->gameObject().SetActive(true);
        const InfoOtherPlayer& other = otherPlayerObjs[static_cast<std::size_t>(i)];
        // Pictures repeat in turn: with 4 of them, slot 5 gets picture 5 % 4 = 1. The test for an
        // empty list also keeps the modulo from dividing by zero.
        const std::string avt = panel && !panel->avts.empty()
                                    ? panel->avts[static_cast<std::size_t>(i) % panel->avts.size()]
                                    : "";
        slot->SetOtherInfo(other.buildingInfos, other.otherPlayerID, other.otherPlayerName,
                           other.otherCurrentCoin, other.otherDefendWarrior, other.otherCurrentworld,
                           other.otherAtkPower, other.otherCountryCode, avt);
        // Set from the index, not counted up, so a missing slot before a filled one stays inside
        // the draw; Spin therefore tests the slot it draws.
        filled = i + 1;
    }
    if (filled > 0) StartRoutine(ShowStartLater());
}

engine::Routine RandomPlayer::ShowStartLater() {
    co_await engine::Wait(kStartDelay);
    base_ui::SetActive(startBtn, true);
}

void RandomPlayer::StartRandom() {
    if (filled == 0) return;
    // Hidden before the spin, so a second press can't start another one that shares `last` and
    // `currentSelect`.
    base_ui::SetActive(startBtn, false);
    StartRoutine(Spin());
}

engine::Routine RandomPlayer::Spin() {
    int k = 0;
    // The limit is drawn again before each pass, from 15 to 24. The first 15 spins are certain;
    // with k at 20 only draws of 21 to 24 go on, and at 24 none does.
    while (k < engine::Random::Range(kMinSpins, kMaxSpins + 1)) {
        if (k > 0) co_await engine::Wait(kSpinSeconds);
        const int drawn = engine::Random::Range(0, filled);
        // The old slot is deselected before the new one is selected, because the same slot can be
        // drawn twice running and would otherwise end up without its highlight.
        if (OtherPlayerObj* previous = last >= 0 ? Slot(last) : nullptr) previous->DeSelect();
        OtherPlayerObj* slot = Slot(drawn);
        if (slot) slot->Select();
        PlaySound("SkinSelect");
        currentSelect = slot;
        last = drawn;
        ++k;
    }
    spins = k;
    co_await engine::Wait(kSpinSeconds);
    if (OtherPlayerObj* slot = currentSelect.Get()) slot->Pick();
    co_await engine::Wait(kCardDelay);
    PlaySound("SniperShoot");
    ShowCard();
}

void RandomPlayer::ShowCard() {
    OtherPlayerObj* slot = currentSelect.Get();
    if (!slot) return;
    const InfoOtherPlayer& other = slot->infoOther;
    BuildingSystem* system = BuildingSystem::Instance;
    ConquerSystemController* battle = system ? system->conquerSystem.Get() : nullptr;
    // Comes before the base is read, since the card's strength is worked out from the buildings
    // loaded here.
    if (battle) battle->LoadInfoBattle(other);
    const PlayerBuilding* base = battle ? battle->otherBuilding.Get() : nullptr;
    const auto* main = base ? dynamic_cast<const MainBuilding*>(base->BuildingOfType(0)) : nullptr;
    const auto* warriors = base ? dynamic_cast<const WarriorBuilding*>(base->BuildingOfType(1)) : nullptr;
    const long long defenders = other.otherDefendWarrior;
    // A hero damage of 50 with 3 defenders of 10 gives 50 + 3 * 10 = 80; a missing building counts
    // as 0.
    const long long attack =
        (main ? main->heroDamage : 0) + defenders * (warriors ? warriors->warriorDamage : 0);
    const long long health =
        (main ? main->heroHealth : 0) + defenders * (warriors ? warriors->warriorHealth : 0);
    base_ui::SetText(playerName, other.otherPlayerName);
    base_ui::SetText(power, "POWER: " + std::to_string(other.otherAtkPower));
    base_ui::SetText(world, "WORLD: " + std::to_string(other.otherCurrentworld));
    base_ui::SetText(atk, std::to_string(attack) + " ATK");
    base_ui::SetText(hp, std::to_string(health) + " HP");
    if (engine::Image* image = avatar.Get(); image && slot->avatar) image->SetSprite(slot->avatar->sprite());
    if (engine::Image* image = flag.Get())
        if (auto sprite = kalvo::sdk::FlagManager::Instance().getFlagSprite(other.otherCountryCode, "us"))
            image->SetSprite(sprite->name);
    base_ui::SetActive(opponentPanel, true);
}

void RandomPlayer::PrepareTheFight() {
    OtherPlayerObj* slot = currentSelect.Get();
    // `currentSelect` changes throughout the spin, so the shown card is the sign that the choice
    // has settled.
    if (!slot || !base_ui::IsShown(opponentPanel)) return;
    if (BuildingSystem* system = BuildingSystem::Instance) system->AttackOtherPlayer(slot->infoOther);
}
