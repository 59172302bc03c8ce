/*
 * Keeps the promoted games in the preference store and decides which one is offered. A remote text
 * enters through parserPromo, which checks it and writes the list; getGamePromo reads that list
 * back, passes over clicked packages and stores the package to prefer next time. onClickPromoGame
 * records a click and then chooses again by the same path. The functions share no variables, only
 * three preference keys and the caller's `current`. getGamePromo ignores the age of a click, so a
 * clicked game comes back only after PruneClicks has removed its item.
 */
#include "sdk/PromoGames.h"

#include <algorithm>
#include <charconv>

#include "core/JsonDecoder.h"
#include "core/JsonEscape.h"
#include "engine/data/Prefs.h"
#include "engine/util/Log.h"
#include "sdk/FIRhelper.h"
#include "sdk/GameHelper.h"
#include "sdk/RemoteNumber.h"
#include "sdk/SdkUtil.h"

namespace kalvo::sdk {
namespace {

constexpr std::string_view kRemoteKey = "cf_my_game_promo_android";
constexpr std::string_view kListKey = "cf_my_game_promo";
constexpr std::string_view kWillKey = "mem_game_will_promo";
constexpr std::string_view kClickKey = "mem_game_promo_click";

using MyJson::JsonValue;

// The reason goes only to the debug log; the caller gets the remote key, which is what a ReadError
// carries.
ReadError Fail(std::string_view reason) {
    engine::Log::Debug("mysdk: " + std::string(kRemoteKey) + ": " + std::string(reason));
    return std::string(kRemoteKey);
}

// The six members of a remote entry, all required texts.
std::optional<PromoGameOb> GameOf(const JsonValue& entry, std::string& reason) {
    PromoGameOb game;
    const std::pair<const char*, std::string*> members[] = {{"name", &game.name},   {"pkg", &game.pkg},
                                                            {"appid", &game.appid}, {"icon", &game.icon},
                                                            {"link", &game.link},   {"des", &game.des}};
    for (const auto& [key, field] : members) {
        const JsonValue* value = entry.Find(key);
        if (!value || !value->AsString()) {
            reason = std::string("an entry without a text \"") + key + "\"";
            return std::nullopt;
        }
        *field = *value->AsString();
    }
    return game;
}

void AppendEscaped(std::string& out, std::string_view text) {
    out += '"';
    out += MyJson::EscapeString(text);
    out += '"';
}

struct Click {
    std::string pkg;
    std::int64_t ms = 0;
};

// Splits at the last comma, so a comma inside the package part stays there: "a.b,1700" gives
// package "a.b" and 1700 ms. An empty package, an empty number or trailing characters, as in
// "a.b,17x", make the item no click.
std::optional<Click> ClickOf(std::string_view item) {
    const std::size_t comma = item.rfind(',');
    if (comma == std::string_view::npos || comma == 0) return std::nullopt;
    const std::string_view digits = item.substr(comma + 1);
    Click click{std::string(item.substr(0, comma)), 0};
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), click.ms);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return click;
}

// The views point into `text`, which must outlive them. Empty items are kept: ";a,1" gives "" and
// "a,1", and an empty text gives one empty item, so callers filter with ClickOf.
std::vector<std::string_view> SplitItems(std::string_view text) {
    std::vector<std::string_view> items;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(';', start);
        items.push_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return items;
        start = end + 1;
    }
}

// The packages clicked recently; a game is skipped only when its package matches one exactly.
std::vector<std::string> ClickedPackages() {
    std::vector<std::string> clicked;
    // A named local, because the views from SplitItems point into it for the whole loop.
    const std::string clicks = engine::Prefs::Installed().GetString(kClickKey);
    for (std::string_view item : SplitItems(clicks))
        if (std::optional<Click> click = ClickOf(item)) clicked.push_back(std::move(click->pkg));
    return clicked;
}

}  // namespace

ReadError PromoGames::parserPromo(std::string_view text, std::optional<PromoGameOb>& current) {
    if (text.empty()) return std::nullopt;
    engine::Log::Debug("mysdk: cf_my_game_promo");
    const JsonValue document = MyJson::JsonDecoder::DecodeText(text);
    const MyJson::JsonObject* object = document.AsObject();
    if (!object) return Fail("not a JSON object");
    engine::Prefs& prefs = engine::Prefs::Installed();
    for (const auto& [name, value] : *object) {
        if (name != "clear") continue;
        const std::optional<int> clear = DocumentInt(value);
        if (!clear) return Fail("\"clear\" is not an integer");
        // Takes effect before "games" is looked at, so an error further down leaves the list and
        // the next game emptied.
        if (*clear == 1) {
            current.reset();
            prefs.SetString(kListKey, "");
            prefs.SetString(kWillKey, "");
        }
        break;
    }
    // Read after the clear step, so a list just cleared counts as not stored and the incoming
    // games are written.
    const std::optional<std::vector<PromoGameOb>> stored = StoredGames();
    // Collected in full before anything is written: one bad entry rejects the whole list and the
    // stored one stays.
    std::vector<PromoGameOb> games;
    if (const JsonValue* list = document.Find("games")) {
        const MyJson::JsonArray* entries = list->AsArray();
        if (!entries) return Fail("\"games\" is not an array");
        for (const JsonValue& entry : *entries) {
            std::string reason;
            std::optional<PromoGameOb> game = GameOf(entry, reason);
            if (!game) return Fail(reason);
            games.push_back(std::move(*game));
        }
    }
    const auto isStored = [&](const PromoGameOb& game) {
        return std::any_of(stored->begin(), stored->end(),
                           [&](const PromoGameOb& old) { return old.pkg == game.pkg; });
    };
    // Only packages are compared. With A and B stored, a remote list of just B changes nothing and
    // A stays, while B and C replace the list. The test of `stored` must come first, because
    // isStored dereferences it.
    const bool changed = !stored || !std::all_of(games.begin(), games.end(), isStored);
    if (!changed) return std::nullopt;
    prefs.SetString(kListKey, WriteList(games));
    // getGamePromo returns a set `current` at once, so it has to be emptied for a choice from the
    // new list.
    current.reset();
    (void)getGamePromo(current);
    return std::nullopt;
}

std::optional<PromoGameOb> PromoGames::getGamePromo(std::optional<PromoGameOb>& current) {
    if (current) return current;
    engine::Prefs& prefs = engine::Prefs::Installed();
    if (prefs.GetString(kListKey).size() < kMinListLength) return std::nullopt;
    const std::optional<std::vector<PromoGameOb>> games = StoredGames();
    // The length test above does not catch an empty list: {"games":[]} has 12 characters and
    // passes a minimum of 11.
    if (!games || games->empty()) return std::nullopt;
    const std::vector<std::string> clicked = ClickedPackages();
    const auto isClicked = [&](std::size_t i) {
        return std::find(clicked.begin(), clicked.end(), (*games)[i].pkg) != clicked.end();
    };
    const std::string will = prefs.GetString(kWillKey);
    // `offer` is the first unclicked game that matches the stored next game, or simply the first
    // unclicked one when none is named. `fallback` covers a next game that was clicked or left the
    // list: with A, B, C and B both named and clicked, A is offered.
    std::optional<std::size_t> offer;
    std::optional<std::size_t> fallback;
    for (std::size_t i = 0; i < games->size() && !offer; ++i) {
        if (isClicked(i)) continue;
        if (!fallback) fallback = i;
        if (will.size() < kMinWillLength || (*games)[i].pkg == will) offer = i;
    }
    if (!offer) offer = fallback;
    // Reached without an offer when every stored game has been clicked.
    if (!offer) return std::nullopt;
    // The next game: walking on from the offer, at most one lap, skipping clicked games.
    if (games->size() >= 2) {
        // Stops one short of a full lap, so the offer never names itself as next. With three games
        // and offer 2, it tries 0, then 1. If both are clicked, the stored next game stays as it
        // was.
        for (std::size_t step = 1; step < games->size(); ++step) {
            const std::size_t next = (*offer + step) % games->size();
            if (isClicked(next)) continue;
            prefs.SetString(kWillKey, (*games)[next].pkg);
            break;
        }
    }
    current = (*games)[*offer];
    return current;
}

void PromoGames::onClickPromoGame(std::optional<PromoGameOb>& current) {
    if (!current) return;
    // A copy, because `current` is replaced below while the link and package of the pressed game
    // are still needed.
    const PromoGameOb game = *current;
    engine::Prefs& prefs = engine::Prefs::Installed();
    // Must be stored before the new choice, or the pressed game could be offered again. The first
    // click on an empty store gives ";pkg,ms"; ClickOf rejects the empty item in front.
    prefs.SetString(kClickKey, prefs.GetString(kClickKey) + ";" + game.pkg + "," +
                                   std::to_string(SdkUtil::systemCurrentMiliseconds()));
    FIRhelper::logEvent("click_promo");
    current.reset();
    (void)getGamePromo(current);
    if (game.link.size() >= kMinLinkLength)
        GameHelper::gotoLink(game.link);
    else
        GameHelper::gotoStore(game.pkg);
}

void PromoGames::PruneClicks(std::int64_t nowMs) {
    engine::Prefs& prefs = engine::Prefs::Installed();
    const std::string clicks = prefs.GetString(kClickKey);
    std::string kept;
    bool expired = false;
    for (std::string_view item : SplitItems(clicks)) {
        const std::optional<Click> click = ClickOf(item);
        if (!click) continue;
        // A click exactly kClickMemoryMs old is still kept, and so is one stamped later than
        // `nowMs`, since its age is negative.
        if (nowMs - click->ms > kClickMemoryMs) {
            expired = true;
            continue;
        }
        if (!kept.empty()) kept += ';';
        // Items are copied as they were and joined afresh, so ";a,1;b,2" with the first expired
        // becomes "b,2".
        kept += item;
    }
    if (expired) prefs.SetString(kClickKey, kept);
}

// More lenient than GameOf: the default passed for each member is an empty text, so an incomplete
// entry is not refused here.
std::optional<std::vector<PromoGameOb>> PromoGames::StoredGames() {
    const JsonValue document =
        MyJson::JsonDecoder::DecodeText(engine::Prefs::Installed().GetString(kListKey));
    const JsonValue* list = document.Find("games");
    if (!list || !list->AsArray()) return std::nullopt;
    std::vector<PromoGameOb> games;
    for (const JsonValue& entry : *list->AsArray()) {
        games.push_back({entry.GetString("name", ""), entry.GetString("pkg", ""),
                         entry.GetString("appid", ""), entry.GetString("icon", ""),
                         entry.GetString("link", ""), entry.GetString("des", "")});
    }
    return games;
}

// The member names must match those StoredGames reads, since this text is what it decodes later.
std::string PromoGames::WriteList(const std::vector<PromoGameOb>& games) {
    std::string out = "{\"games\":[";
    for (std::size_t i = 0; i < games.size(); ++i) {
        const PromoGameOb& game = games[i];
        if (i > 0) out += ',';
        const std::pair<const char*, const std::string*> members[] = {
            {"name", &game.name}, {"pkg", &game.pkg},   {"appid", &game.appid},
            {"icon", &game.icon}, {"link", &game.link}, {"des", &game.des}};
        out += '{';
        for (std::size_t m = 0; m < std::size(members); ++m) {
            if (m > 0) out += ',';
            out += '"';
            out += members[m].first;
            out += "\":";
            AppendEscaped(out, *members[m].second);
        }
        out += '}';
    }
    out += "]}";
    return out;
}

}  // namespace kalvo::sdk
