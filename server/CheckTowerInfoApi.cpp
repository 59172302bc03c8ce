/*
 * Builds the tower info address, escaping the user id so that it stays one parameter, and posts
 * it.
 */
#include "server/CheckTowerInfoApi.h"

#include <utility>

#include "server/UrlEscape.h"

namespace Myapi {

void CheckTowerInfoApi::Check(const std::string& userId, Callback callback) {
    RequestPost(
        ApiManager::baseAppUrl + std::string(ApiManager::GetTowerInfo) + "&userid=" + EscapeUrl(userId),
        std::move(callback));
}

}  // namespace Myapi
