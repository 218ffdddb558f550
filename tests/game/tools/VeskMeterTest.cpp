// The detector meter: selection, the slide in and out, the probe of the monster card, the wings and their band,
// the signal pitch and the display of the card to find.
#include "game/player/VeskMeter.h"
#include "engine/anim/Animator.h"
#include "game/media/AudioCaller.h"
#include "game/tools/ToolsTest.h"

namespace {

using namespace nauro::test;
using E = WeaponSelector::E_WEAPON_EQUIPPED;
using Card = ZenerCard::E_CARD_TYPE;

class VeskMeterTest : public ToolsTest {
protected:
    void SetUp() override {
        ToolsTest::SetUp();
        BuildRig();
        meter = rack->GetComponentInChildren<VeskMeter>(true);
        ASSERT_NE(meter, nullptr);
        meter->openWingsSpeed = 2.0f;
        hand = rack->GetTransform().Find("Selector/VeskMeterFollowRef");
        ASSERT_NE(hand, nullptr);
    }

    // A card straight ahead that the probe touches after `hitDistance` metres: the probe starts on the near
    // plane and its sphere reaches 0.5 m ahead of its centre.
    ZenerCard* MakeCard(Card type, float hitDistance) {
        engine::GameObject* go = engine::GameObject::Create("Card");
        const float face = camera->nearClipPlane + 0.5f + hitDistance;
        go->GetTransform().SetPosition(Vector3(0, 1.5f, face + 0.05f));
        go->AddComponent<engine::BoxCollider>()->size = Vector3(0.4f, 0.6f, 0.1f);
        ZenerCard* card = go->AddComponent<ZenerCard>();
        card->cardType = type;
        return card;
    }

    void Equip() {
        selector->SetWeaponEquipped(E::VESK_METER);
        StepFrames(2);
    }
    bool BallShown() const { return meter->lcdDisplayMonsterBall->IsActiveSelf(); }
    engine::AudioSource* Source(AudioCaller* caller) const {
        return caller->AudioSources().empty() ? nullptr : caller->AudioSources()[0].Get();
    }
    void Turn(float yawDegrees) { camera->GetTransform().SetRotation(engine::Euler(Vector3(0, yawDegrees, 0))); }

    VeskMeter* meter = nullptr;
    Transform* hand = nullptr;
};

TEST_F(VeskMeterTest, TheSelectorFindsItAndSlidesItInAndOut) {
    EXPECT_FALSE(log.Contains(engine::LogType::Error, "VeskMeter NOT Found!"));
    EXPECT_FALSE(meter->GetGameObject().IsActiveSelf());
    const Vector3 home = meter->FollowRefInitLocalPos();
    selector->SetWeaponEquipped(E::VESK_METER);
    EXPECT_TRUE(meter->GetGameObject().IsActiveSelf());
    StepFrames(1);
    EXPECT_LT(hand->GetLocalPosition().z, home.z * 0.5f);
    StepSeconds(0.55f);
    EXPECT_NEAR(hand->GetLocalPosition().z, home.z, 1e-4f);

    selector->SetWeaponEquipped(E::QUORIL_GUN);
    StepSeconds(0.4f);
    EXPECT_TRUE(meter->GetGameObject().IsActiveSelf());
    StepSeconds(0.15f);
    EXPECT_FALSE(meter->GetGameObject().IsActiveSelf());
    EXPECT_NEAR(hand->GetLocalPosition().z, 0.0f, 1e-4f);

    // Shown again in the middle of a slide-out: the pending switch-off is dropped.
    selector->SetWeaponEquipped(E::VESK_METER);
    StepSeconds(0.55f);
    selector->SetWeaponEquipped(E::NONE);
    StepSeconds(0.2f);
    selector->SetWeaponEquipped(E::VESK_METER);
    StepSeconds(1.0f);
    EXPECT_TRUE(meter->GetGameObject().IsActiveSelf());
}

TEST_F(VeskMeterTest, TheMonsterCardLightsTheBallBeepsAndOpensTheWingsTowardsItsTarget) {
    MakeCard(Card::MONSTER, 2.0f); // target 0.25
    Equip();
    ASSERT_TRUE(BallShown());
    EXPECT_NEAR(meter->DistanceToMonsterCard(), 2.0f, 1e-3f);
    ASSERT_NE(Source(meter->beepCaller.Get()), nullptr);
    EXPECT_TRUE(Source(meter->beepCaller.Get())->IsPlaying());
    EXPECT_TRUE(Source(meter->signalCaller.Get())->IsPlaying());
    StepSeconds(1.0f);
    // Rises at 2 per second and stops on entering the 0.1 band around 0.25.
    EXPECT_GE(meter->WingsOpenBlendValue(), 0.15f);
    EXPECT_LT(meter->WingsOpenBlendValue(), 0.15f + 2.0f / 60.0f + 1e-4f);

    struct Row {
        float blend;
        float expected;
    };
    for (const Row row : {Row{0.3f, 0.3f}, Row{0.2f, 0.2f}, Row{0.4f, 0.4f - 2.0f / 60.0f}}) {
        meter->WingsOpenBlendValue(row.blend);
        StepFrames(1);
        EXPECT_NEAR(meter->WingsOpenBlendValue(), row.expected, 1e-4f) << "from " << row.blend;
    }
}

TEST_F(VeskMeterTest, LookingAwayOrAtAnOrdinaryCardClosesTheWingsAndComingBackBeepsAgain) {
    MakeCard(Card::MONSTER, 0.1f); // target 5, the upper bound
    MakeCard(Card::STAR, 1.0f)->GetTransform().SetPosition(Vector3(3.0f, 1.5f, 0.0f));
    Equip();
    StepSeconds(3.0f);
    // Held below the bound by the band.
    const float open = meter->WingsOpenBlendValue();
    EXPECT_GE(open, 4.9f);

    Turn(180.0f); // nothing behind
    StepFrames(1);
    EXPECT_FALSE(BallShown());
    EXPECT_EQ(meter->DistanceToMonsterCard(), -1.0f);
    StepSeconds(1.0f);
    EXPECT_NEAR(meter->WingsOpenBlendValue(), open - 2.0f * (61.0f / 60.0f), 1e-3f);

    Turn(90.0f); // the star card, to the right
    StepFrames(1);
    EXPECT_EQ(meter->CurrentAimedCard()->cardType, Card::STAR);
    EXPECT_FALSE(BallShown());

    Source(meter->beepCaller.Get())->Stop();
    Turn(0.0f);
    StepFrames(1);
    EXPECT_TRUE(BallShown());
    EXPECT_TRUE(Source(meter->beepCaller.Get())->IsPlaying());
}

TEST_F(VeskMeterTest, TheWingsDriveTheAnimatorTheRedGlowAndTheSignalPitch) {
    Equip();
    auto* animator = meter->GetComponent<engine::Animator>();
    meter->SetOpenWingsValue(2.5f);
    EXPECT_FLOAT_EQ(animator->GetFloat("Blend"), 2.5f);
    // The engine keeps a layer weight within 0..1.
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(animator->GetLayerIndex("Red_Glow")), 1.0f);
    EXPECT_FLOAT_EQ(Source(meter->signalCaller.Get())->GetPitch(), 1.5f);
    // One frame's smoothing: a twelfth of the way (5 per second at 60 frames) towards the value.
    engine::Time::deltaTime = 1.0f / 60.0f;
    meter->LerpOpenWingsValue(0.0f);
    EXPECT_NEAR(animator->GetFloat("Blend"), 2.5f * (1.0f - 5.0f / 60.0f), 1e-4f);
    meter->SetOpenWingsValue(0.6f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(animator->GetLayerIndex("Red_Glow")), 0.6f);
}

TEST_F(VeskMeterTest, TheDisplayShowsTheCardToFind) {
    Equip();
    meter->SetLCDDisplayCard(Card::CIRCLE);
    EXPECT_EQ(meter->GetSelectedLCDDisplayCard(), Card::CIRCLE);
    for (size_t i = 0; i < meter->lcdDisplayCardsList.size(); ++i)
        EXPECT_EQ(meter->lcdDisplayCardsList[i]->IsActiveSelf(), i == static_cast<size_t>(Card::CIRCLE)) << i;
    meter->SetLCDDisplayCard(Card::MONSTER); // no picture for it
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "no display picture for card type 5"));
    for (const auto& picture : meter->lcdDisplayCardsList)
        EXPECT_FALSE(picture->IsActiveSelf());
    // A new show starts with a blank display.
    meter->SetLCDDisplayCard(Card::WAVE);
    meter->Show();
    for (const auto& picture : meter->lcdDisplayCardsList)
        EXPECT_FALSE(picture->IsActiveSelf());
}

} // namespace
