#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/PromoGameOb.h"
#include "sdk/RemoteConfigReader.h"

namespace kalvo::sdk {

// The cross-promoted games: the list from remote configuration kept in "cf_my_game_promo", the
// game to offer next in "mem_game_will_promo" and the recent clicks in "mem_game_promo_click"
// ("pkg,milliseconds" items joined by ";"). The offer now on the menu is the caller's
// (`FIRhelper::gamePromoCurr`). Static members only; main thread (the preference store).
class PromoGames final {
public:
    PromoGames() = delete;

    // A clicked game is not offered again until its click is this old at a launch.
    static constexpr std::int64_t kClickMemoryMs = 86'400'000;
    // A stored list shorter than this holds no game.
    static constexpr std::size_t kMinListLength = 11;
    // A stored next game shorter than this names none.
    static constexpr std::size_t kMinWillLength = 5;
    // A link shorter than this is no web link: the store page opens instead.
    static constexpr std::size_t kMinLinkLength = 11;

    // Reads the remote list (the value of "cf_my_game_promo_android", a JSON object): "clear" = 1
    // empties the stored list and the next game; the "games" entries (six text members each, all
    // required; a missing "games" is an empty list) replace the stored list when one of them is new,
    // and then a new offer is chosen. An empty text reads nothing. The error names the key.
    static ReadError parserPromo(std::string_view text, std::optional<PromoGameOb>& current);

    // The game to offer (`getGamePromo`): `current` when set, else one chosen from the stored list,
    // skipping clicked games, preferring the stored next game, and remembering the one after it.
    static std::optional<PromoGameOb> getGamePromo(std::optional<PromoGameOb>& current);
    // The player pressed the offer: the click is remembered, "click_promo" is logged, the next
    // game is chosen and the game's link (or its store page) opens.
    static void onClickPromoGame(std::optional<PromoGameOb>& current);
    // Drops clicks older than kClickMemoryMs at `nowMs` (and items that are no click); the key is
    // rewritten only when a click had expired.
    static void PruneClicks(std::int64_t nowMs);

    // The stored games, or none when the stored list holds no "games" array.
    [[nodiscard]] static std::optional<std::vector<PromoGameOb>> StoredGames();
    // {"games":[{"name":…,"pkg":…,"appid":…,"icon":…,"link":…,"des":…},…]} with no blanks and every
    // text escaped as JSON.
    [[nodiscard]] static std::string WriteList(const std::vector<PromoGameOb>& games);
};

}  // namespace kalvo::sdk
