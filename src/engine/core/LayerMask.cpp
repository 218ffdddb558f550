/*
 * Translates between layer names and indexes 0 to 31 through one shared table, which starts with
 * default names and can be replaced whole.
 */
#include "engine/core/LayerMask.h"

namespace engine {
namespace {
std::array<std::string, 32> DefaultNames() {
    std::array<std::string, 32> n{};
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
}
// Built on first use, so callers during static initialization also find it filled.
std::array<std::string, 32>& Table() {
    static std::array<std::string, 32> names = DefaultNames();
    return names;
}
} // namespace

int LayerMask::NameToLayer(std::string_view name) {
    const auto& t = Table();
    for (int i = 0; i < 32; ++i)
        if (!t[i].empty() && t[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) { return layer >= 0 && layer < 32 ? Table()[layer] : std::string(); }

// Unknown names add no bits. "Water" and "UI" under the defaults give 16 | 32 = 48.
int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (auto n : names) {
        const int layer = NameToLayer(n);
        if (layer >= 0) mask |= 1 << layer;
    }
    return mask;
}

void LayerMask::SetNames(const std::array<std::string, 32>& names) { Table() = names; }
const std::array<std::string, 32>& LayerMask::Names() { return Table(); }
void LayerMask::ResetToDefaults() { Table() = DefaultNames(); }

} // namespace engine
