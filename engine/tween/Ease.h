#pragma once

namespace engine {

// The shape of a tween's progress over one loop. In, out and in-out variants of the usual curves;
// `OutQuad` is the default of every tween.
enum class Ease : unsigned char {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The eased value of `t` (a fraction of one loop). Exactly 0 for t <= 0 and exactly 1 for t >= 1;
// back and elastic curves overshoot in between. Pure; any thread.
[[nodiscard]] float Evaluate(Ease ease, float t);

// The name of an ease as written in code ("OutQuad"), for logs and tests.
[[nodiscard]] const char* EaseName(Ease ease);

}  // namespace engine
