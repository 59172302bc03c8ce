/*
 * Exercises the popup queue: showing adds an entry, the front one is current and active, and
 * closing it hands over to the next. Each test starts from a fresh manager with two templates, and
 * closes popups through the popup itself, which reports back to its manager.
 */
#include "core/PopupManager.h"

#include <gtest/gtest.h>

#include "core/BasePopup.h"
#include "tests/core/ScreensFixture.h"

namespace {

class PopupManagerTest : public screens_test::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        engine::Scene::ConstructionScope scope(*scene);
        engine::GameObject* root = Create("Popups");
        manager = root->AddComponent<PopupManager>();
        manager->parent = root;
        // Only ids 1 and 2 have templates, so a request for 7 finds none and must leave the queue
        // empty.
        manager->listPopup = {PlainPopup(1, "BuyAds"), PlainPopup(2, "Rating")};
    }
    PopupManager* manager = nullptr;
};

TEST_F(PopupManagerTest, TwoQueuedPopupsShowOneAtATimeInOrder) {
    manager->ShowPopUp(1);
    // A repeated id is queued again, not merged: two requests for 1 give two entries.
    manager->ShowPopUp(1);
    ASSERT_EQ(manager->stackPopup.size(), 2u);
    BasePopup* first = manager->stackPopup[0].Get();
    BasePopup* second = manager->stackPopup[1].Get();
    EXPECT_EQ(manager->current.Get(), first);
    EXPECT_TRUE(first->gameObject().activeSelf());
    EXPECT_FALSE(second->gameObject().activeSelf());
    EXPECT_EQ(first->popupManager.Get(), manager);

    // Closing removes the front entry, so the size drops from 2 to 1 and the waiting popup becomes
    // active.
    first->ClosePopUp();
    EXPECT_EQ(manager->current.Get(), second);
    EXPECT_TRUE(second->gameObject().activeSelf());
    ASSERT_EQ(manager->stackPopup.size(), 1u);

    second->ClosePopUp();
    EXPECT_FALSE(manager->current);
    EXPECT_TRUE(manager->stackPopup.empty());
}

TEST_F(PopupManagerTest, KindWithoutTemplateShowsNothing) {
    manager->ShowPopUp(7);
    EXPECT_TRUE(manager->stackPopup.empty());
    EXPECT_FALSE(manager->current);
}

TEST_F(PopupManagerTest, ClosingTwiceReportsOnce) {
    manager->ShowPopUp(2);
    manager->ShowPopUp(1);
    BasePopup* rating = manager->current.Get();
    ASSERT_NE(rating, nullptr);
    EXPECT_EQ(rating->id, 2);
    rating->ClosePopUp();
    BasePopup* offer = manager->current.Get();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->id, 1);
    // The offer is current by now, so a repeated close of the earlier popup must not remove it.
    rating->ClosePopUp();
    EXPECT_EQ(manager->current.Get(), offer);
}

}  // namespace
