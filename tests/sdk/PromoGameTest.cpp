/*
 * Follows a list of promoted games from its JSON text to an offer and a click. parserPromo checks
 * the list, stores it in the preferences and sets the current offer; getGamePromo picks an offer
 * from the stored list and notes which game comes next. onClickPromoGame records the click, opens
 * a page and moves on to another game, and PruneClicks forgets old clicks. The steps share their
 * state through preference keys, so several tests write those keys directly to start in the middle
 * of the path.
 */
#include <optional>
#include <string>

#include "core/JsonDecoder.h"
#include "sdk/PromoGames.h"
#include "tests/sdk/SdkFixture.h"

namespace kalvo::sdk {
namespace {

// The arguments go into the JSON unescaped, so a caller must pass text that is already valid
// inside a JSON string.
std::string Entry(const std::string& pkg, const std::string& link = "", const std::string& des = "fun") {
    return R"({"name":"N )" + pkg + R"(","pkg":")" + pkg + R"(","appid":"1","icon":"http://i/)" + pkg +
           R"(.png","link":")" + link + R"(","des":")" + des + R"("})";
}
std::string List(const std::string& entries) {
    return R"({"games":[)" + entries + "]}";
}

class PromoGameTest : public sdk_test::SdkTest {
protected:
    ReadError Read(const std::string& text) { return PromoGames::parserPromo(text, current); }
    // Asking for an offer is not a pure read: it can also move mem_game_will_promo on to the
    // following game.
    std::string Offer() {
        const auto offer = PromoGames::getGamePromo(current);
        return offer ? offer->pkg : "none";
    }
    std::string Will() { return prefs().GetString("mem_game_will_promo"); }

    std::optional<PromoGameOb> current;
};

TEST_F(PromoGameTest, QuotesBackslashesAndNewlinesRoundTripEscaped) {
    ASSERT_EQ(
        Read(List(
            R"({"name":"n","pkg":"com.a.one","appid":"1","icon":"i","link":"l","des":"say \"hi\" C:\\"},)"
            R"({"name":"line\nbreak","pkg":"com.a.two","appid":"2","icon":"i","link":"l","des":"x\",\"pkg\":\"com.evil"})")),
        std::nullopt);
    const std::string stored = prefs().GetString("cf_my_game_promo");
    // Looks at the stored text itself, since the later checks on StoredGames see only decoded
    // values. Without escaping, the quotes in the second description would end the string early
    // and add another pkg field.
    EXPECT_NE(stored.find(R"("des":"say \"hi\" C:\\"},)"), std::string::npos) << stored;
    const auto games = PromoGames::StoredGames();
    ASSERT_TRUE(games);
    ASSERT_EQ(games->size(), 2u);
    EXPECT_EQ((*games)[0].des, "say \"hi\" C:\\");
    EXPECT_EQ((*games)[1].name, "line\nbreak");
    EXPECT_EQ((*games)[1].pkg, "com.a.two") << "a description cannot smuggle in a package";
    EXPECT_EQ((*games)[1].des, "x\",\"pkg\":\"com.evil");
    EXPECT_TRUE(log.Contains("mysdk: cf_my_game_promo"));
    // The same list again is no change: the stored text is not rewritten.
    prefs().SetString("cf_my_game_promo", stored + " ");
    // Entry gives these two packages other names and descriptions, so the comparison goes by
    // package alone. The trailing space added above would vanish if the list were written again.
    ASSERT_EQ(Read(List(Entry("com.a.one") + "," + Entry("com.a.two"))), std::nullopt);
    EXPECT_EQ(prefs().GetString("cf_my_game_promo"), stored + " ");
}

TEST_F(PromoGameTest, TheListChangesOnlyWhenANewPackageAppears) {
    ASSERT_EQ(Read(List(Entry("com.a.one") + "," + Entry("com.a.two"))), std::nullopt);
    EXPECT_EQ(current->pkg, "com.a.one") << "a new list chooses an offer";
    const std::string two = prefs().GetString("cf_my_game_promo");
    ASSERT_EQ(Read(List(Entry("com.a.two"))), std::nullopt);
    EXPECT_EQ(prefs().GetString("cf_my_game_promo"), two) << "dropping games alone changes nothing";
    EXPECT_EQ(current->pkg, "com.a.one");
    // The clear flag makes the list replace the stored one. It works even without a new package,
    // as the next read shows by emptying the list, whereas dropping a game without the flag
    // changed nothing.
    ASSERT_EQ(Read(R"({"clear":1,"games":[)" + Entry("com.b.new") + "]}"), std::nullopt);
    EXPECT_EQ(PromoGames::StoredGames()->size(), 1u);
    EXPECT_EQ(current->pkg, "com.b.new");
    ASSERT_EQ(Read(R"({"clear":1})"), std::nullopt) << "no \"games\" is an empty list";
    EXPECT_EQ(prefs().GetString("cf_my_game_promo"), R"({"games":[]})");
    EXPECT_EQ(Offer(), "none");
}

// The error value is the remote key, so the caller can tell which setting was bad. The texts cover
// broken syntax, a wrong type at the root, in the list or in a field, missing fields, and a clear
// value of 1e30 that no integer can hold.
TEST_F(PromoGameTest, MalformedListsAreErrorsNamingTheKey) {
    for (const std::string& text :
         {std::string("[1]"), std::string("{oops"), std::string(R"({"games":3})"),
          List(R"({"name":"n","pkg":"p"})"), std::string(R"({"clear":"x"})"),
          std::string(R"({"games":[null]})"), std::string(R"({"games":[{"name":1}]})"),
          std::string(R"({"clear":1e30})"), std::string(R"("just text")"), std::string(R"({"games":[)")}) {
        EXPECT_EQ(Read(text), "cf_my_game_promo_android") << text;
    }
    // An empty text means that no value was set and is not an error.
    EXPECT_EQ(Read(""), std::nullopt);
}

struct ChoiceCase {
    std::string clicks;
    std::string will;
    std::string offer;
    std::string nextWill;
};

class PromoChoiceTest : public PromoGameTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(PromoChoiceTest, ChoosesAndRemembersTheNext) {
    // Writes the list straight into the preferences, so the choice is tested without parserPromo,
    // which would choose an offer itself.
    prefs().SetString("cf_my_game_promo", PromoGames::WriteList({{"A", "com.a.run", "", "", "", ""},
                                                                 {"B", "com.a.run2", "", "", "", ""},
                                                                 {"C", "com.c.city", "", "", "", ""}}));
    prefs().SetString("mem_game_promo_click", GetParam().clicks);
    prefs().SetString("mem_game_will_promo", GetParam().will);
    EXPECT_EQ(Offer(), GetParam().offer);
    EXPECT_EQ(Will(), GetParam().nextWill);
}

// Clicked games are taken out first, then the remembered game is offered if it is still among the
// rest, otherwise the first one. The game after the offer is remembered, wrapping round:
// com.c.city is followed by com.a.run. With com.a.run and com.c.city clicked, just com.a.run2 is
// left, so there is no next game and the remembered value stays.
INSTANTIATE_TEST_SUITE_P(
    Table, PromoChoiceTest,
    ::testing::Values(ChoiceCase{"", "", "com.a.run", "com.a.run2"},
                      ChoiceCase{"", "com.c.city", "com.c.city", "com.a.run"},
                      ChoiceCase{"", "com.gone", "com.a.run", "com.a.run2"},
                      ChoiceCase{"", "abc", "com.a.run", "com.a.run2"},
                      // An exact package match: a click on com.a.run2 does not hide com.a.run.
                      ChoiceCase{";com.a.run2,1", "", "com.a.run", "com.c.city"},
                      ChoiceCase{";com.a.run,1;com.c.city,1", "com.c.city", "com.a.run2", "com.c.city"},
                      ChoiceCase{";com.a.run,1;com.a.run2,1;com.c.city,1", "x", "none", "x"}));

TEST_F(PromoGameTest, NoOfferFromAShortListAndASingleGameLeavesTheNextAlone) {
    // A stored text whose games entry is not a list gives no offer instead of failing.
    prefs().SetString("cf_my_game_promo", R"({"games":1})");
    EXPECT_EQ(Offer(), "none");
    prefs().SetString("cf_my_game_promo", PromoGames::WriteList({{"A", "com.a.run", "", "", "", ""}}));
    prefs().SetString("mem_game_will_promo", "com.old.game");
    EXPECT_EQ(Offer(), "com.a.run");
    EXPECT_EQ(Will(), "com.old.game");
}

TEST_F(PromoGameTest, AClickIsRememberedLoggedAndOpensTheLinkOrTheStore) {
    ASSERT_EQ(Read(List(Entry("com.a.one", "https://a.one/x") + "," + Entry("com.a.two", "short"))),
              std::nullopt);
    PromoGames::onClickPromoGame(current);
    // A click is kept as a semicolon, the package, a comma and the time in milliseconds, the
    // format that the choice and PruneClicks read back.
    EXPECT_EQ(prefs().GetString("mem_game_promo_click"), ";com.a.one," + std::to_string(kEpochMs));
    EXPECT_EQ(current->pkg, "com.a.two");
    EXPECT_EQ(sim.android->OpenedUrls().back(), "https://a.one/x");
    EXPECT_EQ(sim.engineAnalytics->Events().back().name, "click_promo");
    // The link "short" is not used as an address, so this click opens a page built from the
    // package name.
    PromoGames::onClickPromoGame(current);
    EXPECT_NE(sim.android->OpenedUrls().back().find("com.a.two"), std::string::npos) << "the store page";
    EXPECT_EQ(Offer(), "none") << "both clicked";
    current.reset();
    PromoGames::onClickPromoGame(current);
    EXPECT_EQ(sim.android->OpenedUrls().size(), 2u) << "no offer, no click";
}

TEST_F(PromoGameTest, ClicksArePrunedAfterADayAndTheKeyIsRewrittenOnlyThen) {
    const std::int64_t now = kEpochMs;
    // This click is exactly at the age limit and must be kept; the next one is a single
    // millisecond older and must go.
    const std::string fresh = "com.a," + std::to_string(now - PromoGames::kClickMemoryMs);
    const std::string old = "com.b," + std::to_string(now - PromoGames::kClickMemoryMs - 1);
    prefs().SetString("mem_game_promo_click", ";" + fresh + ";junk");
    PromoGames::PruneClicks(now);
    EXPECT_EQ(prefs().GetString("mem_game_promo_click"), ";" + fresh + ";junk") << "nothing expired";
    prefs().SetString("mem_game_promo_click", ";" + fresh + ";" + old + ";junk");
    PromoGames::PruneClicks(now);
    // Once an entry has expired the key is built anew, which also drops the unreadable junk and
    // the leading semicolon.
    EXPECT_EQ(prefs().GetString("mem_game_promo_click"), fresh);
}

}  // namespace
}  // namespace kalvo::sdk
