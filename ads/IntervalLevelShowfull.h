#pragma once

#include <string>
#include <string_view>

// One row of the every-N-th table: for levels `startlevel` to `endLevel` inclusive, an
// interstitial shows only at every `deltal4Show`-th opportunity. Text form "start,end,n".
class IntervalLevelShowfull final {
public:
    int startlevel = 0;
    int endLevel = 0;
    // −1 marks a rejected row (not three parts, or an end not above the start).
    int deltal4Show = -1;

    IntervalLevelShowfull() = default;
    // Builds the row from its text (see fromStringData).
    explicit IntervalLevelShowfull(std::string_view data) { (void)fromStringData(data); }

    // Reads "start,end,n": `deltal4Show` = −1 unless the text has exactly three parts and the end
    // lies above the start. False when one of the three parts is not a decimal 32-bit integer
    // (white space allowed); the row then stays rejected.
    bool fromStringData(std::string_view data);
    // True when the table keeps this row (n ≥ 0).
    [[nodiscard]] bool accepted() const { return deltal4Show >= 0; }
    // "start,end,n".
    [[nodiscard]] std::string toString() const;
};
