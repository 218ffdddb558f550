/*
 * Subscribes to the game's static events for as long as the object lives and turns them into
 * counters in `_course`, printed lines, or both. The counters run with or without an output, so a
 * silent run still has its totals. `_partsInThisEpisode` links three handlers: a scene load zeroes
 * it, a part start raises it, and the battle handler reads it to tell a won battle from an emptied
 * list.
 */
#include "app/EpisodeReport.h"

#include <algorithm>

#include "device/settings/Settings.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/behaviours/EnemyBehaviourShooter.h"
#include "game/effects/Slime2DScreenEffect.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyManager.h"
#include "game/episodes/EpisodeManager.h"
#include "game/episodes/EpisodeStructure.h"
#include "game/player/Player.h"
#include "game/player/QuorilGun.h"
#include "game/player/Trap.h"
#include "game/puzzles/Puzzle.h"
#include "game/puzzles/cards/ZenerCard.h"
#include "game/puzzles/chess/ChessPiece.h"
#include "game/saves/PlayerData.h"

namespace app {
namespace {

// Cuts the name at "(Clone)" and drops everything after it too, so "Ghost(Clone)" prints as
// "Ghost". A null enemy gets a general name, so callers need no check of their own.
std::string NameOf(const Enemy* enemy) {
    if (!enemy) return "the ghost";
    std::string name = enemy->GetGameObject().name;
    if (const auto cut = name.find("(Clone)"); cut != std::string::npos) name.erase(cut);
    return name;
}

} // namespace

// `out` is borrowed: it is written to but not closed here, so it must stay open as long as the
// report lives.
EpisodeReport::EpisodeReport(std::FILE* out) : _out(out) {
    _subs.Add(EpisodeManager::EventStartedEpisodePart, [this](int index, EpisodePart::PartType kind) {
        ++_course.partsStarted;
        ++_partsInThisEpisode;
        const EpisodeManager* flow = EpisodeManager::Instance.Get();
        const int count = flow && flow->episode ? static_cast<int>(flow->episode->EpisodeParts.size()) : 0;
        // Indexes count from 0: with 5 parts, index 4 sets the flag. Nothing here clears it again,
        // so it says that the last part started at some time in the run, not that it is running
        // now.
        if (flow && flow->SubEpisodeDepth() == 0 && index == count - 1) _course.lastPartStarted = true;
        if (_out)
            Print("Part " + std::to_string(index + 1) + "/" + std::to_string(count) + ": " +
                  EpisodePart::PartTypeName(kind));
    });
    _subs.Add(Enemy::EventEnemyDamaged, [this](Enemy* enemy, int, int damage) {
        ++_course.hits;
        // The full damage counts, even beyond the health that is left: a 50-point hit on a ghost
        // with 30 health adds 50, while the printed health stops at 0.
        _course.damageDealt += damage;
        // The hit is announced before the health drops.
        const int left = enemy ? std::max(0, enemy->Health() - damage) : 0;
        if (_out)
            Print("  beam hit " + NameOf(enemy) + ": " + std::to_string(damage) + " damage, health " +
                  std::to_string(left) + "/" + std::to_string(enemy ? enemy->InitHealth() : 0));
    });
    _subs.Add(Enemy::EventEnemyStaggered, [this](Enemy* enemy, int) {
        if (_out) Print("  " + NameOf(enemy) + " staggered");
    });
    _subs.Add(QuorilGun::EventWeaponOverheated, [this] {
        ++_course.overheats;
        Print("  beam overheated");
    });
    _subs.Add(QuorilGun::EventEnemyLassoed, [this](bool on) {
        // The event also reports the release, so a catch and its release make one lasso.
        if (on) ++_course.lassoes;
        Print(on ? "  ghost lassoed" : "  lasso released");
    });
    _subs.Add(Trap::EventTrapPlaced, [this] { Print("  trap placed"); });
    _subs.Add(Trap::EventGhostBeingTrapped, [this](Enemy* enemy) {
        if (_out) Print("  " + NameOf(enemy) + " held over the trap");
    });
    _subs.Add(Trap::EventGhostTrapped, [this](Enemy* enemy) {
        ++_course.captures;
        if (_out) Print("  " + NameOf(enemy) + " captured");
    });
    _subs.Add(Trap::EventTrapReturned, [this] { Print("  trap back in hand"); });
    _subs.Add(Slime2DScreenEffect::EventSlimeActivated, [this](bool on) {
        if (on) ++_course.slimings;
        Print(on ? "  slime covers the screen" : "  slime cleared");
    });
    _subs.Add(Player::EventPlayerDamaged, [this](int damage, bool) {
        ++_course.playerHits;
        if (_out) Print("  player hit: " + std::to_string(damage));
    });
    // Each load of the game scene is a new episode.
    _subs.Add(engine::SceneManager::EventSceneLoaded,
              [this](engine::Scene&, engine::LoadSceneMode) { _partsInThisEpisode = 0; });
    _subs.Add(PlayerData::onPlayerEpisodeProgressChange, [this] { ++_course.progressWrites; });
    _subs.Add(EnemyManager::EventAllEnemiesKilled, [this] {
        // The episode's pooling at load also empties the enemy list once; only a battle can be won.
        if (_partsInThisEpisode == 0) return;
        ++_course.battlesWon;
        Print("  battle won");
    });
    _subs.Add(ZenerCard::EventCardSelected, [this](ZenerCard* card) {
        ++_course.cardsTapped;
        if (_out) Print("  card tapped: " + card->GetGameObject().name);
    });
    _subs.Add(ChessPiece::EventSelectedPiece, [this](ChessPiece* piece) {
        ++_course.piecesTapped;
        if (_out) Print("  chess piece tapped: " + piece->GetGameObject().name);
    });
    _subs.Add(Puzzle::EventPuzzleSolved, [this] {
        ++_course.puzzlesSolved;
        Print("  puzzle solved");
    });
    _subs.Add(EnemyBehaviourShooter::EventShoot, [this](GameObject* shooter) {
        ++_course.shotsFired;
        // A null shooter has already been counted as a shot and only loses its line.
        if (_out && shooter) Print("  " + NameOf(shooter->GetComponent<Enemy>()) + " fired");
    });
}

// Ends the subscriptions while the members that the handlers reach through `this` still exist.
EpisodeReport::~EpisodeReport() { _subs.Clear(); }

// Does nothing without an output, which is why handlers with a fixed text call it without checking
// `_out` first.
void EpisodeReport::Print(std::string_view line) const {
    if (!_out) return;
    char stamp[32];
    // Stamps the line with game time, not wall time, padded to seven characters so the lines
    // align: 12.5 gives "[  12.50 s] ".
    std::snprintf(stamp, sizeof stamp, "[%7.2f s] ", engine::Time::timeAsDouble);
    // Course lines carry names from content: they pass the secret mask like every printed line.
    const std::string masked = device::Settings::Mask(line);
    std::fprintf(_out, "%s%s\n", stamp, masked.c_str());
}

} // namespace app
