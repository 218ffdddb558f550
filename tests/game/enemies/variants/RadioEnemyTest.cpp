// The possessed radio: leaving the eating ghost's mouth, its song, its stunned takes, its death and its materials.
#include "VariantTestSupport.h"

#include <set>

#include "engine/anim/AnimatorController.h"
#include "game/enemies/AnimatorScripts.h"
#include "game/enemies/variants/RadioEnemy.h"
#include "game/player/utilities/TransformScripts.h"

namespace nauro::test {
namespace {

// Covers a radio that starts inside another ghost's mouth, detaches shortly after activation, and
// then changes its music and sounds with stuns, death and animator states. MakeRadio builds the
// hierarchy, two audio callers and an animator, and leaves activation to the test so that parts
// can be replaced first. The tests read clip names, playback time, pitch and pending calls,
// stepping time to just before and just after a delay. EnterState raises the animator event
// directly, so no real state change is needed.
class RadioEnemyTest : public VariantTest {
protected:
    // A radio in the eating ghost's mouth with four song takes and four sounds.
    RadioEnemy* MakeRadio() {
        gulpor = GameObject::Create("Gulpor");
        gulpor->GetTransform().SetPosition(Vector3(1.0f, 1.5f, 2.0f));
        mouth = GameObject::Create("Mouth", &gulpor->GetTransform());
        mouth->GetTransform().SetLocalPosition(Vector3(0.0f, 0.2f, 0.3f));
        RadioEnemy* radio = MakeVariant<RadioEnemy>("Radio");
        radio->GetTransform().SetParent(&mouth->GetTransform(), false);
        // World x is 1 + 0 + 0.5 = 1.5, the value the radio must still have after it has left the
        // mouth.
        radio->GetTransform().SetLocalPosition(Vector3(0.5f, 0.0f, 0.0f));
        radio->gulporThrowUpRef = &mouth->GetTransform();
        radio->gulporUnparentOnCall = mouth->AddComponent<UnparentOnCall>();
        radio->radioGulporSpecifics = radio->GetGameObject().AddComponent<RadioGulporSpecifics>();
        // The order of the clips matters: the song comes first, the stunned takes follow, and the
        // last clip is not drawn for a stun. At 30 s the music outlasts the steps taken here.
        radio->music = music = MakeCaller("Music", {"Song", "Stunned1", "Stunned2", "Ending"}, 30.0f);
        // The length of 0.5 s sets how long the fast hum lasts before the normal one returns.
        radio->sfx = sfx = MakeCaller("Sfx", {"Noise", "FloatNormal", "FloatFast", "Fall"}, 0.5f);
        animator = AddAnimator(radio, {"IsStunned"}, {"idle", "Possessed"});
        return radio;
    }
    static void EnterState(engine::Animator* on, const std::string& name) {
        engine::AnimatorState state;
        state.name = name;
        engine::AnimatorStateInfo info;
        // Points at a local state, so listeners may use it only while Raise runs.
        info.state = &state;
        AnimatorStateMachineBehaviourEvents::EventOnStateEnter.Raise(on, info, 0);
    }

    GameObject* gulpor = nullptr;
    GameObject* mouth = nullptr;
    AudioCaller* music = nullptr;
    AudioCaller* sfx = nullptr;
    engine::Animator* animator = nullptr;
};

TEST_F(RadioEnemyTest, CreationHidesTheSideArrow) {
    RadioEnemy* radio = Activate(MakeRadio());
    EXPECT_FALSE(radio->GetIndicatorArrow()->IsEnabled());
}

TEST_F(RadioEnemyTest, OneFrameAfterActivationItLeavesTheMouthFacingThePlayer) {
    // The player shares the radio's x of 1.5 and stands at z -3, behind the radio's 2 + 0.3 = 2.3,
    // so the expected yaw is exactly 180.
    MakePlayer(Vector3(1.5f, 1.6f, -3.0f));
    RadioEnemy* radio = Activate(MakeRadio());
    // Still in the mouth right after activation, since leaving it is put off to a later frame.
    EXPECT_EQ(radio->GetTransform().GetParent(), &mouth->GetTransform());
    StepFrames(2);
    Transform& t = radio->GetTransform();
    EXPECT_EQ(t.GetParent(), nullptr);
    EXPECT_EQ(mouth->GetTransform().GetParent(), nullptr) << "the mouth's unparent was called";
    // The height is set rather than kept: in the mouth it was 1.5 + 0.2 = 1.7.
    EXPECT_NEAR(t.GetPosition().y, 0.08f, 1e-4f);
    EXPECT_NEAR(t.GetPosition().x, 1.5f, 1e-4f);
    // Only the yaw is kept: the radio stands upright while it faces the player behind it.
    EXPECT_NEAR(t.GetEulerAngles().x, 0.0f, 1e-3f);
    EXPECT_NEAR(t.GetEulerAngles().z, 0.0f, 1e-3f);
    EXPECT_NEAR(t.GetEulerAngles().y, 180.0f, 0.5f);
}

TEST_F(RadioEnemyTest, ARadioPutAwayBeforeTheNextFrameStaysInTheMouth) {
    RadioEnemy* radio = Activate(MakeRadio());
    // Deactivation comes before the delayed step, which must then be dropped and not run later.
    radio->GetGameObject().SetActive(false);
    StepFrames(2);
    EXPECT_EQ(radio->GetTransform().GetParent(), &mouth->GetTransform());
}

TEST_F(RadioEnemyTest, ThrowUpEventPutsTheRadioAtTheMouth) {
    RadioEnemy* radio = Activate(MakeRadio());
    // The radio has to leave the mouth first, or moving the mouth below would simply carry it
    // along.
    StepFrames(2);
    mouth->GetTransform().SetPosition(Vector3(-2.0f, 1.0f, 4.0f));
    // The sender sits on an unrelated object, so the link to the radio is the event and not the
    // hierarchy.
    GameObject::Create("GulporAnimator")->AddComponent<RadioAnimationEvents>()->VomitRadioFromGulporsMouth();
    EXPECT_TRUE(log.Contains(" * Radio Animation Event: VomitRadioFromGulporsMouth()"));
    const Vector3 p = radio->GetTransform().GetPosition();
    EXPECT_NEAR(p.x, -2.0f, 1e-4f);
    EXPECT_NEAR(p.y, 1.0f, 1e-4f);
    EXPECT_NEAR(p.z, 4.0f, 1e-4f);
    radio->GetGameObject().SetActive(false);
    // The mouth moves to the origin, so a radio that still listened would jump from x -2 to 0.
    mouth->GetTransform().SetPosition(Vector3(0.0f));
    RadioAnimationEvents::EventVomitRadioFromGulporsMouth.Raise();
    EXPECT_NEAR(radio->GetTransform().GetPosition().x, -2.0f, 1e-4f) << "an inactive radio does not listen";
}

TEST_F(RadioEnemyTest, EachPossessedEntrySchedulesTheSongAndTheArrowTwoSecondsLater) {
    RadioEnemy* radio = Activate(MakeRadio());
    // This entry at 0 s makes the song due at 2 s, and the one at 1 s makes another due at 3 s.
    // The checks fall at 1.9 s with nothing playing, at 2.1 s with the song on and one call left,
    // and at 3.1 s with none.
    EnterState(animator, "Possessed");
    StepSeconds(1.0f);
    EnterState(animator, "Possessed");
    EnterState(animator, "idle");
    auto* other = GameObject::Create("Other")->AddComponent<engine::Animator>();
    EnterState(other, "Possessed");
    StepSeconds(0.9f);
    EXPECT_FALSE(Playing(*music, "Song"));
    EXPECT_FALSE(radio->GetIndicatorArrow()->IsEnabled());
    StepSeconds(0.2f);
    EXPECT_TRUE(Playing(*music, "Song"));
    EXPECT_TRUE(radio->GetIndicatorArrow()->IsEnabled());
    EXPECT_TRUE(radio->IsInvoking("PlayNauroSong")) << "the second entry's song is still to come";
    StepSeconds(1.0f);
    EXPECT_FALSE(radio->IsInvoking("PlayNauroSong"));
    EXPECT_FALSE(radio->IsInvoking("ShowIndicatorArrow"));
}

TEST_F(RadioEnemyTest, DeactivationCancelsEveryPendingCallAndListener) {
    RadioEnemy* radio = Activate(MakeRadio());
    EnterState(animator, "Possessed");
    // Starting the fast hum schedules the return to the normal one, which gives the deactivation a
    // second kind of pending call to cancel.
    radio->SetFastFloatingAudio();
    ASSERT_TRUE(radio->IsInvoking("SetNormalFloatingAudio"));
    radio->GetGameObject().SetActive(false);
    // Without a name this asks for any pending call at all.
    EXPECT_FALSE(radio->IsInvoking());
    // 2.5 s is longer than the song's delay of 2 s, so a call that survived would be heard.
    StepSeconds(2.5f);
    EXPECT_FALSE(Playing(*music, "Song"));
    radio->GetGameObject().SetActive(true);
    EnterState(animator, "Possessed");
    EXPECT_TRUE(radio->IsInvoking("PlayNauroSong")) << "listening again once active";
}

TEST_F(RadioEnemyTest, StunPlaysAStunnedTakeFromTheSameTimeAndReleaseReturnsToTheSong) {
    // A fixed seed makes the drawn take repeatable, though the test accepts either one.
    engine::Random::InitState(7);
    RadioEnemy* radio = Activate(MakeRadio());
    radio->PlayNauroSong();
    StepSeconds(3.0f);
    // Read before the damage, because the stun swaps the clip and the new take has to start at
    // this time.
    const float songTime = music->AudioSources()[0]->GetTime();
    radio->Damage(1);
    ASSERT_TRUE(radio->IsStunned());
    const std::string take = MainClip(*music);
    EXPECT_TRUE(take == "Stunned1" || take == "Stunned2") << take;
    EXPECT_NEAR(music->AudioSources()[0]->GetTime(), songTime, 1e-3f);
    EXPECT_TRUE(Playing(*sfx, "Noise"));
    EXPECT_TRUE(log.Contains("Radio.SetStunnedMusic: " + take));

    StepSeconds(1.0f);
    const float stunTime = music->AudioSources()[0]->GetTime();
    radio->SetStunned(false);
    EXPECT_EQ(MainClip(*music), "Song");
    // The song takes over the time of the stunned take, about 3 + 1 = 4 s, and does not go back to
    // the 3 s at which it was interrupted.
    EXPECT_NEAR(music->AudioSources()[0]->GetTime(), stunTime, 1e-3f);
    EXPECT_FALSE(Playing(*sfx, "Noise"));
    EXPECT_TRUE(Playing(*sfx, "FloatFast"));
    EXPECT_TRUE(log.Contains("Radio.SetNormalMusic: Song"));
    EXPECT_TRUE(log.Contains("Radio.SetFastFloatingAudio: FloatFast"));
    EXPECT_FALSE(Playing(*sfx, "FloatNormal"));
    // 0.55 s is just past the fast hum's length of 0.5 s.
    StepSeconds(0.55f);
    EXPECT_TRUE(Playing(*sfx, "FloatNormal")) << "after the fast hum's length";
    EXPECT_TRUE(log.Contains("Radio.SetNormalFloatingAudio: FloatNormal"));
}

TEST_F(RadioEnemyTest, StunnedTakeIsDrawnFromTheClipsThatExist) {
    struct Row {
        int clips;
        int lowest, highest; // -1: no take at all
    };
    // From three clips up, the draw runs from index 1 to the count minus 2, leaving out the first
    // and the last: 4 clips give 1 to 2, and 6 give 1 to 4. With 2 clips that range would be empty
    // and index 1 is used; with 1 clip only index 0 is left.
    const Row rows[] = {{0, -1, -1}, {1, 0, 0}, {2, 1, 1}, {3, 1, 1}, {4, 1, 2}, {6, 1, 4}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.clips);
        RadioEnemy* radio = MakeRadio();
        std::vector<std::string> names;
        for (int i = 0; i < row.clips; ++i)
            names.push_back("Clip" + std::to_string(i));
        radio->music = music = MakeCaller("Music", names);
        // The long stun time and the missing release invulnerability let each round of the loop
        // stun and release the radio itself, without an early release or a refused stun.
        radio->maxStunTime = 100.0f;
        radio->stunReleaseInvulTime = 0.0f;
        Activate(radio);
        std::set<std::string> drawn;
        for (int i = 0; i < 16; ++i) {
            radio->SetStunned(true);
            drawn.insert(MainClip(*music));
            radio->SetStunned(false);
            StepFrames(1);
        }
        std::set<std::string> expected;
        // With lowest at -1 the loop below does not run, so the row without clips gets its one
        // expected entry here.
        if (row.lowest < 0) expected.insert("");
        for (int i = row.lowest; i >= 0 && i <= row.highest; ++i)
            expected.insert("Clip" + std::to_string(i));
        EXPECT_EQ(drawn, expected);
        // Destroyed at once, so this row's radio is gone before the next one is built.
        engine::DestroyImmediate(&radio->GetGameObject());
    }
}

TEST_F(RadioEnemyTest, KillClearsTheStunAndTeleportPosesStopsTheNoiseAndWindsTheSongDown) {
    RadioEnemy* radio = MakeRadio();
    // The animator from MakeRadio was given no teleport trigger. It is removed immediately, so its
    // replacement is in place before the radio is activated.
    engine::DestroyImmediate(animator);
    animator = radio->GetGameObject().AddComponent<engine::Animator>();
    auto* controller = MakeController({"IsStunned"});
    engine::AnimatorControllerParameter teleport;
    teleport.name = "IsTeleport";
    teleport.type = engine::AnimatorControllerParameterType::Trigger;
    controller->parameters.push_back(teleport);
    // Resolve runs once the trigger has been added and before the animator receives the
    // controller.
    controller->Resolve(engine::LoadContext{});
    animator->controller = controller;
    Activate(radio);
    radio->PlayNauroSong();
    radio->Damage(1);
    // Both parameters are set by hand, so the kill has something to clear.
    animator->SetBool("IsStunned", true);
    animator->SetTrigger("IsTeleport");
    EXPECT_TRUE(Playing(*sfx, "Noise"));

    EXPECT_TRUE(radio->Kill(3));
    EXPECT_TRUE(radio->IsDead());
    EXPECT_FALSE(animator->GetBool("IsStunned"));
    EXPECT_FALSE(animator->GetBool("IsTeleport"));
    EXPECT_FALSE(Playing(*sfx, "Noise"));
    EXPECT_TRUE(radio->Kill(3)) << "the radio's kill always reports a death";

    float pitch = music->AudioSources()[0]->GetPitch();
    ASSERT_NEAR(pitch, 1.0f, 1e-5f);
    for (int i = 0; i < 3; ++i) {
        StepFrames(1);
        const float next = music->AudioSources()[0]->GetPitch();
        // Each frame multiplies the current pitch by one minus the frame step, so the fall slows
        // down as it goes. A step of 0.1, for example, would give 0.9, 0.81 and 0.729.
        EXPECT_NEAR(next, pitch * (1.0f - kFrameStep), 1e-4f);
        pitch = next;
    }
}

TEST_F(RadioEnemyTest, AnotherFastHumPutsTheNormalHumBackByItsLength) {
    RadioEnemy* radio = Activate(MakeRadio());
    // This call would bring the normal hum back at 0.5 s, but the second one at 0.3 s moves that
    // to 0.8 s. At 0.6 s nothing may have been logged, and at 0.85 s there must be exactly one
    // entry.
    radio->SetFastFloatingAudio();
    StepSeconds(0.3f);
    radio->SetFastFloatingAudio();
    StepSeconds(0.3f);
    EXPECT_FALSE(log.Contains("Radio.SetNormalFloatingAudio: FloatNormal")) << "the first call was cancelled";
    StepSeconds(0.25f);
    EXPECT_EQ(LogCount("Radio.SetNormalFloatingAudio: FloatNormal"), 1);
}

TEST_F(RadioEnemyTest, ADeadRadioThatTouchesSomethingStopsItsAnimation) {
    RadioEnemy* radio = Activate(MakeRadio());
    auto* floor = GameObject::Create("Floor")->AddComponent<engine::BoxCollider>();
    engine::Collision contact;
    contact.collider = floor;
    // Called through the component base type, the interface that declares the collision callback.
    static_cast<engine::Component*>(radio)->OnCollisionEnter(contact);
    EXPECT_TRUE(animator->IsEnabled()) << "alive, it keeps playing";
    radio->Kill(-1);
    // The same contact now disables the animator, so it is the death that makes the difference and
    // not the collision.
    static_cast<engine::Component*>(radio)->OnCollisionEnter(contact);
    EXPECT_FALSE(animator->IsEnabled());
}

TEST_F(RadioEnemyTest, AliveRadioKeepsItsPitch) {
    RadioEnemy* radio = Activate(MakeRadio());
    radio->PlayNauroSong();
    // The same frame steps lower the pitch of a dead radio, so this guards against the wind-down
    // starting early.
    StepFrames(5);
    EXPECT_FLOAT_EQ(music->AudioSources()[0]->GetPitch(), 1.0f);
}

TEST_F(RadioEnemyTest, DamageMaterialsFollowTheIndexWithinRange) {
    RadioEnemy* radio = MakeRadio();
    auto* body = GameObject::Create("Body", &radio->GetTransform())->AddComponent<engine::MeshRenderer>();
    auto* visor = GameObject::Create("Visor", &radio->GetTransform())->AddComponent<engine::MeshRenderer>();
    std::vector<engine::Material*> materials;
    for (int i = 0; i < 4; ++i) {
        auto m = std::make_unique<engine::Material>();
        materials.push_back(m.get());
        // The radio's lists hold plain pointers, so the fixture keeps ownership of the materials.
        // The pointer is taken before the move empties m.
        ownedAssets.push_back(std::move(m));
    }
    radio->radioRenderer = body;
    radio->visorRenderer = visor;
    radio->damageMaterials = {materials[0], materials[1]};
    radio->visorDamageMaterials = {materials[2], materials[3]};
    Activate(radio);
    radio->SetDamageMaterial(1);
    EXPECT_EQ(body->GetSharedMaterial(), materials[1]);
    EXPECT_EQ(visor->GetSharedMaterial(), materials[3]);
    // Both lists have two entries, so 2 is one past the end and -1 lies before the start. Either
    // call must leave the materials from index 1 in place.
    radio->SetDamageMaterial(2);
    radio->SetDamageMaterial(-1);
    EXPECT_EQ(body->GetSharedMaterial(), materials[1]);
    EXPECT_EQ(visor->GetSharedMaterial(), materials[3]);
    radio->PlayFallingAudio();
    EXPECT_TRUE(Playing(*sfx, "Fall"));
}

} // namespace
} // namespace nauro::test
