/*
 * Builds the menu scene for a table of saved states and checks which starting page is chosen,
 * which pages are open in the end, and whether the first episode begins to load. Saved data, the
 * permission answer and the episodes must be in place before the scene is made, because the
 * starting page is chosen as soon as the checking object is activated. A hook run before each
 * frame drives the Android layer and notes the frames of the acceptance and of the load, which the
 * test then compares. A separate test follows a refusal through the pop-up to the application's
 * settings.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

#include "MenuTestPages.h"
#include "device/android/Android.h"
#include "engine/ui/Text.h"
#include "game/ar/PermissionsManager.h"
#include "game/episodes/Episodes.h"
#include "game/framework/SystemManager.h"
#include "game/saves/PlayerData.h"
#include "game/ui/TransitionMenu.h"
#include "game/ui/menus/CheckStartingScreen.h"
#include "game/ui/menus/EpisodesMenu.h"
#include "game/ui/menus/MenuManager.h"
#include "game/ui/menus/PopUp.h"
#include "support/EngineTest.h"

namespace {

using device::Android;
using Menus::MenuLinker;

// NotAsked means no answer is prepared and the test expects no permission request at all.
enum class Answer { NotAsked, Grant, Deny };

struct StartCase {
    const char* name;
    bool firstRunFlag;
    int progress;
    int lastEpisodeIndexComplete;
    Answer answer;
    const char* contentStart;  // the starting page set in the scene
    const char* expectedStart; // startingScreen once the check has run
    const char* expectedStack; // page classes, bottom first, once everything has settled
    bool startsFirstEpisode;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its raw
// bytes.
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

// Before the check on the first run, the check in later runs; a refused first run stays on the menu.
const StartCase kCases[] = {
    {"first run, accepted", true, 0, Episodes::NO_INDEX, Answer::Grant, "Home", "Home", "", true},
    {"first run, refused", true, 0, Episodes::NO_INDEX, Answer::Deny, "EpisodesMenu", "EpisodesMenu",
     "EpisodesMenu PopUp", false},
    {"progress from an earlier version is no first run", true, 2, Episodes::NO_INDEX, Answer::NotAsked, "Home", "Home",
     "MenuTestPageA", false},
    {"later run, nothing won", false, 0, Episodes::NO_INDEX, Answer::NotAsked, "Home", "Home", "MenuTestPageA", false},
    {"later run, a ghost caught", false, 1, 0, Answer::NotAsked, "Home", "ContainmentMenu", "MenuTestPageC", false},
    {"later run, an excluded episode won", false, 2, 1, Answer::NotAsked, "Home", "EpisodesMenu", "EpisodesMenu",
     false},
    {"later run, excluded episode without progress", false, 0, 1, Answer::NotAsked, "Home", "Home", "MenuTestPageA",
     false},
};

class StartingScreenFixture : public nauro::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Android::Reset();
        // Android::Update comes first, so an acceptance it logs is dated to this same frame. Each
        // stamp is written once, while it is still negative, so later frames can't move it. The
        // transition pointer is null until MakeMenuScene has run, hence the test on it.
        beforeFrame = [this](int64_t) {
            Android::Update();
            if (acceptedAt < 0 && log.Contains("CameraPermission.OnPermissionAccept")) acceptedAt = Time::frameCount;
            if (loadAt < 0 && transition && transition->IsLoading()) loadAt = Time::frameCount;
        };
    }
    // The Android state is static and would otherwise carry over into the next test.
    void TearDown() override {
        Android::Reset();
        EngineTest::TearDown();
    }

    static MenuLinker* Linker(const std::string& name) { return Resources::Load<MenuLinker>("Menus/Start/" + name); }

    // The menu scene, in the order its content lists it.
    void MakeMenuScene(const StartCase& c) {
        GameObject::Create("Permissions")->AddComponent<PermissionsManager>();
        GameObject::Create("System")->AddComponent<SystemManager>();
        transition = GameObject::Create("Transition")->AddComponent<TransitionMenu>();
        manager = GameObject::Create("MenuManager")->AddComponent<Menus::MenuManager>();
        manager->startingScreen = Linker(c.contentStart);
        GameObject* go = GameObject::Create("CheckStartingScreen");
        // Inactive until all four fields are set, as the check does its work on activation.
        go->SetActive(false);
        auto* check = go->AddComponent<Menus::CheckStartingScreen>();
        check->menuManager = manager;
        // The test must have loaded the episodes by now; this only passes the pointer on.
        check->episodes = episodes;
        check->containmentMenu = Linker("ContainmentMenu");
        check->episodesMenu = Linker("EpisodesMenu");
        go->SetActive(true);
    }

    // Joins the type names with spaces, bottom page first, as in "EpisodesMenu PopUp". An empty
    // stack gives an empty string and a null entry shows as a question mark.
    std::string Stack() const {
        std::string out;
        for (const auto& page : manager->menuStack)
            out += (out.empty() ? "" : " ") + (page ? page->GetType().name : std::string("?"));
        return out;
    }

    Episodes* episodes = nullptr;
    TransitionMenu* transition = nullptr;
    Menus::MenuManager* manager = nullptr;
    // A value of -1 means the event has not been seen yet.
    int64_t acceptedAt = -1, loadAt = -1;
};

// The scene code lives in the plain fixture, because a fixture with parameters can't be used with
// TEST_F.
class StartingScreenTest : public StartingScreenFixture, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartingScreenTest, WhatTheMenuSceneShowsFirst) {
    const StartCase& c = GetParam();
    PlayerData::IsFirstTimePlaying(c.firstRunFlag);
    // A progress of 0 is not written, so these rows run with no stored progress.
    if (c.progress > 0) PlayerData::PlayerEpisodeProgress(c.progress);
    if (c.answer != Answer::NotAsked)
        Android::SetPermissionAnswer(Android::CameraPermission, c.answer == Answer::Grant
                                                                    ? device::PermissionAnswer::Grant
                                                                    : device::PermissionAnswer::Deny);
    episodes = Resources::Load<Episodes>("Menus/Start/Episodes");
    episodes->lastEpisodeIndexComplete = c.lastEpisodeIndexComplete;

    MakeMenuScene(c);
    // This compares pointers, so it relies on Load returning the same linker for the same name. No
    // frame has run yet: the choice was made during activation.
    EXPECT_EQ(manager->startingScreen, Linker(c.expectedStart));
    StepFrames(1);
    if (c.answer != Answer::NotAsked) {
        EXPECT_EQ(Stack(), "") << "no page before the permission answer";
    }

    // Long enough for the answer, the pages and the start of a load to settle.
    StepSeconds(1.5f);
    EXPECT_EQ(Android::Record().permissionRequests.size(), c.answer == Answer::NotAsked ? 0u : 1u);
    EXPECT_EQ(Stack(), c.expectedStack);
    if (c.startsFirstEpisode) {
        EXPECT_EQ(PlayerData::CurrentEpisodeFile(), "Episode First");
        // Without an acceptance the stamp is still -1, and a load in frame 1 would give the
        // expected difference of 2 by accident.
        ASSERT_GE(acceptedAt, 0);
        // For example, an acceptance seen in frame 10 must be followed by the load in frame 12.
        EXPECT_EQ(loadAt - acceptedAt, 2) << "the game scene loads two frames after the acceptance";
    } else {
        EXPECT_NE(PlayerData::CurrentEpisodeFile(), "Episode First");
        EXPECT_FALSE(transition->IsLoading());
    }
    EXPECT_EQ(log.Contains("CameraPermission.OnPermissionDenied"), c.answer == Answer::Deny);
}

INSTANTIATE_TEST_SUITE_P(Cases, StartingScreenTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<StartCase>& info) {
                             std::string name;
                             // Test names may hold only letters, digits and underscores, so "first
                             // run, accepted" becomes "firstrunaccepted". The results must stay
                             // unique among the rows. The cast is needed because isalnum is
                             // undefined for negative values.
                             for (const char ch : std::string(info.param.name))
                                 if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
                             return name;
                         });

// The refused first run: the pop-up explains the camera and its OK opens the application's settings.
TEST_F(StartingScreenFixture, ThePermissionPopUpOpensTheSettings) {
    // This is the refused row, picked by position, so reordering the table would break the test.
    // Only its starting page is used by MakeMenuScene; the flag and the answer are set here.
    const StartCase& c = kCases[1];
    PlayerData::IsFirstTimePlaying(true);
    Android::SetPermissionAnswer(Android::CameraPermission, device::PermissionAnswer::Deny);
    episodes = Resources::Load<Episodes>("Menus/Start/Episodes");
    MakeMenuScene(c);
    StepSeconds(1.5f);
    auto* popUp = dynamic_cast<Menus::PopUp*>(manager->GetCurrentShowingMenu());
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(popUp->descriptionText->GetText(), "We need the camera permission for AR usage");
    popUp->OkButton();
    ASSERT_EQ(Android::Record().activitiesStarted.size(), 1u);
    EXPECT_EQ(Android::Record().activitiesStarted[0].action, Android::ApplicationDetailsSettings);
    // OK also closes the pop-up, which uncovers the starting page beneath it.
    EXPECT_EQ(manager->GetCurrentShowingMenu()->GetType().name, "EpisodesMenu");
}

} // namespace
