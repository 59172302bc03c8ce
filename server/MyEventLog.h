#pragma once

#include <optional>
#include <string_view>

namespace Myapi {

// The events of the game server's event log, sent by their names.
enum class MyEventLog {
    play_level = 0,
    win_level = 1,
    lose_level = 2,
    death_level = 3,
    buy_inapp = 4,
    buy_skin = 5,
    buy_gun = 6,
    attack_win = 7,
    attack_lose = 8,
    build_tower = 9,
    repair_tower = 10,
    upgrade_atk = 11,
    upgrade_money = 12,
    upgrade_def = 13,
};

// The event's name as sent ("win_level").
[[nodiscard]] std::string_view NameOf(MyEventLog event);
// The event of a name, letter case ignored; none for an unknown name.
[[nodiscard]] std::optional<MyEventLog> EventNamed(std::string_view name);

}  // namespace Myapi
