#pragma once
// The running program and its screen, as game code asks about them.
#include <cstdint>
#include <string>

namespace engine {

struct Application {
    static inline bool isEditor = false;
    static inline bool isPlaying = true;
    // Set by the build (NAURO_DEVELOPMENT_BUILD); tests may change it.
    static inline bool isDevelopmentBuild = true;
    static inline int targetFrameRate = -1;
    static inline std::string productName = "NauroAR";
    static inline std::string identifier = "com.nauroar.game";
    static inline std::string version = "0.1";
    static inline bool quitRequested = false;
    static inline bool isPaused = false;

    // Ends the program after this frame; components hear OnApplicationQuit.
    static void Quit();
    // The phone sent the game to the background (true) or back (false); components hear OnApplicationPause.
    static void SetPaused(bool paused);
    static void SetFocus(bool focused);
    static void Reset();
};

struct Screen {
    static inline int width = 1080;
    static inline int height = 1920;
    static inline float dpi = 420.0f;
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
    static inline int sleepTimeout = SystemSetting;
    static void SetResolution(int w, int h) {
        width = w;
        height = h;
    }
    static void Reset();
};

namespace detail {
void SeedRandom(uint32_t seed);
}

} // namespace engine
