/*
 * Builds a gallery page in code and checks which ghosts it shows, which card it opens on, how the
 * list snaps and scales its cards, and how long models and background live. Stored progress and
 * the catalogue's hand-off index must be set before MakePage, since activating the page starts the
 * code that reads them. A few frames then let the layout place the cards and the page make its
 * first selection. Selecting a card sets the lights and texts, hides the previous model and shows
 * or loads the new one under the ghost camera.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/prefs/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/episodes/Episodes.h"
#include "game/saves/PlayerData.h"
#include "game/ui/menus/ContainmentBackground.h"
#include "game/ui/menus/ContainmentGhostUIPrefab.h"
#include "game/ui/menus/ContainmentMenu.h"
#include "game/ui/menus/ScrollGoToCenterPrefab.h"
#include "support/EngineTest.h"

namespace {

using Menus::ContainmentGhostUIPrefab;
using Menus::ContainmentMenu;

// With the left padding this puts the first card's centre at 365 + 150 = 515, and each later one
// 300 further on: 815, then 1115.
constexpr float kCardWidth = 300.0f;

// What one card needs: its episode, the model to load and the name to draw. An index of -1 stands
// for a card without an episode.
struct CardEntry {
    int episodeIndex;
    std::string model, name;
};

// A gallery page built in code: cards 300 wide in a list padded 365 on the left, as the content lays it out.
class GalleryTest : public nauro::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        device::Prefs::UseInMemory();
        // Seven blank episodes are enough here, because the names come from the cards and the
        // tests need just valid indices.
        catalogue.allEpisodes.resize(7);
        catalogue.lastEpisodeIndexComplete = Episodes::NO_INDEX;
    }

    static GameObject* Child(GameObject* parent, const std::string& name) {
        GameObject* child = GameObject::Create(name);
        child->GetTransform().SetParent(&parent->GetTransform(), false);
        return child;
    }

    // Returns the active page and appends its cards to `cards` in list order. The whole tree is
    // made under an inactive root, so nothing wakes until every reference is set. A test that
    // builds a second page has to clear `cards` first.
    ContainmentMenu* MakePage(const std::vector<CardEntry>& entries) {
        GameObject* root = GameObject::Create("Gallery");
        root->SetActive(false);
        root->AddComponent<engine::ui::RectTransform>();
        root->AddComponent<engine::ui::Canvas>();
        GameObject* scroll = Child(root, "Scroll");
        scroll->AddComponent<engine::ui::RectTransform>();
        auto* scrollRect = scroll->AddComponent<engine::ui::ScrollRect>();
        scrollRect->vertical = false;
        GameObject* list = Child(scroll, "List");
        auto* listRect = list->AddComponent<engine::ui::RectTransform>();
        list->AddComponent<engine::ui::HorizontalLayoutGroup>()->padding.left = 365;
        scrollRect->content = listRect;
        for (const CardEntry& entry : entries) {
            GameObject* object = Child(list, "Card" + std::to_string(entry.episodeIndex));
            object->AddComponent<engine::ui::RectTransform>()->SetSizeDelta(Vector2(kCardWidth, 400.0f));
            auto* card = object->AddComponent<ContainmentGhostUIPrefab>();
            card->episodes = &catalogue;
            card->myEpisodeIndex = entry.episodeIndex;
            card->ghostPrefabName = entry.model;
            card->ghostName = entry.name;
            card->ghostClass = "Class " + entry.name;
            card->unknownOuterCircle = Child(object, "Unknown");
            card->ghostImage = Child(object, "Image");
            cards.push_back(card);
        }
        auto* page = root->AddComponent<ContainmentMenu>();
        page->episodes = &catalogue;
        page->scrollGoToCenterPrefab = scroll->AddComponent<Menus::ScrollGoToCenterPrefab>();
        page->containmentBackgroundPrefab = Resources::Load<engine::Template>("Menus/Gallery/Background");
        page->redLightOnObj = Child(root, "Red");
        page->greenLightOnObj = Child(root, "Green");
        page->ghostName = Child(root, "Name")->AddComponent<engine::ui::MeshText>();
        page->ghostClass = Child(root, "Class")->AddComponent<engine::ui::MeshText>();
        page->horrizontalList = listRect;
        page->ghostCamera = &Child(root, "GhostCamera")->GetTransform();
        // Activation comes last: it wakes the cards, the list and the page together, with the
        // links between them already in place.
        root->SetActive(true);
        return page;
    }
    // An unset or destroyed reference counts as not active, so a check does not need its own null
    // test.
    static bool Active(const Ref<GameObject>& o) { return o && o->IsActiveSelf(); }

    Episodes catalogue;
    std::vector<ContainmentGhostUIPrefab*> cards;
};

TEST_F(GalleryTest, CardsShowTheGhostsCaughtByTheStoredProgress) {
    for (const int progress : {0, 2}) {
        SCOPED_TRACE("progress " + std::to_string(progress));
        // The pointers of the previous round belong to a destroyed page, and new cards would be
        // added behind them.
        cards.clear();
        PlayerData::PlayerEpisodeProgress(progress);
        ContainmentMenu* page = MakePage({{0, "Wisp", "Wisp"}, {1, "Wisp", "Moth"}, {2, "Wisp", "Eel"}});
        StepFrames(3);
        for (int i = 0; i < 3; ++i) {
            // A ghost is caught when its index is below the progress: at 2, cards 0 and 1 show
            // their picture and card 2 shows the unknown circle.
            EXPECT_EQ(Active(cards[i]->ghostImage), i < progress) << "card " << i;
            EXPECT_EQ(Active(cards[i]->unknownOuterCircle), i >= progress) << "card " << i;
        }
        // The first card is selected: caught or not.
        const bool caught = progress > 0;
        EXPECT_EQ(Active(page->greenLightOnObj), caught);
        EXPECT_EQ(Active(page->redLightOnObj), !caught);
        EXPECT_EQ(page->ghostName->GetText(), caught ? "Wisp" : "");
        EXPECT_EQ(page->ghostName->fontSize, 54.0f);
        // An uncaught ghost has no model at all, rather than a loaded one that is hidden.
        EXPECT_EQ(page->GhostOf(cards[0]) != nullptr, caught);
        engine::DestroyImmediate(&page->GetGameObject());
    }
}

TEST_F(GalleryTest, TheEpisodeJustWonIsWhereThePageOpens) {
    PlayerData::PlayerEpisodeProgress(4);
    catalogue.lastEpisodeIndexComplete = 3;
    // Episode 2 is left out of the gallery: no card carries it.
    ContainmentMenu* page = MakePage({{0, "Wisp", "Wisp"}, {1, "Wisp", "Moth"}, {3, "Wisp", "Gnarlwood"}});
    StepFrames(3);
    ASSERT_EQ(page->GhostSelected(), cards[2]->GetComponent<engine::ui::RectTransform>())
        << "the list's first-card announcement does not override the hand-off";
    EXPECT_EQ(page->ghostName->GetText(), "Gnarlwood");
    EXPECT_EQ(page->ghostName->fontSize, 40.0f) << "a gnarl's name is drawn smaller";
    EXPECT_EQ(page->ghostClass->GetText(), "Class Gnarlwood");
    EXPECT_TRUE(Active(page->greenLightOnObj));
    ASSERT_NE(page->GhostOf(cards[2]), nullptr);
    // Either outcome is accepted for the first card: it was passed over, or selected for a moment
    // and then hidden.
    EXPECT_TRUE(page->GhostOf(cards[0]) == nullptr || !page->GhostOf(cards[0])->IsActiveSelf());
    // The list is slid so that the card sits at the centre line.
    const float cardX = cards[2]->GetComponent<engine::ui::RectTransform>()->GetAnchoredPosition().x;
    // The third card's centre is at 1115, so the list has to stand at 515 - 1115 = -600.
    EXPECT_FLOAT_EQ(page->horrizontalList->GetAnchoredPosition().x, 365.0f + kCardWidth * 0.5f - cardX);
    EXPECT_EQ(catalogue.lastEpisodeIndexComplete, 3) << "the gallery leaves the hand-off to the episodes page";
}

TEST_F(GalleryTest, ASnapGoesToTheNearestCardAtAFixedSpeed) {
    PlayerData::PlayerEpisodeProgress(3);
    MakePage({{0, "Wisp", "A"}, {1, "Wisp", "B"}, {2, "Wisp", "C"}});
    StepFrames(3);
    auto* snap = engine::FindObjectOfType<Menus::ScrollGoToCenterPrefab>();
    ASSERT_NE(snap, nullptr);
    // The speed is a distance per frame here, which is why one frame may move the list by at most
    // 50.
    snap->goToSpeed = 50.0f;
    engine::ui::RectTransform* list = snap->ContentTransform();
    struct Case {
        float listX, expectedX;
    };
    // Cards centre at list x 0, -300, -600; halfway at -150 goes to the earlier card.
    for (const Case& c : {Case{-100.0f, 0.0f}, Case{-160.0f, -300.0f}, Case{-150.0f, 0.0f}, Case{-700.0f, -600.0f}}) {
        SCOPED_TRACE(c.listX);
        // Places the list as a drag would leave it. The target is worked out from this position,
        // so this comes before the search.
        list->SetAnchoredPosition(Vector2(c.listX, 0.0f));
        snap->GetNearestPrefab();
        EXPECT_FLOAT_EQ(snap->DestinationPosition().x, c.expectedX);
        StepFrames(1);
        const float moved = std::abs(list->GetAnchoredPosition().x - c.listX);
        // The last step is cut to the distance left, so the list lands on the card instead of
        // swinging around it.
        EXPECT_FLOAT_EQ(moved, std::min(50.0f, std::abs(c.expectedX - c.listX)));
        // The longest way in the table is 150, three steps of 50, so twenty more frames also show
        // that the list stays put after arriving.
        StepFrames(20);
        EXPECT_FLOAT_EQ(list->GetAnchoredPosition().x, c.expectedX);
        EXPECT_TRUE(snap->GoToEnable()) << "held there until the next drag";
    }
}

TEST_F(GalleryTest, ARepeatedSelectionReusesTheModel) {
    PlayerData::PlayerEpisodeProgress(2);
    ContainmentMenu* page = MakePage({{0, "Wisp", "A"}, {1, "Wisp", "B"}, {-1, "", "none"}});
    StepFrames(3);
    GameObject* first = page->GhostOf(cards[0]);
    ASSERT_NE(first, nullptr);
    page->GoToPrefab(cards[1]);
    // The model of the card left behind is hidden and kept, which is what makes the reuse below
    // possible.
    EXPECT_FALSE(first->IsActiveSelf());
    page->GoToPrefab(cards[0]);
    EXPECT_EQ(page->GhostOf(cards[0]), first);
    EXPECT_TRUE(first->IsActiveSelf());
    // Three selections so far have touched two cards, so a third child would mean that the return
    // to the first card loaded its model again.
    EXPECT_EQ(page->ghostCamera->GetChildCount(), 2) << "one model per card, loaded once";
    page->GoToPrefab(cards[2]);
    EXPECT_TRUE(Active(page->redLightOnObj)) << "a card without an episode never shows a ghost";
}

TEST_F(GalleryTest, TheBackgroundGoesWithItsPage) {
    PlayerData::PlayerEpisodeProgress(1);
    ContainmentMenu* page = MakePage({{0, "Wisp", "A"}});
    StepFrames(3);
    Menus::ContainmentBackground* background = page->Background();
    ASSERT_NE(background, nullptr);
    // The first ghost is caught, so the background with the ghost is fully opaque and the light
    // over it is at half strength.
    EXPECT_EQ(background->backgroundWithGhostImage->GetColor(), Color(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(background->overLightImage->GetColor(), Color(1.0f, 1.0f, 1.0f, 0.5f));
    // A Ref can be asked after the object has gone, when it reads as empty; a plain pointer would
    // dangle.
    const Ref<GameObject> object(&background->GetGameObject());
    page->GetGameObject().SetActive(false);
    // The background's own switch is read, so the page must turn it off itself and not rely on a
    // hidden parent.
    EXPECT_FALSE(object->IsActiveSelf()) << "a hidden page hides its background";
    page->GetGameObject().SetActive(true);
    EXPECT_TRUE(object->IsActiveSelf());
    // Destroy takes effect at the end of a frame, unlike DestroyImmediate, so one step has to pass
    // before the check.
    engine::Destroy(&page->GetGameObject());
    StepFrames(1);
    EXPECT_FALSE(object) << "a destroyed page leaves no background behind";
}

TEST_F(GalleryTest, ACardShrinksAwayFromTheCentre) {
    PlayerData::PlayerEpisodeProgress(0);
    MakePage({{0, "Wisp", "A"}, {1, "Wisp", "B"}, {2, "Wisp", "C"}});
    StepFrames(3);
    EXPECT_FLOAT_EQ(cards[0]->GetTransform().GetLocalScale().x, 1.0f);
    // The second card is 300 from the centre line and has reached the smallest scale, 0.8.
    EXPECT_FLOAT_EQ(cards[1]->GetTransform().GetLocalScale().x, 0.8f);
    auto* list = engine::FindObjectOfType<Menus::ScrollGoToCenterPrefab>()->ContentTransform();
    list->SetAnchoredPosition(Vector2(-200.0f, 0.0f));
    StepFrames(1);
    // With the list at -200 the second card's centre is at 815 - 200 = 615, 100 from the line at
    // 515. Half of the 0.2 range is left there, giving 0.9.
    EXPECT_NEAR(cards[1]->GetTransform().GetLocalScale().x, 0.8f + 0.2f * 0.5f, 1e-4f);
}

} // namespace
