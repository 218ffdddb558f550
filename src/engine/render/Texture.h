#pragma once
// Textures as real RGBA pixel buffers on the CPU (row 0 at the bottom). Pixels of 8-bit formats are kept at
// 8-bit precision, as a phone's texture would hold them.
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/render/Rect.h"

namespace engine {

enum class TextureFormat {
    Alpha8 = 1,
    ARGB4444 = 2,
    RGB24 = 3,
    RGBA32 = 4,
    ARGB32 = 5,
    RGB565 = 7,
    RGBAHalf = 17,
    RGBAFloat = 20
};
enum class RenderTextureFormat {
    ARGB32 = 0,
    Depth = 1,
    ARGBHalf = 2,
    Shadowmap = 3,
    RGB565 = 4,
    ARGB4444 = 5,
    ARGB1555 = 6,
    Default = 7,
    ARGB64 = 10, // 16 bits per channel
    ARGBFloat = 11,
    RGFloat = 12,
    RGHalf = 13,
    RFloat = 14,
    RHalf = 15,
    R8 = 16
};
enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1 };

// What this device supports: the 8-bit, half and float colour formats and depth.
struct SystemInfo {
    static bool SupportsRenderTextureFormat(RenderTextureFormat format);
    static bool SupportsTextureFormat(TextureFormat format);
};

class Texture : public Asset {
    NAURO_TYPE(Texture, Asset)
public:
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

    int GetWidth() const { return _width; }
    int GetHeight() const { return _height; }
    // The pixel at (x, y), clamped to the edges; clear for an empty texture.
    Color GetPixel(int x, int y) const;
    // The pixel nearest to (u, v) in 0..1 (clamped).
    Color GetPixelNearest(float u, float v) const;
    // Stores a colour as the format holds it (8-bit formats round to 1/255).
    void WritePixel(int x, int y, const Color& color);
    void Fill(const Color& color);

protected:
    void Allocate(int width, int height, bool eightBit);

    int _width = 0;
    int _height = 0;
    bool _eightBit = true;
    std::vector<Color> _pixels;
};

class Texture2D : public Texture {
    NAURO_TYPE(Texture2D, Texture)
public:
    static void Describe(TypeBuilder<Texture2D>& t) {
        t.Field("width", &Texture2D::_contentWidth)
            .Field("height", &Texture2D::_contentHeight)
            .Field("color", &Texture2D::_contentColor);
    }

    Texture2D() = default;
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = false);
    // Content: a texture of a size filled with one colour.
    void LoadContent(const Json& content, LoadContext& ctx) override;

    TextureFormat GetFormat() const { return _format; }
    void SetPixel(int x, int y, const Color& color);
    void SetPixels(const std::vector<Color>& colors);
    std::vector<Color> GetPixels() const { return _pixels; }
    // Uploads pixel changes (a no-op here: the buffer is the texture); counts the calls.
    void Apply() { ++_applyCount; }
    int GetApplyCount() const { return _applyCount; }
    // Copies the active render target's pixels in `source` (pixels) to (destX, destY) of this texture.
    void ReadPixels(const Rect& source, int destX, int destY);
    void Reinitialize(int width, int height);

private:
    TextureFormat _format = TextureFormat::RGBA32;
    int _applyCount = 0;
    int _contentWidth = 1;
    int _contentHeight = 1;
    Color _contentColor{1.0f};
};

class RenderTexture : public Texture {
    NAURO_TYPE(RenderTexture, Texture)
public:
    RenderTexture() = default;
    RenderTexture(int width, int height, int depth, RenderTextureFormat format = RenderTextureFormat::ARGB32);
    ~RenderTexture() override;

    int GetDepth() const { return _depth; }
    RenderTextureFormat GetFormat() const { return _format; }
    // A created texture is released first; the next use makes it in the new format.
    void SetFormat(RenderTextureFormat format);
    // Made on first use; Release frees the pixels until the next Create.
    bool Create();
    void Release();
    bool IsCreated() const { return _created; }

    // The current render target (null: the screen).
    static RenderTexture* GetActive();
    static void SetActive(RenderTexture* target);

private:
    int _depth = 0;
    RenderTextureFormat _format = RenderTextureFormat::ARGB32;
    bool _created = false;
};

} // namespace engine
