#pragma once
// Turns the simulated world's planes into plane objects and reports the changes once per frame, in the input
// phase, through `planesChanged`: planes added, updated and removed since the last report (nothing is raised
// when nothing changed). Disabling the manager stops plane detection; the planes found so far stay.
#include <map>
#include <vector>

#include "engine/ar/ARPlane.h"
#include "engine/ar/SimulatedWorld.h"
#include "engine/assets/Template.h"
#include "engine/core/Event.h"

namespace engine::ar {

class ARSessionOrigin;

// The planes are alive during the notification (removed ones are destroyed at the end of the frame); keep a
// Ref<ARPlane> to hold on to one.
struct ARPlanesChangedEventArgs {
    ARPlaneManager* manager = nullptr;
    std::vector<ARPlane*> added;
    std::vector<ARPlane*> updated;
    std::vector<ARPlane*> removed;
};

class ARPlaneManager : public Component {
    NAURO_TYPE(ARPlaneManager, Component)
public:
    // The object each plane is made from; the manager adds what it lacks (ARPlane, collider, visualisers).
    // Without one a plain plane object is built.
    Template* planeTemplate = nullptr;

    static void Describe(TypeBuilder<ARPlaneManager>& t) { t.Field("planeTemplate", &ARPlaneManager::planeTemplate); }

    // Class-level, so that a subscriber outliving the manager never unsubscribes from a freed event; the
    // arguments name the manager that reports.
    static inline Event<const ARPlanesChangedEventArgs&> planesChanged;

    // The planes tracked now, in the order they were found.
    std::vector<ARPlane*> GetTrackables() const;
    int GetTrackableCount() const { return static_cast<int>(_planes.size()); }
    // The tracked plane with this id, or null.
    ARPlane* GetPlane(TrackableId id) const;

    // Brings the plane objects in line with the world's planes and reports the differences (the world calls it).
    void Sync(const std::vector<PlaneRecord>& records, ARSessionOrigin* origin);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Tracked {
        Ref<ARPlane> plane;
        uint32_t version;
        size_t order;
    };

    ARPlane* MakePlaneObject(const PlaneRecord& record, ARSessionOrigin* origin);
    void Apply(ARPlane& plane, const PlaneRecord& record);

    std::map<TrackableId, Tracked> _planes;
    size_t _nextOrder = 0;
};

} // namespace engine::ar
