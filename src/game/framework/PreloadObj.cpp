/*
 * Saves the parent and local pose in Awake, detaches the object, and restores both through a
 * delayed call made by registered name.
 */
#include "game/framework/PreloadObj.h"

void PreloadObj::Awake() {
    Transform& t = GetTransform();
    _initParent = t.GetParent();
    _initLocalPos = t.GetLocalPosition();
    _initLocalRot = t.GetLocalRotation();
    _initLocalScale = t.GetLocalScale();
    t.SetParent(nullptr);
    Invoke("ResetBackToInitObj", 0.0f);
}

void PreloadObj::ResetBackToInitObj() {
    Transform& t = GetTransform();
    // A parent destroyed meanwhile leaves the object at the root.
    t.SetParent(_initParent.Get());
    // Set after the parent, because local values are relative to it.
    t.SetLocalPosition(_initLocalPos);
    t.SetLocalRotation(_initLocalRot);
    t.SetLocalScale(_initLocalScale);
}
