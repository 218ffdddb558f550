#pragma once
// Rows and columns: a layout group places its active children one after another along its axis, inside
// its padding and with spacing between them, and sizes them when it controls their size. Children are
// anchored to the group's top-left corner. Groups lay out in LateUpdate; ForceRebuildLayoutImmediate
// lays out a subtree at once (parents before children).
#include "engine/core/Component.h"
#include "engine/ui/TextAnchor.h"

namespace engine::ui {

class RectTransform;

struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    static void Describe(TypeBuilder<RectOffset>& t) {
        t.Field("left", &RectOffset::left)
            .Field("right", &RectOffset::right)
            .Field("top", &RectOffset::top)
            .Field("bottom", &RectOffset::bottom);
    }
};

class HorizontalOrVerticalLayoutGroup : public Component {
    NAURO_TYPE(HorizontalOrVerticalLayoutGroup, Component)
public:
    RectOffset padding;
    float spacing = 0.0f;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    static void Describe(TypeBuilder<HorizontalOrVerticalLayoutGroup>& t);

    // Places the children now.
    void UpdateLayout();

protected:
    virtual bool IsVertical() const { return false; }
    void OnEnable() override { UpdateLayout(); }
    void LateUpdate() override { UpdateLayout(); }
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    NAURO_TYPE(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup)
protected:
    bool IsVertical() const override { return false; }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    NAURO_TYPE(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup)
protected:
    bool IsVertical() const override { return true; }
};

struct LayoutRebuilder {
    // Lays out every enabled layout group in the subtree of `root`, outermost first.
    static void ForceRebuildLayoutImmediate(RectTransform& root);
};

} // namespace engine::ui
