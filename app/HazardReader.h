#pragma once

#include <deque>
#include <limits>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/physics/Bounds.h"

namespace engine {
class GameObject;
}

namespace app {

// Reads the track's hazards as a player does: where each harmful collider is now, how it moves (from
// its last positions) and so where it will be when the crowd gets there, and whether it is at the
// crowd's height at all (a log sunk under the path harms nobody). Also keeps, per hazard, how near
// its sweep has come to the crowd, so the crowd can wait outside it. Looks are a few frames apart;
// positions are in the path's frame. Main thread only.
class HazardReader final {
public:
    // Where the crowd stands at a look.
    struct View {
        glm::vec3 lead;     // the front member, for distances ahead
        glm::vec3 forward;  // the running direction
        glm::vec3 right;
        glm::vec3 anchor;  // a point of the path's middle line
        float ground = 0;  // the crowd's feet, world height
        double time = 0;   // game time, seconds
    };
    // One hazard as the crowd will meet it.
    struct Hazard {
        float lateralMin = 0, lateralMax = 0;  // across the path, now and where it is headed
        float aheadNear = 0, aheadFar = 0;     // along the path from the front member, now
        float sweepNear = 0;   // the nearest its sweep has come, along the path from the front member
        bool harmful = false;  // at the crowd's height now or when the crowd reaches it
        bool rising = false;   // under the crowd's height and coming up
        float watched = 0;     // seconds it has been watched: a motion is known after a cycle or so
        float sweepFar = 0;    // the farthest its sweep has reached, along the path from the front member
        // Seconds left of its harmless spell, judged by the last whole one; negative when unknown
        // (harmful now, or no whole spell seen yet).
        float gapLeft = -1;
        // Across the path, everywhere it has been at the crowd's height so far; empty (min > max)
        // until it has been.
        float reachMin = 1e9f, reachMax = -1e9f;
        // Its motion repeats with a known period.
        bool periodic = false;
    };

    // Height above the feet up to which a hazard touches the crowd, units.
    static constexpr float kCrowdHeight = 2.0f;
    // Longest look into a hazard's future, seconds: beyond it a tweened motion turns.
    static constexpr float kMaxForesight = 1.0f;
    // How far ahead in time a sweep is stretched by the motion seen, seconds.
    static constexpr float kSweepForesight = 0.3f;

    // Starts a look; `crowdSpeed` in units per second (how fast the crowd closes in).
    void Begin(const View& view, float crowdSpeed);
    // One harmful collider's box in this look.
    void See(engine::GameObject& object, const engine::Bounds& box);
    // Ends the look: hazards not seen since the last one are forgotten.
    void End();
    // Forgets everything (a new level).
    void Reset();

    [[nodiscard]] const std::vector<Hazard>& hazards() const { return seen; }
    // True when the sweep of a hazard of the last look reaches, with `room` to spare, a crowd that
    // runs `depth` units back from its front member and across the path from `lateralMin` to
    // `lateralMax`: a crowd that stood there could be struck. Across, a hazard reaches everywhere it
    // has been at the crowd's height, or where it is now.
    [[nodiscard]] bool InAnySweep(float depth, float lateralMin, float lateralMax, float room) const;

    // The crowd as it will run: across the path from `lateralMin` to `lateralMax`, its front and
    // back along the path's own measure (`Along`) now, closing at `speed` units per second.
    struct Run {
        float lateralMin = 0, lateralMax = 0;
        float front = 0, back = 0;
        float speed = 0;
        // Each member's centre now, across and along the path's own measure; when given, a meeting
        // is a hazard touching a member, not the crowd's whole box.
        std::vector<glm::vec2> members;
        // Shifts the crowd across the path (another lane), units.
        float shift = 0;
        // The member of `members` that is the hero (-1 for none), and how many members it counts
        // for when members are struck: the crowd would rather lose a few others than the hero.
        int hero = -1;
        int heroWorth = 1;
    };
    // The hazards whose motion repeats (their period known) up to `reach` ahead of the crowd's
    // front and whose sweep its back has not passed: the seconds `run` takes to leave them all
    // behind, the seconds until the first meets `run` on the way (+infinity when none does) and the
    // nearest edge of their sweeps. No such hazard: all +infinity.
    struct Crossing {
        float leave = std::numeric_limits<float>::infinity();
        float hit = std::numeric_limits<float>::infinity();
        float sweepNear = std::numeric_limits<float>::infinity();  // along, the path's own measure
    };
    [[nodiscard]] Crossing NextCrossing(const Run& run, float reach) const;
    // The crowd's best start: it stands for `wait` seconds where it is, then runs on at its speed
    // until its back has left every hazard of `NextCrossing` behind. `clear` when no hazard meets it
    // on the way (standing included); else the wait that leaves the fewest members `struck`.
    struct Start {
        float wait = 0;
        bool clear = true;
        int struck = 0;
    };
    // Tries waits every `step` seconds up to `longest`.
    [[nodiscard]] Start BestStart(const Run& run, float reach, float longest, float step) const;
    // The members of `run` a hazard touches when it stands `wait` seconds first, the hero counted
    // `heroWorth` times (with no members given: 1 when the crowd's box meets one, else 0).
    [[nodiscard]] int StruckAfterWait(const Run& run, float reach, float wait) const;
    // The path's own measure along the running direction, and across from the middle line.
    [[nodiscard]] float Along(const glm::vec3& p) const { return glm::dot(p, view.forward); }

private:
    // Where a hazard was at one look: across and along the path (its centre), half its width and
    // depth, and whether it was at the crowd's height.
    struct Sample {
        double time = 0;
        float lateral = 0, along = 0;
        float halfWidth = 0, halfDepth = 0;
        bool atHeight = false;
        // The box in the world, to measure it again in the frame of a new straight.
        glm::vec3 centre{0.0f}, extents{0.0f};
    };
    struct Track {
        engine::Ref<engine::GameObject> object;
        glm::vec3 centre{0.0f};
        double time = 0;
        double firstSeen = 0;
        glm::vec3 velocity{0.0f};
        float sweepNear = 1e9f;  // along the path, from the path's own origin (not the crowd)
        float sweepFar = -1e9f;
        double harmlessSince = -1;  // game time its harmless spell began; -1 while harmful
        double lastGap = 0;         // length of its last whole harmless spell, seconds
        float reachMin = 1e9f;      // across the path, where it has been at the crowd's height
        float reachMax = -1e9f;
        bool seen = false;
        std::deque<Sample> history;  // the last looks, oldest first
        float period = 0;            // seconds after which its motion repeats; 0 while unknown
    };
    // The sample of `track` at `time` (between two looks: positions blended, the nearer height).
    [[nodiscard]] static Sample At(const Track& track, double time);
    // Seconds until `track` first meets `run` standing `wait` seconds and then running on, up to
    // `until` seconds; +infinity when it does not. With `struck`, goes on to `until` and marks every
    // member it touches.
    [[nodiscard]] static float FirstHit(const Track& track, const Run& run, float wait, float until,
                                        std::vector<char>* struck = nullptr);
    // Marks the members of `run` that `track`, whose beat is not known yet, runs into while the
    // crowd stands `wait` seconds, its last motion carried on for a short while.
    static void MarkDrift(const Track& track, const Run& run, float wait, std::vector<char>& struck);
    // The tracks `NextCrossing` weighs for `run`.
    [[nodiscard]] bool Ahead(const Track& track, const Run& run, float reach) const;
    // Finds the period of the track's motion from its history.
    static void FindPeriod(Track& track);

    [[nodiscard]] bool AtCrowdHeight(const engine::Bounds& box) const;
    // The box's place in the path's frame of the current look.
    void Measure(Sample& sample) const;
    // After a turn: every hazard's history, sweep and reach measured again in the new path's frame.
    void Remeasure();
    // Follows the hazard's harmless spells and tells how much of the current one is left.
    void NoteSpell(Track& track, bool harmfulNow, Hazard& hazard) const;

    View view;
    float speed = 12.0f;
    std::unordered_map<const engine::GameObject*, Track> tracks;
    std::vector<Hazard> seen;
};

}  // namespace app
