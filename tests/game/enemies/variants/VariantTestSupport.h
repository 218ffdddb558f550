#pragma once
// Ghost kinds built in code: an inactive ghost object of a given kind, a player standing somewhere, the system
// object that runs frame-delayed actions, and clips and sound assets for the kinds that play sounds.
#include <memory>
#include <string>
#include <vector>

#include "../EnemyTestSupport.h"
#include "engine/audio/AudioClip.h"
#include "game/enemies/TargetIndicator.h"
#include "game/framework/GameManager.h"
#include "game/framework/SystemManager.h"
#include "game/media/AudioCaller.h"
#include "game/media/AudioLinker.h"
#include "game/player/Player.h"

namespace nauro::test {

class VariantTest : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        GameObject::Create("SystemManager")->AddComponent<SystemManager>();
    }

    // As MakeEnemy, for a ghost kind: tag "Enemy", a "WeakPoint" child and a side arrow, inactive.
    template <class T>
    T* MakeVariant(const std::string& name = "Ghost") {
        auto* go = GameObject::Create(name);
        go->SetActive(false);
        go->tag = Enemy::ENEMY_TAG;
        GameObject::Create("WeakPoint", &go->GetTransform())->tag = Enemy::ENEMY_WEAKPOINT_TAG;
        GameObject::Create("IndicatorArrow", &go->GetTransform())->AddComponent<TargetIndicator>();
        auto* enemy = go->AddComponent<T>();
        enemy->initHealth = 10;
        enemy->isShootable = true;
        return enemy;
    }

    // Creation and activation of a ghost made by MakeVariant.
    template <class T>
    T* Activate(T* enemy) {
        enemy->GetGameObject().SetActive(true);
        return enemy;
    }

    // A player at `position` looking along yaw degrees, with its body collider, lent by a game manager.
    Player* MakePlayer(const Vector3& position, float yaw = 0.0f) {
        auto* body = GameObject::Create("Player");
        body->GetTransform().SetPosition(position);
        body->GetTransform().SetEulerAngles(Vector3(0.0f, yaw, 0.0f));
        GameObject::Create("PlayerCollider", &body->GetTransform())->AddComponent<engine::SphereCollider>();
        auto* player = body->AddComponent<Player>();
        GameObject::Create("GameManager")->AddComponent<GameManager>()->player = player;
        return player;
    }

    engine::Animator* AddAnimator(Enemy* enemy, const std::vector<std::string>& bools,
                                  const std::vector<std::string>& states = {"idle"}) {
        auto* animator = enemy->GetGameObject().AddComponent<engine::Animator>();
        animator->controller = MakeController(bools, states);
        return animator;
    }

    // A sound player with one asset per clip name, each clip `length` seconds long.
    AudioCaller* MakeCaller(const std::string& name, const std::vector<std::string>& clips, float length = 10.0f) {
        auto* caller = GameObject::Create(name)->AddComponent<AudioCaller>();
        for (const std::string& clipName : clips) {
            auto clip = engine::AudioClip::Create(clipName, length);
            auto linker = std::make_unique<AudioLinker>();
            linker->clip = clip.get();
            caller->audioLinkers.push_back(linker.get());
            ownedAssets.push_back(std::move(clip));
            ownedAssets.push_back(std::move(linker));
        }
        return caller;
    }

    // The clip on the caller's first source, or "" without one.
    static std::string MainClip(const AudioCaller& caller) {
        if (caller.AudioSources().empty() || !caller.AudioSources()[0]) return "";
        const engine::AudioClip* clip = caller.AudioSources()[0]->GetClip();
        return clip ? clip->name : "";
    }
    // How many log lines hold `text`.
    int LogCount(const std::string& text) const {
        int n = 0;
        for (const auto& entry : log.Entries())
            if (entry.message.find(text) != std::string::npos) ++n;
        return n;
    }
    // Whether a source of the caller plays the clip named `clip`.
    static bool Playing(const AudioCaller& caller, const std::string& clip) {
        for (const auto& source : caller.AudioSources())
            if (source && source->IsPlaying() && source->GetClip() && source->GetClip()->name == clip) return true;
        return false;
    }
};

} // namespace nauro::test
