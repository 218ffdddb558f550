#pragma once
// The end-of-episode panel: a 3D display first, the main panel a second later. Its close ends the part and
// leaves the panel on screen.
#include "game/ui/BasePanel.h"

class AudioCaller;

class EpisodeCompletePanel : public BasePanel {
    NAURO_TYPE(EpisodeCompletePanel, BasePanel)
public:
    Ref<GameObject> renderTextureObjectReference;
    Ref<GameObject> mainPanelContainer;
    float mainPanelEnableTime = 1.0f; // seconds
    float renderTextureObjectScale = 0.75f;
    Ref<AudioCaller> audioCaller;

    static void Describe(engine::TypeBuilder<EpisodeCompletePanel>& t);

    void EnableMainPanel();
    // Ends the part once per showing; the panel stays visible.
    void Close() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool _closed = false;
};
