/*
 * Draws chosen layers into a two-colour texture that the bloom effect reads. Start and Update
 * first match the texture to the camera's pixel size and then set up the mask camera, which needs
 * that texture and size. When this object's camera is about to render, the pre-render event clears
 * the texture and draws the mask by hand. Disabling the component ends the subscription, and with
 * it the drawing.
 */
#include "game/effects/RenderColorMask.h"

#include "engine/render/Graphics.h"

void RenderColorMask::Describe(engine::TypeBuilder<RenderColorMask>& t) {
    t.Field("maskCamera", &RenderColorMask::maskCamera)
        .Field("layerMask", &RenderColorMask::layerMask)
        .Field("invertMask", &RenderColorMask::invertMask)
        .Field("debug", &RenderColorMask::debug);
}

void RenderColorMask::Start() {
    m_colorMaskShader = engine::Shader::Find("Hidden/ColorMaskShader");
    m_colorMaskShaderAlpha = engine::Shader::Find("Hidden/ColorMaskShaderAlpha");
    m_camera = GetComponent<engine::Camera>();
    m_bloomEffect = GetComponent<engine::BloomEffect>();
    m_colormaskId = engine::Shader::PropertyToID("_COLORMASK_Color");
    m_started = true;
    CheckSize();
    SetupMaskCamera();
}

void RenderColorMask::OnEnable() { _subs.Add(engine::Camera::EventPreRender, this, &RenderColorMask::HandlePreRender); }

void RenderColorMask::OnDisable() { _subs.Clear(); }

void RenderColorMask::Update() {
    // Until Start has looked up the camera, the bloom effect and the shaders, there is nothing to
    // size or set up.
    if (!m_started) return;
    CheckSize();
    SetupMaskCamera();
}

void RenderColorMask::CheckSize() {
    const engine::Camera* camera = m_camera.Get();
    if (!camera) return;
    // Adding a half before the cast rounds to the nearest whole pixel instead of cutting off.
    const int w = static_cast<int>(static_cast<float>(camera->GetPixelWidth()) + 0.5f);
    const int h = static_cast<int>(static_cast<float>(camera->GetPixelHeight()) + 0.5f);
    // The texture is rebuilt only on a size change or when there is none yet; otherwise a frame
    // costs just the comparison.
    if (w != m_width || h != m_height || !m_maskTexture) {
        m_width = w;
        m_height = h;
        // The old mask goes at once; a new one of the camera's size takes its place.
        m_maskTexture = std::make_unique<engine::RenderTexture>(w, h, 24);
        m_maskTexture->name = "MaskTexture";
        m_maskTexture->Create();
    }
    // The bloom effect gets a plain pointer while this component owns the texture, so it must be
    // handed over again after each rebuild.
    if (engine::BloomEffect* bloom = m_bloomEffect.Get()) bloom->maskTexture = m_maskTexture.get();
}

void RenderColorMask::SetupMaskCamera() {
    engine::Camera* mask = maskCamera.Get();
    const engine::Camera* camera = m_camera.Get();
    if (!mask || !camera) return;
    // The copy has to come first, since it overwrites the mask camera's settings; the lines below
    // then replace those that must differ.
    mask->CopyFrom(*camera);
    mask->targetTexture = m_maskTexture.get();
    // HandlePreRender does the clearing. If each render cleared for itself, the second pass would
    // lose the colours and depth of the first.
    mask->clearFlags = engine::CameraClearFlags::Nothing;
    mask->SetPixelRect(engine::Rect(0.0f, 0.0f, static_cast<float>(m_width), static_cast<float>(m_height)));
    mask->SetEnabled(false); // rendered by hand
}

void RenderColorMask::HandlePreRender(engine::Camera& camera) {
    // The event also arrives for other cameras; without this check each of them would redraw the
    // mask.
    if (&camera != m_camera.Get() || !m_maskTexture) return;
    engine::RenderTexture* previous = engine::RenderTexture::GetActive();
    engine::RenderTexture::SetActive(m_maskTexture.get());
    // Cleared to the colour that RenderMask gives to objects outside the mask, so empty background
    // counts as not masked.
    engine::GL::Clear(true, true, invertMask ? engine::Colors::black : engine::Colors::white);
    RenderMask(m_colorMaskShader);
    // Draws over the same texture without a clear, so the second shader's objects join those of
    // the first and are tested against their depth.
    RenderMask(m_colorMaskShaderAlpha);
    // The camera is about to render, so the target that was active before must be put back.
    engine::RenderTexture::SetActive(previous);
}

void RenderColorMask::RenderMask(engine::Shader* shader) {
    engine::Camera* mask = maskCamera.Get();
    if (!mask) return;
    const int everything = engine::LayerMask::Everything;
    // First everything but the mask layers in the background colour, then the mask layers in the other one;
    // both passes share the depth buffer, so nearer objects hide mask objects behind them.
    engine::Shader::SetGlobalColor("_COLORMASK_Color", invertMask ? engine::Colors::black : engine::Colors::white);
    // With only layer 8 in the mask, `layerMask` is 256: this pass draws every layer but 8, and
    // the next one only layer 8.
    mask->cullingMask = everything & ~layerMask;
    mask->RenderWithShader(shader, RenderTypeStr);
    engine::Shader::SetGlobalColor("_COLORMASK_Color", invertMask ? engine::Colors::white : engine::Colors::black);
    mask->cullingMask = layerMask;
    mask->RenderWithShader(shader, RenderTypeStr);
}

void RenderColorMask::LateUpdate() {
    // There is no immediate-mode pass: the debug view is drawn late in the frame instead.
    if (debug && m_maskTexture) engine::Graphics::Blit(m_maskTexture.get(), nullptr);
}
