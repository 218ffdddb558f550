#pragma once
// Starts the SDK's crash reporting and, once it runs, forwards log lines and exceptions to it. Kept across
// scene loads. Whatever it forwards is masked first: no secret reaches a third party through a crash report.
#include <exception>
#include <string>

#include "game/Prelude.h"

class CrashReportingInit : public engine::Component {
    NAURO_TYPE(CrashReportingInit, engine::Component)
public:
    static inline bool crashReportingInitialized = false;

    // Both do nothing until crash reporting has started; then they hand over on the SDK's completion thread.
    static void Log(const std::string& message);
    static void LogException(const std::exception& e);

protected:
    void Awake() override { engine::DontDestroyOnLoad(&GetGameObject()); }
    void Start() override;
};
