/*
 * Stages a two-step reveal: enabling lifts the 3D display out of the panel and starts a timer, and
 * the timer brings up the main container. Closing only raises the closed event, guarded by a flag
 * that the next enable resets. Disabling undoes the staging, one frame later when a SystemManager
 * exists and at once when none does.
 */
#include "game/ui/EpisodeCompletePanel.h"

#include "game/framework/SystemManager.h"
#include "game/media/AudioCaller.h"

void EpisodeCompletePanel::Describe(engine::TypeBuilder<EpisodeCompletePanel>& t) {
    t.Field("renderTextureObjectReference", &EpisodeCompletePanel::renderTextureObjectReference)
        .Field("mainPanelContainer", &EpisodeCompletePanel::mainPanelContainer)
        .Field("mainPanelEnableTime", &EpisodeCompletePanel::mainPanelEnableTime)
        .Field("renderTextureObjectScale", &EpisodeCompletePanel::renderTextureObjectScale)
        .Field("audioCaller", &EpisodeCompletePanel::audioCaller);
    t.Method("EnableMainPanel", &EpisodeCompletePanel::EnableMainPanel).Method("Close", &EpisodeCompletePanel::Close);
}

void EpisodeCompletePanel::OnEnable() {
    _closed = false;
    if (renderTextureObjectReference) {
        Transform& display = renderTextureObjectReference->GetTransform();
        // Detached before scaling: with no parent the local scale is the full scale, so 0.75 is
        // not multiplied by the panel's own.
        display.SetParent(nullptr, true);
        display.SetLocalScale(Vector3(renderTextureObjectScale));
    }
    if (audioCaller) audioCaller->Play(0);
    if (mainPanelContainer) mainPanelContainer->SetActive(false);
    // Drops a timer left from an earlier showing, which would open the container too early.
    CancelInvoke("EnableMainPanel");
    Invoke("EnableMainPanel", mainPanelEnableTime);
}

void EpisodeCompletePanel::EnableMainPanel() {
    if (mainPanelContainer) mainPanelContainer->SetActive(true);
}

void EpisodeCompletePanel::Close() {
    // The panel stays up with its control live: a second tap must not end a second part (this panel is usually
    // the episode's last, and the flow would leave for the menu twice).
    if (_closed) return;
    // Set before the event, so a listener that calls Close again returns at once.
    _closed = true;
    if (EventPanelClosed.HasListeners()) EventPanelClosed.Raise();
}

void EpisodeCompletePanel::OnDisable() {
    // The callback can run after the panel has gone, so it carries a reference it can check.
    const Ref<EpisodeCompletePanel> self(this);
    const auto putBack = [self] {
        if (!self) return;
        if (self->renderTextureObjectReference)
            self->renderTextureObjectReference->GetTransform().SetParent(&self->GetTransform(), true);
        if (self->mainPanelContainer) self->mainPanelContainer->SetActive(false);
    };
    if (SystemManager* system = SystemManager::Instance())
        system->NextFramesExecution(1, putBack);
    else
        putBack();
}
