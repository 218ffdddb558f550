#pragma once
// The player's tool rack (selector, beam weapon, trap) under a main camera in the game's content, a floor, and
// helpers to press, hold and swipe as the input hub would report them.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/render/Camera.h"
#include "game/enemies/IDamageable.h"
#include "game/episodes/EpisodeManager.h"
#include "game/input/InputManager.h"
#include "game/player/QuorilGun.h"
#include "game/player/Trap.h"
#include "game/player/WeaponSelector.h"
#include "support/EngineTest.h"

namespace nauro::test {

// A plain damageable target: counts what it is dealt.
class CountingTarget : public engine::Component, public IDamageable {
    NAURO_TYPE(CountingTarget, engine::Component)
public:
    std::vector<std::pair<int, int>> hits; // damage, group
    bool shootable = true;
    int InitHealth() const override { return 10; }
    int Health() const override { return 10; }
    void Damage(int damage) override { Damage(damage, -1); }
    void Damage(int damage, int group) override { hits.emplace_back(damage, group); }
    void Damage(int damage, int group, std::optional<engine::Vector3>, int) override { Damage(damage, group); }
    bool Kill() override { return false; }
    bool Kill(int) override { return false; }
    bool IsShootable() override { return shootable; }
    bool IsAbsorbable() override { return false; }
};

// Writes down, in order, each clip that starts playing on the sources of the object it sits on (checked every
// frame, so a sound that plays for at least a frame is heard).
class SoundEar : public engine::Component {
    NAURO_TYPE(SoundEar, engine::Component)
public:
    std::vector<std::string> heard;
    static void Describe(engine::TypeBuilder<SoundEar>&) {}
    bool Heard(const std::string& clip) const { return std::find(heard.begin(), heard.end(), clip) != heard.end(); }

protected:
    void Update() override {
        std::vector<const engine::AudioSource*> now;
        for (const engine::AudioSource* source : GetGameObject().GetComponents<engine::AudioSource>()) {
            // A clip put on a source and stopped within the frame still counts.
            if (!source->IsPlaying() && source->GetClip() && source->GetClip() != _clips[source])
                heard.push_back(source->GetClip()->name);
            _clips[source] = source->GetClip();
            if (!source->IsPlaying() || !source->GetClip()) continue;
            now.push_back(source);
            const bool wasPlaying = std::find(_playing.begin(), _playing.end(), source) != _playing.end();
            if (!wasPlaying || _lastPlayed[source] != source->GetClip() || source->GetTime() < _times[source])
                heard.push_back(source->GetClip()->name);
            _times[source] = source->GetTime();
            _lastPlayed[source] = source->GetClip();
        }
        _playing = std::move(now);
    }

private:
    std::vector<const engine::AudioSource*> _playing;
    std::map<const engine::AudioSource*, float> _times;
    std::map<const engine::AudioSource*, const engine::AudioClip*> _clips;      // last frame's clip
    std::map<const engine::AudioSource*, const engine::AudioClip*> _lastPlayed; // last clip heard playing
};

class ToolsTest : public EngineTest {
public:
    using EngineTest::StepFrames;
    using EngineTest::StepSeconds;

protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseGameContent();
    }

public:
    // The camera at eye height looking along +Z, the rack under it, and a floor on "FloorPlane".
    void BuildRig() {
        using namespace engine;
        GameObject* camObject = GameObject::Create("AR Camera");
        camObject->tag = "MainCamera";
        camObject->GetTransform().SetPosition(Vector3(0, 1.5f, 0));
        camera = camObject->AddComponent<Camera>();
        const Template* rackTemplate = Resources::Load<Template>("Templates/Tools/WeaponRack");
        ASSERT_NE(rackTemplate, nullptr);
        rack = Instantiate(*rackTemplate, &camObject->GetTransform());
        selector = rack->GetComponentInChildren<WeaponSelector>(true);
        gun = rack->GetComponentInChildren<QuorilGun>(true);
        trap = rack->GetComponentInChildren<Trap>(true);
        ASSERT_TRUE(selector && gun && trap);
        GameObject* floor = GameObject::Create("Floor");
        floor->layer = LayerMask::NameToLayer("FloorPlane");
        floor->GetTransform().SetPosition(Vector3(0, -0.05f, 0));
        floor->AddComponent<BoxCollider>()->size = Vector3(40, 0.1f, 40);
        StepFrames(1);
    }

    CountingTarget* MakeTarget(const engine::Vector3& position) {
        engine::GameObject* go = engine::GameObject::Create("Target");
        go->GetTransform().SetPosition(position);
        go->AddComponent<engine::SphereCollider>()->radius = 0.3f;
        return go->AddComponent<CountingTarget>();
    }

    // Shows the weapon and waits for its start-up (a frame, then startupTimeToEnableShooting).
    void EquipGun() {
        selector->SetWeaponEquipped(WeaponSelector::E_WEAPON_EQUIPPED::QUORIL_GUN);
        StepSeconds(1.1f);
    }
    // A finger down at the screen centre held for `frames` frames, with the hub's press event.
    void Hold(int frames) {
        engine::Input::Scripted().Tap(engine::Vector2(540, 960), frames);
        StepFrames(1);
        InputManager::EventPress.Raise(PressData(0, engine::Vector2(540, 960)));
        StepFrames(frames);
    }
    static void Swipe(EDIRECTION direction, bool onRelease = true) {
        InputManager::EventSwipe.Raise(SwipeData(direction, engine::Vector2(540, 500), engine::Vector2(540, 1200),
                                                 engine::Vector2(0, 700), 0.2f, onRelease));
    }
    static void Announce(EpisodePart::PartType part) { EpisodeManager::EventStartedEpisodePart.Raise(0, part); }

    engine::Camera* camera = nullptr;
    engine::GameObject* rack = nullptr;
    WeaponSelector* selector = nullptr;
    QuorilGun* gun = nullptr;
    Trap* trap = nullptr;
};

} // namespace nauro::test
