#pragma once
// Project-wide tables read from content/Config: the named layers (Layers.json).
#include <array>
#include <string>

#include "engine/assets/Asset.h"

namespace engine {

class LayerTable : public Asset {
    NAURO_TYPE(LayerTable, Asset)
public:
    // Index = layer number; empty names are unused layers.
    std::vector<std::string> layers;
    static void Describe(TypeBuilder<LayerTable>& t) { t.Field("layers", &LayerTable::layers); }
};

// Applies the content's project tables (call after setting the content root). Missing tables keep defaults.
void LoadProjectSettings();

} // namespace engine
