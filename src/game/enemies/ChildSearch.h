#pragma once
// A component among an object's active children, judged by each object's own active flag. Creation code uses
// it: while a parent wakes, its children are not yet marked active in the hierarchy, so the engine's plain
// search would skip them.
#include "game/Prelude.h"

template <class T>
T* FindInActiveChildren(const GameObject& root) {
    if (!root.IsActiveSelf()) return nullptr;
    if (T* found = root.GetComponent<T>()) return found;
    for (Transform* child : root.GetTransform().Children())
        if (T* found = FindInActiveChildren<T>(child->GetGameObject())) return found;
    return nullptr;
}
