// The 360-degree intro room: the gyroscope camera and its first heading, the door button's fade and unlock,
// the idle loop with random clips between, the locked and unlocked clicks, the door clip, and an empty clip list.
#include <memory>

#include "engine/input/Input.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoPlayer.h"
#include "game/ar/GyroMenu.h"
#include "game/ar/Menu360.h"
#include "support/EngineTest.h"

namespace {

using namespace nauro::test;
using engine::Quaternion;
using engine::Vector3;

// Fixture for a room built in code. The texture and the clips are owned here because the player
// and the room are given raw pointers to them; camera, player and room point at components of
// scene objects.
class IntroRoomTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseGameContent();
        // A fixed seed makes the random waits and the choice of clip the same on each run.
        engine::Random::InitState(7);
    }

    // The room built in code: a main camera turned by hand, the player, the clips and the button.
    void BuildRoom(bool withRandomClips = true) {
        using namespace engine;
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        camera = cam->AddComponent<Camera>();
        GameObject* roomObject = GameObject::Create("Room");
        // The room stays inactive while its fields are filled in, so its components start at
        // SetActive(true) with the clips, button and player already in place.
        roomObject->SetActive(false);
        player = roomObject->AddComponent<VideoPlayer>();
        player->playOnAwake = false;
        // Made 16 bits wide on purpose: the fallback test can then see the format of this same
        // texture change to ARGB32.
        texture = std::make_unique<RenderTexture>(256, 128, 0, RenderTextureFormat::ARGB64);
        player->targetTexture = texture.get();
        room = roomObject->AddComponent<Menus::Menu360>();
        room->menus = "Demo";
        room->videoplayer = player;
        room->videoIdle = Clip("Idle", 2.0);
        room->openDoorVideo = Clip("Door", 1.0);
        if (withRandomClips) room->randomVideos = {Clip("Bats", 1.0), Clip("Whisper", 1.5)};
        // The longest wait before a random clip. The frame and second counts in the tests below
        // are chosen to outlast it.
        room->randomTimeMax = 3.0f;
        room->spriteButtonImage = GameObject::Create("Button")->AddComponent<ui::Image>();
        room->spriteButtonGlow = GameObject::Create("Glow")->AddComponent<ui::Image>();
        room->spriteButtonGlowfX = GameObject::Create("GlowFX");
        roomObject->SetActive(true);
        StepFrames(1);
    }
    engine::VideoClip* Clip(const char* name, double length) {
        // Each clip has its own heap object, so the pointer returned here stays valid when the
        // vector grows and moves its elements.
        clips.push_back(std::make_unique<engine::VideoClip>());
        clips.back()->name = name;
        clips.back()->length = length;
        return clips.back().get();
    }
    // Turns the view `degrees` away from the door (the world's back) about the vertical axis.
    void LookFromDoor(float degrees) {
        // A yaw of 180 turns the forward axis to -z, where DoorDot measures from, so 0 degrees
        // looks straight at the door.
        camera->GetTransform().SetRotation(engine::Euler(Vector3(0, 180.0f + degrees, 0)));
    }
    // Cosine of the angle between the view and the door: 1 when facing it, 0 at 90 degrees, -1
    // with the back to it.
    float DoorDot() const { return glm::dot(Vector3(0, 0, -1), camera->GetTransform().GetForward()); }
    // Needs a clip on the player, since the name is read through the clip pointer.
    const std::string& Playing() const { return player->GetClip()->name; }

    engine::Camera* camera = nullptr;
    engine::VideoPlayer* player = nullptr;
    Menus::Menu360* room = nullptr;
    std::unique_ptr<engine::RenderTexture> texture;
    std::vector<std::unique_ptr<engine::VideoClip>> clips;
};

TEST_F(IntroRoomTest, WithoutWideTexturesTheVideoTargetFallsBackToEightBits) {
    BuildRoom();
    EXPECT_TRUE(log.Contains("Menu360.targetDeviceSupportsRenderTexture * ARGB64 (R16G16B16A16_UNORM) * ? False"));
    EXPECT_TRUE(log.Contains("Menu360.RenderTextureFormat Set: ARGB32 (R8G8B8A8_UNORM)"));
    EXPECT_EQ(texture->GetFormat(), engine::RenderTextureFormat::ARGB32);
}

TEST_F(IntroRoomTest, TheDoorButtonFadesInAndUnlocksOnlyAboveTheThreshold) {
    BuildRoom();
    LookFromDoor(100.0f); // facing away: d < 0
    StepFrames(1);
    // cos 100 deg is about -0.17; a negative share is held at zero and does not become a negative
    // alpha.
    EXPECT_FLOAT_EQ(room->spriteButtonImage->GetAlpha(), 0.0f);
    LookFromDoor(30.0f);
    StepFrames(1);
    // While locked, the alpha is the cosine itself, about 0.866 at 30 degrees.
    EXPECT_NEAR(room->spriteButtonImage->GetAlpha(), DoorDot(), 1e-6f);
    // Exactly at the threshold stays locked.
    room->lookAtDoorPercentThreshold = DoorDot();
    StepFrames(1);
    // The comparison has to be strict: the threshold is now the very value the view gives, so an
    // "at or above" test would unlock here.
    EXPECT_FALSE(room->Unlocked());
    EXPECT_FALSE(room->spriteButtonGlow->IsEnabled());
    EXPECT_FALSE(room->spriteButtonGlowfX->IsActiveSelf());
    // 0.95 is the cosine of about 18.2 degrees, so 16 degrees from the door is close enough and 30
    // would not be.
    room->lookAtDoorPercentThreshold = 0.95f;
    LookFromDoor(16.0f); // cos 16 deg = 0.961
    StepFrames(1);
    EXPECT_TRUE(room->Unlocked());
    EXPECT_TRUE(room->spriteButtonGlow->IsEnabled());
    EXPECT_TRUE(room->spriteButtonGlowfX->IsActiveSelf());
    // Unlocked for good: full alpha whatever the view.
    LookFromDoor(180.0f);
    StepFrames(1);
    // The cosine is -1 here, which would hide a button that was still locked.
    EXPECT_FLOAT_EQ(room->spriteButtonImage->GetAlpha(), 1.0f);
    EXPECT_TRUE(room->Unlocked());
}

TEST_F(IntroRoomTest, IdleLoopsAndRandomClipsEndBackInIdle) {
    BuildRoom();
    ASSERT_EQ(Playing(), "Idle");
    EXPECT_TRUE(player->isLooping);
    EXPECT_TRUE(room->IsInvoking("PlayRandomVideo"));
    // Within the greatest wait a random clip plays once, then idle comes back with a new wait.
    for (int cycle = 0; cycle < 3; ++cycle) {
        // The frame limit keeps a missing clip from hanging the test: 200 frames are about 3.3 s,
        // just over the longest wait of 3 s.
        int frames = 0;
        while (Playing() == "Idle" && frames++ < 200)
            StepFrames(1);
        ASSERT_NE(Playing(), "Idle") << cycle;
        EXPECT_FALSE(player->isLooping);
        // No new wait runs while a random clip plays; the next one is set only when idle returns,
        // so a second random clip cannot cut into the first.
        EXPECT_FALSE(room->IsInvoking("PlayRandomVideo"));
        // Longer than the longest random clip, 1.5 s, so whichever was drawn has ended.
        StepSeconds(1.6f);
        EXPECT_EQ(Playing(), "Idle") << cycle;
        EXPECT_TRUE(room->IsInvoking("PlayRandomVideo"));
    }
}

TEST_F(IntroRoomTest, TheIdleLoopsOwnEndChangesNothing) {
    BuildRoom();
    // With the pending random clip cancelled, only the end of the idle loop itself could change
    // what plays.
    room->CancelInvoke("PlayRandomVideo");
    StepSeconds(4.5f); // two loops of idle
    EXPECT_EQ(Playing(), "Idle");
    EXPECT_TRUE(player->IsPlaying());
    // An end of loop treated like the end of a random clip would have set a new wait, which would
    // show here.
    EXPECT_FALSE(room->IsInvoking("PlayRandomVideo"));
}

TEST_F(IntroRoomTest, ALockedClickDoesNotLeaveAndTheRoomPlaysOn) {
    BuildRoom();
    LookFromDoor(90.0f);
    // A copy, not a reference, so that it keeps the old name if the active scene changes.
    const std::string before = engine::SceneManager::GetActiveScene().name;
    room->OnClick();
    StepFrames(2);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, before);
    // A random clip that ends after the click is still followed by idle.
    room->CancelInvoke("PlayRandomVideo");
    // Called directly, so the random clip starts now and not after a wait.
    room->PlayRandomVideo();
    ASSERT_NE(Playing(), "Idle");
    // 100 frames are about 1.67 s, enough for the longer clip of 1.5 s to finish.
    int frames = 0;
    while (Playing() != "Idle" && frames++ < 100)
        StepFrames(1);
    EXPECT_EQ(Playing(), "Idle");
    // Now unlocked, the click leads on.
    LookFromDoor(0.0f);
    // The room gets a frame to see the new view and unlock before the click arrives.
    StepFrames(1);
    room->OnClick();
    StepFrames(2);
    // "Demo" is the scene name BuildRoom put into the room's menus field.
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Demo");
}

TEST_F(IntroRoomTest, TheDoorClipsEndLeavesOnlyOnceUnlocked) {
    BuildRoom();
    // A random clip starting in the middle would replace the door clip, and its end would not be
    // the one under test.
    room->CancelInvoke("PlayRandomVideo");
    player->SetClip(room->openDoorVideo);
    // Idle left looping on; the door clip must run once to reach an end.
    player->isLooping = false;
    player->Play();
    StepSeconds(1.2f);
    EXPECT_NE(engine::SceneManager::GetActiveScene().name, "Demo");
    LookFromDoor(0.0f);
    StepFrames(1);
    player->SetClip(room->openDoorVideo);
    player->Play();
    StepSeconds(1.2f);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Demo");
}

TEST_F(IntroRoomTest, AnEmptyClipListIsALoggedErrorAndIdleGoesOn) {
    BuildRoom(false);
    // Just past the longest wait of 3 s, so the random clip has come due at least once with
    // nothing to choose from.
    StepSeconds(3.2f);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "randomVideos is empty"));
    EXPECT_EQ(Playing(), "Idle");
    EXPECT_TRUE(player->IsPlaying());
}

TEST_F(IntroRoomTest, TheGyroscopeTurnsTheCameraFromAFirstHeadingOf180) {
    using engine::Input;
    engine::GameObject* cam = engine::GameObject::Create("Room Camera");
    cam->AddComponent<engine::Camera>();
    // Switched on first, so that the later check shows the component turning it off.
    Input::GetCompass().enabled = true;
    auto* gyro = cam->AddComponent<GyroMenu>();
    EXPECT_TRUE(log.Contains("activated gyro!"));
    EXPECT_TRUE(Input::Gyro().enabled);
    EXPECT_EQ(GyroMenu::Instance(), gyro);
    // The attitude whose reading is no rotation at all: not taken as the first heading.
    const Quaternion q1(0.5f, 0.5f, 0.5f, -0.5f), q2(0.0f, 0.0f, 0.0f, 1.0f);
    // If the reading is q1 * attitude * q2, this attitude cancels both factors and leaves the
    // identity. In the same way turned(yaw) below leaves a plain yaw, so headings can be given in
    // degrees.
    const Quaternion none = glm::inverse(q1) * glm::inverse(q2);
    Script().SetAttitude(none);
    StepFrames(1);
    EXPECT_FALSE(gyro->GotFirstYAngle());
    EXPECT_FALSE(Input::GetCompass().enabled);
    // The phone turned 70 degrees: that heading shows as 180.
    const auto turned = [&](float yaw) { return glm::inverse(q1) * engine::Euler(Vector3(0, yaw, 0)) * q1 * none; };
    Script().SetAttitude(turned(70.0f));
    StepFrames(1);
    ASSERT_TRUE(gyro->GotFirstYAngle());
    // The offset is the first heading less the wanted one: 70 - 180 = -110. The camera then shows
    // 70 + 110 = 180.
    EXPECT_NEAR(gyro->YOffset(), 70.0f - 180.0f, 1e-3f);
    EXPECT_NEAR(cam->GetTransform().GetLocalEulerAngles().y, 180.0f, 1e-3f);
    Script().SetAttitude(turned(100.0f));
    StepFrames(1);
    // The offset stays as first taken: 100 + 110 = 210, so a 30 degree turn of the phone turns the
    // view by 30.
    EXPECT_NEAR(cam->GetTransform().GetLocalEulerAngles().y, 210.0f, 1e-3f);
    cam->SetActive(false);
    EXPECT_TRUE(log.Contains("deactivated gyro!"));
    EXPECT_FALSE(Input::Gyro().enabled);
}

TEST_F(IntroRoomTest, TheIntroRoomSceneLoadsAndPlaysItsIdleLoop) {
    engine::SceneManager::LoadScene("IntroRoom");
    StepFrames(3);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    auto* menu = engine::FindObjectOfType<Menus::Menu360>();
    ASSERT_NE(menu, nullptr);
    // Both pointers are checked with ASSERT because the lines below go through them.
    ASSERT_TRUE(menu->videoplayer && menu->videoplayer->GetClip());
    EXPECT_EQ(menu->videoplayer->GetClip(), menu->videoIdle);
    EXPECT_TRUE(menu->videoplayer->IsPlaying());
    EXPECT_EQ(menu->randomVideos.size(), 2u);
    EXPECT_NE(GyroMenu::Instance(), nullptr);
}

} // namespace
