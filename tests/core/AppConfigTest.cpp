#include "core/AppConfig.h"

#include <gtest/gtest.h>

#include "engine/util/Format.h"

namespace {

// The store links are patterns: the application identifier goes in place of {0}.
TEST(AppConfigTest, StoreLinksFormatWithTheApplicationId) {
    EXPECT_EQ(engine::Format(AppConfig::urlstore, AppConfig::appid),
              "market://details?id=com.velto.marsk.pyldar");
    EXPECT_EQ(engine::Format(AppConfig::urlstorehttp, AppConfig::appid),
              "https://play.google.com/store/apps/details?id=com.velto.marsk.pyldar");
}

}  // namespace
