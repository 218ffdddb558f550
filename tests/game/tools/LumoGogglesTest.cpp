// The vision goggles: selection, the equip and unequip animation turning the vision on and off, the statue
// puzzle's unlock taking them off, and hiding them with the vision on.
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "game/enemies/AnimatorScripts.h"
#include "game/player/LumoGoggles.h"
#include "game/puzzles/statue/StatuePuzzle.h"
#include "game/tools/ToolsTest.h"

namespace {

using namespace nauro::test;
using E = WeaponSelector::E_WEAPON_EQUIPPED;

// Drives the goggles through the weapon selector, their own equip calls and raised animator or
// puzzle events, and watches when the vision flag turns. Set-up builds the rig, subscribes to both
// vision events and only then selects the goggles, so every test starts with them in the hand and
// the vision off. Each vision event is stored as a text snapshot of the state at that moment,
// which lets the tests check the order of the changes as well as the final result.
class LumoGogglesTest : public ToolsTest {
protected:
    void SetUp() override {
        ToolsTest::SetUp();
        BuildRig();
        goggles = rack->GetComponentInChildren<LumoGoggles>(true);
        ASSERT_NE(goggles, nullptr);
        subs.Add(LumoGoggles::EventLumoGogglesVisionEnabled, [this] { events.push_back(VisionEvent("on")); });
        subs.Add(LumoGoggles::EventLumoGogglesVisionDisabled, [this] { events.push_back(VisionEvent("off")); });
        selector->SetWeaponEquipped(E::LUMO_GOGGLES);
        StepSeconds(0.6f);
    }
    // The handlers capture this fixture and read the goggles, so they are removed before the base
    // tears down.
    void TearDown() override {
        subs.Clear();
        ToolsTest::TearDown();
    }
    // What a statue piece would see at the event: the flag and whether the model is off.
    std::string VisionEvent(const char* what) const {
        // For example, "on" raised while the flag is still false and the model already hidden
        // gives "on inactive fx".
        return std::string(what) + (LumoGoggles::LumoVisionActive() ? " active" : " inactive") +
               (goggles->lumoGogglesModel->IsActiveSelf() ? " model" : " fx");
    }
    // Waits out the whole equip animation: the vision is still off 0.9 s after the call and on by
    // 1.2 s.
    void PutOn() {
        goggles->EquipInFace();
        StepSeconds(1.2f);
    }

    LumoGoggles* goggles = nullptr;
    engine::Subscriptions subs;
    std::vector<std::string> events;
};

TEST_F(LumoGogglesTest, TheSelectorShowsAndHidesThem) {
    EXPECT_FALSE(log.Contains(engine::LogType::Error, "Lumo Goggles NOT Found!"));
    EXPECT_TRUE(goggles->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(goggles->IsLumoGoggleVisionActive());
    selector->SetWeaponEquipped(E::VESK_METER);
    // Hidden at once, not slid out.
    EXPECT_FALSE(goggles->GetGameObject().IsActiveSelf());
}

TEST_F(LumoGogglesTest, TheVisionComesOnAtTheEndOfTheEquipStateAndGoesOffOnEnteringUnequip) {
    goggles->EquipInFace();
    StepSeconds(0.9f);
    EXPECT_FALSE(LumoGoggles::LumoVisionActive());
    StepSeconds(0.3f);
    EXPECT_TRUE(LumoGoggles::LumoVisionActive());
    EXPECT_TRUE(goggles->IsLumoGoggleVisionActive());
    EXPECT_FALSE(goggles->lumoGogglesModel->IsActiveSelf());
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "EnableLumoGogglesVision()"));
    // Raised after the swap of model and effect, before the flag turns.
    EXPECT_EQ(events, (std::vector<std::string>{"on inactive fx"}));

    goggles->UnequipFromFace();
    StepFrames(1);
    EXPECT_FALSE(LumoGoggles::LumoVisionActive());
    EXPECT_TRUE(goggles->lumoGogglesModel->IsActiveSelf());
    // The "off" entry reads active and model: the model is shown again before the event, and the
    // flag drops after it.
    EXPECT_EQ(events, (std::vector<std::string>{"on inactive fx", "off active model"}));
}

TEST_F(LumoGogglesTest, StateNotificationsOfAnotherAnimatorOrStateChangeNothing) {
    engine::GameObject* other = engine::GameObject::Create("Other");
    auto* otherAnimator = other->AddComponent<engine::Animator>();
    auto* own = goggles->GetComponent<engine::Animator>();
    // Taken before the goggles are put on, so despite its name this holds the in-hand state.
    const engine::AnimatorStateInfo equip = own->GetCurrentAnimatorStateInfo(0); // "LumoGoggles_InHand"
    AnimatorStateMachineBehaviourEvents::EventOnStateEnded.Raise(own, equip, 0);
    AnimatorStateMachineBehaviourEvents::EventOnStateEnded.Raise(otherAnimator, equip, 0);
    EXPECT_FALSE(LumoGoggles::LumoVisionActive());
    PutOn();
    ASSERT_TRUE(LumoGoggles::LumoVisionActive());
    // With the vision on, entering a state other than the unequip one must leave it on.
    AnimatorStateMachineBehaviourEvents::EventOnStateEnter.Raise(own, equip, 0);
    EXPECT_TRUE(LumoGoggles::LumoVisionActive());
}

TEST_F(LumoGogglesTest, TheStatuePuzzleUnlockTakesThemOffAfterTwoSecondsAndHidesThemAfterThree) {
    PutOn();
    // Raised directly, so no puzzle is needed. The checks fall at 1.9 s, 2.1 s and 3.1 s, on
    // either side of the two-second removal and just after the three-second hiding.
    StatuePuzzle::EventPuzzleUnlocked.Raise();
    StepSeconds(1.9f);
    EXPECT_TRUE(LumoGoggles::LumoVisionActive());
    StepSeconds(0.2f);
    EXPECT_FALSE(LumoGoggles::LumoVisionActive());
    EXPECT_TRUE(goggles->GetGameObject().IsActiveSelf());
    StepSeconds(1.0f);
    EXPECT_FALSE(goggles->GetGameObject().IsActiveSelf());
    // A single "off" entry: hiding the goggles after the vision has ended does not raise the event
    // again.
    EXPECT_EQ(events, (std::vector<std::string>{"on inactive fx", "off active model"}));
}

TEST_F(LumoGogglesTest, HidingThemWithTheVisionOnTurnsTheVisionOff) {
    struct Row {
        const char* what;
        E next;
    };
    for (const Row row : {Row{"a tool change", E::VESK_METER}, Row{"slime", E::NONE}}) {
        selector->SetWeaponEquipped(E::LUMO_GOGGLES);
        PutOn();
        ASSERT_TRUE(LumoGoggles::LumoVisionActive()) << row.what;
        selector->SetWeaponEquipped(row.next);
        EXPECT_FALSE(LumoGoggles::LumoVisionActive()) << row.what;
        // Only the last entry is compared, because the list keeps growing over both rows.
        EXPECT_EQ(events.back(), "off active model") << row.what;
        // Back in the hand, off the face: no vision until put on again.
        selector->SetWeaponEquipped(E::LUMO_GOGGLES);
        // Longer than the 1.2 s that putting them on takes, so a vision coming back by itself
        // would show here.
        StepSeconds(1.5f);
        EXPECT_FALSE(LumoGoggles::LumoVisionActive()) << row.what;
    }
}

} // namespace
