/*
 * Resets the layer names to their defaults, then replaces them with the content's layer table if
 * one exists and loads.
 */
#include "engine/assets/ProjectSettings.h"

#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "engine/core/LayerMask.h"

namespace engine {

void LoadProjectSettings() {
    LayerMask::ResetToDefaults();
    // Checked first because Load logs an error for a missing file, and this table is optional.
    if (!Resources::Exists("Config/Layers")) return;
    const LayerTable* table = Resources::Load<LayerTable>("Config/Layers");
    if (!table) return;
    if (table->layers.size() > 32) Debug::LogError("ERROR: Config/Layers: at most 32 layers; the rest are ignored.");
    std::array<std::string, 32> names{};
    for (size_t i = 0; i < table->layers.size() && i < 32; ++i)
        names[i] = table->layers[i];
    LayerMask::SetNames(names);
}

} // namespace engine
