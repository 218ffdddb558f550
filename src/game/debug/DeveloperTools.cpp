/*
 * The components here do not call one another; what they change is shared by the whole game, such
 * as the time scale, the log and the text labels. Two of them decide at startup whether they may
 * stay in this build. VarLogger polls its registered callbacks each frame for one label, and for
 * the other it uses the label's own text as the store of printed lines.
 */
#include "game/debug/DeveloperTools.h"

#include "engine/input/Input.h"
#include "game/ar/ARObjectSpawner.h"

// ---- VersionDisplay

void VersionDisplay::Awake() {
    // Only this component goes, not its object, and the editor keeps it. TimeIsPrecious below
    // removes its whole object and makes no exception for the editor.
    if (!Application::isDevelopmentBuild && !Application::isEditor) engine::Destroy(this);
}

void VersionDisplay::OnGUI() {
    _drawn = _style;
    _drawn.text = "v" + Application::version;
    // Recomputed on each pass, so the label follows a change of screen height: 1920 pixels give y
    // = 1820.
    _drawn.y = static_cast<float>(Screen::height) - 100.0f;
}

// ---- TimeIsPrecious

void TimeIsPrecious::Start() {
    if (!Application::isDevelopmentBuild) engine::Destroy(&GetGameObject());
}

void TimeIsPrecious::Update() {
    // Remembers whether the game was already paused at the press. The flag blocks both the
    // speed-up and the reset on release, so the key cannot end a pause.
    if (engine::Input::GetKeyDown(key)) _pausedWhileHeld = Time::timeScale == 0.0f;
    if (engine::Input::GetKey(key)) {
        // A pause that comes while the key is held wins over the fast-forward.
        if (Time::timeScale == 0.0f) _pausedWhileHeld = true;
        if (!_pausedWhileHeld) Time::timeScale = keyPressedTimeScale;
    } else if (engine::Input::GetKeyUp(key)) {
        // Release sets the idle scale, not the scale from before the press. After a pause the
        // scale is left alone, and the cleared flag lets the next press work again.
        if (!_pausedWhileHeld) Time::timeScale = idleTimeScale;
        _pausedWhileHeld = false;
    }
}

// ---- VarLogger

VarLogger* VarLogger::Instance() {
    if (!_instance) _instance = engine::FindObjectOfType<VarLogger>();
    return _instance.Get();
}

void VarLogger::Awake() {
    _varFunc.clear();
    if (realtimeText) realtimeText->SetText("");
    if (printText) printText->SetText("");
    _lineCounter = 0;
}

void VarLogger::Update() {
    if (!realtimeText) return;
    std::string text;
    // No separator is added between entries, so a value must bring its own line feed. A callback
    // must not register or unregister, because that changes the vector being walked.
    for (const auto& [name, value] : _varFunc)
        text += name + ": " + (value ? value() : std::string());
    realtimeText->SetText(std::move(text));
}

void VarLogger::RegisterVar(const std::string& name, std::function<std::string()> value) {
    // Names are not checked for duplicates: both entries are shown, and each UnregisterVar call
    // takes away the earliest one left.
    _varFunc.emplace_back(name, std::move(value));
}

void VarLogger::UnregisterVar(const std::string& name) {
    for (auto it = _varFunc.begin(); it != _varFunc.end(); ++it)
        if (it->first == name) {
            // Erasing invalidates the iterator, so the loop has to end here.
            _varFunc.erase(it);
            return;
        }
}

void VarLogger::PrintLine(const std::string& text) {
    if (!printText) return;
    // The label's lines, without the empty rest after the last line feed.
    std::vector<std::string> lines;
    const std::string& current = printText->GetText();
    size_t start = 0;
    for (size_t end; (end = current.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(current.substr(start, end - start));
    if (start < current.size()) lines.push_back(current.substr(start));
    // Full: the oldest lines go. Printed texts with line feeds of their own count by their lines, so the label
    // never stops taking new ones.
    const size_t from = lines.size() >= _MAX_LINES ? lines.size() - (_MAX_LINES - 1) : 0;
    // With four lines in the label `from` is 1, so three stay and the new one makes four again;
    // with three lines nothing is dropped.
    std::string kept;
    for (size_t i = from; i < lines.size(); ++i)
        kept += lines[i] + "\n";
    // The number counts printed calls, not visible lines, so it keeps rising after older lines
    // have gone.
    printText->SetText(kept + std::to_string(++_lineCounter) + ". " + text + "\n");
}

// ---- WhoMessinWithMaObj

void WhoMessinWithMaObj::LogStep(const char* step) const {
    Debug::Log("<color=" + _logsColor + ">GO: " + GetGameObject().name + step + "()! </color>");
}

// ---- DebugStartPlacing

void DebugStartPlacing::Start() {
    if (arObjectSpawner) arObjectSpawner->StartPlacing();
}
