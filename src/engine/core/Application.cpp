/*
 * Keeps the quit and pause flags and passes each change on to the engine's active components.
 * Without a current engine the flags still change, but no component is told.
 */
#include "engine/core/Application.h"

#include "engine/core/Engine.h"
#include "engine/math/Random.h"

namespace engine {

void Application::Quit() {
    if (quitRequested) return;
    // Set before the callbacks run, so a component that calls Quit from OnApplicationQuit returns
    // at once.
    quitRequested = true;
    if (Engine::HasCurrent()) Engine::Current().ForEachActiveComponent([](Component& c) { c.OnApplicationQuit(); });
}

void Application::SetPaused(bool paused) {
    if (isPaused == paused) return;
    isPaused = paused;
    if (!Engine::HasCurrent()) return;
    Engine::Current().ForEachActiveComponent([paused](Component& c) { c.OnApplicationPause(paused); });
    Engine::Current().NotifySystemsOfPause(paused);
}

// Focus is not stored, so unlike SetPaused a repeated value is announced again.
void Application::SetFocus(bool focused) {
    if (Engine::HasCurrent())
        Engine::Current().ForEachActiveComponent([focused](Component& c) { c.OnApplicationFocus(focused); });
}

// The editor flag, product name, identifier and version keep their values.
void Application::Reset() {
    isPlaying = true;
    isDevelopmentBuild = NAURO_DEVELOPMENT_BUILD != 0;
    targetFrameRate = -1;
    quitRequested = false;
    isPaused = false;
}

void Screen::Reset() {
    width = 1080;
    height = 1920;
    dpi = 420.0f;
    sleepTimeout = SystemSetting;
}

namespace detail {
// Every run (and every test) starts from the same random stream unless the seed says otherwise.
void SeedRandom(uint32_t seed) { Random::InitState(static_cast<int>(seed)); }
} // namespace detail

} // namespace engine
