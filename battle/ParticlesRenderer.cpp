/*
 * Turns the live particles of a particle system into textured quads for a canvas. Initialize must
 * run first, since it caches the transform and system and works out the texture rectangle and
 * sheet sizes that the mesh code reads. After that, Update advances the simulation and only marks
 * the mesh dirty; the next call to mesh() reads the particles, picks a texture rectangle for each
 * one and appends its four corners.
 */
#include "battle/ParticlesRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/Renderer.h"

namespace {

constexpr float kHalfPi = 1.57079632679f;

}  // namespace

void ParticlesRenderer::Awake() {
    if (!Initialize()) SetEnabled(false);
}

// Fails before touching the texture or sheet values when there is no particle system, and Awake
// then disables the component. A missing renderer is added rather than treated as a failure, and a
// texture on its material replaces the configured particleTexture.
bool ParticlesRenderer::Initialize() {
    _transform = &transform();
    if (!_particleSystem) _particleSystem = gameObject().GetComponent<engine::ParticleSystem>();
    engine::ParticleSystem* system = _particleSystem.Get();
    if (!system) return false;
    auto* renderer = gameObject().GetComponent<engine::Renderer>();
    if (!renderer) renderer = gameObject().AddComponent<engine::MeshRenderer>();
    if (auto material = renderer->sharedMaterial(); material && !material->mainTexture.empty())
        particleTexture = material->mainTexture;
    // A negative maximum is clamped first, because converted to size_t it would become a huge
    // reservation.
    _particles.reserve(static_cast<size_t>(std::max(system->main.maxParticles, 0)));
    // A sprite is a whole texture here, so its outer rectangle is the full one too.
    if (!particleTexture.empty() || particleSprite) _uv = {0.0f, 0.0f, 1.0f, 1.0f};
    const TextureSheetAnimation& sheet = textureSheetAnimation;
    if (sheet.enabled && sheet.numTilesX > 0 && sheet.numTilesY > 0) {
        // A sheet of 4 by 2 tiles gives 8 frames of 0.25 by 0.5. Zero frames, set below, makes
        // ParticleRect return the full rectangle.
        _textureSheetAnimationFrames = sheet.numTilesX * sheet.numTilesY;
        _textureSheedAnimationFrameSize = {1.0f / static_cast<float>(sheet.numTilesX),
                                           1.0f / static_cast<float>(sheet.numTilesY)};
    } else {
        _textureSheetAnimationFrames = 0;
        _textureSheedAnimationFrameSize = {0.0f, 0.0f};
    }
    return true;
}

std::string ParticlesRenderer::mainTexture() const {
    if (!particleTexture.empty()) return particleTexture;
    if (particleSprite) return particleSprite->name;
    return {};
}

void ParticlesRenderer::Update() {
    if (engine::ParticleSystem* system = _particleSystem.Get())
        system->Simulate(engine::Time::unscaledDeltaTime());
    dirty = true;
}

// Repeated calls between two updates share one rebuild. The returned reference is to the cache, so
// its contents change with the next rebuild.
const std::vector<ParticlesRenderer::UiVertex>& ParticlesRenderer::mesh() {
    if (dirty) {
        OnPopulateMesh(vertexCache);
        dirty = false;
    }
    return vertexCache;
}

void ParticlesRenderer::ReadParticles() {
    _particles.clear();
    const engine::ParticleSystem* system = _particleSystem.Get();
    if (!system) return;
    const engine::ParticleSystem::MainModule& main = system->main;
    const glm::vec3 emitter = system->transform().position();
    // The remaining lifetime equals the start lifetime, so each particle counts as just born:
    // ParticleRect gets a life of 0 and picks the first tile of the sheet or row.
    for (int i = 0; i < system->particleCount(); ++i)
        _particles.push_back(
            {emitter, main.startColor, main.startSize, 0.0f, main.startLifetime, main.startLifetime});
}

void ParticlesRenderer::OnPopulateMesh(std::vector<UiVertex>& vertices) {
    vertices.clear();
    if (!gameObject().activeInHierarchy()) return;
    ReadParticles();
    for (const Particle& particle : _particles) {
        // Particles live in world space; the mesh is in the graphic's local space (x and y only).
        const glm::vec3 local =
            _transform ? _transform->InverseTransformPoint(particle.position) : particle.position;
        const glm::vec4 rect = ParticleRect(_uv, textureSheetAnimation, _textureSheetAnimationFrames,
                                            _textureSheedAnimationFrameSize, particle);
        AddQuad(vertices, {local.x, local.y}, particle.size, particle.rotation, particle.color, rect);
    }
}

// Maps a particle's age to a tile. On a 4 by 2 sheet with one cycle, a particle with 1 of 4
// seconds left has life 0.75, so the whole-sheet frame is floor(0.75 × 8) = 6, column 2, row 1,
// and the rectangle is (0.5, 0.5, 0.75, 1.0).
glm::vec4 ParticlesRenderer::ParticleRect(const glm::vec4& uv, const TextureSheetAnimation& sheet, int frames,
                                          const glm::vec2& frameSize, const Particle& particle) {
    if (!sheet.enabled || frames <= 0 || sheet.numTilesX <= 0) return uv;
    const float life =
        particle.startLifetime > 0 ? 1.0f - particle.remainingLifetime / particle.startLifetime : 0.0f;
    const float cycles = life * sheet.cycleCount;
    // Keeping the fraction restarts the animation each cycle: 2.25 cycles gives 0.25, and exactly
    // 1 gives 0, the first tile again.
    const float progress = cycles - std::floor(cycles);
    int frame = 0;
    if (sheet.animation == TextureSheetAnimation::Animation::SingleRow) {
        frame = static_cast<int>(std::floor(progress * static_cast<float>(sheet.numTilesX))) +
                sheet.rowIndex * sheet.numTilesX;
    } else {
        frame = static_cast<int>(std::floor(progress * static_cast<float>(frames)));
    }
    // Wraps a row index past the end of the sheet: with 4 by 2 tiles, row 2 at half progress gives
    // frame 10, which becomes frame 2 in row 0.
    frame %= frames;
    const int column = frame % sheet.numTilesX;
    const int row = frame / sheet.numTilesX;
    const glm::vec2 min{frameSize.x * static_cast<float>(column), frameSize.y * static_cast<float>(row)};
    return {min.x, min.y, min.x + frameSize.x, min.y + frameSize.y};
}

void ParticlesRenderer::AddQuad(std::vector<UiVertex>& vertices, const glm::vec2& centre, float size,
                                float rotation, const glm::vec4& color, const glm::vec4& rect) {
    const float h = size / 2.0f;
    // Negated so that a positive rotation turns the quad clockwise when y points up: at 90 degrees
    // the corner at (-h, -h) moves to (-h, h).
    const float a = -glm::radians(rotation);
    glm::vec2 corners[4];
    if (a == 0.0f) {
        corners[0] = centre + glm::vec2(-h, -h);
        corners[1] = centre + glm::vec2(-h, h);
        corners[2] = centre + glm::vec2(h, h);
        corners[3] = centre + glm::vec2(h, -h);
    } else {
        const glm::vec2 right = h * glm::vec2(std::cos(a), std::sin(a));
        const glm::vec2 up = h * glm::vec2(std::cos(a + kHalfPi), std::sin(a + kHalfPi));
        corners[0] = centre - right - up;
        corners[1] = centre - right + up;
        corners[2] = centre + right + up;
        corners[3] = centre + right - up;
    }
    // Same corner order as above (min-min, min-max, max-max, max-min), so the texture turns with
    // the quad.
    const glm::vec2 uvs[4] = {{rect.x, rect.y}, {rect.x, rect.w}, {rect.z, rect.w}, {rect.z, rect.y}};
    for (int i = 0; i < 4; ++i)
        vertices.push_back({corners[i], uvs[i], color});
}
