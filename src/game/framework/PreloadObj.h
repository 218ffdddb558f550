#pragma once
// Lifts its object to the scene root when created and puts it back under its parent, with its local pose, on
// the next delayed-call pass.
#include "game/Prelude.h"

class PreloadObj : public engine::Component {
    NAURO_TYPE(PreloadObj, engine::Component)
public:
    static void Describe(engine::TypeBuilder<PreloadObj>& t) {
        t.Method("ResetBackToInitObj", &PreloadObj::ResetBackToInitObj);
    }
    void ResetBackToInitObj();

protected:
    void Awake() override;

private:
    Ref<Transform> _initParent;
    Vector3 _initLocalPos{0.0f};
    Quaternion _initLocalRot = engine::QuaternionIdentity;
    Vector3 _initLocalScale{1.0f};
};
