/*
 * Checks that materials keep their properties and keywords apart from each other, and that
 * renderers hand out shared materials, private copies and property blocks without mixing them up.
 * The tests change one holder and then read another, which shows what is copied and what is
 * shared. The last test covers a line renderer's index limits and the lookup of component types by
 * name.
 */
#include "engine/render/Material.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace nauro::test;

namespace {

class MaterialTest : public EngineTest {};

TEST_F(MaterialTest, PropertiesByNameAndIdKeywordsAndCopies) {
    Material m(Shader::Find("Unlit/Ghost"));
    EXPECT_EQ(m.GetShader()->GetName(), "Unlit/Ghost");
    EXPECT_EQ(Shader::Find("Unlit/Ghost"), m.GetShader());
    const int id = Shader::PropertyToID("_Glow");
    EXPECT_EQ(Shader::PropertyToID("_Glow"), id);
    // Written by id and read back by name: both lead to the same property, since a name gives the
    // same id each time.
    m.SetFloat(id, 2.5f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Glow"), 2.5f);
    m.SetColor("_EmissionColor", Colors::red);
    m.SetVector("_Offset", Vector4(1, 2, 3, 4));
    m.EnableKeyword("_EMISSION");
    EXPECT_TRUE(m.HasProperty("_EmissionColor"));
    EXPECT_FALSE(m.HasProperty("_Nothing"));
    // Reading a colour that was never set gives white rather than an error.
    EXPECT_EQ(m.GetColor("_Nothing"), Colors::white);
    // Taken before the changes below, so the copy must keep 2.5 and the keyword while m loses
    // both.
    const Material copy(m);
    m.SetFloat("_Glow", 0.0f);
    m.DisableKeyword("_EMISSION");
    EXPECT_FLOAT_EQ(copy.GetFloat("_Glow"), 2.5f);
    EXPECT_TRUE(copy.IsKeywordEnabled("_EMISSION"));
    EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(copy.GetVector("_Offset").w, 4.0f);
    Shader::SetGlobalColor("_FogColor", Colors::blue);
    EXPECT_EQ(Shader::GetGlobalColor("_FogColor"), Colors::blue);
    ShaderVariantCollection variants;
    variants.WarmUp();
    Shader::WarmupAllShaders();
    EXPECT_TRUE(variants.IsWarmedUp());
    EXPECT_EQ(Shader::GetWarmUpCount(), 1);
}

TEST_F(MaterialTest, InstancedMaterialsAreTheRenderersOwnAndBlocksOverride) {
    Material shared;
    shared.name = "Ghost";
    shared.SetColor(Colors::green);
    auto* a = GameObject::Create("A")->AddComponent<MeshRenderer>();
    auto* b = GameObject::Create("B")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(&shared);
    b->SetSharedMaterial(&shared);
    // The first call copies the shared material, adds the suffix to its name and installs the copy
    // on this renderer. Later calls return that same copy, so a second one is not made.
    Material* own = a->GetMaterial();
    EXPECT_NE(own, &shared);
    EXPECT_EQ(own->name, "Ghost (Instance)");
    EXPECT_EQ(a->GetMaterial(), own);
    own->SetColor(Colors::red);
    EXPECT_EQ(shared.GetColor(), Colors::green);
    EXPECT_EQ(b->GetSharedMaterial()->GetColor(), Colors::green);
    // After that the renderer's shared material is its own copy too, while b still points at the
    // original.
    EXPECT_EQ(a->GetSharedMaterial(), own);
    MaterialPropertyBlock block;
    b->GetPropertyBlock(block);
    EXPECT_TRUE(block.IsEmpty());
    block.SetColor("_Color", Colors::yellow);
    // Editing the block alone does not reach the renderer; it has to be set. The override then
    // sits beside the material, whose colour stays green.
    b->SetPropertyBlock(block);
    MaterialPropertyBlock readBack;
    b->GetPropertyBlock(readBack);
    EXPECT_EQ(readBack.GetColor("_Color"), Colors::yellow);
    EXPECT_EQ(b->GetSharedMaterial()->GetColor(), Colors::green);
    EXPECT_EQ(a->GetMaterials().size(), 1u);
}

TEST_F(MaterialTest, StateComponentsKeepWhatTheyAreGiven) {
    GameObject* go = GameObject::Create("Beam");
    auto* line = go->AddComponent<LineRenderer>();
    line->SetPositionCount(3);
    line->SetPosition(2, Vector3(0, 0, 4));
    // Valid indices are 0 to 2. Writing past them does not grow the line, and reading past them
    // gives a zero vector.
    line->SetPosition(7, Vector3(1)); // ignored
    EXPECT_EQ(line->GetPositionCount(), 3);
    EXPECT_EQ(line->GetPosition(2).z, 4.0f);
    EXPECT_EQ(line->GetPosition(9), Vector3(0.0f));
    // Finding a type by its string needs it to be registered, even though no instance is made
    // here.
    EXPECT_NE(TypeRegistry::Find("Projector"), nullptr);
    EXPECT_NE(TypeRegistry::Find("BloomEffect"), nullptr);
    EXPECT_NE(TypeRegistry::Find("OutlineGlowEffect"), nullptr);
    EXPECT_NE(TypeRegistry::Find("Light"), nullptr);
}

} // namespace
