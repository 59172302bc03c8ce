/*
 * Grants or refuses splashes for both sides through one shared path: a grant closes the side and
 * starts a timer that reopens it and later gives the count back.
 */
#include "battle/BloodFXDelayer.h"

#include "engine/core/GameObject.h"

bool BloodFXDelayer::IncreasePlayingAllyBloodFx() {
    return Request(playingAllyBloodFx, maxAllyBloodFx, allyFxAvailable);
}

bool BloodFXDelayer::IncreasePlayingEnemyBloodFx() {
    return Request(playingEnemyBloodFx, maxEnemyBloodFx, enemyFxAvailable);
}

bool BloodFXDelayer::Request(int& playing, int max, bool& available) {
    if (!available || playing >= max) return false;
    if (!gameObject().activeInHierarchy()) return false;
    ++playing;
    available = false;
    // Release keeps these references across its waits, so they have to be bound to fields of this
    // component and never to locals.
    StartRoutine(Release(playing, available));
    return true;
}

engine::Routine BloodFXDelayer::Release(int& playing, bool& available) {
    co_await engine::Wait(kReopenTime);
    available = true;
    co_await engine::Wait(kCountedExtraTime);
    if (playing > 0) --playing;  // a hide in between has cleared it
}

void BloodFXDelayer::OnDisable() {
    // Disabling the component alone keeps the timers running, and so the counts.
    if (gameObject().activeInHierarchy()) return;
    playingAllyBloodFx = 0;
    playingEnemyBloodFx = 0;
    allyFxAvailable = true;
    enemyFxAvailable = true;
}
