#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/media/Material.h"

class AllyStatus;
class AllyTurningNavigator;
class AlliesMovement;
class CharacterAnimator;
class GameMaster;

// The crowd: a component on the crowd's root object, whose living children are its members. At the
// start of each run the crowd is emptied and the hero created as its only member; neutral soldiers
// join by contact (`AlliesGatherer`) and members leave by `KillAnAlly`. Keeps four parallel lists of
// the living members in child order and the derived members (outermost on each side, foremost,
// rear anchor, centre). Other subsystems read the lists and may edit them directly, so a reader
// must not assume the four lists have the same length. Main thread only.
class AlliesController final : public engine::Component {
public:
    using MemberRef = engine::Ref<engine::GameObject>;

    // ---- Configured.
    // The scene's game-state controller.
    engine::Ref<GameMaster> gameMaster;
    // Dead members are moved under this object (the scene root when unset).
    engine::Ref<engine::GameObject> deadCharsContainer;
    // The hero's template.
    engine::Template heroPrefab;
    // Put on every member's skinned mesh; its colour is set by the colour theme. May be null.
    std::shared_ptr<engine::Material> allyMaterial;

    // ---- Living members, in child order (entry i of each list belongs to the i-th member).
    std::vector<MemberRef> AlliesCrowd;
    std::vector<engine::Ref<CharacterAnimator>> CharacterAnimators;
    std::vector<engine::Ref<AllyStatus>> AlliesStatus;
    std::vector<engine::Ref<AllyTurningNavigator>> AllyTurningNavigators;

    // ---- Derived members, rebuilt by UpdateCrowdAnchors and UpdateCenterChar.
    MemberRef leftChar;
    MemberRef rightChar;
    // World position of the rearmost member.
    glm::vec3 backwardAnchor{0.0f};
    MemberRef centerChar;
    MemberRef forwardChar;

    [[nodiscard]] engine::GameObject* LeftChar() const { return leftChar.Get(); }
    [[nodiscard]] engine::GameObject* RightChar() const { return rightChar.Get(); }
    [[nodiscard]] engine::GameObject* CenterChar() const { return centerChar.Get(); }
    [[nodiscard]] engine::GameObject* TopChar() const { return forwardChar.Get(); }

    // Empties the crowd (every child is moved under the game-state object and destroyed) and creates
    // the hero at the world origin as child 0, the only member and the centre.
    void Reset();
    // Rebuilds the four lists from the children; every member takes the crowd's current directions,
    // the crowd's material, and invulnerability while the crowd is boosting.
    void UpdateCrowdMembers();
    // Recomputes the outermost, foremost and rear members for the crowd's running direction.
    void UpdateCrowdAnchors();
    // Picks the member nearest the crowd's middle point as the centre.
    void UpdateCenterChar();
    // Members, then anchors.
    void OnCrowdGrowth();
    // Members, anchors, then centre.
    void UpdateAllCrowdData();
    // Removes the member `deadAlly` (moved under `deadCharsContainer`); the last one ends the run
    // through `GameMaster::OnGameOver`. An object that is not a current member is ignored, so the
    // game over comes once.
    void KillAnAlly(engine::GameObject* deadAlly);
    // Sets `invulnerable` on every member's status.
    void UpdateCrowdImmortalityStatus(bool invulnerable);

    // True when `member` is in `AlliesCrowd`.
    [[nodiscard]] bool IsMember(const engine::GameObject* member) const;

protected:
    void Start() override;

private:
    [[nodiscard]] AlliesMovement* Movement() const;
};
