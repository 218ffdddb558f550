#pragma once
// What the puzzle tests set up around a puzzle: the main camera, the HUD's indicator container and the player, and
// the end of a sub-episode as the episode flow reports it.
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/enemies/TargetIndicatorsUIContainer.h"
#include "game/episodes/EpisodeManager.h"
#include "game/episodes/EpisodeStructure.h"
#include "game/player/Player.h"

namespace nauro::test {

struct PuzzleStage {
    engine::GameObject* camera = nullptr;
    Player* player = nullptr;
};

// The camera tagged "MainCamera" at the origin, the indicator container, and the player 0.5 m before the puzzle.
inline PuzzleStage MakePuzzleStage() {
    PuzzleStage stage;
    stage.camera = engine::GameObject::Create("Camera");
    stage.camera->tag = "MainCamera";
    stage.camera->AddComponent<engine::Camera>();
    engine::GameObject::Create("Indicators")->AddComponent<TargetIndicatorsUIContainer>();
    stage.player = engine::GameObject::Create("Player")->AddComponent<Player>();
    stage.player->GetTransform().SetPosition(engine::Vector3(0.0f, 1.6f, -0.5f));
    return stage;
}

// Announces the end of a sub-episode of the same name as `asset` (sub-episodes are recognised by name).
inline void EndSubEpisode(const EpisodeStructure* asset) {
    EpisodeStructure ended;
    ended.name = asset->name;
    EpisodeManager::EventSubEpisodeEnded.Raise(&ended);
}

} // namespace nauro::test
