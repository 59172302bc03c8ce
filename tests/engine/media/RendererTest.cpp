/*
 * Checks that renderers using one material see its changes together until one of them asks for its
 * own copy, and that materials and mesh components keep what they are given. Materials are looked
 * up by name in a process-wide library, which the base fixture empties between tests.
 */
#include "engine/media/Renderer.h"

#include <gtest/gtest.h>

#include "engine/media/Light.h"
#include "tests/engine/media/MediaFixture.h"

namespace {

using engine::MaterialLibrary;
using engine::MeshRenderer;

class RendererTest : public media_testing::MediaTest {};

TEST_F(RendererTest, RecolouringASharedMaterialReachesEveryRendererUntilOneIsInstanced) {
    auto path = MaterialLibrary::Shared("baseRunningPathMaterial");
    auto* a = Create("path A")->AddComponent<MeshRenderer>();
    auto* b = Create("path B")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(path);
    // A second lookup by the same name must give the same material object, or the colour set
    // through path would not reach this renderer.
    b->SetSharedMaterial(MaterialLibrary::Shared("baseRunningPathMaterial"));
    path->color = {1, 0, 0, 1};
    EXPECT_EQ(b->sharedMaterial()->color, glm::vec4(1, 0, 0, 1));

    // Calling material() is what makes the copy; from here on sharedMaterial() of this renderer
    // returns that copy too.
    b->material().color = {0, 1, 0, 1};
    EXPECT_TRUE(b->HasInstancedMaterial());
    EXPECT_EQ(b->sharedMaterial()->name(), "baseRunningPathMaterial (Instance)");
    EXPECT_EQ(path->color, glm::vec4(1, 0, 0, 1));
    path->color = {0, 0, 1, 1};
    EXPECT_EQ(a->sharedMaterial()->color, glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(b->sharedMaterial()->color, glm::vec4(0, 1, 0, 1));
}

TEST_F(RendererTest, MaterialPropertiesAndMeshesByName) {
    engine::Material material("Fence");
    material.SetColor("_Color", {0.5f, 0.5f, 0.5f, 1});
    material.SetColor("_EmissionColor", {1, 1, 0, 1});
    material.SetFloat("_Glossiness", 0.25f);
    // The "_Color" property and the color field are one value.
    EXPECT_EQ(material.color, glm::vec4(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(material.GetColor("_EmissionColor"), glm::vec4(1, 1, 0, 1));
    EXPECT_FLOAT_EQ(material.GetFloat("_Glossiness"), 0.25f);
    EXPECT_FALSE(material.HasProperty("_Missing"));

    auto* castle = Create("castle")->AddComponent<engine::MeshFilter>();
    castle->SetMesh({"halloweenCastleMesh"});
    EXPECT_EQ(castle->mesh().name, "halloweenCastleMesh");
    auto* gun = Create("gun")->AddComponent<engine::SkinnedMeshRenderer>();
    gun->sharedMesh = {"Gatling"};
    gun->SetEnabled(false);
    EXPECT_FALSE(gun->enabled());
}

}  // namespace
