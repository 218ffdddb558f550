#pragma once
// A marker that follows the finger on the screen and fades out when it lifts. Development builds only.
#include "engine/ui/Image.h"
#include "game/Prelude.h"

class DebugScreenTouch : public engine::Component {
    NAURO_TYPE(DebugScreenTouch, engine::Component)
public:
    static inline Ref<DebugScreenTouch> Instance;

    Ref<engine::ui::Image> touchImage;

    static void Describe(TypeBuilder<DebugScreenTouch>& t) { t.Field("touchImage", &DebugScreenTouch::touchImage); }

    // 1 while touching; then drops by 5 per second of game time (below 0 after 0.2 s).
    float Alpha() const { return _alpha; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    float _alpha = 0.0f;
};
