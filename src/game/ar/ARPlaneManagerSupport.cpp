/*
 * Decides when the detected planes are visible, based on two events. The start of a puzzle, battle
 * or scanning part shows them and any other part hides them. Placing the centre hides them at once
 * and sets a flag that overrides later part starts.
 */
#include "game/ar/ARPlaneManagerSupport.h"

#include "game/ar/InfinitePlaneManager.h"
#include "game/episodes/EpisodeManager.h"

void ARPlaneManagerSupport::Awake() { _planeManager = GetGameObject().GetComponent<engine::ar::ARPlaneManager>(); }

void ARPlaneManagerSupport::OnEnable() {
    _subs.Add(EpisodeManager::EventStartedEpisodePart, this, &ARPlaneManagerSupport::CheckPlaneManagerActivation);
    _subs.Add(InfinitePlaneManager::OnCenterPlaced, this, &ARPlaneManagerSupport::DisablePlaneCreation);
}

void ARPlaneManagerSupport::CheckPlaneManagerActivation(int, EpisodePart::PartType partType) {
    const bool needsFloor = partType == EpisodePart::PartType::Puzzle || partType == EpisodePart::PartType::Battle ||
                            partType == EpisodePart::PartType::Scanning;
    if (!infinitePlaneManager) {
        Debug::LogWarning("ARPlaneManagerSupport: \"infinitePlaneManager\" is not set, so the planes cannot be shown "
                          "or hidden; set it in the content.");
        return;
    }
    // A part that needs the floor still gets hidden planes while the centre is placed.
    infinitePlaneManager->SetARPlanesVisibility(needsFloor && !_isCenterPlaced);
}

void ARPlaneManagerSupport::DisablePlaneCreation(Vector3) {
    // Recorded even when no plane manager is set, so later part starts respect it.
    _isCenterPlaced = true;
    if (infinitePlaneManager) infinitePlaneManager->SetARPlanesVisibility(false);
}
