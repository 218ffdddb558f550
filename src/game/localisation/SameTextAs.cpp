#include "game/localisation/SameTextAs.h"

void SameTextAs::Awake() {
    _myText = GetComponent<engine::ui::Text>();
    _myTextMesh = GetComponent<engine::ui::MeshText>();
}

void SameTextAs::Start() {
    if (!thisText && !thisTextMesh) Debug::LogError("SameTextAs is not set up correctly");
    if (!_myText && !_myTextMesh) Debug::LogError("SameTextAs doesn't have a text");
}

// The per-frame copy runs only when asked for; the set-up check above runs either way.
void SameTextAs::Update() {
    if (doOnUpdate) UpdateText();
}

void SameTextAs::UpdateText() {
    if (!thisText && !thisTextMesh) return;
    const std::string source = thisText ? thisText->GetText() : thisTextMesh->GetText();
    if (_myText)
        _myText->SetText(source);
    else if (_myTextMesh)
        _myTextMesh->SetText(source);
}
