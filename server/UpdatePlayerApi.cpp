/*
 * Posts the player's current base, with the counts and name in the URL and the record as the body.
 * The shared request class brings the answer to the callback.
 */
#include "server/UpdatePlayerApi.h"

#include <utility>

#include "server/UrlEscape.h"

namespace Myapi {

void UpdatePlayerApi::submit(const std::string& userId, const std::string& info, int currentCoin,
                             int attackPower, int defendWarrior, int attackWarrior, int world,
                             const std::string& username, Callback callback) {
    // The name is free text, so without escaping an "&" in it would start a new field. The leading
    // "&" follows directly on the endpoint constant.
    const std::string query = "&userid=" + EscapeUrl(userId) + "&currentcoin=" + std::to_string(currentCoin) +
                              "&attack=" + std::to_string(attackPower) +
                              "&defendwarrior=" + std::to_string(defendWarrior) +
                              "&attackwarrior=" + std::to_string(attackWarrior) +
                              "&world=" + std::to_string(world) + "&username=" + EscapeUrl(username);
    RequestPost(ApiManager::baseAppUrl + std::string(ApiManager::UpdatePlayerInfo) + query, info,
                std::move(callback));
}

}  // namespace Myapi
