/*
 * Turns an anchor, a direction and a head count into ground positions, filling each row from the
 * centre outwards until the count is reached. The direction is first snapped to one axis, so depth
 * and sideways offsets run along world axes.
 */
#include "battle/BattleFormation.h"

#include <cmath>
#include <string>
#include <string_view>

#include "engine/util/Format.h"
#include "engine/util/Log.h"

glm::vec3 BattleFormation::SnapForward(const glm::vec3& forward) {
    if (forward.x > 0.5f) return {1.0f, 0.0f, 0.0f};
    if (forward.x < -0.5f) return {-1.0f, 0.0f, 0.0f};
    return {0.0f, 0.0f, 1.0f};
}

glm::vec3 BattleFormation::RightOf(const glm::vec3& forward) {
    const glm::vec3 f = SnapForward(forward);
    if (f.x > 0.5f) return {0.0f, 0.0f, -1.0f};
    if (f.x < -0.5f) return {0.0f, 0.0f, 1.0f};
    return {1.0f, 0.0f, 0.0f};
}

// Column 2 lies at 3.0 in an even row and at 2.25 in an odd one; column −2 mirrors it.
float BattleFormation::LateralOffset(int row, int c) {
    const float offset = kSpacing * static_cast<float>(c);
    if (row % 2 == 0 || c == 0) return offset;
    return offset - 0.5f * kSpacing * (c > 0 ? 1.0f : -1.0f);
}

std::vector<glm::vec3> BattleFormation::Lay(const glm::vec3& anchor, const glm::vec3& forward, int count,
                                            float rowSize, std::string_view owner) {
    std::vector<glm::vec3> points;
    if (count <= 0) return points;
    // The negated test catches NaN too, which would never satisfy the `>` below and would put all
    // points in row 0.
    if (!(rowSize >= 0.0f)) {
        engine::Log::Debug(engine::Format("checkplay: {0}: row size {1} lays no point, taken as 0", owner,
                                          engine::FormatGeneral(rowSize)));
        rowSize = 0.0f;
    }
    points.reserve(static_cast<size_t>(count));
    const glm::vec3 f = SnapForward(forward);
    const glm::vec3 right = RightOf(forward);
    // Every even row lays at least its centre column, so 2 × count rows always suffice.
    const int maxRows = 2 * count + 2;
    for (int row = 0; row < maxRows && static_cast<int>(points.size()) < count; ++row) {
        int c = row % 2 == 0 ? 0 : 1;
        while (static_cast<int>(points.size()) < count) {
            const float lateral = LateralOffset(row, c);
            // Columns come in pairs of equal distance, positive first, so stopping here loses no
            // negative column that would fit.
            if (std::fabs(lateral) > rowSize) break;
            glm::vec3 point = anchor - f * (kSpacing * static_cast<float>(row)) + right * lateral;
            point.y = 0.0f;
            points.push_back(point);
            c = NextColumn(c);
        }
    }
    return points;
}
