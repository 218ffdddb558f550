/*
 * Answers catalogue questions about single episodes. Stored progress of 3 means the episodes at
 * index 0 to 2 count as captured, and index 3 does not.
 */
#include "game/episodes/Episodes.h"

#include <algorithm>

#include "game/saves/PlayerData.h"

bool Episodes::IsGhostCapture(int episodeIndex) { return PlayerData::PlayerEpisodeProgress() >= episodeIndex + 1; }

bool Episodes::IsExcludedFromContainment(int episodeIndex) const {
    return std::find(episodesExcludedFromContainment.begin(), episodesExcludedFromContainment.end(), episodeIndex) !=
           episodesExcludedFromContainment.end();
}

void Episodes::LoadContent(const Json& content, engine::LoadContext& ctx) {
    Asset::LoadContent(content, ctx);
    // Not a described field, so loading content would otherwise keep an earlier win.
    lastEpisodeIndexComplete = NO_INDEX;
    if (allEpisodes.empty()) ctx.Error("allEpisodes", "the catalogue needs at least one episode");
}
