/*
 * Finds the loaded scenes' registry and looks plug-ins up in it by type, essential ones before
 * on-demand ones.
 */
#include "game/services/PluginsController.h"

PluginsController* PluginsController::Instance() {
    if (!_instance) _instance = engine::FindObjectOfType<PluginsController>();
    return _instance.Get();
}

void PluginsController::Awake() {
    for (const Ref<BasePlugin>& plugin : essentialPlugins)
        if (plugin) plugin->GetGameObject().SetActive(true);
}

BasePlugin* PluginsController::LoadPlugin(const engine::TypeInfo& type) {
    for (const Ref<BasePlugin>& plugin : essentialPlugins)
        if (plugin && plugin->IsA(type)) return plugin.Get();
    for (const Ref<BasePlugin>& plugin : onDemandPlugins) {
        if (!plugin || !plugin->IsA(type)) continue;
        // The object is switched on before the return, and Get is read only afterwards, so a
        // plug-in destroyed by its own activation comes back as null.
        plugin->GetGameObject().SetActive(true);
        // Its creation hook may have destroyed it.
        return plugin.Get();
    }
    Debug::LogWarning("No plugin of type " + type.name + " was found");
    return nullptr;
}
