/*
 * Draws small textures into tiny render targets and checks the pixels that come back, which pins
 * down projection, blending, format rounding and target lifetime. The tests share one global, the
 * active render texture: a test that sets it draws, reads back, and sets it to null again before
 * its local target goes out of scope.
 */
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace nauro::test;

namespace {

class PixelTest : public EngineTest {};

bool Same(const Color& a, const Color& b) { return glm::all(glm::lessThan(glm::abs(a - b), Vector4(3e-3f))); }

TEST_F(PixelTest, DrawingATextureIntoARectangleFillsExactlyThosePixels) {
    RenderTexture target(8, 8, 0);
    RenderTexture::SetActive(&target);
    GL::Clear(false, true, Colors::black);
    Texture2D red(2, 2);
    red.Fill(Colors::red);
    red.Apply();
    GL::PushMatrix();
    // Left, right, bottom, top: one unit is one pixel with y up, so the rectangle covers x 2 to 4
    // and y 1 to 2, which is 3 * 2 = 6 pixels.
    GL::LoadPixelMatrix(0, 8, 0, 8);
    Graphics::DrawTexture(Rect(2, 1, 3, 2), &red);
    GL::PopMatrix();
    Texture2D readBack(8, 8);
    readBack.ReadPixels(Rect(0, 0, 8, 8), 0, 0);
    int reds = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 2 && x < 5 && y >= 1 && y < 3;
            EXPECT_TRUE(Same(readBack.GetPixel(x, y), inside ? Colors::red : Colors::black)) << x << "," << y;
            reds += inside;
        }
    EXPECT_EQ(reds, 6);
    RenderTexture::SetActive(nullptr);
}

TEST_F(PixelTest, ThePixelProjectionScalesAndFlipsTheRectangle) {
    RenderTexture target(4, 4, 0);
    RenderTexture::SetActive(&target);
    Texture2D gradient(1, 2); // bottom green, top blue
    gradient.SetPixel(0, 0, Colors::green);
    gradient.SetPixel(0, 1, Colors::blue);
    // Top-left origin, y down, over a 2x2 coordinate space: the rectangle is the top half, upside down.
    GL::LoadPixelMatrix(0, 2, 2, 0);
    // One of two units in height covers rows 2 and 3 of the 4-row target. The texture's bottom row
    // goes to the rectangle's y = 0 edge, now at the top, so green lands in row 3. Row 1 keeps the
    // zero it started with, as nothing clears the target.
    Graphics::DrawTexture(Rect(0, 0, 2, 1), &gradient);
    EXPECT_TRUE(Same(target.GetPixel(0, 3), Colors::green));
    EXPECT_TRUE(Same(target.GetPixel(0, 2), Colors::blue));
    EXPECT_TRUE(Same(target.GetPixel(0, 1), Color(0.0f)));
    GL::LoadPixelMatrix();
    RenderTexture::SetActive(nullptr);
}

TEST_F(PixelTest, AMaterialTintsAndAlphaBlends) {
    RenderTexture target(2, 1, 0);
    RenderTexture::SetActive(&target);
    GL::Clear(true, true, Colors::white);
    Texture2D white(1, 1);
    white.Fill(Colors::white);
    Material tint;
    tint.SetColor(Color(1, 0, 0, 0.5f));
    Graphics::DrawTexture(Rect(0, 0, 1, 1), &white, &tint);
    // 0.5 * red + 0.5 * white gives (1, 0.5, 0.5). Alpha is expected to stay 1; weighting it like
    // the colour would give 0.5 * 0.5 + 0.5 * 1 = 0.75.
    EXPECT_TRUE(Same(target.GetPixel(0, 0), Color(1, 0.5f, 0.5f, 1)));
    EXPECT_TRUE(Same(target.GetPixel(1, 0), Colors::white));
    RenderTexture::SetActive(nullptr);
}

TEST_F(PixelTest, EightBitFormatsRoundAndFloatFormatsDoNot) {
    Texture2D bytes(1, 1, TextureFormat::RGBA32);
    bytes.SetPixel(0, 0, Color(0.3f, 0, 1.5f, 1));
    // 0.3 * 255 = 76.5 rounds up to 77, and 1.5 is clamped to 1.
    EXPECT_FLOAT_EQ(bytes.GetPixel(0, 0).r, 77.0f / 255.0f);
    EXPECT_FLOAT_EQ(bytes.GetPixel(0, 0).b, 1.0f);
    Texture2D floats(1, 1, TextureFormat::RGBAFloat);
    floats.SetPixel(0, 0, Color(0.3f, 0, 1.5f, 1));
    EXPECT_FLOAT_EQ(floats.GetPixel(0, 0).r, 0.3f);
    EXPECT_TRUE(SystemInfo::SupportsRenderTextureFormat(RenderTextureFormat::ARGBHalf));
    EXPECT_FALSE(SystemInfo::SupportsRenderTextureFormat(RenderTextureFormat::ARGB1555));
    RenderTexture unsupported(4, 4, 0, RenderTextureFormat::ARGB1555);
    EXPECT_FALSE(unsupported.Create());
    EXPECT_TRUE(log.Contains(LogType::Error, "is not supported on this device"));
    EXPECT_EQ(Texture2D(9000, 2).GetWidth(), 0);
}

TEST_F(PixelTest, RenderTexturesAreMadeOnUseAndReleased) {
    RenderTexture rt(3, 2, 24);
    EXPECT_FALSE(rt.IsCreated());
    RenderTexture::SetActive(&rt);
    EXPECT_TRUE(rt.IsCreated());
    EXPECT_EQ(RenderTexture::GetActive(), &rt);
    GL::Clear(true, true, Colors::green);
    EXPECT_TRUE(Same(rt.GetPixel(2, 1), Colors::green));
    RenderTexture::SetActive(nullptr);
    rt.Release();
    EXPECT_FALSE(rt.IsCreated());
    // A released texture reads as zero; the green drawn earlier is gone.
    EXPECT_TRUE(Same(rt.GetPixel(0, 0), Color(0.0f)));
}

TEST_F(PixelTest, BlitAndScreenCaptureCopyWholeBuffers) {
    Texture2D src(2, 2);
    src.Fill(Colors::blue);
    Graphics::Blit(&src, nullptr); // to the screen
    const auto shot = ScreenCapture::CaptureScreenshotAsTexture();
    ASSERT_EQ(shot->GetWidth(), 1080);
    EXPECT_TRUE(Same(shot->GetPixel(0, 0), Colors::blue));
    EXPECT_TRUE(Same(shot->GetPixel(1079, 1919), Colors::blue));
    RenderTexture small(4, 4, 0);
    Graphics::Blit(&src, &small);
    EXPECT_TRUE(Same(small.GetPixel(3, 3), Colors::blue));
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
}

} // namespace
