/*
 * Polls AR tracking each frame once the centre is placed and moves between tracking, loss pending
 * and lost. A loss starts a delayed call that shows the message; tracking that returns sooner
 * cancels it, and neither event is raised.
 */
#include "game/ar/TrackingStateManager.h"

#include "engine/ar/ARSession.h"
#include "game/ar/InfinitePlaneManager.h"
#include "game/framework/MessageSystem.h"

void TrackingStateManager::OnEnable() {
    _subs.Add(InfinitePlaneManager::OnCenterPlaced, this, &TrackingStateManager::SetCenterPlaced);
}

void TrackingStateManager::SetCenterPlaced(Vector3) {
    _isCenterPlaced = true;
    // Starting as tracking sends a loss at this very moment through the delay as well.
    _isTracking = true;
}

void TrackingStateManager::Update() {
    if (!_isCenterPlaced) return;
    const bool lost = engine::ar::ARSession::GetNotTrackingReason() != engine::ar::NotTrackingReason::None;
    if (_isTracking && lost) {
        // The flag lets one loss schedule one call, not one per frame.
        if (!_onTrackingLostCallDelay) {
            _onTrackingLostCallDelay = true;
            Invoke("DelayedSetNotTrackingMessage", trackingLostEventDelay);
        }
        return;
    }
    if (_onTrackingLostCallDelay && !lost) {
        CancelInvoke("DelayedSetNotTrackingMessage");
        _onTrackingLostCallDelay = false;
        return;
    }
    // Reached once the delayed call has cleared _isTracking, so a resume follows an announced
    // loss.
    if (!_isTracking && !lost) {
        EventResumedTracking.Raise();
        _isTracking = true;
        MessageSystem::HideScreenBottomMessage();
    }
}

void TrackingStateManager::DelayedSetNotTrackingMessage() {
    MessageSystem::SetScreenBottomMessage(_LOST_TRACKING_TEXT);
    EventLostTracking.Raise();
    _isTracking = false;
    _onTrackingLostCallDelay = false;
}
