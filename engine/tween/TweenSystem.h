#pragma once

#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/tween/Tween.h"

namespace engine {

// The scene's running tweens, advanced once a frame in phase 6 (after timed sequences, before
// animation and LateUpdate) by the frame's scaled delta time. A tween added before phase 6 of a
// frame first updates in that same phase with that frame's whole delta time (taking its start
// values then); one added during phase 6 (by a tween callback) or later first updates in the next
// frame. Tweens added to a sequence leave this list: their sequence drives them. Tearing the scene
// down drops the remaining tweens without callbacks. Main thread only.
class TweenSystem final : public SceneSystem {
public:
    explicit TweenSystem(Scene& scene);
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // Takes a fresh tween into the running list.
    std::weak_ptr<Tween> Add(std::shared_ptr<Tween> tween);
    // Kills every top-level tween of `target` (see Tween::Kill); returns how many.
    int Kill(const Object& target, bool complete);
    // Kills every top-level tween; returns how many. Tweens made by their callbacks live on.
    int KillAll(bool complete);
    // True when some active top-level tween has `target` as its target.
    [[nodiscard]] bool IsTweening(const Object& target) const;
    // Active top-level tweens (sequences count once).
    [[nodiscard]] int ActiveCount() const;

    // Phase 6: advances every tween that was running when the phase began, in creation order.
    void Update();

private:
    // Drops the entries marked in `gone` and the ended or nested ones added during the pass,
    // keeping the order.
    void DropGone(size_t passed, size_t goneCount);

    Scene& scene;
    int hookId = 0;
    std::vector<std::shared_ptr<Tween>> tweens;
    // Buffers of the pass, kept between frames.
    std::vector<unsigned char> gone;  // per entry of the pass: ended or nested
    std::vector<Tween::Departure> departed;
};

}  // namespace engine
