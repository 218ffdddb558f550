#pragma once
// The scene's plug-in registry: essential plug-ins are switched on when it is created, on-demand ones when a
// lookup first finds them. A lookup by type returns the first registered plug-in of that type or a derived one.
#include <vector>

#include "game/services/BasePlugin.h"

class PluginsController : public engine::Component {
    NAURO_TYPE(PluginsController, engine::Component)
public:
    // Switched on at creation; searched first.
    std::vector<Ref<BasePlugin>> essentialPlugins;
    // Left off until a lookup finds them; searched second.
    std::vector<Ref<BasePlugin>> onDemandPlugins;

    static void Describe(engine::TypeBuilder<PluginsController>& t) {
        t.Field("essentialPlugins", &PluginsController::essentialPlugins)
            .Field("onDemandPlugins", &PluginsController::onDemandPlugins);
    }

    // The loaded scenes' registry. A cached registry that has been destroyed (its scene unloaded) counts as
    // none and the scenes are searched again, so a later scene's own registry is found.
    static PluginsController* Instance();

    // The plug-in registered for `type` (its own class or a derived one), switching an on-demand plug-in's
    // object on so that its creation hook has run when this returns; null, with a warning, when none is.
    BasePlugin* LoadPlugin(const engine::TypeInfo& type);
    template <class T>
    T* LoadPlugin() {
        return static_cast<T*>(LoadPlugin(T::StaticType()));
    }

protected:
    void Awake() override;

private:
    static inline Ref<PluginsController> _instance;
};

// The lookup every plug-in class's Instance follows: empty without a registry; otherwise the cached plug-in,
// or the registry's answer for T kept only when it is a T. A destroyed plug-in counts as none.
template <class T>
T* LookUpPlugin(Ref<T>& cache) {
    PluginsController* registry = PluginsController::Instance();
    if (!registry) return nullptr;
    if (T* cached = cache.Get()) return cached;
    BasePlugin* found = registry->LoadPlugin(T::StaticType());
    cache = found && found->IsA(T::StaticType()) ? static_cast<T*>(found) : nullptr;
    return cache.Get();
}
