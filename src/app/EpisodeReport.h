#pragma once
// Prints an episode's course as it is played: each part as it starts, and the battles' course (every hit of the
// beam, overheats, lassoes, the trap and the capture, the slime), and keeps the totals for the summary.
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "game/episodes/EpisodePart.h"

namespace app {

struct EpisodeCourse {
    int partsStarted = 0;
    int hits = 0;
    int damageDealt = 0;
    int overheats = 0;
    int lassoes = 0;
    int captures = 0;
    int battlesWon = 0;
    int playerHits = 0;
    int piecesTapped = 0;
    int cardsTapped = 0;
    int puzzlesSolved = 0;
    bool lastPartStarted = false; // the episode's own last part (not a sub-episode's) started in this run
    int progressWrites = 0;       // stores of the episode progress in this run
    int shotsFired = 0;           // shots announced by the ghosts' shooters
    int slimings = 0;             // times slime covered the player's screen
};

class EpisodeReport {
public:
    explicit EpisodeReport(std::FILE* out = stdout);
    ~EpisodeReport();
    EpisodeReport(const EpisodeReport&) = delete;
    EpisodeReport& operator=(const EpisodeReport&) = delete;

    const EpisodeCourse& Course() const { return _course; }

private:
    // Lines built from numbers and names are only built when there is somewhere to print them.
    void Print(std::string_view line) const;

    std::FILE* _out;
    EpisodeCourse _course;
    int _partsInThisEpisode = 0;
    engine::Subscriptions _subs;
};

} // namespace app
