#pragma once

#include <glm/glm.hpp>

#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children in a grid of equal cells (`cellSize`, `spacing` apart, canvas units), filled row by row
// (start axis horizontal) or column by column, from the start corner. The number of columns (or rows)
// is fixed by the constraint, or, when flexible, as many as fit the group's rect. The block of used
// cells sits in the group by the child alignment.
class GridLayoutGroup final : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class StartAxis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    [[nodiscard]] glm::vec2 cellSize() const { return cell; }
    void SetCellSize(glm::vec2 value) { cell = value; }
    [[nodiscard]] glm::vec2 spacing() const { return gap; }
    void SetSpacing(glm::vec2 value) { gap = value; }
    [[nodiscard]] Corner startCorner() const { return corner; }
    void SetStartCorner(Corner value) { corner = value; }
    [[nodiscard]] StartAxis startAxis() const { return fillAxis; }
    void SetStartAxis(StartAxis value) { fillAxis = value; }
    [[nodiscard]] Constraint constraint() const { return rule; }
    void SetConstraint(Constraint value) { rule = value; }
    [[nodiscard]] int constraintCount() const { return ruleCount; }
    // Counts below 1 are taken as 1.
    void SetConstraintCount(int value) { ruleCount = value < 1 ? 1 : value; }

    void Rebuild() override;

private:
    // Columns and rows the grid holds for `count` children (before a short last line is trimmed).
    [[nodiscard]] glm::ivec2 GridSize(int count, glm::vec2 inner) const;

    glm::vec2 cell{100.0f, 100.0f};
    glm::vec2 gap{0.0f, 0.0f};
    Corner corner = Corner::UpperLeft;
    StartAxis fillAxis = StartAxis::Horizontal;
    Constraint rule = Constraint::Flexible;
    int ruleCount = 2;
};

}  // namespace engine
