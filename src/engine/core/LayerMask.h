#pragma once
// Named layers (32 of them) from the content table Config/Layers.json; masks are bit sets of layers.
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
    int value = 0;

    // The layer's index, or -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    static int GetMask(std::initializer_list<std::string_view> names);

    // Replaces the table (loaded from content by the program and tests; defaults until then).
    static void SetNames(const std::array<std::string, 32>& names);
    static const std::array<std::string, 32>& Names();
    static void ResetToDefaults();

    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value & (1 << layer)) != 0; }
    static constexpr int Everything = ~0;
    static constexpr int DefaultRaycastLayers = ~(1 << 2); // all but "Ignore Raycast"
};

} // namespace engine
