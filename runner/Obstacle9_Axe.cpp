/*
 * Swings the axe between two fixed local angles, each tween's completion starting the opposite
 * one.
 */
#include "runner/Obstacle9_Axe.h"

#include "core/Utilities.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "runner/ObstacleSteps.h"

using engine::Ease;
using engine::Tweens;
using obstacle_steps::Then;

namespace {
constexpr float kSwing = 75.0f;
}  // namespace

void Obstacle9_Axe::Start() {
    SlideRight();
}

void Obstacle9_Axe::SlideRight() {
    // The roll is absolute, so the placed roll matters only for the first swing: from 0 it covers
    // 75 degrees in the time that later swings take for 150, and so looks slower.
    Tweens::LocalRotate(transform(), {0, 0, kSwing}, Utilities::OBS9_AXE_SLIDE_TIME)
        .SetEase(Ease::InOutSine)
        .OnComplete(Then(*this, &Obstacle9_Axe::SlideLeft));
}

void Obstacle9_Axe::SlideLeft() {
    Tweens::LocalRotate(transform(), {0, 0, -kSwing}, Utilities::OBS9_AXE_SLIDE_TIME)
        .SetEase(Ease::InOutSine)
        .OnComplete(Then(*this, &Obstacle9_Axe::SlideRight));
}
