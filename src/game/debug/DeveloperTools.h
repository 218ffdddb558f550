#pragma once
// Small developer aids placed by scene content: the version label, the fast-forward key, a panel of watched
// values and printed lines, a lifecycle logger for one object and an immediate start of object placement.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/InputSource.h"
#include "engine/ui/Text.h"
#include "game/Prelude.h"

class ARObjectSpawner;

// The version in a corner of the screen; release builds remove it.
class VersionDisplay : public engine::Component {
    NAURO_TYPE(VersionDisplay, engine::Component)
public:
    // What the GUI pass draws: a text in a box, screen pixels from the top left.
    struct Label {
        std::string text;
        float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
        int fontSize = 0;
        Color color{1.0f};
        bool bold = false;
    };
    static void Describe(TypeBuilder<VersionDisplay>&) {}
    // Empty until the first GUI pass.
    const Label& Drawn() const { return _drawn; }
    void OnGUI();

protected:
    void Awake() override;
    // The GUI pass of this headless engine: after every other update of the frame.
    void LateUpdate() override { OnGUI(); }

private:
    // The text style, made with the component.
    Label _style{"", 40.0f, 0.0f, 100.0f, 20.0f, 40, Color(1.0f), true};
    Label _drawn;
};

// Fast-forward while a key is held (development builds only). A paused game (time scale 0) stays paused.
class TimeIsPrecious : public engine::Component {
    NAURO_TYPE(TimeIsPrecious, engine::Component)
public:
    engine::KeyCode key = engine::KeyCode::F8;
    float keyPressedTimeScale = 8.0f;
    float idleTimeScale = 1.0f;
    static void Describe(TypeBuilder<TimeIsPrecious>& t) {
        t.Field("key", &TimeIsPrecious::key)
            .Field("keyPressedTimeScale", &TimeIsPrecious::keyPressedTimeScale)
            .Field("idleTimeScale", &TimeIsPrecious::idleTimeScale);
    }

protected:
    void Start() override;
    void Update() override;

private:
    bool _pausedWhileHeld = false;
};

// A panel of watched values (name: value, every frame) and the last four printed lines, numbered.
class VarLogger : public engine::Component {
    NAURO_TYPE(VarLogger, engine::Component)
public:
    static constexpr int _MAX_LINES = 4;
    Ref<engine::ui::Text> realtimeText;
    Ref<engine::ui::Text> printText;
    static void Describe(TypeBuilder<VarLogger>& t) {
        t.Field("realtimeText", &VarLogger::realtimeText).Field("printText", &VarLogger::printText);
    }
    // The cached logger, found by type when missing.
    static VarLogger* Instance();
    void RegisterVar(const std::string& name, std::function<std::string()> value);
    // Removes the first pair with that name.
    void UnregisterVar(const std::string& name);
    void PrintLine(const std::string& text);

protected:
    void Awake() override;
    void Update() override;

private:
    std::vector<std::pair<std::string, std::function<std::string()>>> _varFunc;
    int _lineCounter = 0;
    static inline Ref<VarLogger> _instance;
};

// Logs every lifecycle step of its object, in a colour of its own.
class WhoMessinWithMaObj : public engine::Component {
    NAURO_TYPE(WhoMessinWithMaObj, engine::Component)
public:
    static void Describe(TypeBuilder<WhoMessinWithMaObj>& t) { t.Field("_logsColor", &WhoMessinWithMaObj::_logsColor); }

protected:
    void Awake() override { LogStep("Awake"); }
    void OnEnable() override { LogStep("OnEnable"); }
    void Start() override { LogStep("Start"); }
    void OnDisable() override { LogStep("OnDisable"); }
    void OnDestroy() override { LogStep("OnDestroy"); }

private:
    void LogStep(const char* step) const;
    std::string _logsColor = "cyan";
};

// Starts object placement before the first frame.
class DebugStartPlacing : public engine::Component {
    NAURO_TYPE(DebugStartPlacing, engine::Component)
public:
    Ref<ARObjectSpawner> arObjectSpawner;
    static void Describe(TypeBuilder<DebugStartPlacing>& t) {
        t.Field("arObjectSpawner", &DebugStartPlacing::arObjectSpawner);
    }

protected:
    void Start() override;
};
