#pragma once
// A label showing the text of one number, between a fixed prefix and suffix, refreshed on language changes.
#include <string>

#include "engine/ui/Text.h"
#include "game/Prelude.h"

class LocalizedText : public engine::Component {
    NAURO_TYPE(LocalizedText, engine::Component)
public:
    int textID = 0;
    std::string prefixText;
    std::string suffixText;

    static void Describe(engine::TypeBuilder<LocalizedText>& t) {
        t.Field("textID", &LocalizedText::textID)
            .Field("prefixText", &LocalizedText::prefixText)
            .Field("suffixText", &LocalizedText::suffixText);
        t.Method("UpdateText", &LocalizedText::UpdateText);
    }

    void UpdateText();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<engine::ui::Text> _text;
    Subscriptions _subs{this};
};
