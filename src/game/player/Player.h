#pragma once
// The one player of the gameplay scene. Only its identity is here so far: the game state hands it to enemy
// behaviours and panels; health, lives and damage come with the player work.
#include "game/Prelude.h"

class Player : public engine::Component {
    NAURO_TYPE(Player, engine::Component)
};
