/*
 * Keeps a motion history for each hazard and uses it to tell where hazards are, how far they sweep
 * and when the crowd can run past them. A look runs Begin, then See per collider, then End: Begin
 * fixes the path's frame, See updates the lasting track and appends a Hazard to the look's list,
 * and End drops tracks that got no See. Once See has found a repeating period, NextCrossing,
 * StruckAfterWait and BestStart replay the recorded cycle against a running crowd. InAnySweep
 * reads just the look's list. Tracks hold path measures independent of the crowd's position, so
 * they last until the path's frame changes.
 */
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
// Looks kept per hazard, seconds; the periods tried (seconds) and the largest mean mismatch (units)
// between the motion and itself one period earlier for a period to count.
constexpr double kHistorySeconds = 9.0;
constexpr float kShortestPeriod = 0.8f;
// With the extra second of overlap FindPeriod asks for, the longest period needs 7 s of looks,
// which fits in the 9 s kept.
constexpr float kLongestPeriod = 6.0f;
constexpr float kPeriodStep = 0.05f;
constexpr float kPeriodMismatch = 0.25f;
// Time step of the meeting check, seconds, and the room kept around a hazard, units.
constexpr float kHitStep = 0.05f;
constexpr float kHitRoom = 0.5f;
// Speed from which a hazard whose beat is not known counts as coming (units per second), and how
// long its motion is carried on, seconds.
constexpr float kDriftSpeed = 1.0f;
constexpr float kDriftForesight = 1.5f;
// A member's own radius, units.
constexpr float kMemberRoom = 0.4f;

}  // namespace

// Stored across and along values hold only in the frame they were measured in, so a new direction
// or a sideways move of the middle line measures them again. An anchor that merely slides forward
// along the same line changes nothing. The new view must be stored before Remeasure, which reads
// it.
void HazardReader::Begin(const View& at, float crowdSpeed) {
    const bool turned = glm::dot(at.forward, view.forward) < 0.999f ||
                        std::abs(glm::dot(at.anchor - view.anchor, at.right)) > 1e-3f;
    view = at;
    if (turned) Remeasure();
    speed = std::max(crowdSpeed, kMinClosingSpeed);
    seen.clear();
    for (auto& [key, track] : tracks)
        track.seen = false;
}

// The 5 cm margin keeps a box lying flush with the ground from counting. With the ground at 0, a
// box counts when its top is above 0.05 and its bottom is below 2.0.
bool HazardReader::AtCrowdHeight(const engine::Bounds& box) const {
    return box.max().y > view.ground + 0.05f && box.min().y < view.ground + kCrowdHeight;
}

void HazardReader::See(engine::GameObject& object, const engine::Bounds& box) {
    Track& track = tracks[&object];
    // The map is keyed by address, so a new entry, or one whose Ref no longer gives this object,
    // starts afresh. Its time is set to this look, which makes dt zero below and leaves the
    // velocity at zero until a second look.
    if (track.object.Get() != &object)
        track = Track{engine::Ref<engine::GameObject>(&object), box.center, view.time, view.time};
    const double dt = view.time - track.time;
    if (dt > 1e-6) track.velocity = (box.center - track.centre) / static_cast<float>(dt);
    track.centre = box.center;
    track.time = view.time;
    track.seen = true;

    const auto along = [&](const glm::vec3& p) { return glm::dot(p - view.lead, view.forward); };
    const auto across = [&](const glm::vec3& p) { return glm::dot(p - view.anchor, view.right); };
    // Projects the box's half extents onto the path's horizontal axes. Running along z, extents of
    // (2, 1, 0.5) give a depth of 0.5 and a width of 2.
    const float depth = std::abs(view.forward.x) * box.extents.x + std::abs(view.forward.z) * box.extents.z;
    const float width = std::abs(view.right.x) * box.extents.x + std::abs(view.right.z) * box.extents.z;
    Hazard hazard;
    hazard.aheadNear = along(box.center) - depth;
    hazard.aheadFar = along(box.center) + depth;
    // The sweep is kept in the path's own measure, so it stays put while the crowd runs.
    const float pathNear = glm::dot(box.center, view.forward) - depth;
    // Only motion towards the crowd stretches the near edge: at -4 units per second it moves 1.2
    // units nearer, while a receding hazard adds 0.
    const float headedNear =
        pathNear + std::min(0.0f, glm::dot(track.velocity, view.forward)) * kSweepForesight;
    track.sweepNear = std::min({track.sweepNear, pathNear, headedNear});
    hazard.sweepNear = track.sweepNear - glm::dot(view.lead, view.forward);
    hazard.watched = static_cast<float>(view.time - track.firstSeen);
    track.sweepFar = std::max(track.sweepFar, glm::dot(box.center, view.forward) + depth);
    hazard.sweepFar = track.sweepFar - glm::dot(view.lead, view.forward);

    // Seconds until the crowd gets there: 3 units at speed 6 give 0.5 s, 12 units are capped at 1
    // s, and a hazard already alongside or behind gives 0.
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
    // One sample per moment keeps the times strictly rising, which the search and the division in
    // At depend on.
    if (track.history.empty() || view.time - track.history.back().time > 1e-6) {
        Sample sample{view.time};
        sample.atHeight = AtCrowdHeight(box);
        sample.centre = box.center;
        sample.extents = box.extents;
        Measure(sample);
        track.history.push_back(sample);
    }
    // The newest sample is as old as this look at most by a hair, so the loop stops before the
    // history is empty.
    while (view.time - track.history.front().time > kHistorySeconds)
        track.history.pop_front();
    FindPeriod(track);
    hazard.periodic = track.period > 0;
    seen.push_back(hazard);
}

void HazardReader::Measure(Sample& sample) const {
    sample.lateral = glm::dot(sample.centre - view.anchor, view.right);
    // Measured from the world's origin, not from the crowd's front, so samples taken at different
    // looks can be compared while the crowd moves.
    sample.along = glm::dot(sample.centre, view.forward);
    sample.halfWidth = std::abs(view.right.x) * sample.extents.x + std::abs(view.right.z) * sample.extents.z;
    sample.halfDepth =
        std::abs(view.forward.x) * sample.extents.x + std::abs(view.forward.z) * sample.extents.z;
}

// Rebuilds the extremes from the kept samples alone, so sweep and reach older than the history are
// lost, as is the stretch See adds for approaching motion. The period is left for the next See to
// find.
void HazardReader::Remeasure() {
    for (auto& [key, track] : tracks) {
        track.sweepNear = 1e9f;
        track.sweepFar = -1e9f;
        track.reachMin = 1e9f;
        track.reachMax = -1e9f;
        for (Sample& sample : track.history) {
            Measure(sample);
            track.sweepNear = std::min(track.sweepNear, sample.along - sample.halfDepth);
            track.sweepFar = std::max(track.sweepFar, sample.along + sample.halfDepth);
            if (!sample.atHeight) continue;
            track.reachMin = std::min(track.reachMin, sample.lateral - sample.halfWidth);
            track.reachMax = std::max(track.reachMax, sample.lateral + sample.halfWidth);
        }
    }
}

HazardReader::Sample HazardReader::At(const Track& track, double time) {
    const std::deque<Sample>& h = track.history;
    if (time <= h.front().time) return h.front();
    if (time >= h.back().time) return h.back();
    const auto next = std::lower_bound(h.begin(), h.end(), time,
                                       [](const Sample& sample, double t) { return sample.time < t; });
    const Sample& b = *next;
    const Sample& a = *(next - 1);
    const float t = static_cast<float>((time - a.time) / std::max(b.time - a.time, 1e-6));
    Sample blended = t < 0.5f ? a : b;
    blended.time = time;
    blended.lateral = a.lateral + (b.lateral - a.lateral) * t;
    blended.along = a.along + (b.along - a.along) * t;
    return blended;
}

// Slides the history over itself: for a trial period of 2 s, the sample at 5.0 s is compared with
// the place at 3.0 s. The period is cleared first, so a motion that stops repeating becomes
// unknown again.
void HazardReader::FindPeriod(Track& track) {
    track.period = 0;
    const std::deque<Sample>& h = track.history;
    if (h.size() < 8) return;
    const double span = h.back().time - h.front().time;
    bool moves = false;
    for (const Sample& sample : h)
        if (std::abs(sample.lateral - h.front().lateral) + std::abs(sample.along - h.front().along) > 0.2f ||
            sample.atHeight != h.front().atHeight)
            moves = true;
    if (!moves) return;  // a standing hazard stays where it is: the lanes keep clear of it
    float best = kPeriodMismatch;
    // A trial period needs a second of overlap beyond itself, so 0.8 s is first tried once the
    // history spans 1.8 s.
    for (float period = kShortestPeriod; period <= kLongestPeriod && period + 1.0 <= span;
         period += kPeriodStep) {
        float mismatch = 0;
        int count = 0;
        for (const Sample& sample : h) {
            // Without this, At would hand back the oldest sample for times before the history and
            // distort the mean.
            if (sample.time - period < h.front().time) continue;
            const Sample earlier = At(track, sample.time - period);
            mismatch += std::abs(sample.lateral - earlier.lateral) + std::abs(sample.along - earlier.along) +
                        (sample.atHeight != earlier.atHeight ? 1.0f : 0.0f);
            ++count;
        }
        if (count < 6) continue;
        mismatch /= static_cast<float>(count);
        // The strict comparison keeps the shorter period on a tie, so a multiple of the true beat
        // wins only by fitting better.
        if (mismatch < best) {
            best = mismatch;
            track.period = period;
        }
    }
}

// A known period is also what FirstHit needs to finish, so its callers ask here first. With the
// crowd's back at 10, a sweep ending at 9.6 still counts, as the 0.5 room takes it to 10.1.
bool HazardReader::Ahead(const Track& track, const Run& run, float reach) const {
    if (track.period <= 0 || track.history.empty()) return false;
    return track.sweepFar + kHitRoom >= run.back && track.sweepNear - run.front <= reach;
}

float HazardReader::FirstHit(const Track& track, const Run& run, float wait, float until,
                             std::vector<char>* struck) {
    const double now = track.history.back().time;
    float first = std::numeric_limits<float>::infinity();
    for (float t = 0; t <= until; t += kHitStep) {
        // Folds a future moment back into the recorded cycle: with now at 10 s and a period of 2
        // s, t = 3 goes from 13 to 11 to 9. A period of 0 would never leave this loop.
        double when = now + t;
        while (when > now)
            when -= track.period;
        const Sample at = At(track, when);
        if (!at.atHeight) continue;
        const float moved = run.speed * std::max(0.0f, t - wait);
        const float front = run.front + moved;
        const float back = run.back + moved;
        // Cheap test against the crowd's whole box before the members are looked at one by one.
        if (at.along - at.halfDepth - kHitRoom > front || at.along + at.halfDepth + kHitRoom < back) continue;
        if (at.lateral - at.halfWidth - kHitRoom > run.lateralMax + run.shift ||
            at.lateral + at.halfWidth + kHitRoom < run.lateralMin + run.shift)
            continue;
        // With no members given, touching the box is already a meeting.
        bool touched = run.members.empty();
        for (std::size_t i = 0; i < run.members.size(); ++i) {
            const glm::vec2& m = run.members[i];
            if (std::abs(m.x + run.shift - at.lateral) > at.halfWidth + kHitRoom + kMemberRoom ||
                std::abs(m.y + moved - at.along) > at.halfDepth + kHitRoom + kMemberRoom)
                continue;
            touched = true;
            // Without a list to fill, one touched member settles the question; with one, the rest
            // must be checked too.
            if (!struck) break;
            (*struck)[i] = 1;
        }
        if (!touched) continue;
        first = std::min(first, t);
        if (!struck) return first;
    }
    return first;
}

// Carries the last two looks on in a straight line, for 1.5 s at most: at 3 units per second that
// covers 4.5 units. Members stay in place since the crowd is standing, and without members nothing
// is marked.
void HazardReader::MarkDrift(const Track& track, const Run& run, float wait, std::vector<char>& struck) {
    const std::deque<Sample>& h = track.history;
    if (h.size() < 2 || !h.back().atHeight || run.members.empty()) return;
    const Sample& a = h[h.size() - 2];
    const Sample& b = h.back();
    const float dt = static_cast<float>(b.time - a.time);
    if (dt <= 1e-4f) return;
    const float acrossSpeed = (b.lateral - a.lateral) / dt;
    const float alongSpeed = (b.along - a.along) / dt;
    if (std::abs(acrossSpeed) + std::abs(alongSpeed) < kDriftSpeed) return;
    for (float t = 0; t <= std::min(wait, kDriftForesight); t += kHitStep) {
        const float lateral = b.lateral + acrossSpeed * t;
        const float along = b.along + alongSpeed * t;
        for (std::size_t i = 0; i < run.members.size(); ++i)
            if (std::abs(run.members[i].x + run.shift - lateral) <= b.halfWidth + kHitRoom + kMemberRoom &&
                std::abs(run.members[i].y - along) <= b.halfDepth + kHitRoom + kMemberRoom)
                struck[i] = 1;
    }
}

HazardReader::Crossing HazardReader::NextCrossing(const Run& run, float reach) const {
    Crossing next;
    if (run.speed <= 0) return next;
    for (const auto& [key, track] : tracks) {
        if (!Ahead(track, run, reach)) continue;
        next.sweepNear = std::min(next.sweepNear, track.sweepNear);
        const float leave = std::max(0.0f, (track.sweepFar + kHitRoom - run.back) / run.speed);
        // The first hazard replaces the infinite default, which would otherwise win each max;
        // later ones can only lengthen the time.
        next.leave = std::isfinite(next.leave) ? std::max(next.leave, leave) : leave;
        // Searching no further than the earliest hit so far loses nothing, since a later one could
        // not lower the minimum.
        next.hit = std::min(next.hit, FirstHit(track, run, 0, std::min(leave, next.hit)));
    }
    return next;
}

int HazardReader::StruckAfterWait(const Run& run, float reach, float wait) const {
    if (run.speed <= 0) return 0;
    std::vector<char> struck(std::max<std::size_t>(run.members.size(), 1), 0);
    bool met = false;
    for (const auto& [key, track] : tracks) {
        if (!Ahead(track, run, reach)) continue;
        const float leave = wait + std::max(0.0f, (track.sweepFar + kHitRoom - run.back) / run.speed);
        // FirstHit stands before the "or" so that it runs even when a meeting is already known;
        // swapped, later hazards would leave their members unmarked.
        met = std::isfinite(FirstHit(track, run, wait, leave, &struck)) || met;
    }
    // A hazard whose beat is not known yet may still come at a standing crowd.
    if (wait > 0)
        for (const auto& [key, track] : tracks)
            if (track.period <= 0) MarkDrift(track, run, wait, struck);
    met = met || std::find(struck.begin(), struck.end(), 1) != struck.end();
    if (!met) return 0;
    if (run.members.empty()) return 1;
    const bool heroStruck =
        run.hero >= 0 && static_cast<std::size_t>(run.hero) < struck.size() && struck[run.hero];
    // The hero is already in the count once, hence the minus 1: three struck including a hero
    // worth 5 give 3 + 4 = 7.
    return static_cast<int>(std::count(struck.begin(), struck.end(), 1)) +
           (heroStruck ? run.heroWorth - 1 : 0);
}

// Waits are tried from shortest to longest, so the first clear one is the shortest on the grid,
// and among equal losses the earlier wait stays. The step must be above zero for the loop to
// advance; the small slack keeps rounding from dropping the last wait.
HazardReader::Start HazardReader::BestStart(const Run& run, float reach, float longest, float step) const {
    Start best{0, false, std::numeric_limits<int>::max()};
    for (float wait = 0; wait <= longest + 1e-4f; wait += step) {
        const int struck = StruckAfterWait(run, reach, wait);
        if (struck == 0) return {wait, true, 0};
        if (struck < best.struck) best = {wait, false, struck};
    }
    return best;
}

void HazardReader::NoteSpell(Track& track, bool harmfulNow, Hazard& hazard) const {
    if (harmfulNow) {
        // A spell that began after the first look is whole: its length foretells the next one.
        if (track.harmlessSince > track.firstSeen) track.lastGap = view.time - track.harmlessSince;
        track.harmlessSince = -1;
        return;
    }
    // A spell already running at the first look gets a start equal to firstSeen, so the strict
    // test above refuses its length: its real beginning was not seen.
    if (track.harmlessSince < 0) track.harmlessSince = view.time;
    // With a last spell of 1.5 s and 0.9 s gone, 0.6 s are left. A spell that outlasts the
    // previous one goes negative, which readers take as unknown.
    if (track.lastGap > 0)
        hazard.gapLeft = static_cast<float>(track.lastGap - (view.time - track.harmlessSince));
}

// Distances are relative to the front member at the look, so the crowd spans from -depth to 0. An
// empty reach has min above max and must not enter the min and max below, so the current extent
// stands in for it.
bool HazardReader::InAnySweep(float depth, float lateralMin, float lateralMax, float room) const {
    return std::any_of(seen.begin(), seen.end(), [&](const Hazard& hazard) {
        const bool reached = hazard.reachMin <= hazard.reachMax;
        const float left = std::min(hazard.lateralMin, reached ? hazard.reachMin : hazard.lateralMin);
        const float right = std::max(hazard.lateralMax, reached ? hazard.reachMax : hazard.lateralMax);
        return hazard.sweepNear < room && hazard.sweepFar + room > -depth && left < lateralMax + room &&
               right > lateralMin - room;
    });
}

// A forgotten hazard that turns up again starts with no history, so its period has to be learned
// anew.
void HazardReader::End() {
    std::erase_if(tracks, [](const auto& entry) { return !entry.second.seen; });
}

// The view stays, which does no harm: with no tracks left, a changed frame at the next Begin has
// nothing to measure again.
void HazardReader::Reset() {
    tracks.clear();
    seen.clear();
}

}  // namespace app
