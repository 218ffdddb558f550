#pragma once
// Snaps a scroll view's content so that the child nearest the view's centre line comes to it, at a fixed
// speed per frame, after each drag; announces the child that becomes the snap target.
#include <vector>

#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/Prelude.h"

namespace Menus {

class ScrollGoToCenterPrefab : public engine::Component,
                               public engine::ui::IDragHandler,
                               public engine::ui::IEndDragHandler {
    NAURO_TYPE(ScrollGoToCenterPrefab, engine::Component)
public:
    // Raised with the child that becomes the snap target.
    engine::Event<engine::ui::RectTransform*> onPrefabSelectedChange;
    float goToSpeed = 3.0f; // units per frame, whatever the frame's length

    static void Describe(engine::TypeBuilder<ScrollGoToCenterPrefab>& t);

    // Collects the content's children again and stops the snap.
    void UpdatePrefabTransforms();
    // Snaps to the child nearest the centre line (along x; the first of equally near ones).
    void GetNearestPrefab();
    void OnDrag(engine::ui::PointerEventData& eventData) override;
    void OnEndDrag(engine::ui::PointerEventData& eventData) override;

    bool GoToEnable() const { return goToEnable; }
    Vector2 DestinationPosition() const { return destinationPosition; }
    engine::ui::RectTransform* ContentTransform() const { return contentTransform.Get(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void GetPositionDiferences();

    Ref<engine::ui::ScrollRect> scrollRect;
    Ref<engine::ui::RectTransform> contentTransform;
    bool isScrollHorizontal = false, isScrollVertical = false;
    std::vector<Ref<engine::ui::RectTransform>> allPrefabTransforms;
    float scrollXDif = 0.0f, scrollYDif = 0.0f;
    bool goToEnable = false;
    Vector2 destinationPosition{0.0f};
    Subscriptions _subs{this};
};

} // namespace Menus
