/*
 * Posts the request for raiders, with the user id escaped so that an "&" in it stays data.
 */
#include "server/GetEnemyRevengeApi.h"

#include <utility>

#include "server/UrlEscape.h"

using Myapi::ApiManager;
using Myapi::EscapeUrl;

void GetEnemyRevengeApi::Get(const std::string& userId, Callback callback) {
    RequestPost(
        ApiManager::baseAppUrl + std::string(ApiManager::GetTowerRevenge) + "&userid=" + EscapeUrl(userId),
        std::move(callback));
}
