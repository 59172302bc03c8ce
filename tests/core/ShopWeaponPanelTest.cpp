/*
 * Checks paging of the weapon shop strip by swipe and by its page calls, and the state of the
 * equipped weapon's card. Tests open the shop first, then compare the strip's local x with its
 * starting value; one page is 1080 units wide.
 */
#include "core/ShopWeaponPanel.h"

#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "tests/core/ShopFixture.h"

namespace {

using kalvo::sdk::PlayerPrefsUtil;

class ShopWeaponPanelTest : public shop_test::ShopTest {
protected:
    // A drag by `fraction` of the screen width to the left (positive) or right (negative).
    void Swipe(float fraction) {
        // Sends one drag event and ends the drag with the same event, so the swipe's length is
        // simply press position minus current position, as a share of the screen width.
        engine::PointerEventData event;
        event.pressPosition = {600.0f, 500.0f};
        event.position = {600.0f - fraction * static_cast<float>(engine::Screen::width()), 500.0f};
        strip->OnDrag(event);
        strip->OnEndDrag(event);
        StepFrames(25);  // the 0.5 s move and a little more
    }
    [[nodiscard]] float X() const { return strip->transform().localPosition().x; }
};

// The small swipe leaves page 1 shifted by 0.19 of the width. The next swipe of 0.2 lands exactly
// 1080 from the start, so the earlier shift is not added to the page position.
TEST_F(ShopWeaponPanelTest, ASwipeBelowAFifthStaysDisplacedAndAFifthTurnsThePage) {
    OpenShop();
    const float start = X();
    ASSERT_EQ(strip->totalPages, 2);
    Swipe(0.19f);
    EXPECT_EQ(strip->currentPage, 1);
    EXPECT_NEAR(X(), start - 0.19f * static_cast<float>(engine::Screen::width()), 0.01f);
    Swipe(0.2f);
    EXPECT_EQ(strip->currentPage, 2);
    EXPECT_NEAR(X(), start - 1080.0f, 0.01f);
    Swipe(0.5f);  // past the last page: back to its place
    EXPECT_EQ(strip->currentPage, 2);
    EXPECT_NEAR(X(), start - 1080.0f, 0.01f);
    strip->NextPage();
    EXPECT_EQ(strip->currentPage, 2);
    strip->PrePage();
    StepFrames(25);
    EXPECT_EQ(strip->currentPage, 1);
    EXPECT_NEAR(X(), start, 0.01f);
}

TEST_F(ShopWeaponPanelTest, AHiddenMoveSnapsBackToItsPageWhenTheShopOpensAgain) {
    OpenShop();
    const float start = X();
    strip->NextPage();
    // Three frames are far less than the 0.5 s move, so the shop is hidden while the strip is
    // still between pages.
    StepFrames(3);
    game.ui->ShopPanel->SetActive(false);
    game.ui->ShopPanel->SetActive(true);
    StepFrames(21);
    EXPECT_NEAR(X(), start - 1080.0f, 0.01f);
}

TEST_F(ShopWeaponPanelTest, TheEquippedWeaponsCardIsFramedOnTheFirstShow) {
    // The saved weapon has to be in place before OpenShop builds the scene, since the test is
    // about the first show.
    PlayerPrefsUtil::WeaponOwned.Set("Uzi");
    PlayerPrefsUtil::CurrentWeaponItem.Set("Uzi");
    OpenShop();
    ItemWeaponShop* uzi = Card("Uzi");
    ASSERT_NE(uzi, nullptr);
    EXPECT_TRUE(uzi->isUnlocked);
    EXPECT_TRUE(uzi->isSelecting);
    // The selection frame is reached by index as the card's fourth child, so reordering the card's
    // children breaks this check.
    EXPECT_TRUE(uzi->transform().GetChild(3)->gameObject().activeSelf());
    EXPECT_EQ(HeroWeapon(), "Uzi");
}

}  // namespace
