#include "app/HazardReader.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace app {

namespace {

// Slowest closing speed assumed, units per second, so a standing crowd still looks ahead in time.
constexpr float kMinClosingSpeed = 6.0f;
// Vertical speed above which a hazard under the path counts as coming up, units per second.
constexpr float kRisingSpeed = 0.3f;

}  // namespace

void HazardReader::Begin(const View& at, float crowdSpeed) {
    view = at;
    speed = std::max(crowdSpeed, kMinClosingSpeed);
    seen.clear();
    for (auto& [key, track] : tracks)
        track.seen = false;
}

bool HazardReader::AtCrowdHeight(const engine::Bounds& box) const {
    return box.max().y > view.ground + 0.05f && box.min().y < view.ground + kCrowdHeight;
}

void HazardReader::See(engine::GameObject& object, const engine::Bounds& box) {
    Track& track = tracks[&object];
    if (track.object.Get() != &object)
        track = Track{engine::Ref<engine::GameObject>(&object), box.center, view.time, view.time};
    const double dt = view.time - track.time;
    if (dt > 1e-6) track.velocity = (box.center - track.centre) / static_cast<float>(dt);
    track.centre = box.center;
    track.time = view.time;
    track.seen = true;

    const auto along = [&](const glm::vec3& p) { return glm::dot(p - view.lead, view.forward); };
    const auto across = [&](const glm::vec3& p) { return glm::dot(p - view.anchor, view.right); };
    const float depth = std::abs(view.forward.x) * box.extents.x + std::abs(view.forward.z) * box.extents.z;
    const float width = std::abs(view.right.x) * box.extents.x + std::abs(view.right.z) * box.extents.z;
    Hazard hazard;
    hazard.aheadNear = along(box.center) - depth;
    hazard.aheadFar = along(box.center) + depth;
    // The sweep is kept in the path's own measure, so it stays put while the crowd runs.
    const float pathNear = glm::dot(box.center, view.forward) - depth;
    const float headedNear =
        pathNear + std::min(0.0f, glm::dot(track.velocity, view.forward)) * kSweepForesight;
    track.sweepNear = std::min({track.sweepNear, pathNear, headedNear});
    hazard.sweepNear = track.sweepNear - glm::dot(view.lead, view.forward);
    hazard.watched = static_cast<float>(view.time - track.firstSeen);
    track.sweepFar = std::max(track.sweepFar, glm::dot(box.center, view.forward) + depth);
    hazard.sweepFar = track.sweepFar - glm::dot(view.lead, view.forward);

    const float arrival = std::clamp(std::max(hazard.aheadNear, 0.0f) / speed, 0.0f, kMaxForesight);
    engine::Bounds coming = box;
    coming.center += track.velocity * arrival;
    hazard.lateralMin = std::min(across(box.center), across(coming.center)) - width;
    hazard.lateralMax = std::max(across(box.center), across(coming.center)) + width;
    hazard.harmful = AtCrowdHeight(box) || AtCrowdHeight(coming);
    hazard.rising = !hazard.harmful && box.max().y <= view.ground + 0.05f && track.velocity.y > kRisingSpeed;
    if (AtCrowdHeight(box)) {
        track.reachMin = std::min(track.reachMin, across(box.center) - width);
        track.reachMax = std::max(track.reachMax, across(box.center) + width);
    }
    hazard.reachMin = track.reachMin;
    hazard.reachMax = track.reachMax;
    NoteSpell(track, AtCrowdHeight(box), hazard);
    seen.push_back(hazard);
}

void HazardReader::NoteSpell(Track& track, bool harmfulNow, Hazard& hazard) const {
    if (harmfulNow) {
        // A spell that began after the first look is whole: its length foretells the next one.
        if (track.harmlessSince > track.firstSeen) track.lastGap = view.time - track.harmlessSince;
        track.harmlessSince = -1;
        return;
    }
    if (track.harmlessSince < 0) track.harmlessSince = view.time;
    if (track.lastGap > 0)
        hazard.gapLeft = static_cast<float>(track.lastGap - (view.time - track.harmlessSince));
}

void HazardReader::End() {
    std::erase_if(tracks, [](const auto& entry) { return !entry.second.seen; });
}

void HazardReader::Reset() {
    tracks.clear();
    seen.clear();
}

}  // namespace app
