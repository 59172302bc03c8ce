#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

// A text placed in the world at its object's transform (labels over fighters, counters over the
// crowd), not on a canvas and never hit by the pointer. Recorded state for a renderer.
class Text3D final : public Component {
public:
    [[nodiscard]] const std::string& text() const { return content; }
    void SetText(std::string value) { content = std::move(value); }
    // RGBA, each 0..1.
    [[nodiscard]] glm::vec4 color() const { return tint; }
    void SetColor(glm::vec4 value) { tint = value; }
    // In points; values below 1 are taken as 1.
    [[nodiscard]] int fontSize() const { return size; }
    void SetFontSize(int value) { size = value < 1 ? 1 : value; }
    // World units per point.
    [[nodiscard]] float characterSize() const { return charSize; }
    void SetCharacterSize(float value) { charSize = value; }
    [[nodiscard]] TextAnchor anchor() const { return place; }
    void SetAnchor(TextAnchor value) { place = value; }

private:
    std::string content;
    glm::vec4 tint{1.0f};
    int size = 14;
    float charSize = 1.0f;
    TextAnchor place = TextAnchor::UpperLeft;
};

}  // namespace engine
