#pragma once
// Mirrors the text of one label (plain or mesh text) into the label on its own object, each frame when asked.
#include "engine/ui/Text.h"
#include "game/Prelude.h"

class SameTextAs : public engine::Component {
    NAURO_TYPE(SameTextAs, engine::Component)
public:
    Ref<engine::ui::Text> thisText;
    Ref<engine::ui::MeshText> thisTextMesh;
    bool doOnUpdate = false;

    static void Describe(engine::TypeBuilder<SameTextAs>& t) {
        t.Field("thisText", &SameTextAs::thisText)
            .Field("thisTextMesh", &SameTextAs::thisTextMesh)
            .Field("doOnUpdate", &SameTextAs::doOnUpdate);
        t.Method("UpdateText", &SameTextAs::UpdateText);
    }

    void UpdateText();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Ref<engine::ui::Text> _myText;
    Ref<engine::ui::MeshText> _myTextMesh;
};
