#pragma once
// One card of the captured-ghost gallery: its episode's ghost, shown as caught or unknown by the stored
// progress, and scaled by its distance from the list's centre.
#include <string>

#include "engine/ui/RectTransform.h"
#include "game/Prelude.h"

class Episodes;

namespace Menus {

class ContainmentGhostUIPrefab : public engine::Component {
    NAURO_TYPE(ContainmentGhostUIPrefab, engine::Component)
public:
    Episodes* episodes = nullptr;
    int myEpisodeIndex = -1; // from 0; -1 never shows a ghost
    std::string ghostPrefabName;
    std::string ghostName;
    std::string ghostClass;
    Ref<GameObject> unknownOuterCircle;
    Ref<GameObject> ghostImage;
    float SCROLL_PADDING = 365.0f;
    float X_MAX_DISTANCE = 200.0f;
    float MIN_SCALE = 0.8f;
    float MAX_SCALE = 1.0f;

    static void Describe(engine::TypeBuilder<ContainmentGhostUIPrefab>& t);

    void OnClick() {}
    // Whether this card's ghost has been caught.
    bool IsCaptured() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void FillPrefab();

    Ref<engine::ui::RectTransform> scrollTransform;
    Ref<engine::ui::RectTransform> myTransform;
    float minPossibleDistance = 0.0f;
    Subscriptions _subs{this};
};

} // namespace Menus
