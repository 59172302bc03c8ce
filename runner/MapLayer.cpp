/*
 * Turns the builder's list of modules into placed objects by walking a point along the running
 * direction. For each module a step is worked out first, by separate rules for generated, fixed
 * and bonus maps; then the point moves, the copy is put there and its anchor may take a pickup.
 * The direction lives in the builder and changes at turns, so steps must run in list order and the
 * castle or chest comes last. Straight pieces also go into the builder's segment lists for the
 * scenery. The placed flags and gathered modules are not reset, hence one object per laying.
 */
#include "runner/MapLayer.h"

#include <cmath>
#include <numbers>

#include "battle/BaseEnemyObj.h"
#include "battle/BattleController.h"
#include "battle/BonusLevelController.h"
#include "battle/EndgameController.h"
#include "core/GameMaster.h"
#include "core/PlayerPrefsUtil.h"
#include "core/Saturating.h"
#include "core/Utilities.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "runner/EnvironmentController.h"

namespace {

using kalvo::sdk::PlayerPrefsUtil;

constexpr glm::vec3 kForward{0, 0, 1};
// On a first play of a fixed level the sword goes to an anchor at least this far from the map's own
// "ItemAnchor" point, so that two pickups never stand on one spot.
constexpr float kMinSwordDistanceFromItemAnchor = 10.0f;

[[nodiscard]] glm::quat YawRotation(float yaw) {
    return engine::EulerToQuat({0.0f, yaw, 0.0f});
}

}  // namespace

// Passing x before z measures the angle from +z towards +x: (1, 0, 0) gives 90 and (-1, 0, 0)
// gives -90. A straight-back direction whose x is negative zero comes out as -180, which the
// return turns into 180 to keep one value per direction.
float MapLayer::YawOf(const glm::vec3& direction) {
    const float yaw = std::atan2(direction.x, direction.z) * 180.0f / std::numbers::pi_v<float>;
    return yaw <= -180.0f ? 180.0f : yaw;
}

// With 10 entries in mapStart, levels up to 10 count as fixed, on a retry too.
bool MapLayer::IsFixedLevel() const {
    return level <= static_cast<int>(builder.mapStart.size());
}

// Not the opposite of IsFixedLevel: a retried fixed level satisfies both. It is stepped by the
// generated rules, yet gets no key or gift and takes its sword from PlaceSwordOnFixedLevel.
bool MapLayer::IsGeneratedMap() const {
    return !IsFixedLevel() || retry;
}

void MapLayer::Lay() {
    level = PlayerPrefsUtil::Level.Get();
    bonusState = PlayerPrefsUtil::memIdxbonusMap.Get();
    retry = PlayerPrefsUtil::IsSecondPlay.Get() == 1;
    Clear();
    for (const auto& entry : builder.listCurr) {
        if (entry) {
            modules.push_back(entry.Get());
        } else {
            engine::Log::Debug("checkplay: lay: a module of the map no longer exists and is skipped");
        }
    }
    if (modules.empty()) {
        engine::Log::Debug(engine::Format("checkplay: lay: level {0} has no module to lay", level));
        return;
    }
    LayStartBoxes(*modules.front());
    // Must precede the loop, because PlacePickups reads the plan made here.
    PlanSword();
    hasFixedModules = IsFixedLevel() && bonusState == -2;
    for (std::size_t i = 0; i < modules.size(); ++i)
        LayModule(i);
    // The scenery is dressed once, for every segment of the map: dressing it again after each
    // module would show the same tiles in the end at a cost that grows with the square of the map.
    const bool bonusMap = bonusState != -2;
    ShowScenery(bonusMap, bonusMap ? modules.front()->length : 0.0f);
    PlaceSwordOnFixedLevel();
    // A laying without key or gift raises the counter that feeds PickupChance, so later maps
    // become likelier to have one. Fixed levels place neither and therefore count here as well.
    if (!keyPlaced && !giftPlaced)
        PlayerPrefsUtil::countKeyGift.Set(SaturatingAdd(PlayerPrefsUtil::countKeyGift.Get(), 1));
    if (bonusState != -2) {
        FinishBonusMap();
        return;
    }
    PlaceCastle();
}

void MapLayer::Clear() {
    engine::Transform& root = builder.transform();
    // The loop runs over a copy of the child list, so destroying objects cannot disturb it. It
    // starts at 1 to spare child 0, which SetPermanentPartActive shows and hides.
    const std::vector<engine::Transform*> children = root.Children();
    for (std::size_t i = 1; i < children.size(); ++i)
        engine::Destroy(&children[i]->gameObject());
    builder.mapLength = 0.0f;
    SetDirection(kForward);
    point = glm::vec3(0.0f);
    builder.environmentPos.clear();
    builder.environmentForward.clear();
    builder.environmentLength.clear();
}

void MapLayer::LayStartBoxes(const ItemMapModel& first) {
    if (first.posStart < 1) return;
    const ItemMapModel* box = builder.prefabStart.Get();
    // A box spans two box lengths and is centred in its span: posStart 6 puts boxes at 1, 3 and 5
    // box lengths and adds 6 to the map length.
    for (int j = 0; j < first.posStart / 2; ++j) {
        if (box) {
            const glm::vec3 at{0.0f, 0.0f, builder.boxLength * static_cast<float>(2 * j + 1)};
            builder.InstantiateItemMap(box->pathRes, at, glm::quat(1, 0, 0, 0), &builder.transform());
        }
        builder.mapLength += 2.0f * builder.boxLength;
    }
    if (!box) engine::Log::Debug("checkplay: lay: no start box is configured");
    AddSegment(kForward * (2.0f * builder.boxLength), 2.0f * builder.boxLength);
}

void MapLayer::PlanSword() {
    // Drawn before the guard, so the generator advances by one draw even where no sword is
    // allowed.
    const int draw = engine::Random::Range(0, 100);
    if (level < 4 || bonusState != -2) return;
    // A retry needs a draw below 5 and a first play one below 30; a first play of level 8 gets its
    // sword planned whatever the draw.
    swordPlanned = retry ? draw < 5 : (draw < 30 || level == 8);
    if (swordPlanned) swordSlot = engine::Random::Range(0, 3);
}

void MapLayer::LayModule(std::size_t index) {
    ItemMapModel& module = *modules[index];
    glm::vec3 step{0.0f};
    bool tapToSpawn = false;
    if (bonusState == -2) {
        step = IsGeneratedMap() ? GeneratedStep(index) : FixedMapStep(module);
    } else {
        tapToSpawn = module.gameObject().GetComponent<BonusLevelController>() != nullptr;
        if (tapToSpawn) {
            // This kind of module is instantiated without a pose and with the permanent part
            // hidden. Its step stays zero, so the point does not move, though its length still
            // counts towards the map.
            SetPermanentPartActive(false);
            engine::Instantiate(builder.LoadItemTemplate(module.pathRes), &builder.transform());
            bonusLevelLaid = true;
            if (GameMaster* master = GameMaster::Instance) master->isBonusLevel = true;
        } else {
            step = BonusStep(*modules.front());
        }
    }
    builder.mapLength += module.length;
    point += step;
    if (tapToSpawn) return;
    SetPermanentPartActive(true);
    PlaceCopy(module, IsGeneratedMap());
    // PlaceCopy has just pointed itemAnchor at the laid copy, so this test has to come after it.
    if (module.itemAnchor && !IsFixedLevel()) PlacePickups(index, module);
}

// The point stands for the centre of a straight module or the pivot of a turn, and a step leads
// from one such spot to the next. Two straights take half of each length, so 20 followed by 30
// gives 25. Next to a turn, its own pivot offsets replace that half.
glm::vec3 MapLayer::GeneratedStep(std::size_t index) {
    const ItemMapModel& module = *modules[index];
    // A copy, so that the way into a turn still follows the old direction after SetDirection has
    // stored the new one.
    const glm::vec3 direction = builder.tempoForwardDirection;
    if (index == 0) {
        const float start = builder.boxLength * static_cast<float>(module.posStart);
        if (module.IsTurn()) {
            SetDirection(module.toDirection);
            return direction * (Utilities::TURNING_PATH_NEAR_PIVOT_OFFSET + start);
        }
        const glm::vec3 step = direction * (module.length / 2.0f + start);
        // The caller moves the point after this method returns, so the centre has to be given as
        // point + step.
        AddSegment(point + step, module.length);
        return step;
    }
    const ItemMapModel& prev = *modules[index - 1];
    glm::vec3 step{0.0f};
    if (module.IsTurn()) {
        step =
            (prev.IsTurn() ? prev.pivotToOutBound : direction * (prev.length / 2.0f)) + module.inBoundToPivot;
        SetDirection(module.toDirection);
        return step;
    }
    step = prev.IsTurn() ? prev.pivotToOutBound + direction * (module.length / 2.0f)
                         : direction * ((prev.length + module.length) / 2.0f);
    AddSegment(point + step, module.length);
    return step;
}

// A fixed map is one object with its parts as children, so the returned step covers just the start
// boxes. The cursor visits the parts to record straight segments and to leave the direction as the
// last turn sets it; it places nothing.
glm::vec3 MapLayer::FixedMapStep(const ItemMapModel& map) {
    const glm::vec3 step =
        builder.tempoForwardDirection * (builder.boxLength * static_cast<float>(modules.front()->posStart));
    glm::vec3 cursor = point + step;
    const ItemMapModel* prev = nullptr;
    for (const engine::Transform* child : map.gameObject().transform().Children()) {
        const ItemMapModel* part = child->gameObject().GetComponent<ItemMapModel>();
        // Children without a model are passed over and leave prev alone, so the next part still
        // joins the last real one.
        if (!part) continue;
        const glm::vec3 direction = builder.tempoForwardDirection;
        if (part->IsTurn()) {
            cursor += (prev == nullptr
                           ? glm::vec3(0.0f)
                           : (prev->IsTurn() ? prev->pivotToOutBound : direction * (prev->length / 2.0f))) +
                      part->inBoundToPivot;
            SetDirection(part->toDirection);
        } else {
            cursor += prev == nullptr  ? direction * (part->length / 2.0f)
                      : prev->IsTurn() ? prev->pivotToOutBound + direction * (part->length / 2.0f)
                                       : direction * ((prev->length + part->length) / 2.0f);
            AddSegment(cursor, part->length);
        }
        prev = part;
    }
    return step;
}

// With length 20, posStart 6 and boxLength 2 the step is 10 + 12 = 22, the centre of the first
// module.
glm::vec3 MapLayer::BonusStep(const ItemMapModel& first) {
    return builder.tempoForwardDirection *
           (first.length / 2.0f + builder.boxLength * static_cast<float>(first.posStart));
}

void MapLayer::PlaceCopy(ItemMapModel& module, bool generated) {
    // Turns keep the identity rotation, matching their pivot offsets, which the steps add
    // unrotated. Other modules are rotated to the running direction.
    const glm::quat rotation =
        module.IsTurn() ? glm::quat(1, 0, 0, 0) : YawRotation(builder.tempoDirectionUnityAngle);
    engine::GameObject* copy =
        builder.InstantiateItemMap(module.pathRes, point, rotation, &builder.transform());
    ItemMapModel* laid = copy ? copy->GetComponent<ItemMapModel>() : nullptr;
    if (hasFixedModules && copy) {
        if (generated) {
            if (laid && !module.IsTurn()) fixedModules.emplace_back(laid);
        } else {
            for (const engine::Transform* child : copy->transform().Children()) {
                if (auto* part = child->gameObject().GetComponent<ItemMapModel>())
                    fixedModules.emplace_back(part);
                // A later match replaces an earlier one. Without a match the point keeps its
                // far-off starting value of -1000 on each axis, so anchors near the origin pass
                // the distance test.
                if (child->gameObject().name().find("ItemAnchor") != std::string::npos)
                    fixedAnchorPoint = child->position();
            }
        }
    }
    // Written to the list entry, not the copy, so that the pickup code can find the placed anchor.
    // A failed copy empties it, and the module then takes no pickup.
    module.itemAnchor = laid ? laid->itemAnchor : engine::Ref<engine::GameObject>();
}

namespace {

// `base` + `perLevel` * `counter` − `offset` in percent, saturated: all three come from the save file.
int PickupChance(int base, int perLevel, int counter, int offset) {
    return SaturatingAdd(base, SaturatingSub(SaturatingMul(perLevel, counter), offset));
}

}  // namespace

void MapLayer::PlacePickups(std::size_t index, const ItemMapModel& module) {
    const engine::GameObject& anchor = *module.itemAnchor;
    const int counter = PlayerPrefsUtil::countKeyGift.Get();
    if (!keyPlaced && !giftPlaced) {
        const int draw = engine::Random::Range(0, 100);
        // A counter above 2 forces a pickup, so a run of maps without one ends at the next module
        // with an anchor on a level that is not fixed.
        const int chance =
            counter > 2 ? 100 : PickupChance(PlayerPrefsUtil::PerGetKeyAndGift.Get(), 7, counter, 21);
        if (draw <= chance) {
            PlayerPrefsUtil::countKeyGift.Set(0);
            if (engine::Random::Range(0, 100) >= 51) {
                Place(builder.keyItemPrefab, anchor);
                keyPlaced = true;
            } else {
                Place(builder.giftItemPrefab, anchor);
                giftPlaced = true;
            }
            // Leaving here keeps the sword off an anchor that has just been used; a planned sword
            // waits for a later module.
            return;
        }
    } else if (!giftPlaced) {
        const int draw = engine::Random::Range(0, 100);
        if (draw <= PickupChance(PlayerPrefsUtil::PerGetOnlyKeyOrGift.Get(), 2, counter, 6)) {
            Place(builder.giftItemPrefab, anchor);
            giftPlaced = true;
            return;
        }
    }
    // The slot is the earliest index allowed, not an exact one: with slot 1 and a gift on module
    // 1, the sword goes to the next module that has an anchor and no new key or gift.
    if (swordPlanned && !swordPlaced && static_cast<int>(index) >= swordSlot) {
        Place(builder.attackItemPrefab, anchor);
        swordPlaced = true;
    }
}

void MapLayer::PlaceSwordOnFixedLevel() {
    if (!swordPlanned || swordPlaced || !IsFixedLevel()) return;
    // A retry tries exactly the module at the slot and gives up if it has no anchor. A first play
    // searches the map's parts from the slot onwards, and may also end without a sword.
    if (retry) {
        const auto slot = static_cast<std::size_t>(swordSlot);
        if (slot < modules.size() && modules[slot]->itemAnchor) {
            Place(builder.attackItemPrefab, *modules[slot]->itemAnchor);
            swordPlaced = true;
        }
        return;
    }
    for (std::size_t j = static_cast<std::size_t>(swordSlot); j < fixedModules.size(); ++j) {
        const ItemMapModel* part = fixedModules[j].Get();
        if (!part || !part->itemAnchor) continue;
        if (glm::distance(part->itemAnchor->transform().position(), fixedAnchorPoint) >
            kMinSwordDistanceFromItemAnchor) {
            Place(builder.attackItemPrefab, *part->itemAnchor);
            swordPlaced = true;
            return;
        }
    }
}

void MapLayer::Place(const engine::Template& pickup, const engine::GameObject& anchor) {
    if (!pickup) {
        engine::Log::Debug("checkplay: lay: a pickup template is not configured");
        return;
    }
    engine::Instantiate(pickup, anchor.transform().position(), glm::quat(1, 0, 0, 0), &builder.transform());
}

void MapLayer::FinishBonusMap() {
    // A map with a tap module ends without a chest.
    if (bonusLevelLaid) return;
    if (!builder.mapItemFinalBonus) {
        engine::Log::Debug("checkplay: lay: no final-bonus template is configured");
        return;
    }
    // The point is the last module's centre, so half its length reaches the far edge.
    const glm::vec3 at = point + builder.tempoForwardDirection * (modules.back()->length / 2.0f);
    engine::Instantiate(builder.mapItemFinalBonus, at, glm::quat(1, 0, 0, 0), &builder.transform());
}

void MapLayer::PlaceCastle() {
    const int castles = static_cast<int>(builder.listCastle.size());
    // An index outside the list asks for a new castle; the check is repeated because the list may
    // be empty or the entry null.
    if (builder.idxCastleCurr < 0 || builder.idxCastleCurr >= castles) builder.GenCastle();
    if (builder.idxCastleCurr < 0 || builder.idxCastleCurr >= castles ||
        !builder.listCastle[builder.idxCastleCurr]) {
        engine::Log::Debug("checkplay: lay: no castle is configured");
        return;
    }
    const BattleController& castle = *builder.listCastle[builder.idxCastleCurr];
    const ItemMapModel& last = *modules.back();
    const glm::vec3 direction = builder.tempoForwardDirection;
    glm::vec3 at{0.0f};
    glm::quat rotation{1, 0, 0, 0};
    // A generated map puts the castle at the far edge of the last module. A fixed map has it
    // measured from the end of the start boxes, by the map's own offset or its full length.
    if (IsGeneratedMap()) {
        at = point + direction * (last.length / 2.0f);
        rotation = YawRotation(YawOf(direction));
    } else {
        const glm::vec3 start =
            direction * (builder.boxLength * static_cast<float>(modules.front()->posStart));
        at = last.castlePosFixed ? start + last.castlePos : start + direction * last.length;
        rotation = engine::EulerToQuat(last.castleRotation);
    }
    engine::GameObject* copy = builder.InstantiateItemMap(castle.pathRes, at, rotation, &builder.transform());
    builder.currBattle = copy ? copy->GetComponent<BattleController>() : nullptr;
    // Handed over before the null check, so a failed copy also clears the castle held there.
    if (EndgameController::Instance) EndgameController::Instance->battleController = builder.currBattle;
    BattleController* battle = builder.currBattle.Get();
    if (!battle) return;
    for (const auto& record : builder.ListEnemys) {
        if (record->typeEnemy != 1) continue;
        if (last.castlePosFixed) {
            battle->SpawnBoss(true, *record, glm::vec3(0.0f), last.castleRotation.y);
        } else {
            battle->SpawnBoss(false, *record, direction, builder.tempoDirectionUnityAngle);
        }
        // One boss at most: the first record of type 1 wins.
        break;
    }
}

// The three lists run in parallel, one index per segment. The current direction is stored, so a
// segment must be added before a later turn changes it.
void MapLayer::AddSegment(const glm::vec3& centre, float length) {
    builder.environmentPos.push_back(centre);
    builder.environmentForward.push_back(builder.tempoForwardDirection);
    builder.environmentLength.push_back(length);
}

// Direction and angle are set together here so that they cannot drift apart.
void MapLayer::SetDirection(const glm::vec3& direction) {
    builder.tempoForwardDirection = direction;
    builder.tempoDirectionUnityAngle = YawOf(direction);
}

void MapLayer::ShowScenery(bool goldCollectingMap, float bonusMapLength) {
    if (EnvironmentController* scenery = EnvironmentController::Instance) {
        scenery->DisplayElements(goldCollectingMap, bonusMapLength, builder.environmentPos,
                                 builder.environmentForward, builder.environmentLength);
    }
}

void MapLayer::SetPermanentPartActive(bool active) {
    if (engine::Transform* part = builder.transform().GetChild(0)) part->gameObject().SetActive(active);
}
