#pragma once
// A live copy of a scene object and its children, for lists that grow by copying their first element: the
// same components in the same order, with every plain field (numbers, flags, texts, vectors, colours) copied.
// References to other objects and assets are not carried over; content that needs them lists every element.
#include "game/Prelude.h"

namespace Menus {

// Made inactive, filled, then given the original's active state, so its hooks see the copied values.
GameObject* CopyObject(const GameObject& original, engine::Transform* parent);

} // namespace Menus
