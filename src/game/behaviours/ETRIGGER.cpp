/*
 * Looks up a trigger's name in a table indexed by the trigger's number, and falls back to decimal
 * text for numbers outside it.
 */
#include "game/behaviours/ETRIGGER.h"

#include <array>
#include <string>

std::string_view ToString(ETRIGGER trigger) {
    // The empty entry fills slot 0 so that number and index agree: DEAD is 4 and stands at index
    // 4. A new trigger needs its name at its own index, with the array size and the range check
    // raised to match.
    static constexpr std::array<std::string_view, 37> kNames = {
        "",
        "PLAYER_GAZED",
        "PLAYERS_FAR",
        "PLAYERS_NEAR",
        "DEAD",
        "REACHED_SPAWN_POS",
        "DAMAGE_TAKEN",
        "SPAWNED_ENEMY",
        "TIME_PASSED",
        "ATTACK",
        "PLAYER_MOVED",
        "PREPARE_ATTACK",
        "ENEMIES_NEAR",
        "CORE_NEAR",
        "STAGGERED",
        "RESET",
        "IDLE",
        "ON_ENABLE",
        "ON_DISABLE",
        "REACHED_CUSTOM_POS",
        "ENEMY_CHILD_KILLED",
        "PLAYER_DAMAGED",
        "STUNNED",
        "STUN_RELEASED",
        "DODGED",
        "FRAMES_PASSED",
        "ENEMY_GRABBED",
        "ENEMY_RELEASED",
        "SUBEPISODE_ENDED",
        "SLIME_CLEARED",
        "TOUCHED_SCORCH",
        "HEALTH_REMAINING",
        "SLIME_ACTIVATED",
        "HIT_BY_OWN_BULLET",
        "CUSTOM_TRIGGER",
        "RENDERER_BECAME_VISIBLE",
        "RENDERER_BECAME_INVISIBLE",
    };
    const int value = static_cast<int>(trigger);
    if (value >= 1 && value <= 36) return kNames[static_cast<size_t>(value)];
    // Out-of-range values keep a stable text without allocating per call.
    static thread_local std::string number;
    // The returned view points into this buffer, so the next out-of-range call on the same thread
    // changes its text.
    number = std::to_string(value);
    return number;
}
