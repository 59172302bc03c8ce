/*
 * `SetDirection` stores the step `Update` adds; before that call the bullet stands still with no
 * destruction scheduled here.
 */
#include "battle/SniperBullet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

void SniperBullet::SetDirection(const glm::vec3& _dir) {
    dir = _dir;
    engine::Destroy(&gameObject(), kLifetime);
}

void SniperBullet::Update() {
    engine::Transform& t = transform();
    t.SetPosition(t.position() + dir);
}
