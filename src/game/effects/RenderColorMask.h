#pragma once
// Renders a black-and-white layer mask of the scene into a texture each frame and hands it to the bloom effect
// on the same camera as its mask input: objects of the mask layers black on white (white on black inverted).
// The debug options switch it on and off.
#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "game/Prelude.h"

class RenderColorMask : public engine::Component {
    NAURO_TYPE(RenderColorMask, engine::Component)
public:
    static constexpr const char* RenderTypeStr = "RenderType";

    // A second, disabled camera used only to render the mask.
    Ref<engine::Camera> maskCamera;
    int layerMask = 0;
    bool invertMask = false;
    bool debug = false;

    static void Describe(engine::TypeBuilder<RenderColorMask>& t);

    engine::RenderTexture* MaskTexture() const { return m_maskTexture.get(); }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

private:
    void CheckSize();
    void SetupMaskCamera();
    void HandlePreRender(engine::Camera& camera);
    void RenderMask(engine::Shader* shader);

    int m_width = 0;
    int m_height = 0;
    std::unique_ptr<engine::RenderTexture> m_maskTexture;
    engine::Shader* m_colorMaskShader = nullptr;
    engine::Shader* m_colorMaskShaderAlpha = nullptr;
    Ref<engine::Camera> m_camera;
    Ref<engine::BloomEffect> m_bloomEffect;
    int m_colormaskId = 0;
    bool m_started = false;
    Subscriptions _subs{this};
};
