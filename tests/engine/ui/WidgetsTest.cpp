/*
 * Checks the state rules of single widgets, then a whole menu built from a template. The widget
 * cases set values directly or tap the screen centre, where Make puts an element at position zero,
 * and read the state back. The menu case goes the full way: content is loaded and instantiated,
 * its fields are compared, and taps at real screen positions must reach the methods that the
 * content names. Its checks build on each other, since one counter adds up the calls from both
 * controls.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiTestSupport.h"
#include "engine/assets/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIParticle.h"

using namespace engine;
using namespace engine::ui;
using nauro::test::ClickCounter;

namespace {

class WidgetsTest : public nauro::test::UiTest {};

TEST_F(WidgetsTest, FillAmountClamps) {
    Image* image = Make("Meter", *canvas, {0, 0}, {100, 100});
    // Each pair is an input and the value expected back. NaN needs a row of its own because
    // comparisons with it are false, so an ordinary clamp can let it through; here it must become
    // 0.
    const std::pair<float, float> cases[] = {{0.25f, 0.25f}, {1.5f, 1.0f}, {-0.5f, 0.0f},
                                             {1.0f, 1.0f},   {0.0f, 0.0f}, {NAN, 0.0f}};
    for (const auto& [in, out] : cases) {
        image->SetFillAmount(in);
        EXPECT_FLOAT_EQ(image->GetFillAmount(), out) << in;
    }
}

TEST_F(WidgetsTest, AGraphicWithoutARectTransformGetsOne) {
    auto* go = GameObject::Create("Bare", &canvas->GetTransform());
    auto* image = go->AddComponent<Image>();
    ASSERT_NE(go->GetComponent<RectTransform>(), nullptr);
    // The graphic must use the very RectTransform that was added to the object, not a separate
    // one.
    EXPECT_EQ(&image->GetRectTransform(), go->GetComponent<RectTransform>());
    EXPECT_EQ(image->GetCanvas(), canvas);
    // Exactly one hit shows that the default size already covers the centre and that the canvas
    // itself is not reported.
    EXPECT_EQ(eventSystem->RaycastAll(centre).size(), 1u);
}

TEST_F(WidgetsTest, ColourAndAlphaAreTweenable) {
    Image* image = Make("Flash", *canvas, {0, 0}, {100, 100});
    image->SetColor({1, 0, 0, 1});
    image->SetAlpha(0.25f);
    // Setting alpha leaves red, green and blue as they were.
    EXPECT_EQ(image->GetColor(), Color(1, 0, 0, 0.25f));
    auto* group = canvas->GetGameObject().AddComponent<CanvasGroup>();
    // Group alpha is limited to 1, so 3 is stored as 1.
    group->SetAlpha(3.0f);
    EXPECT_FLOAT_EQ(group->GetAlpha(), 1.0f);
    group->SetAlpha(0.5f);
    auto* inner = image->GetGameObject().AddComponent<CanvasGroup>();
    inner->SetAlpha(0.5f);
    // Alphas multiply up the hierarchy: 0.5 on the canvas times 0.5 on the image gives 0.25. Once
    // the inner group ignores its parents, only its own 0.5 is left.
    EXPECT_FLOAT_EQ(CanvasGroup::CombinedAlpha(image->GetGameObject()), 0.25f);
    inner->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(CanvasGroup::CombinedAlpha(image->GetGameObject()), 0.5f);
}

TEST_F(WidgetsTest, TogglesFlipOnTapAndNotifyOnChange) {
    Image* box = Make("Box", *canvas, {0, 0}, {100, 100});
    auto* toggle = box->GetGameObject().AddComponent<Toggle>();
    int changes = 0;
    toggle->onValueChanged.AddListener([&] { ++changes; });
    Tap(centre);
    // A new toggle starts switched on, so the first tap turns it off.
    EXPECT_FALSE(toggle->GetIsOn());
    EXPECT_EQ(changes, 1);
    // The toggle is already off. Setting the same value again is no change and must not call the
    // listeners.
    toggle->SetIsOn(false);
    EXPECT_EQ(changes, 1);
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(toggle->GetIsOn());
    EXPECT_EQ(changes, 1);
    toggle->SetInteractable(false);
    Tap(centre);
    // The tap is ignored while the toggle is not interactable; otherwise it would have switched to
    // off.
    EXPECT_TRUE(toggle->GetIsOn());
}

TEST_F(WidgetsTest, ATemplateBuildsAWorkingMenu) {
    const Template* menu = Resources::Load<Template>("Ui/Templates/Menu");
    ASSERT_NE(menu, nullptr);
    GameObject* root = Instantiate(*menu);
    // The first log entry is added to the failure text, with a guard because the log may be empty.
    EXPECT_FALSE(log.Contains(LogType::Error, "ERROR")) << (log.Entries().empty() ? "" : log.Entries()[0].message);
    auto* counter = root->GetComponent<ClickCounter>();
    EXPECT_EQ(root->GetComponent<Canvas>()->sortingOrder, 3);
    EXPECT_FLOAT_EQ(root->GetComponent<CanvasGroup>()->GetAlpha(), 1.0f);

    Transform* start = root->GetTransform().Find("Start");
    ASSERT_NE(start, nullptr);
    auto* image = start->GetGameObject().GetComponent<Image>();
    EXPECT_EQ(image->GetSprite(), "ButtonStart");
    EXPECT_EQ(image->type, ImageType::Filled);
    EXPECT_EQ(image->fillMethod, FillMethod::Horizontal);
    EXPECT_FLOAT_EQ(image->GetFillAmount(), 1.0f);
    // The expected alpha is written as a byte fraction: 128 / 255 is about 0.502, so the tolerance
    // allows for rounding in the stored colour.
    EXPECT_NEAR(image->GetColor().a, 128.0f / 255.0f, 1e-3f);
    auto* label = root->GetTransform().Find("Start/Label")->GetGameObject().GetComponent<Text>();
    // GetText returns the markup as written, with the tags still in it.
    EXPECT_EQ(label->GetText(), "<b>Start</b> <color=#FF0000>now</color>");
    EXPECT_EQ(label->fontSize, 40);
    auto* title = root->GetTransform().Find("Title")->GetGameObject().GetComponent<MeshText>();
    EXPECT_EQ(title->GetText(), "<size=120%>Ghosts</size>");
    EXPECT_NE(title->GetGameObject().GetComponent<UIParticle>(), nullptr);

    // The start button sits 100 px above the bottom centre; a tap there calls its list.
    const auto corners = start->GetGameObject().GetComponent<RectTransform>()->GetWorldCorners();
    EXPECT_NEAR(corners[0].x, 390.0f, 1e-3f);
    EXPECT_NEAR(corners[0].y, 100.0f, 1e-3f);
    Tap({540, 150});
    // The counter started at 0, so both counts come from this one tap.
    EXPECT_EQ(counter->clicks, 2);

    auto* toggle = root->GetTransform().Find("Sound")->GetGameObject().GetComponent<Toggle>();
    EXPECT_FALSE(toggle->GetIsOn());
    // The Sound toggle covers the screen centre. Here it starts off, unlike a toggle added in
    // code, so content has overridden the default.
    Tap(centre);
    EXPECT_TRUE(toggle->GetIsOn());
    // Switching the toggle adds one more call to the 2 from the start button, through the same
    // counter.
    EXPECT_EQ(counter->clicks, 3);
}

} // namespace
