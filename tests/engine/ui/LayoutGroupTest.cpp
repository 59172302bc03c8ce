/*
 * Checks where layout groups put the children of a fixed panel. A test adds a group to the panel,
 * configures it, adds children, then either calls Rebuild or steps a frame to let the layout run
 * by itself. Corners turns the resulting screen rectangles into panel coordinates with y pointing
 * down, so the expected values read like a page layout.
 */
#include "engine/ui/LayoutGroup.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/GridLayoutGroup.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::GridLayoutGroup;
using engine::Rect;
using engine::RectTransform;

class LayoutGroupTest : public ui_test::UiTest {
protected:
    // A 1000 × 600 panel whose top-left corner is at (40, 1800) on the screen.
    RectTransform* MakePanel() {
        // Anchor and pivot are both the top-left corner, so the position is an offset from there:
        // on the 1920 px high screen the panel's top is at 1920 - 120 = 1800.
        engine::Canvas* canvas = MakeCanvas("Canvas");
        auto* panel = Create("Panel", &canvas->transform())->AddComponent<RectTransform>();
        panel->SetAnchors({0, 1}, {0, 1});
        panel->SetPivot({0, 1});
        panel->SetAnchoredPosition({40, -120});
        panel->SetSizeDelta({1000, 600});
        return panel;
    }

    std::vector<RectTransform*> AddChildren(RectTransform* panel, int count, glm::vec2 size = {100, 100}) {
        std::vector<RectTransform*> children;
        for (int i = 0; i < count; ++i) {
            auto* child = Create("Child", &panel->transform())->AddComponent<RectTransform>();
            child->SetSizeDelta(size);
            children.push_back(child);
        }
        return children;
    }

    // Top-left corners of the children, relative to the panel's top-left corner, y down.
    static std::vector<glm::vec2> Corners(const std::vector<RectTransform*>& children) {
        std::vector<glm::vec2> corners;
        for (const RectTransform* child : children) {
            const Rect r = child->ScreenRect();
            // Screen y points up, hence the top edge is yMax and is subtracted from 1800. The
            // constants 40 and 1800 tie this helper to the position set in MakePanel; change them
            // together.
            corners.push_back({r.x - 40, 1800 - r.yMax()});
        }
        return corners;
    }
};

TEST_F(LayoutGroupTest, GridPlacesCellsRowByRowWithSpacingAndPadding) {
    RectTransform* panel = MakePanel();
    auto* grid = panel->gameObject().AddComponent<GridLayoutGroup>();
    grid->SetCellSize({100, 50});
    grid->SetSpacing({10, 5});
    grid->SetPadding({.left = 20, .right = 0, .top = 10, .bottom = 0});
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(3);
    const std::vector<RectTransform*> children = AddChildren(panel, 5);
    // Rebuild is not called here, so the frame itself has to run the layout.
    StepFrames(1);
    // Columns are 100 + 10 apart starting at the left padding: 20, 130, 240. The fourth child
    // wraps to y = 10 + 50 + 5 = 65.
    EXPECT_EQ(Corners(children),
              (std::vector<glm::vec2>{{20, 10}, {130, 10}, {240, 10}, {20, 65}, {130, 65}}));
    EXPECT_EQ(children[0]->size(), glm::vec2(100, 50)) << "cells take the cell size";
}

TEST_F(LayoutGroupTest, FlexibleGridFitsAsManyColumnsAsTheWidthHolds) {
    RectTransform* panel = MakePanel();
    auto* grid = panel->gameObject().AddComponent<GridLayoutGroup>();
    grid->SetCellSize({300, 100});
    grid->SetSpacing({50, 0});
    const std::vector<RectTransform*> children = AddChildren(panel, 4);
    grid->Rebuild();
    EXPECT_EQ(Corners(children), (std::vector<glm::vec2>{{0, 0}, {350, 0}, {700, 0}, {0, 100}}))
        << "three cells of 300 with two gaps of 50 fill 1000 exactly";
    // Three cells would now need 3 * 310 + 2 * 50 = 1030, more than the 1000 available, so the
    // grid drops to two columns, the second at 310 + 50 = 360.
    grid->SetCellSize({310, 100});
    grid->Rebuild();
    EXPECT_EQ(Corners(children), (std::vector<glm::vec2>{{0, 0}, {360, 0}, {0, 100}, {360, 100}}));
}

TEST_F(LayoutGroupTest, GridSkipsInactiveChildrenAndHonoursCornerAndAlignment) {
    RectTransform* panel = MakePanel();
    auto* grid = panel->gameObject().AddComponent<GridLayoutGroup>();
    grid->SetCellSize({100, 100});
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(2);
    grid->SetStartCorner(GridLayoutGroup::Corner::UpperRight);
    grid->SetChildAlignment(engine::TextAnchor::UpperCenter);
    std::vector<RectTransform*> children = AddChildren(panel, 4);
    children[1]->gameObject().SetActive(false);
    // The hidden child gets no cell, so it is left out of the comparison; the three others close
    // up as if it did not exist.
    children.erase(children.begin() + 1);
    grid->Rebuild();
    // The block starts at (1000 - 200) / 2 = 400. Filling from the upper right puts the first
    // child at 500, the second at 400, and the third back at 500 one row down.
    EXPECT_EQ(Corners(children), (std::vector<glm::vec2>{{500, 0}, {400, 0}, {500, 100}}))
        << "a 200-wide block centred in 1000, filled from the right";
}

TEST_F(LayoutGroupTest, GridFilledColumnByColumn) {
    RectTransform* panel = MakePanel();
    auto* grid = panel->gameObject().AddComponent<GridLayoutGroup>();
    grid->SetCellSize({100, 100});
    // With a vertical start axis and two rows, the second child goes below the first and the third
    // opens a new column.
    grid->SetStartAxis(GridLayoutGroup::StartAxis::Vertical);
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedRowCount);
    grid->SetConstraintCount(2);
    const std::vector<RectTransform*> children = AddChildren(panel, 3);
    grid->Rebuild();
    EXPECT_EQ(Corners(children), (std::vector<glm::vec2>{{0, 0}, {0, 100}, {100, 0}}));
}

TEST_F(LayoutGroupTest, LayoutRunsBeforeDispatchInTheSameFrame) {
    RectTransform* panel = MakePanel();
    auto* grid = panel->gameObject().AddComponent<GridLayoutGroup>();
    grid->SetCellSize({100, 100});
    const std::vector<RectTransform*> children = AddChildren(panel, 2);
    // The recorder needs a graphic on its object, otherwise the pointer has nothing to hit.
    children[1]->gameObject().AddComponent<engine::Image>();
    children[1]->gameObject().AddComponent<ui_test::Recorder>(journal);
    // The second cell is at x 140..240, y 1700..1800 on the screen once laid out.
    finger->Press({190, 1750});
    // A single frame must place the cells and then deliver the press; dispatching first would test
    // the child at its position from before the layout.
    StepFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"Child.down"}));
}

TEST_F(LayoutGroupTest, HorizontalGroupSharesTheRowWhenExpanding) {
    RectTransform* panel = MakePanel();
    // Expanding is on by default: the spare width is divided into equal slots, but the children
    // keep their size until the group is told to control it.
    auto* row = panel->gameObject().AddComponent<engine::HorizontalLayoutGroup>();
    row->SetSpacing(20);
    row->SetPadding({.left = 10, .right = 10, .top = 5, .bottom = 5});
    const std::vector<RectTransform*> children = AddChildren(panel, 3, {100, 80});
    row->Rebuild();
    // (980 - 40) / 3 = 313.33 per slot, each child at the left of its slot.
    const std::vector<glm::vec2> corners = Corners(children);
    // A third of 940 has no exact float value, so the slot positions are compared with a
    // tolerance.
    EXPECT_NEAR(corners[1].x, 10 + 313.333f + 20, 1e-2f);
    EXPECT_NEAR(corners[2].x, 10 + 2 * (313.333f + 20), 1e-2f);
    EXPECT_FLOAT_EQ(corners[0].y, 5);
    EXPECT_EQ(children[0]->size(), glm::vec2(100, 80)) << "sizes are the children's own unless controlled";

    row->SetChildControlWidth(true);
    row->SetChildControlHeight(true);
    row->Rebuild();
    EXPECT_NEAR(children[0]->size().x, 313.333f, 1e-2f);
    // A controlled height fills the panel less its padding, 600 - 5 - 5 = 590.
    EXPECT_FLOAT_EQ(children[0]->size().y, 590);
}

TEST_F(LayoutGroupTest, VerticalGroupStacksItsOwnSizesWithoutExpanding) {
    RectTransform* panel = MakePanel();
    auto* column = panel->gameObject().AddComponent<engine::VerticalLayoutGroup>();
    // Leaves the spare height unused, so the children are packed from the top instead of being
    // spread over 600.
    column->SetChildForceExpandHeight(false);
    column->SetSpacing(10);
    column->SetChildAlignment(engine::TextAnchor::UpperRight);
    std::vector<RectTransform*> children = AddChildren(panel, 2, {100, 50});
    children[1]->SetSizeDelta({200, 70});
    column->Rebuild();
    // Right alignment gives x = 1000 - 100 = 900 and 1000 - 200 = 800; the second child starts
    // below the first at 50 + 10 = 60.
    EXPECT_EQ(Corners(children), (std::vector<glm::vec2>{{900, 0}, {800, 60}}));
}

}  // namespace
