#pragma once
// The music per kind of episode part. Only the music kinds the episode assets name live here so far; the
// manager itself comes with the music and sound work.

class MusicManager {
public:
    // Music for states that are not a part kind.
    enum class GenericMusicType { LOSING = 0, SLIMED = 1, GAME_OVER = 2 };
};
