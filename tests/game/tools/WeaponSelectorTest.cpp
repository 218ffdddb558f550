// Tool selection: the swing aside and the trap, slime, the lasso's release and the player's death.
#include <functional>

#include "game/effects/Slime2DScreenEffect.h"
#include "game/player/Player.h"
#include "game/tools/ToolsTest.h"

namespace {

using namespace nauro::test;
using E = WeaponSelector::E_WEAPON_EQUIPPED;

// The cases reach the fixture through a Selection&, and C++ does not let the derived test body use
// protected members that way, so the using declaration makes log public for them.
class Selection : public ToolsTest {
public:
    using ToolsTest::log;
};

// Runs the cases as one table. Each row gets a freshly built rig, so a tool, a pending turn or a
// slime state left by one row cannot reach the next.
TEST_F(Selection, Cases) {
    struct Row {
        const char* what;
        std::function<void(Selection&)> run;
    };
    const Row rows[] = {
        {"the trap set twice turns aside once and shows the trap once, at the end of the turn",
         [](Selection& t) {
             int showLines = 0;
             t.selector->SetWeaponEquipped(E::TRAP_ALONGSIDE_QUORIL_GUN);
             t.StepFrames(30);
             // Comes 30 frames (0.5 s) into the turn, which is still running. Had it started the
             // turn or its show anew, the trap's slide-in would end later and the arc check below
             // would fail.
             t.selector->SetWeaponEquipped(E::TRAP_ALONGSIDE_QUORIL_GUN);
             EXPECT_FALSE(t.trap->GetGameObject().IsActiveSelf());
             t.StepFrames(40);
             EXPECT_TRUE(t.trap->GetGameObject().IsActiveSelf());
             // A second show would restart the 0.5 s slide-in: the arc is on 0.5 s after the one show.
             t.StepFrames(25);
             showLines = t.trap->curvedLineRenderer->IsEnabled() ? 1 : 0;
             EXPECT_EQ(showLines, 1);
         }},
        {"the weapon alone during the turn aside turns back and the trap never comes out",
         [](Selection& t) {
             t.selector->SetWeaponEquipped(E::TRAP_ALONGSIDE_QUORIL_GUN);
             t.StepFrames(30);
             t.selector->SetWeaponEquipped(E::QUORIL_GUN);
             // Two seconds outlast the whole turn, so a show still pending from the abandoned turn
             // would have brought the trap out by now.
             t.StepSeconds(2.0f);
             EXPECT_FALSE(t.trap->GetGameObject().IsActiveSelf());
             EXPECT_FALSE(t.selector->QuorilIsRotatedToSide());
         }},
        {"slime over the trap set takes every tool; clearing brings the set back with a new turn",
         [](Selection& t) {
             t.selector->SetWeaponEquipped(E::TRAP_ALONGSIDE_QUORIL_GUN);
             t.StepSeconds(1.2f);
             Slime2DScreenEffect::EventSlimeActivated.Raise(true);
             // Gives both tools time to finish going away before they are checked.
             t.StepSeconds(0.6f);
             EXPECT_FALSE(t.gun->GetGameObject().IsActiveSelf());
             EXPECT_FALSE(t.trap->GetGameObject().IsActiveSelf());
             Slime2DScreenEffect::EventSlimeActivated.Raise(false);
             // The selection is back as soon as the event returns, but the trap has to wait for
             // the weapon to turn aside again, hence the 1.1 s step before it is checked.
             EXPECT_EQ(t.selector->WeaponEquipped(), E::TRAP_ALONGSIDE_QUORIL_GUN);
             t.StepSeconds(1.1f);
             EXPECT_TRUE(t.trap->GetGameObject().IsActiveSelf());
         }},
        {"the lasso ending under slime shows nothing; the weapon comes back when the slime clears",
         [](Selection& t) {
             Slime2DScreenEffect::EventSlimeActivated.Raise(true);
             QuorilGun::EventEnemyLassoed.Raise(false);
             EXPECT_TRUE(t.log.Contains(engine::LogType::Log, "SlimeActive true! Not selecting QuorilGun!"));
             EXPECT_FALSE(t.gun->GetGameObject().IsActiveSelf());
             Slime2DScreenEffect::EventSlimeActivated.Raise(false);
             // No frame is stepped after the slime clears, so the gun has to be switched on inside
             // the event itself.
             EXPECT_TRUE(t.gun->GetGameObject().IsActiveSelf());
         }},
        {"after the player's death a clearing slime gives no tool back",
         [](Selection& t) {
             t.selector->SetWeaponEquipped(E::QUORIL_GUN);
             // This round before the death gives the selector a tool to bring back; the round
             // after it must bring back none.
             Slime2DScreenEffect::EventSlimeActivated.Raise(true);
             Slime2DScreenEffect::EventSlimeActivated.Raise(false);
             Player::EventPlayerKilled.Raise();
             Slime2DScreenEffect::EventSlimeActivated.Raise(true);
             Slime2DScreenEffect::EventSlimeActivated.Raise(false);
             EXPECT_EQ(t.selector->WeaponEquipped(), E::NONE);
             EXPECT_FALSE(t.gun->GetGameObject().IsActiveSelf());
         }},
        {"an undefined set is an error and changes no tool",
         [](Selection& t) {
             t.selector->SetWeaponEquipped(E::QUORIL_GUN);
             t.selector->SetWeaponEquipped(static_cast<E>(7));
             EXPECT_TRUE(t.log.Contains(engine::LogType::Error, "Weapon not defined!: 7"));
             EXPECT_TRUE(t.gun->GetGameObject().IsActiveSelf());
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The framework has already called SetUp for the first row and will call TearDown after
        // the last, so the pair is run by hand just between rows.
        if (&row != &rows[0]) {
            TearDown();
            SetUp();
        }
        BuildRig();
        row.run(*this);
    }
}

} // namespace
