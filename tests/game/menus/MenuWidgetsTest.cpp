/*
 * Checks the menu widgets on pages loaded from content and on small objects built in code: a
 * pop-up's text and OK button, the painting of a linked colour, and the looks of a control's
 * graphics. Objects built here stay inactive until their components' fields are filled in, because
 * activation is what makes the components act on them. No test steps a frame, so each expected
 * effect must happen within the call itself.
 */
#include <gtest/gtest.h>

#include "MenuTestPages.h"
#include "device/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/ui/menus/AddTargetGraphics.h"
#include "game/ui/menus/ColorConnector.h"
#include "game/ui/menus/ColorLinker.h"
#include "game/ui/menus/MenuErrors.h"
#include "game/ui/menus/MenuManager.h"
#include "game/ui/menus/PopUp.h"
#include "support/EngineTest.h"

namespace {

using engine::ui::Graphic;

class MenuWidgetsTest : public nauro::test::EngineTest {
protected:
    // Prefs are switched to memory, so no test depends on values stored on the machine or leaves
    // any behind.
    void SetUp() override {
        EngineTest::SetUp();
        device::Prefs::UseInMemory();
    }
};

TEST_F(MenuWidgetsTest, PopUpShowsItsTextAndOkRunsTheActionThenCloses) {
    auto* manager = GameObject::Create("MenuManager")->AddComponent<Menus::MenuManager>();
    // Page A goes in first, so the pop-up has a page beneath it to return to.
    manager->OpenMenu(*Resources::Load<Menus::MenuLinker>("Menus/Linkers/A"));
    auto* popUp =
        dynamic_cast<Menus::PopUp*>(manager->OpenMenu(*Resources::Load<Menus::MenuLinker>("Menus/Linkers/PopUp")));
    ASSERT_NE(popUp, nullptr);
    int ok = 0;
    popUp->Initialize("Hello <b>there</b>", [&] { ++ok; });
    EXPECT_EQ(popUp->descriptionText->GetText(), "Hello <b>there</b>");

    // The content binds the OK button to OkButton.
    popUp->GetTransform().Find("OkButton")->GetGameObject().GetComponent<engine::ui::Button>()->Press();
    EXPECT_EQ(ok, 1);
    EXPECT_FALSE(popUp->GetGameObject().IsActiveSelf());
    // A sits at index 0 and the pop-up at 1, so closing the pop-up must bring the index back to 0.
    EXPECT_EQ(manager->currentShowingMenu, 0);
}

TEST_F(MenuWidgetsTest, PopUpWithoutAnActionOnlyCloses) {
    auto* manager = GameObject::Create("MenuManager")->AddComponent<Menus::MenuManager>();
    manager->OpenMenu(*Resources::Load<Menus::MenuLinker>("Menus/Linkers/A"));
    auto* popUp =
        dynamic_cast<Menus::PopUp*>(manager->OpenMenu(*Resources::Load<Menus::MenuLinker>("Menus/Linkers/PopUp")));
    // With a null action there is nothing to call, yet OkButton must still close the page.
    popUp->Initialize("x", nullptr);
    popUp->OkButton();
    EXPECT_FALSE(popUp->GetGameObject().IsActiveSelf());
}

TEST_F(MenuWidgetsTest, ColorConnectorPaintsTheFirstGraphicPresent) {
    struct Case {
        const char* name;
        bool image, text, meshText;
        // This is an index into the graphics array below, so the loop can compare it with its
        // counter.
        int painted; // 0 image, 1 text, 2 mesh text, -1 none
    };
    const Case cases[] = {
        {"image first", true, true, true, 0},
        {"then plain text", false, true, true, 1},
        {"then rich text", false, false, true, 2},
        {"nothing to paint", false, false, false, -1},
    };
    ColorLinker* accent = Resources::Load<ColorLinker>("Menus/Accent");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = GameObject::Create("Label");
        go->SetActive(false);
        Graphic* graphics[3] = {c.image ? go->AddComponent<engine::ui::Image>() : nullptr,
                                c.text ? go->AddComponent<engine::ui::Text>() : nullptr,
                                c.meshText ? go->AddComponent<engine::ui::MeshText>() : nullptr};
        // The linker is assigned while the object is inactive; the activation on the next line
        // does the painting.
        go->AddComponent<ColorConnector>()->colorLinker = accent;
        go->SetActive(true);
        for (int i = 0; i < 3; ++i) {
            if (!graphics[i]) continue;
            // In the first row painted is 0: the image must take the accent colour while both
            // texts stay white. In the last row all three pointers are null and get skipped, so it
            // only shows that activation copes with nothing to paint.
            EXPECT_EQ(graphics[i]->GetColor(), i == c.painted ? accent->color : engine::Colors::white) << i;
        }
    }
}

TEST_F(MenuWidgetsTest, AnUnsetColourThrowsAndTheConnectorReportsIt) {
    ColorLinker* unset = Resources::Load<ColorLinker>("Menus/Unset");
    try {
        unset->Color();
        // Reached only if Color() returns normally; without it the test would pass when nothing is
        // thrown.
        ADD_FAILURE() << "nothing thrown";
    } catch (const Menus::MissingReferenceException& e) {
        EXPECT_STREQ(e.what(), "ColorLinker Unset doesn't have a Color");
    }
    EXPECT_EQ(ColorLinker(engine::Colors::red).Color(), engine::Colors::red);

    GameObject* go = GameObject::Create("Label");
    go->SetActive(false);
    auto* image = go->AddComponent<engine::ui::Image>();
    go->AddComponent<ColorConnector>()->colorLinker = unset;
    go->SetActive(true);
    // Here the same message arrives as a logged error: the exception must not escape from
    // SetActive, and the image keeps its white.
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "ColorLinker Unset doesn't have a Color"));
    EXPECT_EQ(image->GetColor(), engine::Colors::white);
}

class TargetGraphicsTest : public MenuWidgetsTest {
protected:
    // A control with one graphic whose content colour is `look`.
    Menus::AddTargetGraphics& Make(bool withToggle, bool withButton = false) {
        GameObject* go = GameObject::Create("Tab");
        go->SetActive(false);
        graphic = GameObject::Create("Icon", &go->GetTransform())->AddComponent<engine::ui::Image>();
        // The graphic's own colour differs from the record's black normalColor, so a test can tell
        // which of the two is used as the normal look.
        graphic->SetColor(look);
        if (withToggle) toggle = go->AddComponent<engine::ui::Toggle>();
        if (withButton) go->AddComponent<engine::ui::Button>();
        auto* t = go->AddComponent<Menus::AddTargetGraphics>();
        Menus::TargetGraphic record;
        record.graphic = graphic;
        record.normalColor = engine::Colors::black;
        record.pressedColor = engine::Colors::green;
        // Given on a 0 to 255 scale, unlike look, which uses 0 to 1.
        record.disabledColor = {51, 102, 255, 255};
        t->targetGraphics.push_back(record);
        go->SetActive(true);
        return *t;
    }
    const engine::Color look{0.5f, 0.5f, 0.5f, 1.0f};
    engine::ui::Image* graphic = nullptr;
    engine::ui::Toggle* toggle = nullptr;
};

TEST_F(TargetGraphicsTest, TheContentLookIsTheNormalLook) {
    Menus::AddTargetGraphics& t = Make(false, true);
    t.ChangeToSelectedState();
    EXPECT_EQ(graphic->GetColor(), engine::Colors::green);
    t.ChangeToNormalState();
    // With a button present the graphic's own grey replaces the black in the record.
    EXPECT_EQ(graphic->GetColor(), look);
    t.ChangeToDisabledState();
    // The channels are scaled down when applied: 51, 102, 255 become 0.2, 0.4, 1.
    EXPECT_EQ(graphic->GetColor(), engine::Color(51, 102, 255, 255) / 255.0f);
}

TEST_F(TargetGraphicsTest, WithoutButtonOrToggleTheNormalColourStaysAsGiven) {
    Menus::AddTargetGraphics& t = Make(false);
    t.ChangeToNormalState();
    EXPECT_EQ(graphic->GetColor(), engine::Colors::black);
}

TEST_F(TargetGraphicsTest, AToggleThatIsOnKeepsItsLookOnNormalAndOnToggleFollowsTheValue) {
    Menus::AddTargetGraphics& t = Make(true);
    t.OnToggle(true);
    EXPECT_EQ(graphic->GetColor(), engine::Colors::green);
    t.ChangeToNormalState(); // the toggle is on
    EXPECT_EQ(graphic->GetColor(), engine::Colors::green);
    // The value is switched off without a notification, so the direct OnToggle(false) call alone
    // accounts for the change of look.
    toggle->SetIsOnWithoutNotify(false);
    t.OnToggle(false);
    EXPECT_EQ(graphic->GetColor(), look);
}

} // namespace
