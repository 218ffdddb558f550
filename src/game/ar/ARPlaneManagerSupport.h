#pragma once
// Shows the detected planes only during the episode parts that need the floor (puzzles, battles, scans), until
// the play-area centre is placed; from then on they stay hidden in this scene.
#include "engine/ar/ARPlaneManager.h"
#include "game/Prelude.h"
#include "game/episodes/EpisodePart.h"

class InfinitePlaneManager;

class ARPlaneManagerSupport : public engine::Component {
    NAURO_TYPE(ARPlaneManagerSupport, engine::Component)
public:
    Ref<InfinitePlaneManager> infinitePlaneManager;

    static void Describe(engine::TypeBuilder<ARPlaneManagerSupport>& t) {
        t.Field("infinitePlaneManager", &ARPlaneManagerSupport::infinitePlaneManager);
    }

    // Handler of an episode part's start.
    void CheckPlaneManagerActivation(int index, EpisodePart::PartType partType);
    // Handler of the centre placement.
    void DisablePlaneCreation(Vector3 center);

    bool IsCenterPlaced() const { return _isCenterPlaced; }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    Ref<engine::ar::ARPlaneManager> _planeManager;
    bool _isCenterPlaced = false;
    Subscriptions _subs{this};
};
