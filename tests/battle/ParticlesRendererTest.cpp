/*
 * Checks how a particle system is drawn as an interface graphic. Some tests build a real object
 * and read the texture, sheet size and mesh that the component derives; others call the static
 * ParticleRect and AddQuad with plain values, with no scene needed. Together they follow a
 * particle from its age, through the tile picked for it, to the four vertices of its quad.
 * Rectangles are given as minimum u, minimum v, maximum u, maximum v.
 */
#include "battle/ParticlesRenderer.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Scene.h"
#include "engine/media/Material.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/Renderer.h"
#include "tests/support/EngineFixture.h"

namespace {

using Sheet = ParticlesRenderer::TextureSheetAnimation;
using Vertex = ParticlesRenderer::UiVertex;

constexpr float kTol = 1e-5f;

class ParticlesRendererTest : public testing_support::EngineTest {
protected:
    // An interface object at (10, 20, 0) with a particle system and, when asked, a textured material;
    // the renderer's configuration is set before its creation step.
    ParticlesRenderer* Build(bool withSystem, const std::string& texture = {},
                             std::optional<engine::Sprite> sprite = {}, Sheet sheet = {}) {
        // Open until the function returns, which is what lets the sprite and sheet be assigned
        // after AddComponent and still count at creation.
        engine::Scene::ConstructionScope scope(*scene);
        engine::GameObject* object = Create("UiParticles");
        object->transform().SetPosition({10, 20, 0});
        if (withSystem) {
            system = object->AddComponent<engine::ParticleSystem>();
            // A size of 4 puts the corners at 2 on either side of the centre, the values the mesh
            // test expects.
            system->main.startSize = 4.0f;
            system->main.startColor = {1, 0.5f, 0, 1};
            system->emission.rateOverTime = 32.0f;
        }
        // Without a texture no engine renderer is added here, which leaves the component to supply
        // one itself.
        if (!texture.empty()) {
            auto material = std::make_shared<engine::Material>("UiParticle");
            material->mainTexture = texture;
            object->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
        }
        auto* renderer = object->AddComponent<ParticlesRenderer>();
        renderer->particleSprite = std::move(sprite);
        renderer->textureSheetAnimation = sheet;
        return renderer;
    }

    engine::ParticleSystem* system = nullptr;
};

TEST_F(ParticlesRendererTest, WithoutAParticleSystemItSwitchesItselfOff) {
    EXPECT_FALSE(Build(false)->enabled());
}

TEST_F(ParticlesRendererTest, TakesTheMaterialsTextureAndTheFullRectangle) {
    ParticlesRenderer* renderer = Build(true, "Spark");
    EXPECT_TRUE(renderer->enabled());
    EXPECT_EQ(renderer->mainTexture(), "Spark");
    EXPECT_EQ(renderer->uvRect(), glm::vec4(0, 0, 1, 1));
}

// The material's texture comes first, then the sprite, then an empty name with an all-zero
// rectangle. The second Build makes another object and leaves the system field pointing at that
// one's particle system.
TEST_F(ParticlesRendererTest, FallsBackToTheSpriteThenToNothing) {
    ParticlesRenderer* sprite = Build(true, {}, engine::Sprite{"Star", 64, 64});
    EXPECT_EQ(sprite->mainTexture(), "Star");
    EXPECT_EQ(sprite->uvRect(), glm::vec4(0, 0, 1, 1));
    ParticlesRenderer* bare = Build(true);
    EXPECT_EQ(bare->mainTexture(), "");
    EXPECT_EQ(bare->uvRect(), glm::vec4(0.0f));
    // A particle renderer is added when the system has none.
    EXPECT_NE(bare->gameObject().GetComponent<engine::Renderer>(), nullptr);
}

// Four by two tiles give 8 frames of 1/4 by 1/2. A disabled sheet must report zero for both, even
// though its tile counts are still set.
TEST_F(ParticlesRendererTest, SizesTheTextureSheet) {
    Sheet sheet;
    sheet.enabled = true;
    sheet.numTilesX = 4;
    sheet.numTilesY = 2;
    ParticlesRenderer* renderer = Build(true, "Sheet", {}, sheet);
    EXPECT_EQ(renderer->textureSheetFrames(), 8);
    EXPECT_EQ(renderer->textureSheetFrameSize(), glm::vec2(0.25f, 0.5f));
    sheet.enabled = false;
    ParticlesRenderer* off = Build(true, "Sheet", {}, sheet);
    EXPECT_EQ(off->textureSheetFrames(), 0);
    EXPECT_EQ(off->textureSheetFrameSize(), glm::vec2(0.0f));
}

struct RectCase {
    Sheet::Animation animation;
    int rowIndex;
    // How often the frames run through in one lifetime; with 2, the second half of the life
    // repeats the first.
    float cycleCount;
    float remaining;  // of a 1 s lifetime
    glm::vec4 expected;
};

class ParticleRectTest : public ::testing::TestWithParam<RectCase> {};

// A 4 × 2 sheet: tiles 0.25 wide and 0.5 high.
TEST_P(ParticleRectTest, PicksTheTileOfTheParticlesAge) {
    // The frame count and tile size are passed by hand and must match the 4 by 2 sheet, since
    // ParticleRect takes them as separate arguments.
    const RectCase c = GetParam();
    Sheet sheet{true, 4, 2, c.animation, c.rowIndex, c.cycleCount};
    ParticlesRenderer::Particle particle;
    particle.remainingLifetime = c.remaining;
    particle.startLifetime = 1.0f;
    const glm::vec4 rect = ParticlesRenderer::ParticleRect({0, 0, 1, 1}, sheet, 8, {0.25f, 0.5f}, particle);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(rect[i], c.expected[i], kTol) << i;
}

// The frame is the age as a share of the lifetime, times the cycles, with whole cycles dropped,
// times the frame count, rounded down. With 0.6 s left the age is 0.4, and 0.4 x 8 = 3.2 gives
// frame 3; with 0.3 s left, 0.7 x 8 = 5.6 gives frame 5. A single row multiplies by its 4 columns
// instead: 0.5 x 4 = 2.
INSTANTIATE_TEST_SUITE_P(
    Tiles, ParticleRectTest,
    ::testing::Values(RectCase{Sheet::Animation::WholeSheet, 0, 1.0f, 1.0f, {0, 0, 0.25f, 0.5f}},
                      // 3/8 of the way: frame 3, the last tile of row 0.
                      RectCase{Sheet::Animation::WholeSheet, 0, 1.0f, 0.6f, {0.75f, 0, 1, 0.5f}},
                      // 5/8: frame 5, column 1 of row 1.
                      RectCase{Sheet::Animation::WholeSheet, 0, 1.0f, 0.3f, {0.25f, 0.5f, 0.5f, 1}},
                      // Two cycles: 0.75 of the life is 0.5 of a cycle, frame 4.
                      RectCase{Sheet::Animation::WholeSheet, 0, 2.0f, 0.25f, {0, 0.5f, 0.25f, 1}},
                      // One row: half way along row 1 is column 2.
                      RectCase{Sheet::Animation::SingleRow, 1, 1.0f, 0.5f, {0.5f, 0.5f, 0.75f, 1}}));

// The vertices start at the lower left and go up, across and down, with the texture corners in the
// same order. A size of 2 around (1, 2) reaches 1 to each side, so x runs from 0 to 2 and y from 1
// to 3.
TEST(ParticlesRendererQuadTest, AnUnturnedQuadRunsAroundItsCentre) {
    std::vector<Vertex> quad;
    ParticlesRenderer::AddQuad(quad, {1, 2}, 2.0f, 0.0f, {1, 0, 0, 1}, {0.1f, 0.2f, 0.3f, 0.4f});
    ASSERT_EQ(quad.size(), 4u);
    const glm::vec2 corners[] = {{0, 1}, {0, 3}, {2, 3}, {2, 1}};
    const glm::vec2 uvs[] = {{0.1f, 0.2f}, {0.1f, 0.4f}, {0.3f, 0.4f}, {0.3f, 0.2f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(quad[i].position, corners[i]) << i;
        EXPECT_EQ(quad[i].uv, uvs[i]) << i;
        EXPECT_EQ(quad[i].color, glm::vec4(1, 0, 0, 1));
    }
}

// The vertex order stays the same while the positions turn: the first corner moves from (-1, -1)
// to (-1, 1). The comparison has a tolerance because the sine and cosine of a right angle are not
// exact in floating point.
TEST(ParticlesRendererQuadTest, ATurnedQuadTurnsClockwiseByItsRotation) {
    std::vector<Vertex> quad;
    ParticlesRenderer::AddQuad(quad, {0, 0}, 2.0f, 90.0f, glm::vec4(1), {0, 0, 1, 1});
    // a = −90°: R = (0, −1), U = (1, 0).
    const glm::vec2 corners[] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(quad[i].position.x, corners[i].x, kTol) << i;
        EXPECT_NEAR(quad[i].position.y, corners[i].y, kTol) << i;
    }
}

TEST_F(ParticlesRendererTest, RunsOnUnscaledTimeAndDrawsAQuadPerLiveParticle) {
    ParticlesRenderer* renderer = Build(true, "Spark");
    // With scaled time stopped, particles can only appear if the component advances the system on
    // unscaled time.
    scene->SetTimeScale(0.0f);
    StepFrames(4);
    ASSERT_GT(system->particleCount(), 0);
    const std::vector<Vertex>& mesh = renderer->mesh();
    // Positions are relative to the object, so its place at (10, 20) must not show up in the
    // vertices.
    ASSERT_EQ(mesh.size(), 4u * static_cast<size_t>(system->particleCount()));
    // Particles sit at the emitter, the graphic's own origin, with the start size and colour.
    EXPECT_EQ(mesh[0].position, glm::vec2(-2, -2));
    EXPECT_EQ(mesh[2].position, glm::vec2(2, 2));
    EXPECT_EQ(mesh[0].color, glm::vec4(1, 0.5f, 0, 1));
}

// Frames are stepped first so that there are particles that could be drawn. The list starts with
// one vertex to show that OnPopulateMesh empties it and does not just add nothing.
TEST_F(ParticlesRendererTest, AnInactiveObjectDrawsNothing) {
    ParticlesRenderer* renderer = Build(true, "Spark");
    StepFrames(4);
    renderer->gameObject().SetActive(false);
    std::vector<Vertex> mesh{Vertex{}};
    renderer->OnPopulateMesh(mesh);
    EXPECT_TRUE(mesh.empty());
}

}  // namespace
