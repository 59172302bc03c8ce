#include "core/Utilities.h"

#include <gtest/gtest.h>

#include "core/PlayerPrefsUtil.h"
#include "engine/util/Format.h"

namespace {

// The turning geometry is derived: the pivots sit two standard radii apart, in 32-bit floats.
TEST(UtilitiesTest, TurningPivotsAreTwoStandardRadiiApart) {
    EXPECT_EQ(Utilities::TURNING_PATH_PIVOTS_OFFSET, 2.0f * Utilities::TURNING_PATH_STANDARD_RADIUS);
}

// The turning values keep all five decimals when written in the general form.
TEST(UtilitiesTest, TurningValuesKeepFiveDecimals) {
    EXPECT_EQ(engine::FormatGeneral(Utilities::TURNING_PATH_FAR_PIVOT_OFFSET), "33.63672");
    EXPECT_EQ(engine::FormatGeneral(Utilities::TURNING_PATH_PIVOTS_OFFSET), "16.63672");
    EXPECT_EQ(engine::FormatGeneral(Utilities::TURNING_PATH_STANDARD_RADIUS), "8.31836");
}

// The seasonal switch is one key seen from two places.
TEST(UtilitiesTest, HalloweenKeyIsTheSaveKeyOfItsProperty) {
    EXPECT_EQ(Utilities::HALLOWEEN_EVENT_STATUS, kalvo::sdk::PlayerPrefsUtil::HalloweenEventStatus.Key());
}

}  // namespace
