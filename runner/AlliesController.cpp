/*
 * Keeps the crowd's bookkeeping in step with the scene hierarchy. The root's children are the
 * source: UpdateCrowdMembers rebuilds the four lists from them, UpdateCrowdAnchors finds the
 * outermost members from the lists, and UpdateCenterChar finds the centre from the anchors, so
 * they have to run in that order. Reset and KillAnAlly change the children first and then run the
 * rebuild. Running directions and the boosting flag come from AlliesMovement and are passed on to
 * the members' statuses.
 */
#include "runner/AlliesController.h"

#include <algorithm>

#include "battle/CharacterAnimator.h"
#include "core/GameMaster.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/media/Renderer.h"
#include "engine/util/Log.h"
#include "runner/AlliesMovement.h"
#include "runner/AllyStatus.h"
#include "runner/AllyTurningNavigator.h"

namespace {

// Which way "further out" points for each derived member, for one running direction.
struct AnchorAxes {
    glm::vec3 left;
    glm::vec3 right;
    glm::vec3 front;
};

// The directions in which left, right and front members are sought, or false for a running
// direction other than the three the track uses (then member 0 stands for all of them).
bool AxesFor(const glm::vec3& forward, AnchorAxes& axes) {
    // The comparisons are exact, so a direction that is even slightly off an axis counts as
    // unknown. When running towards +x, left is +z: of two members at z = 2 and z = -1, the first
    // is further left.
    if (forward == glm::vec3(0, 0, 1)) {
        axes = {{-1, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    } else if (forward == glm::vec3(1, 0, 0)) {
        axes = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}};
    } else if (forward == glm::vec3(-1, 0, 0)) {
        axes = {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}};
    } else {
        return false;
    }
    return true;
}

}  // namespace

void AlliesController::Start() {
    Reset();
}

AlliesMovement* AlliesController::Movement() const {
    const GameMaster* master = gameMaster.Get();
    // The game-state controller's reference wins over a component on this object. The result can
    // still be null, and callers then assume running along +z without a boost.
    if (master && master->alliesMovement) return master->alliesMovement.Get();
    return gameObject().GetComponent<AlliesMovement>();
}

bool AlliesController::IsMember(const engine::GameObject* member) const {
    if (!member) return false;
    return std::any_of(AlliesCrowd.begin(), AlliesCrowd.end(),
                       [member](const MemberRef& entry) { return entry.Get() == member; });
}

void AlliesController::Reset() {
    engine::Transform& root = transform();
    engine::Transform* keeper = gameMaster ? &gameMaster->transform() : nullptr;
    // Counting down keeps the indexes still to visit valid while children leave the root. Each
    // child is moved away before it is destroyed, so the rebuild below finds only the new hero
    // whenever destruction takes effect.
    for (int i = root.childCount() - 1; i >= 0; --i) {
        engine::Transform* child = root.GetChild(i);
        if (!child) continue;
        child->SetParent(keeper, true);
        engine::Destroy(&child->gameObject());
    }
    AlliesCrowd.clear();
    if (heroPrefab) {
        engine::Instantiate(heroPrefab, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), &root);
    } else {
        engine::Log::Debug("AlliesController: no hero template; the crowd starts empty");
    }
    UpdateCrowdMembers();
    UpdateCrowdAnchors();
    UpdateCenterChar();
}

void AlliesController::UpdateCrowdMembers() {
    const AlliesMovement* movement = Movement();
    const bool boosting = movement && movement->boosting;
    const glm::vec3 forward = movement ? movement->ForwardDirection : glm::vec3(0, 0, 1);
    const glm::vec3 right = movement ? movement->RightDirection : glm::vec3(1, 0, 0);

    AlliesCrowd.clear();
    CharacterAnimators.clear();
    AlliesStatus.clear();
    AllyTurningNavigators.clear();
    for (engine::Transform* child : transform().Children()) {
        engine::GameObject& member = child->gameObject();
        if (!member.IsAlive()) continue;
        auto* status = member.GetComponent<AllyStatus>();
        // A child without a status, or with a dead one, is left out of all four lists. A missing
        // animator or navigator still adds an empty entry, which keeps the indexes aligned.
        if (!status || status->isDeath) continue;
        AlliesCrowd.emplace_back(&member);
        CharacterAnimators.emplace_back(member.GetComponent<CharacterAnimator>());
        AlliesStatus.emplace_back(status);
        AllyTurningNavigators.emplace_back(member.GetComponent<AllyTurningNavigator>());
        if (allyMaterial) {
            if (auto* mesh = member.GetComponentInChildren<engine::SkinnedMeshRenderer>(true))
                mesh->SetSharedMaterial(allyMaterial);
        }
        // Invulnerability is only switched on here, which covers soldiers who join in mid-boost.
        // Switching it off is left to UpdateCrowdImmortalityStatus.
        if (boosting) status->invulnerable = true;
        status->forwardDirection = forward;
        status->rightDirection = right;
    }
}

void AlliesController::UpdateCrowdAnchors() {
    const size_t n = AlliesCrowd.size();
    if (n == 0) return;
    engine::GameObject* first = AlliesCrowd[0].Get();
    if (n == 1) {
        leftChar = rightChar = forwardChar = first;
        return;
    }
    const AlliesMovement* movement = Movement();
    AnchorAxes axes{};
    const bool known = AxesFor(movement ? movement->ForwardDirection : glm::vec3(0, 0, 1), axes);
    engine::GameObject *left = first, *right = first, *front = first, *rear = first;
    if (known && first) {
        // Strictly further out replaces the candidate, so ties keep the earlier member.
        auto further = [](engine::GameObject* candidate, engine::GameObject* best, const glm::vec3& axis) {
            return glm::dot(candidate->transform().position(), axis) >
                   glm::dot(best->transform().position(), axis);
        };
        for (size_t i = 1; i < n; ++i) {
            engine::GameObject* member = AlliesCrowd[i].Get();
            if (!member) continue;
            if (further(member, left, axes.left)) left = member;
            if (further(member, right, axes.right)) right = member;
            if (further(member, front, axes.front)) front = member;
            // Negating the front axis turns the same test into a search for the rearmost: with z
            // at 3, 7 and 5 the products are -3, -7 and -5, so the member at 3 wins.
            if (further(member, rear, -axes.front)) rear = member;
        }
    }
    leftChar = left;
    rightChar = right;
    forwardChar = front;
    // This is a copied position, not a reference, so it stays where the rear member stood at this
    // call while the crowd runs on.
    if (rear) backwardAnchor = rear->transform().position();
}

void AlliesController::UpdateCenterChar() {
    const size_t n = AlliesCrowd.size();
    if (n == 0) return;
    engine::GameObject* candidate = AlliesCrowd[0].Get();
    // A lone member does not return here, because the code below must still set the centre flag in
    // its status.
    if (n == 1) centerChar = candidate;
    if (!candidate) return;

    auto positionOr = [candidate](const MemberRef& member) {
        return member ? member->transform().position() : candidate->transform().position();
    };
    const glm::vec3 left = positionOr(leftChar);
    const glm::vec3 right = positionOr(rightChar);
    const glm::vec3 front = positionOr(forwardChar);
    // The middle lies halfway between the side members in x and between the rear and front in z.
    // With sides at x = -2 and 4, rear z = 10 and front z = 16, it is x = 1, z = 13.
    const glm::vec3 middle{left.x + (right.x - left.x) * 0.5f, left.y,
                           backwardAnchor.z + (front.z - backwardAnchor.z) * 0.5f};

    // Every listed flag is cleared before one is set, so a former centre does not keep its mark.
    for (const auto& status : AlliesStatus)
        if (status) status->centerChar = false;
    float best = glm::distance(candidate->transform().position(), middle);
    for (size_t i = 1; i < n; ++i) {
        engine::GameObject* member = AlliesCrowd[i].Get();
        if (!member) continue;
        const float distance = glm::distance(member->transform().position(), middle);
        if (distance < best) {
            best = distance;
            candidate = member;
        }
    }
    centerChar = candidate;
    if (auto* status = candidate->GetComponent<AllyStatus>()) status->centerChar = true;
}

void AlliesController::OnCrowdGrowth() {
    UpdateCrowdMembers();
    UpdateCrowdAnchors();
}

void AlliesController::UpdateAllCrowdData() {
    UpdateCrowdMembers();
    UpdateCrowdAnchors();
    UpdateCenterChar();
}

void AlliesController::KillAnAlly(engine::GameObject* deadAlly) {
    // A second death of one member (two obstacles in one step, a duel walker) would otherwise rebuild
    // an already empty crowd and end the run twice.
    if (!IsMember(deadAlly)) return;
    // The member has to leave the root before the rebuild, which reads the root's children.
    deadAlly->transform().SetParent(deadCharsContainer ? &deadCharsContainer->transform() : nullptr, true);
    UpdateCrowdMembers();
    if (AlliesCrowd.empty()) {
        if (GameMaster* master = gameMaster.Get()) {
            master->OnGameOver();
        } else {
            engine::Log::Debug("AlliesController: the crowd is lost but no game-state controller is set");
        }
        return;
    }
    UpdateCrowdAnchors();
    // The centre is searched for again only when it was the member lost; otherwise it stays, even
    // if another member is now nearer the middle.
    if (!IsMember(centerChar.Get())) UpdateCenterChar();
}

void AlliesController::UpdateCrowdImmortalityStatus(bool invulnerable) {
    for (const auto& status : AlliesStatus)
        if (status) status->invulnerable = invulnerable;
}
