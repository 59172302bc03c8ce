#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "sdk/RemoteConfigReader.h"

namespace kalvo::sdk {

// The update prompt kept in the preference store ("update_ver", "update_status", the four texts,
// "update_ver_show", "update_memtime_show") and shown through `SDKManager::showUpdate`. Static
// members only; main thread.
class UpdatePrompt final {
public:
    UpdatePrompt() = delete;

    // An optional prompt is shown again only after this many minutes.
    static constexpr int kOptionalPauseMinutes = 600;
    // A prompt is shown only with a game id longer than this…
    static constexpr std::size_t kMinGameIdLength = 4;
    // …or a link at least this long (otherwise its button would open nothing useful).
    static constexpr std::size_t kMinLinkLength = 11;

    enum Status { kNone = 0, kOptional = 1, kForced = 2 };

    // Reads "cf_game_update_android" (a JSON object: "status", "version" and "gameid" required,
    // "title", "des" and "link" optional). An empty text reads nothing; the error names the key.
    static ReadError parserUpdateGame(std::string_view text);
    // Shows the stored prompt when it is due (at start).
    static void checkUpdate();

    // Minutes since the epoch, on the game's clock.
    [[nodiscard]] static int NowMinutes();
    // An optional prompt is due: never shown, or shown more than kOptionalPauseMinutes ago.
    [[nodiscard]] static bool OptionalDue();
    // A prompt with this game id or link leads somewhere.
    [[nodiscard]] static bool CanShow(std::string_view gameid, std::string_view link);
};

}  // namespace kalvo::sdk
