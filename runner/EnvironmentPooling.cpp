/*
 * Keeps scenery tiles in two lists, free and shown, and moves them between the two instead of
 * creating and destroying them. DisplayElement takes a random free tile, or spawns one when none
 * is left, and records it as shown; the hide methods deactivate tiles, undo their scaling and
 * return them to the free list. A tile must sit in one list at a time, or it could be handed out
 * twice.
 */
#include "runner/EnvironmentPooling.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"

void EnvironmentPooling::Awake() {
    if (Instance && Instance != this) {
        engine::Destroy(&gameObject());
        return;
    }
    Instance = this;
}

void EnvironmentPooling::Start() {
    Preload();
}

void EnvironmentPooling::OnDestroy() {
    // A rejected second copy is destroyed too, and must not clear the pointer to the instance that
    // stays.
    if (Instance == this) Instance = nullptr;
}

void EnvironmentPooling::Preload() {
    if (preloaded) return;
    // Set before the template check, so an empty template list is reported once here and not tried
    // again.
    preloaded = true;
    if (environmentPrefabs.empty()) {
        engine::Log::Debug("EnvironmentPooling: no tile templates to preload");
        return;
    }
    const int templates = static_cast<int>(environmentPrefabs.size());
    // A negative count would turn into a huge size when cast, hence the clamp.
    freeElements.reserve(freeElements.size() + static_cast<size_t>(std::max(preloadNumb, 0)));
    for (int i = 0; i < preloadNumb; ++i) {
        // With 3 templates and 20 tiles the indices run 0, 1, 2, 0 and so on, giving 7, 7 and 6
        // copies.
        if (engine::GameObject* tile = SpawnNewElement(i % templates, glm::vec3(0.0f)))
            freeElements.emplace_back(tile);
    }
}

engine::GameObject* EnvironmentPooling::TakeFreeElement() {
    // A random free tile, taken out by swapping the last one into its place; tiles destroyed by
    // someone else are dropped as they are met.
    while (!freeElements.empty()) {
        const int index = engine::Random::Range(0, static_cast<int>(freeElements.size()));
        engine::GameObject* tile = freeElements[static_cast<size_t>(index)].Get();
        freeElements[static_cast<size_t>(index)] = std::move(freeElements.back());
        freeElements.pop_back();
        if (tile) return tile;
    }
    return nullptr;
}

engine::GameObject* EnvironmentPooling::DisplayElement(const glm::vec3& position) {
    // Covers a display request that arrives before Start has run; later calls return at once.
    Preload();
    engine::GameObject* tile = TakeFreeElement();
    if (!tile && !environmentPrefabs.empty()) {
        const int index = engine::Random::Range(0, static_cast<int>(environmentPrefabs.size()));
        tile = SpawnNewElement(index, position);
    }
    if (!tile) {
        engine::Log::Debug("EnvironmentPooling: no tile templates; scenery tile not shown");
        return nullptr;
    }
    usedElements.emplace_back(tile);
    // A new tile was made 0.1 lower and a reused one still stands at its old place, so both are
    // moved before they become visible.
    tile->transform().SetPosition(position);
    tile->SetActive(true);
    return tile;
}

engine::GameObject* EnvironmentPooling::SpawnNewElement(int elementIndex, const glm::vec3& spawnPos) {
    if (elementIndex < 0 || elementIndex >= static_cast<int>(environmentPrefabs.size())) {
        engine::Log::Debug(engine::Format("EnvironmentPooling: no tile template {0}", elementIndex));
        return nullptr;
    }
    engine::GameObject* tile = engine::Instantiate(environmentPrefabs[static_cast<size_t>(elementIndex)],
                                                   spawnPos + glm::vec3(0.0f, kSpawnDepth, 0.0f),
                                                   glm::quat(1, 0, 0, 0), &transform());
    if (tile) tile->SetActive(false);
    return tile;
}

void EnvironmentPooling::HideElement(engine::GameObject* tile) {
    if (!tile) return;
    tile->SetActive(false);
    // The caller may have mirrored the tile with a negative scale, which the next user must not
    // inherit.
    tile->transform().SetLocalScale(glm::vec3(1.0f));
    std::erase_if(usedElements, [tile](const engine::Ref<engine::GameObject>& used) {
        return !used || used.Get() == tile;
    });
    const bool alreadyFree =
        std::any_of(freeElements.begin(), freeElements.end(),
                    [tile](const engine::Ref<engine::GameObject>& free) { return free.Get() == tile; });
    if (!alreadyFree) freeElements.emplace_back(tile);
}

void EnvironmentPooling::HideAllElements() {
    while (!usedElements.empty()) {
        engine::GameObject* tile = usedElements.back().Get();
        usedElements.pop_back();
        if (!tile) continue;
        tile->SetActive(false);
        tile->transform().SetLocalScale(glm::vec3(1.0f));
        freeElements.emplace_back(tile);
    }
}
