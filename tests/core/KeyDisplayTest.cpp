// Key slots: full or empty, three on the HUD.
#include "core/KeyDisplay.h"

#include "tests/core/RewardsFixture.h"

namespace {

class KeyDisplayTest : public rewards_test::RewardsTest {
protected:
    // Walks the slots in the order of keysDisplay and writes one character for each, so a single
    // string compare checks both how many slots are full and which ones.
    [[nodiscard]] std::string HudSlots() const {
        std::string shown;
        for (const auto& slot : game.ui->keysDisplay)
            shown += slot->GetComponent<KeyDisplay>()->isEmpty ? '0' : 'K';
        return shown;
    }
};

TEST_F(KeyDisplayTest, ASlotSwitchesBetweenItsTwoSprites) {
    engine::GameObject* object = Create("slot");
    auto* image = object->AddComponent<engine::Image>();
    auto* key = object->AddComponent<KeyDisplay>();
    key->image = image;
    EXPECT_TRUE(key->isEmpty);
    key->SetImageKey();
    EXPECT_FALSE(key->isEmpty);
    EXPECT_EQ(image->sprite(), key->key);
    key->SetEmpty();
    EXPECT_TRUE(key->isEmpty);
    EXPECT_EQ(image->sprite(), key->hideKey);
}

TEST_F(KeyDisplayTest, TheHudShowsTheHeldKeysClampedToThree) {
    Start();
    struct Case {
        int keys;
        const char* shown;
    };
    for (const Case& c :
         {Case{0, "000"}, Case{1, "K00"}, Case{2, "KK0"}, Case{3, "KKK"}, Case{4, "KKK"}, Case{-1, "000"}}) {
        // The count is written straight to the field, past AddKey, so that 4 and -1 reach the
        // display at all.
        game.stats->currentKeys = c.keys;
        game.stats->UpdateDisplay();
        EXPECT_EQ(HudSlots(), c.shown) << c.keys;
    }
    game.stats->currentKeys = 0;
    // The last pass of the loop left "000", so a "K00" without a call to UpdateDisplay shows that
    // AddKey refreshes the slots itself.
    game.stats->AddKey();
    EXPECT_EQ(HudSlots(), "K00");
    game.ui->OpenIngameUI();
    EXPECT_EQ(HudSlots(), "K00");
}

}  // namespace
