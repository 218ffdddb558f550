/*
 * Selects the test episode's file when created; Puzzle::Awake is not called.
 */
#include "game/framework/DummyScene.h"

#include "game/saves/PlayerData.h"

void DummyScene::Awake() { PlayerData::CurrentEpisodeFile("Episode Dummy Test"); }
