#pragma once

#include "engine/core/Component.h"

class BaseEnemyObj;

// The pool of castle troopers. Only the return of a dead trooper's body is declared so far; the
// enemy pool replaces this declaration.
class PoolEnemy final : public engine::Component {
public:
    // The scene's enemy pool while it lives (main thread).
    static inline PoolEnemy* Instance = nullptr;

    // Takes the trooper of `enemy` back into the pool. Does nothing yet.
    void deSpawnEnemy(BaseEnemyObj* /*enemy*/) {}

protected:
    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
};
