#pragma once

#include <string_view>
#include <vector>

#include <glm/glm.hpp>

// The row formation of one side of the castle battle. Rows are laid 1.5 units apart behind the
// anchor (against the running direction); within a row the columns go 0, 1, −1, 2, −2, … at 1.5
// units along the running direction's right, odd rows skip the centre column and sit half a spacing
// closer to the centre line, and a column further out than the row size ends its row. Pure
// functions, any thread.
class BattleFormation final {
public:
    BattleFormation() = delete;

    // Spacing of rows and columns, world units.
    static constexpr float kSpacing = 1.5f;

    // The "right" of the running direction `forward`: +x for +z, +z for −x, −z for +x. A direction
    // along neither x axis counts as +z.
    [[nodiscard]] static glm::vec3 RightOf(const glm::vec3& forward);
    // The running direction snapped to +z, −x or +x as the formation reads it.
    [[nodiscard]] static glm::vec3 SnapForward(const glm::vec3& forward);

    // `count` points of the formation in laying order, every point at height 0. A negative (or
    // non-number) row size cannot lay a point in any row: it is taken as 0 (one point a row pair)
    // with a debug line naming `owner`.
    [[nodiscard]] static std::vector<glm::vec3> Lay(const glm::vec3& anchor, const glm::vec3& forward,
                                                    int count, float rowSize,
                                                    std::string_view owner = "formation");

    // The next column after `c`: 1 − c when c < 1, else −c.
    [[nodiscard]] static int NextColumn(int c) { return c < 1 ? 1 - c : -c; }
    // Lateral offset of column `c` in row `row`.
    [[nodiscard]] static float LateralOffset(int row, int c);
};
