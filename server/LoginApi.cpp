/*
 * Builds the login request and posts it with everything in the URL and no separate body. login
 * joins the server base, the endpoint and the text from Query, then passes the callback on to the
 * shared request class, which calls it when the answer arrives.
 */
#include "server/LoginApi.h"

#include <utility>

#include "core/AppConfig.h"
#include "server/ApiIdentity.h"
#include "server/UrlEscape.h"

namespace Myapi {
namespace {

// The account part of the login query: which kind of account `userId` is.
std::string AccountPart(int type, const std::string& userId) {
    // Any other type, such as 0, adds no account field, so `userId` is then ignored and the device
    // id alone identifies the player.
    switch (type) {
        case 1:
            return "&googleid=" + EscapeUrl(userId);
        case 2:
            return "&gamecenterid=" + EscapeUrl(userId);
        case 3:
            return "&fbid=" + EscapeUrl(userId);
        default:
            return {};
    }
}

}  // namespace

std::string LoginApi::Query(int type, const std::string& userId, const std::string& userName) const {
    return "platform=" + EscapeUrl(platform) + "&gameid=" + std::to_string(AppConfig::gameId) +
           "&deviceid=" + EscapeUrl(DeviceId()) + AccountPart(type, userId) +
           "&username=" + EscapeUrl(userName) + "&gcm=" + EscapeUrl(PushToken());
}

void LoginApi::login(int type, const std::string& userId, const std::string& userName, Callback callback) {
    RequestPost(ApiManager::baseAppUrl + std::string(ApiManager::Login) + Query(type, userId, userName),
                std::move(callback));
}

}  // namespace Myapi
