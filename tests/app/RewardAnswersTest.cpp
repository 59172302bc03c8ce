// What crowdrun says about the reward screens after each level.
#include "app/RewardAnswers.h"

#include <gtest/gtest.h>

namespace {

// Each case pairs a report with its complete line. A field left empty drops out together with its
// label, so lose alone gives "  rewards: lose +32", and a report with nothing set gives an empty
// string, not a bare heading.
TEST(RewardReportTest, NamesOnlyTheScreensThatCame) {
    const std::vector<std::pair<app::RewardReport, std::string>> cases = {
        {{}, ""},
        {{.result = "+240", .gift = "20%"}, "  rewards: result +240  gift 20%"},
        {{.result = "+300", .gift = "0% offer head7 taken", .chests = "5 +512 head12"},
         "  rewards: result +300  gift 0% offer head7 taken  chests 5 +512 head12"},
        {{.lose = "+32"}, "  rewards: lose +32"},
        {{.lose = "+59", .surprise = "+3391"}, "  rewards: lose +59  surprise +3391"},
    };
    for (const auto& [report, line] : cases) EXPECT_EQ(report.Line(), line);
}

}  // namespace
