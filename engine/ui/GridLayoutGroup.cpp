#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

int CeilDiv(int a, int b) {
    return (a + b - 1) / b;
}

// How many cells of `cell` fit in `length` with `gap` between them (at least 1).
int Fit(float length, float cell, float gap) {
    if (cell + gap <= 0) return 1;
    // The small allowance lets a row that fits exactly survive rounding.
    return std::max(1, static_cast<int>(std::floor((length + gap + 0.001f) / (cell + gap))));
}

}  // namespace

glm::ivec2 GridLayoutGroup::GridSize(int count, glm::vec2 inner) const {
    switch (rule) {
        case Constraint::FixedColumnCount:
            return {ruleCount, CeilDiv(count, ruleCount)};
        case Constraint::FixedRowCount:
            return {CeilDiv(count, ruleCount), ruleCount};
        case Constraint::Flexible:
            break;
    }
    return {Fit(inner.x, cell.x, gap.x), Fit(inner.y, cell.y, gap.y)};
}

void GridLayoutGroup::Rebuild() {
    const std::vector<RectTransform*> children = LayoutChildren();
    if (children.empty()) return;
    const RectOffset& pad = padding();
    const glm::vec2 inner = AreaSize() - glm::vec2(pad.horizontal(), pad.vertical());
    const int count = static_cast<int>(children.size());
    const glm::ivec2 full = GridSize(count, inner);
    // The fill runs along the start axis for as many cells as the grid holds there; the block of used
    // cells (a short single line does not widen it) is what the alignment places.
    const bool horizontal = fillAxis == StartAxis::Horizontal;
    const int perLine = horizontal ? full.x : full.y;
    const int lines = CeilDiv(count, perLine);
    const glm::ivec2 grid = horizontal ? glm::ivec2(std::min(perLine, count), lines)
                                       : glm::ivec2(lines, std::min(perLine, count));

    const glm::vec2 required = glm::vec2(grid) * cell + glm::vec2(grid - 1) * gap;
    const glm::vec2 start =
        glm::vec2(pad.left, pad.top) + (inner - required) * AlignmentFraction(childAlignment());
    const bool fromRight = corner == Corner::UpperRight || corner == Corner::LowerRight;
    const bool fromBottom = corner == Corner::LowerLeft || corner == Corner::LowerRight;
    for (int i = 0; i < count; ++i) {
        glm::ivec2 at =
            horizontal ? glm::ivec2(i % perLine, i / perLine) : glm::ivec2(i / perLine, i % perLine);
        if (fromRight) at.x = grid.x - 1 - at.x;
        if (fromBottom) at.y = grid.y - 1 - at.y;
        PlaceChild(*children[static_cast<size_t>(i)], start + glm::vec2(at) * (cell + gap), cell);
    }
}

}  // namespace engine
