/*
 * Keeps one process-wide table of 32 layer names, built on first use, in which an empty string
 * marks an unnamed layer.
 */
#include "engine/core/Layers.h"

namespace engine {
namespace {

std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}

}  // namespace

int Layers::NameToLayer(std::string_view name) {
    const auto& names = Names();
    for (int i = 0; i < 32; ++i) {
        // Without the empty check, a lookup of "" would return the first unnamed layer, 3 by
        // default. When two layers share a name, the lowest index wins.
        if (!names[i].empty() && names[i] == name) return i;
    }
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    static const std::string none;
    return layer < 0 || layer > 31 ? none : Names()[layer];
}

void Layers::SetName(int layer, std::string name) {
    if (layer >= 0 && layer <= 31) Names()[layer] = std::move(name);
}

unsigned Layers::GetMask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        // An unknown name gives -1, which must not reach the shift. "Water" and "UI" give 16 | 32
        // = 48.
        if (layer >= 0) mask |= 1u << layer;
    }
    return mask;
}

void Layers::Reset() {
    Names() = {};
    Names()[0] = "Default";
    Names()[1] = "TransparentFX";
    Names()[2] = "Ignore Raycast";
    Names()[4] = "Water";
    Names()[5] = "UI";
}

}  // namespace engine
