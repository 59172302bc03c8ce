/*
 * Posts the request for opponents, with the user id escaped so that it cannot split the query.
 */
#include "server/GetEnemyAttackApi.h"

#include <utility>

#include "server/UrlEscape.h"

namespace Myapi {

void GetEnemyAttackApi::Get(const std::string& userId, Callback callback) {
    RequestPost(
        ApiManager::baseAppUrl + std::string(ApiManager::GetTower4Attack) + "&userid=" + EscapeUrl(userId),
        std::move(callback));
}

}  // namespace Myapi
