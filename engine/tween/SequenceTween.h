#pragma once

#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

// A timeline of tweens and callbacks played as one tween. Nested tweens are controlled by the
// sequence: they take their start values when the sequence first reaches them, run their own
// Start/Update/StepComplete/Complete callbacks as it passes them, and get their Kill callback when
// the sequence ends. A nested tween whose target is destroyed is skipped silently while the rest
// plays on. Content is added before the sequence's first update; later additions are refused.
// The sequence's own ease (Linear by default) warps its whole timeline. Callbacks at a time run
// whenever the play head crosses that time, forwards or (in a yoyo loop) backwards.
class SequenceTween final : public Tween {
public:
    explicit SequenceTween(Ref<const Object> target);

    // Adds `tween` at the end of the timeline. False (with a debug line) when the tween is ended,
    // already started or nested, is this sequence or contains it, or the sequence has started.
    bool Append(const std::shared_ptr<Tween>& tween);
    // Adds `tween` at the start time of the most recently appended, inserted or joined item.
    bool Join(const std::shared_ptr<Tween>& tween);
    // Adds `tween` at `time` seconds of the timeline (negative reads as 0).
    bool Insert(double time, const std::shared_ptr<Tween>& tween);
    // Adds `tween` at the start, pushing everything else later by its length.
    bool Prepend(const std::shared_ptr<Tween>& tween);
    // Empty time at the end / at the start.
    void AppendInterval(double seconds);
    void PrependInterval(double seconds);
    // A callback at the end of the timeline / at `time` seconds.
    void AppendCallback(TweenCallback fn);
    void InsertCallback(double time, TweenCallback fn);

    // Items on the timeline (tweens and callbacks).
    [[nodiscard]] size_t ItemCount() const { return entries.size(); }

protected:
    void Capture() override {}
    void Apply(float /*progress*/) override {}
    void PlaySegment(double from, double to, bool callbacks) override;
    void JumpTo(double to) override;
    void OnEnded(bool withCallbacks) override;

private:
    struct Entry {
        double start = 0;
        std::shared_ptr<Tween> tween;  // null for a callback
        TweenCallback callback;
    };

    [[nodiscard]] bool CanAdopt(const std::shared_ptr<Tween>& tween) const;
    [[nodiscard]] bool CanChange() const;
    void Place(Entry entry);
    bool AddTween(double at, const std::shared_ptr<Tween>& tween);
    [[nodiscard]] static double Length(const Entry& entry);
    [[nodiscard]] double Warp(double time) const;
    void PlayForward(double a, double b, bool callbacks);
    void PlayBackward(double a, double b, bool callbacks);

    std::vector<Entry> entries;  // sorted by start time, insertion order among equal times
    double length = 0;           // seconds of the timeline
    double lastStart = 0;        // where Join places the next tween
    bool includeStart = true;    // the next forward pass also runs what sits exactly at its start
};

}  // namespace engine
