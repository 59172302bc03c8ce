#pragma once

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

// A UI text (UTF-8), with its size and alignment inside its rect. Recorded state for a renderer.
class Text final : public Graphic {
public:
    [[nodiscard]] const std::string& text() const { return content; }
    void SetText(std::string value) { content = std::move(value); }
    // In points; values below 1 are taken as 1.
    [[nodiscard]] int fontSize() const { return size; }
    void SetFontSize(int value) { size = value < 1 ? 1 : value; }
    [[nodiscard]] TextAnchor alignment() const { return anchor; }
    void SetAlignment(TextAnchor value) { anchor = value; }

private:
    std::string content;
    int size = 14;
    TextAnchor anchor = TextAnchor::UpperLeft;
};

}  // namespace engine
