/*
 * Opens the shop and follows its tab group from the first page, shown with a delayed back button,
 * to a switch to the third tab.
 */
#include "core/GroupShopTab.h"

#include "tests/core/ShopFixture.h"

namespace {

class GroupShopTabTest : public shop_test::ShopTest {};

TEST_F(GroupShopTabTest, TheShopOpensOnItsFirstPageAndShowsItsBackButtonAfterHalfASecond) {
    Build();
    StepFrames(1);
    game.ui->OpenShopPanel();
    auto* group = scene->FindObjectOfType<GroupShopTab>();
    ASSERT_NE(group, nullptr);
    StepFrames(19);
    EXPECT_FALSE(group->backBtn->activeSelf());
    EXPECT_TRUE(group->pageShops[0]->activeSelf());
    // The page's own flag is already on, but it stays invisible until its parents become active,
    // at the same check as the back button.
    EXPECT_FALSE(group->pageShops[0]->activeInHierarchy());
    StepFrames(2);
    EXPECT_TRUE(group->backBtn->activeSelf());
    EXPECT_TRUE(group->pageShops[0]->activeInHierarchy());
    EXPECT_EQ(group->listTabs[0]->imageBackGround->color().a, 1.0f);

    group->OnTabSelect(*group->listTabs[2].Get());
    EXPECT_FALSE(group->pageShops[0]->activeSelf());
    EXPECT_TRUE(group->pageShops[2]->activeSelf());
    EXPECT_EQ(group->listTabs[0]->imageBackGround->color().a, 0.0f);
    EXPECT_EQ(group->listTabs[2]->imageBackGround->color().a, 1.0f);
}

}  // namespace
