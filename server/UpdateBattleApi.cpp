/*
 * Posts a battle's result, with the figures in the URL and the raided base as the body. The answer
 * comes back through the shared request class to the given callback.
 */
#include "server/UpdateBattleApi.h"

#include <utility>

#include "server/UrlEscape.h"

namespace Myapi {

void UpdateBattleApi::submit(const std::string& userId, int coin, int attack, const std::string& otherUserid,
                             int othercoin, int /*othercoinlost: the record in the body carries it*/,
                             int otherAttack, const std::string& userwin, const std::string& otherTowerInfo,
                             int otherDefendLost, Callback callback) {
    // Only the texts are escaped, as decimal numbers need none. The endpoint constant is joined on
    // directly, so it must supply whatever belongs before the first "&".
    const std::string query =
        "&userid=" + EscapeUrl(userId) + "&coin=" + std::to_string(coin) +
        "&attack=" + std::to_string(attack) + "&otheruserid=" + EscapeUrl(otherUserid) +
        "&othercoin=" + std::to_string(othercoin) + "&otherattack=" + std::to_string(otherAttack) +
        "&otherdefendwarriorlost=" + std::to_string(otherDefendLost) + "&useridwin=" + EscapeUrl(userwin);
    RequestPost(ApiManager::baseAppUrl + std::string(ApiManager::UpdateBattleInfo) + query, otherTowerInfo,
                std::move(callback));
}

}  // namespace Myapi
