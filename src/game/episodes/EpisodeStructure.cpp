/*
 * Loads an episode asset and reports one without parts as a content error.
 */
#include "game/episodes/EpisodeStructure.h"

void EpisodeStructure::LoadContent(const Json& content, engine::LoadContext& ctx) {
    Asset::LoadContent(content, ctx);
    if (EpisodeParts.empty()) ctx.Error("EpisodeParts", "an episode needs at least one part");
}
