#include "game/localisation/LocalizedText.h"

#include "game/localisation/LanguageManager.h"

void LocalizedText::Awake() { _text = GetComponent<engine::ui::Text>(); }

void LocalizedText::OnEnable() {
    _subs.Add(LanguageManager::LanguageChanged, this, &LocalizedText::UpdateText);
    // After this frame's time step, so a manager created in the same frame has read its table.
    Invoke("UpdateText", 0.0f);
}

void LocalizedText::OnDisable() { _subs.Clear(); }

void LocalizedText::UpdateText() {
    if (!_text) {
        Debug::LogError(GetGameObject().name + " - Text component is null.");
        return;
    }
    const LanguageManager* manager = LanguageManager::Instance();
    if (!manager) {
        Debug::LogError(GetGameObject().name + " - no LanguageManager in the scene; the label keeps its text.");
        return;
    }
    _text->SetText(prefixText + manager->GetText(textID).Text + suffixText);
}
