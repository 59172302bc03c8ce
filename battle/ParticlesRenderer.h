#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/data/Resources.h"
#include "engine/ui/Graphic.h"

namespace engine {
class ParticleSystem;
class Transform;
}  // namespace engine

// A user-interface graphic that draws the particles of the particle system on its own object inside a
// screen canvas, one quad per live particle, advancing the system on unscaled time so that it runs
// while the game is paused. Placed on interface objects by content; nothing in code calls it.
// The engine's particle system keeps no per-particle pose, so live particles are read as sitting at
// the emitter with the start colour and size. Main thread only.
class ParticlesRenderer final : public engine::Graphic {
public:
    // One corner of the mesh: position in the graphic's local space, texture coordinates, colour.
    struct UiVertex {
        glm::vec2 position{0.0f};
        glm::vec2 uv{0.0f};
        glm::vec4 color{1.0f};
    };
    // One live particle as the mesh needs it.
    struct Particle {
        glm::vec3 position{0.0f};
        glm::vec4 color{1.0f};
        float size = 1.0f;
        float rotation = 0.0f;  // degrees
        float remainingLifetime = 1.0f;
        float startLifetime = 1.0f;
    };
    // The texture-sheet module of the particle system (kept here: the engine's system has none).
    struct TextureSheetAnimation {
        enum class Animation { WholeSheet, SingleRow };
        bool enabled = false;
        int numTilesX = 1;
        int numTilesY = 1;
        Animation animation = Animation::WholeSheet;
        int rowIndex = 0;
        float cycleCount = 1.0f;
    };

    // Configured: a texture by name, or a sprite; the texture wins.
    std::string particleTexture;
    std::optional<engine::Sprite> particleSprite;
    TextureSheetAnimation textureSheetAnimation;

    // The texture the canvas draws: `particleTexture`, else the sprite's, else none ("").
    [[nodiscard]] std::string mainTexture() const;
    // The texture rectangle (min x, min y, max x, max y); zero until set-up.
    [[nodiscard]] glm::vec4 uvRect() const { return _uv; }
    [[nodiscard]] int textureSheetFrames() const { return _textureSheetAnimationFrames; }
    [[nodiscard]] glm::vec2 textureSheetFrameSize() const { return _textureSheedAnimationFrameSize; }
    // The mesh of the last population, rebuilt first when the graphic was marked dirty.
    [[nodiscard]] const std::vector<UiVertex>& mesh();

    // Fills `vertices` with one quad per live particle (nothing while inactive or without particles).
    void OnPopulateMesh(std::vector<UiVertex>& vertices);
    // Caches the system and its renderer, reads the texture, sizes the buffer and the texture sheet;
    // false when the object has no particle system.
    bool Initialize();

    // The texture rectangle of `particle` on a sheet of `frames` tiles of `frameSize` (see the sheet
    // module), or `uv` when the module is off.
    [[nodiscard]] static glm::vec4 ParticleRect(const glm::vec4& uv, const TextureSheetAnimation& sheet,
                                                int frames, const glm::vec2& frameSize,
                                                const Particle& particle);
    // Appends the four corners of a particle of `size` turned `rotation` degrees at `centre`.
    static void AddQuad(std::vector<UiVertex>& vertices, const glm::vec2& centre, float size, float rotation,
                        const glm::vec4& color, const glm::vec4& rect);

protected:
    // Runs the set-up; disables the component when it fails.
    void Awake() override;
    // Advances the system by the unscaled frame time and marks the mesh dirty.
    void Update() override;

private:
    void ReadParticles();

    engine::Transform* _transform = nullptr;
    engine::Ref<engine::ParticleSystem> _particleSystem;
    std::vector<Particle> _particles;
    glm::vec4 _uv{0.0f};
    int _textureSheetAnimationFrames = 0;
    glm::vec2 _textureSheedAnimationFrameSize{0.0f};
    std::vector<UiVertex> vertexCache;
    bool dirty = true;
};
