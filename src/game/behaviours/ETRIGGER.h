#pragma once
// The conditions behaviour-graph nodes react to, by the numbers content uses (there is no 0).
#include <string_view>

enum class ETRIGGER {
    PLAYER_GAZED = 1,
    PLAYERS_FAR = 2,
    PLAYERS_NEAR = 3,
    DEAD = 4,
    REACHED_SPAWN_POS = 5,
    DAMAGE_TAKEN = 6,
    SPAWNED_ENEMY = 7,
    TIME_PASSED = 8,
    ATTACK = 9,
    PLAYER_MOVED = 10,
    PREPARE_ATTACK = 11,
    ENEMIES_NEAR = 12,
    CORE_NEAR = 13,
    STAGGERED = 14,
    RESET = 15,
    IDLE = 16,
    ON_ENABLE = 17,
    ON_DISABLE = 18,
    REACHED_CUSTOM_POS = 19,
    ENEMY_CHILD_KILLED = 20,
    PLAYER_DAMAGED = 21,
    STUNNED = 22,
    STUN_RELEASED = 23,
    DODGED = 24,
    FRAMES_PASSED = 25,
    ENEMY_GRABBED = 26,
    ENEMY_RELEASED = 27,
    SUBEPISODE_ENDED = 28,
    SLIME_CLEARED = 29,
    TOUCHED_SCORCH = 30,
    HEALTH_REMAINING = 31,
    SLIME_ACTIVATED = 32,
    HIT_BY_OWN_BULLET = 33,
    CUSTOM_TRIGGER = 34,
    RENDERER_BECAME_VISIBLE = 35,
    RENDERER_BECAME_INVISIBLE = 36,
};

// The value's name as logs print it ("DEAD"); the number itself for a value outside 1 to 36.
std::string_view ToString(ETRIGGER trigger);
