#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

// The pool of scenery tiles: hidden copies of the tile templates kept under this object, shown at
// a point when the scenery asks and hidden again when it re-dresses the map. Tiles are never
// destroyed during play; a new one is made only when none is free. The scene keeps the first
// instance; a later copy destroys its own object. Draws from the engine's random. Main thread only.
class EnvironmentPooling final : public engine::Component {
public:
    static constexpr int kDefaultPreloadNumb = 20;
    // Tiles are made this far below the point asked for, so that they never flicker through the path.
    static constexpr float kSpawnDepth = -0.1f;

    // The scene's tile pool while it lives.
    static inline EnvironmentPooling* Instance = nullptr;

    // ---- Configured.
    // The tile templates.
    std::vector<engine::Template> environmentPrefabs;
    // Tiles made by `Preload`.
    int preloadNumb = kDefaultPreloadNumb;

    // ---- State.
    bool preloaded = false;
    // Shown tiles, in the order they were shown.
    std::vector<engine::Ref<engine::GameObject>> usedElements;
    // Hidden tiles ready to be shown.
    std::vector<engine::Ref<engine::GameObject>> freeElements;

    // Once only: makes `preloadNumb` hidden tiles at the origin, the templates taken in turn.
    void Preload();
    // A shown tile at the world `position` (a random free one, else a new copy of a random template);
    // the caller then sets its rotation and scale. Null, with a debug line, when there are no
    // templates.
    engine::GameObject* DisplayElement(const glm::vec3& position);
    // A new hidden copy of template `elementIndex` at `spawnPos` + (0, −0.1, 0) without rotation,
    // under this object; null (with a debug line) for an index with no template.
    engine::GameObject* SpawnNewElement(int elementIndex, const glm::vec3& spawnPos);
    // Hides `tile`, resets its scale to 1 and moves it to the free tiles.
    void HideElement(engine::GameObject* tile);
    // Hides every shown tile, the last shown first.
    void HideAllElements();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Takes a random live tile out of `freeElements`, or null when none is left.
    engine::GameObject* TakeFreeElement();
};
