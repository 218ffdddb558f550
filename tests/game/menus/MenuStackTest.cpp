/*
 * Checks how opening, closing, destroying and resetting change the menu manager's stack, which
 * pages are active, and which entry counts as showing. A closed page can stay recorded above the
 * showing entry and be reused, so the showing entry need not be the top one. Run turns a short
 * text step into a call and Stack writes the result as text, which lets one table row hold a whole
 * scenario. The tests after the table cover page state, notifications, set-up faults, delayed
 * closing, the starting screen, and removals that meet a stack changed in the meantime.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "MenuTestPages.h"
#include "device/prefs/Prefs.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/input/InputManager.h"
#include "game/saves/PlayerData.h"
#include "game/ui/menus/MenuErrors.h"
#include "game/ui/menus/MenuManager.h"
#include "game/ui/menus/PopUp.h"
#include "support/EngineTest.h"

namespace {

using Menus::MenuLinker;
using Menus::MenuManager;
using menutest::MenuTestPage;

class MenuStackTest : public nauro::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        device::Prefs::UseInMemory();
        // A counter shared by all tests in the program, so it starts from zero here.
        menutest::g_pagesMade = 0;
        GameObject::Create("Input")->AddComponent<InputManager>();
        camera = GameObject::Create("UICamera")->AddComponent<engine::Camera>();
        manager = GameObject::Create("MenuManager")->AddComponent<MenuManager>();
        // Set before any page is opened, because an opened page gets this camera for its canvas.
        manager->UICamera = camera;
    }

    // Tests compare the addresses of these results, so loading one name twice has to give the same
    // linker.
    static const MenuLinker& Linker(const std::string& name) {
        const MenuLinker* linker = Resources::Load<MenuLinker>("Menus/Linkers/" + name);
        EXPECT_NE(linker, nullptr) << name;
        return *linker;
    }
    // Null if the manager returns no page or one that is not a MenuTestPage, such as the pop-up.
    MenuTestPage* Open(const std::string& name) { return dynamic_cast<MenuTestPage*>(manager->OpenMenu(Linker(name))); }
    MenuTestPage* Showing() const { return dynamic_cast<MenuTestPage*>(manager->GetCurrentShowingMenu()); }
    void PressBack() {
        engine::Input::Scripted().PressKey(engine::KeyCode::Escape);
        // Leaves time for the press to be read and for the close it starts to finish before a test
        // looks at the stack.
        StepFrames(2);
    }

    // Runs one step of a script: "open X", "close" (the showing page, through Close), "back", "reset",
    // "destroy X" / "destroyNow X" (DestroyMenuInStack with X's page class).
    void Run(const std::string& step) {
        std::istringstream in(step);
        // A one-word step such as "close" leaves arg empty.
        std::string op, arg;
        in >> op >> arg;
        if (op == "open")
            Open(arg);
        else if (op == "close")
            Showing()->Close();
        else if (op == "back")
            PressBack();
        else if (op == "reset")
            manager->ResetStack();
        else if (op == "destroy" || op == "destroyNow")
            manager->DestroyMenuInStack(Linker(arg).MenuClass(), op == "destroyNow");
        else
            ADD_FAILURE() << "unknown step " << step;
    }

    // The stack bottom first: the page's letter, + active or - hidden; the showing entry in brackets.
    std::string Stack() const {
        // "A+ [B+] C-" means three entries with B showing: A is still visible under it, and C was
        // closed but stays recorded above.
        std::string out;
        for (size_t i = 0; i < manager->menuStack.size(); ++i) {
            const auto* page = dynamic_cast<const MenuTestPage*>(manager->menuStack[i].Get());
            // An entry whose page is gone, or is not a test page, comes out as "?-".
            std::string entry = page ? std::string(1, page->letter) : std::string("?");
            entry += page && page->GetGameObject().IsActiveSelf() ? "+" : "-";
            if (static_cast<int>(i) == manager->currentShowingMenu) entry = "[" + entry + "]";
            out += (out.empty() ? "" : " ") + entry;
        }
        return out;
    }

    engine::Camera* camera = nullptr;
    MenuManager* manager = nullptr;
};

TEST_F(MenuStackTest, StackRules) {
    struct Case {
        const char* name;
        std::vector<std::string> steps;
        std::string stack;
        int pagesMade;
    };
    // A2 shares A's page class, C hides what lies under it, B does not, and R resets the stack.
    // Closing C over B and A shows B, and since B hides nothing, A as well. Destroying B under C
    // leaves A hidden, because C still covers it. The last number counts the pages created, so
    // reopening C from its record keeps it at 2, while a new page raises it.
    const Case cases[] = {
        {"first open pushes entry 0", {"open A"}, "[A+]", 1},
        {"opening the showing page makes nothing", {"open A", "open A"}, "[A+]", 1},
        {"same page class counts as one page", {"open A", "open A2"}, "[A+]", 1},
        {"a hiding page hides the one under", {"open A", "open C"}, "A- [C+]", 2},
        {"a non-hiding page leaves the one under", {"open A", "open B"}, "A+ [B+]", 2},
        {"hiding stops after the first hiding page", {"open A", "open B", "open C"}, "A- B- [C+]", 3},
        {"closing shows down to the first hiding page", {"open A", "open B", "open C", "close"}, "A+ [B+] C-", 3},
        {"a closed page is recorded above the showing one", {"open A", "open C", "close"}, "[A+] C-", 2},
        {"reopening a recorded page reuses it", {"open A", "open C", "close", "open C"}, "A- [C+]", 2},
        {"a new page drops the recorded ones", {"open A", "open C", "close", "open B"}, "A+ [B+]", 3},
        {"a resetting page is the only entry", {"open A", "open C", "open R"}, "[R+]", 3},
        {"the back key closes the showing page", {"open A", "open C", "back"}, "[A+] C-", 2},
        {"the back key never closes the bottom page", {"open A", "back"}, "[A+]", 1},
        {"reset empties the stack", {"open A", "open C", "reset"}, "", 2},
        {"after a reset the next page is entry 0", {"open A", "open C", "reset", "open B"}, "[B+]", 3},
        {"the back key does nothing after a reset", {"open A", "open C", "reset", "back"}, "", 2},
        {"destroying finds a recorded page above the showing one and leaves the showing one",
         {"open A", "open B", "open C", "close", "destroyNow C"},
         "A+ [B+]",
         3},
        {"the back key still closes the showing page after a recorded one is destroyed",
         {"open A", "open B", "open C", "close", "destroyNow C", "back"},
         "[A+] B-",
         3},
        {"destroying a page under a hiding page keeps the pages under it hidden",
         {"open A", "open B", "open C", "destroyNow B"},
         "A- [C+]",
         3},
        {"destroying a hiding page under the showing one shows the pages it hid",
         {"open A", "open C", "open B", "destroyNow C"},
         "A+ [B+]",
         3},
        {"destroying the showing page after its close routine",
         {"open A", "open B", "open C", "destroy C"},
         "A+ [B+]",
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty stack. The frame lets the last case's pages go, and the
        // counter is zeroed after that so it covers this case's steps alone.
        manager->ResetStack();
        StepFrames(1);
        menutest::g_pagesMade = 0;
        for (const std::string& step : c.steps)
            Run(step);
        EXPECT_EQ(Stack(), c.stack);
        EXPECT_EQ(menutest::g_pagesMade, c.pagesMade);
    }
}

TEST_F(MenuStackTest, PagesAreChildrenWithTheUICameraAndStackedSortingOrders) {
    MenuTestPage* a = Open("A");
    MenuTestPage* c = Open("C");
    EXPECT_EQ(a->MenuManager(), manager);
    EXPECT_EQ(a->GetTransform().GetParent(), &manager->GetTransform());
    EXPECT_EQ(a->GetGameObject().name, "A(Clone)");
    EXPECT_EQ(c->Canvas()->worldCamera.Get(), camera);
    EXPECT_EQ(a->Canvas()->sortingOrder, 5) << "the first page keeps its template's order";
    // One above the 5 of the page under it, so that C is drawn over A.
    EXPECT_EQ(c->Canvas()->sortingOrder, 6);
    // A resetting page keeps its template's order, as the first page of an empty stack.
    EXPECT_EQ(Open("R")->Canvas()->sortingOrder, 20);
}

TEST_F(MenuStackTest, ARecordedPageComesBackWithItsStateAndOnlyItsEnableHook) {
    Open("A");
    MenuTestPage* c = Open("C");
    c->closeAnimationLength = 7.0f; // stands for any state of the page
    c->Close();
    // The same object comes back, which is why the 7.0 set above is still there.
    EXPECT_EQ(Open("C"), c);
    EXPECT_EQ(c->closeAnimationLength, 7.0f);
    // One enable from the first opening and one from the reopening.
    EXPECT_EQ(c->enables, 2);
}

TEST_F(MenuStackTest, EveryOpenRequestAnnouncesItsLinker) {
    std::vector<const MenuLinker*> heard;
    const auto token = MenuManager::OnMenuChanged.Add([&](const MenuLinker* l) { heard.push_back(l); });
    Open("A");
    Open("A"); // nothing changes, still announced
    Open("C");
    // The event is static and the listener refers to the local list, so it has to be removed
    // before the test ends.
    MenuManager::OnMenuChanged.Remove(token);
    EXPECT_EQ(heard, (std::vector<const MenuLinker*>{&Linker("A"), &Linker("A"), &Linker("C")}));
}

TEST_F(MenuStackTest, SetUpFaultsThrowTheirMessagesAndLeaveTheStackUnchanged) {
    struct Case {
        const char* name;
        std::function<void()> act;
        std::string message;
    };
    const std::string onlyOne =
        "Can't close any Menu, because it's the only one left! Use 'ResetStack' as an alternative.";
    const std::string first =
        "Can't close Menu, because it's the first in the stack! Use 'ResetStack' as an alternative.";
    // The actions run later, inside the loop, so Showing() means the page A opened for that case
    // and not whatever is there now.
    const Case cases[] = {
        {"a linker without a template", [&] { Open("Empty"); }, "MenuLinker Empty doesn't have a Menu"},
        {"a template without a page", [&] { Open("NotAPage"); }, "MenuLinker NotAPage doesn't have a Menu"},
        {"a page without a canvas", [&] { Open("NoCanvas"); }, "Menu with no Canvas"},
        {"closing the only page", [&] { manager->CloseMenu(*Showing()); }, onlyOne},
        {"destroying with one page", [&] { manager->DestroyMenuInStack(Linker("A").MenuClass(), true); }, onlyOne},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager->ResetStack();
        StepFrames(1);
        Open("A");
        // Counted with A already open. A failed open that had created its page object before
        // throwing would show up as one child more.
        const size_t children = manager->GetTransform().Children().size();
        try {
            c.act();
            // Recorded as a failure without throwing, so the catch below does not take it for the
            // expected error.
            ADD_FAILURE() << "nothing thrown";
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        EXPECT_EQ(Stack(), "[A+]");
        EXPECT_EQ(manager->GetTransform().Children().size(), children) << "no page object left behind";
    }
}

TEST_F(MenuStackTest, MissingReferencesHaveTheirOwnKind) {
    EXPECT_THROW(Open("Empty"), Menus::MissingReferenceException);
    EXPECT_THROW(Open("NoCanvas"), Menus::MissingReferenceException);
}

TEST_F(MenuStackTest, ClosingTheBottomPageOfTwoThrows) {
    MenuTestPage* a = Open("A");
    Open("C")->Close();
    try {
        // C is still recorded above A, so this is not the case of the only page left; A is refused
        // for being the bottom entry, with the other message.
        manager->CloseMenu(*a);
        ADD_FAILURE() << "nothing thrown";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Can't close Menu, because it's the first in the stack! Use 'ResetStack' as an alternative.");
    }
    EXPECT_EQ(Stack(), "[A+] C-");
}

TEST_F(MenuStackTest, ClosingOnAnEmptyStackThrows) {
    Open("A")->CloseALLMenus();
    StepFrames(1);
    // Instantiated directly from the template, so it is a real page that the manager never put on
    // its stack.
    MenuTestPage& loose =
        *dynamic_cast<MenuTestPage*>(engine::Instantiate(*Linker("C").menu)->GetComponent<Menus::Menu>());
    // The inner catch checks the text and throws the same exception on, so that EXPECT_THROW can
    // check its type too.
    EXPECT_THROW(
        {
            try {
                manager->CloseMenu(loose);
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "Menu Stack is empty");
                throw;
            }
        },
        std::runtime_error);
}

TEST_F(MenuStackTest, ClosingTheOnlyPageThroughItselfIsLoggedAndLeavesItShowing) {
    MenuTestPage* a = Open("A");
    a->Close(); // the close routine ends on the error; the frame goes on
    // A direct CloseMenu call throws to its caller. Here the error arises inside the page's close
    // routine, so it reaches the log and not the test.
    EXPECT_TRUE(
        log.Contains(engine::LogType::Error,
                     "Can't close any Menu, because it's the only one left! Use 'ResetStack' as an alternative."));
    EXPECT_EQ(Stack(), "[A+]");
}

TEST_F(MenuStackTest, OpeningAsTheWrongPageClassIsAnInvalidCast) {
    MenuTestPage* a = Open("A");
    // C's page is not a PopUp, so asking for it as one fails with std::bad_cast instead of giving
    // back null.
    EXPECT_THROW(a->OpenMenuOfType<Menus::PopUp>(Linker("C")), std::bad_cast);
    EXPECT_NE(a->OpenMenuOfType<Menus::PopUp>(Linker("PopUp")), nullptr);
}

TEST_F(MenuStackTest, APageWithoutAManagerDestroysItselfOnClose) {
    GameObject* loose = engine::Instantiate(*Linker("C").menu);
    const Ref<GameObject> ref(loose);
    // The page was not opened by a manager, so there is no stack to take it off and it removes its
    // own object.
    loose->GetComponent<Menus::Menu>()->Close();
    StepFrames(1);
    EXPECT_FALSE(ref);
}

TEST_F(MenuStackTest, APageWithoutACanvasPlacedInASceneIsReported) {
    // Placed without the manager, the page reports the missing canvas in the log, where opening it
    // through the manager throws.
    engine::Instantiate(*Linker("NoCanvas").menu);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Menu with no Canvas"));
}

TEST_F(MenuStackTest, TheCloseActionWaitsAndASecondCloseMeanwhileIsIgnored) {
    Open("A");
    MenuTestPage* c = Open("C");
    int closeActions = 0;
    c->onCloseAction = [&] { ++closeActions; };
    c->closeAnimationLength = 0.5f;
    c->Close();
    EXPECT_TRUE(c->closeAnimationRunning);
    StepSeconds(0.25f);
    c->Close();
    EXPECT_EQ(Stack(), "A- [C+]");
    // This makes 0.55 s since the first Close, just past the 0.5 s wait. Had the second Close
    // restarted the wait, it would have lasted until 0.75 s and C would still be showing.
    StepSeconds(0.3f);
    EXPECT_EQ(Stack(), "[A+] C-");
    EXPECT_EQ(closeActions, 1);
    EXPECT_FALSE(c->closeAnimationRunning);
}

TEST_F(MenuStackTest, TheEnableActionRunsEachTimeThePageIsShown) {
    Open("A");
    MenuTestPage* c = Open("C");
    int enabled = 0;
    // Set after the first opening, so only the reopening is counted.
    c->onEnableAction = [&] { ++enabled; };
    c->Close();
    Open("C");
    EXPECT_EQ(enabled, 1);
}

TEST_F(MenuStackTest, IsMenuEnabledLooksForAnActivePageOfTheClass) {
    MenuTestPage* a = Open("A");
    Open("C");
    // A2's linker stands for A's class, so A is found by class, but a hidden page does not count
    // as enabled.
    EXPECT_FALSE(a->IsMenuEnabled(Linker("A2"))) << "A is hidden under C";
    EXPECT_TRUE(a->IsMenuEnabled(Linker("C")));
    EXPECT_FALSE(a->IsMenuEnabled(Linker("B")));
}

TEST_F(MenuStackTest, TheStartingScreenOpensBeforeTheFirstFrameExceptOnTheFirstRun) {
    struct Case {
        bool firstRun;
        std::string stack;
    };
    for (const Case& c : {Case{true, ""}, Case{false, "[B+]"}}) {
        // Written before the manager's first frame, since that is when it decides whether to open
        // its starting screen.
        PlayerData::IsFirstTimePlaying(c.firstRun);
        auto* m = GameObject::Create("Menus")->AddComponent<MenuManager>();
        m->startingScreen = Resources::Load<MenuLinker>("Menus/Linkers/B");
        StepFrames(1);
        // Stack() reads the fixture's manager, so the new one takes its place for the check and is
        // swapped back afterwards.
        std::swap(manager, m);
        EXPECT_EQ(Stack(), c.stack) << "first run " << c.firstRun;
        std::swap(manager, m);
    }
}

TEST_F(MenuStackTest, WithoutAStartingScreenOpenMenuDoesNothing) {
    // The fixture leaves startingScreen unset, so there is nothing to open and the call must not
    // throw.
    manager->OpenMenu();
    EXPECT_TRUE(manager->menuStack.empty());
}

} // namespace

namespace {

// The same set-up under its own name, for removals whose page has moved in the stack or is not the
// one showing.
class MenuStackRemovalTest : public MenuStackTest {};

TEST_F(MenuStackRemovalTest, ARemovalAfterTheCloseRoutineFindsItsPageWhereItIsThen) {
    Open("A");
    Open("B");
    MenuTestPage* c = Open("C");
    c->onCloseAction = [] {};
    c->closeAnimationLength = 0.5f;
    // C is entry 2 when its removal is asked for. Destroying B during the 0.5 s wait moves it to
    // entry 1, so an index remembered from the start would point past the end.
    Run("destroy C");
    Run("destroyNow B"); // the stack shrinks under the waiting removal
    StepSeconds(0.6f);
    EXPECT_EQ(Stack(), "[A+]") << "C went, wherever it stood by then";
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(MenuStackRemovalTest, ClosingAPageThatIsNotShowingRemovesThatVeryPage) {
    MenuTestPage* bottom = Open("A");
    Open("C");
    MenuTestPage* top = Open("A");
    ASSERT_NE(top, bottom) << "a second page of the class";
    // Both A pages have the same class, so the one to remove has to be found by object. When the
    // bottom entry goes, the showing index drops from 2 to 1 and still means the top page.
    manager->CloseMenu(*bottom);
    StepSeconds(0.1f);
    EXPECT_EQ(Stack(), "C- [A+]");
    EXPECT_EQ(Showing(), top);
}

} // namespace
