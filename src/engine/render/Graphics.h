#pragma once
// Drawing into pixel buffers: the active render target (RenderTexture::SetActive; the screen when none), a
// pixel projection (GL::LoadPixelMatrix), clearing, and textures drawn into rectangles. Only 2D texture
// drawing makes pixels; the 3D world never does.
#include <memory>

#include "engine/render/Rect.h"
#include "engine/render/Texture.h"

namespace engine {

class Material;

struct GL {
    // Saves and restores the pixel projection.
    static void PushMatrix();
    static void PopMatrix();
    // Maps coordinates to the target's pixels: (left, bottom) to its lower-left corner, (right, top) to its
    // upper-right. Without arguments, coordinates are the target's own pixels. Reset by PopMatrix.
    static void LoadPixelMatrix();
    static void LoadPixelMatrix(float left, float right, float bottom, float top);
    // Fills the active target with `color` (when clearColor); depth is not kept here.
    static void Clear(bool clearDepth, bool clearColor, const Color& color, float depth = 1.0f);
};

struct Graphics {
    // Draws `texture` stretched over `rect` (in pixel-projection coordinates) into the active target, nearest
    // sampling, blended over what is there by the source's alpha. With a material, its "_Color" tints the texture.
    static void DrawTexture(const Rect& rect, const Texture* texture, const Material* material = nullptr);
    // Copies `source` over the whole of `dest` (the screen when null), tinted like DrawTexture.
    static void Blit(const Texture* source, RenderTexture* dest, const Material* material = nullptr);
};

struct ScreenCapture {
    // A copy of the screen's pixels.
    static std::unique_ptr<Texture2D> CaptureScreenshotAsTexture();
};

} // namespace engine
