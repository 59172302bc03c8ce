/*
 * Checks paging of the outfit menu, whose current page is static and so shared between menus and
 * tests. The shop opens first, then the second tab has to be selected before the menu can be
 * found.
 */
#include "core/SwipeMenu.h"

#include "core/OutfitPanel.h"
#include "engine/input/Screen.h"
#include "tests/core/ShopFixture.h"

namespace {

class SwipeMenuTest : public shop_test::ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        // The static page survives the previous test's scene, so it is reset by hand.
        SwipeMenu::currentPage = 1;
    }
    void Swipe(SwipeMenu& menu, float fraction) {
        engine::PointerEventData event;
        event.pressPosition = {600.0f, 500.0f};
        event.position = {600.0f - fraction * static_cast<float>(engine::Screen::width()), 500.0f};
        menu.OnDrag(event);
        menu.OnEndDrag(event);
        StepFrames(25);
    }
};

TEST_F(SwipeMenuTest, ThePageIsSharedAndKeptWhileTheGameRuns) {
    OpenShop();
    auto* group = scene->FindObjectOfType<GroupShopTab>();
    group->OnTabSelect(*group->listTabs[1].Get());
    StepFrames(1);
    auto* menu = scene->FindObjectOfType<SwipeMenu>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->totalPages, 3);
    Swipe(*menu, 0.19f);
    // The page goes 1, 1, 2, 3, 3 over the five leftward swipes' worth of checks: 0.19 is too
    // short, and the last page holds.
    EXPECT_EQ(SwipeMenu::currentPage, 1);
    Swipe(*menu, 0.2f);
    Swipe(*menu, 0.3f);
    EXPECT_EQ(SwipeMenu::currentPage, 3);
    Swipe(*menu, 0.3f);
    EXPECT_EQ(SwipeMenu::currentPage, 3);
    // The outfit panel's price follows the page; on page 3 it is 3000.
    EXPECT_EQ(scene->FindObjectOfType<OutfitPanel>()->coinRequire, 3000);
    Swipe(*menu, -0.25f);
    EXPECT_EQ(SwipeMenu::currentPage, 2);
    // The first call goes from page 2 to 1; the second stays at 1.
    menu->PrePage();
    menu->PrePage();
    EXPECT_EQ(SwipeMenu::currentPage, 1);
}

}  // namespace
