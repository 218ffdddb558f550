#pragma once
// The base of every optional service plug-in (analytics, push, social, advertising, game services). Callers
// never hold a plug-in by reference: each plug-in class finds itself through the scene's PluginsController.
#include "game/Prelude.h"

class BasePlugin : public engine::Component {
    NAURO_TYPE(BasePlugin, engine::Component)
public:
    // Whether the plug-in has finished its own start-up.
    virtual bool IsInitialized() const = 0;
};
