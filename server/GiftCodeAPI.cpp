/*
 * Starts a request with an empty address, passing on only the callback.
 */
#include "server/GiftCodeAPI.h"

#include <utility>

namespace Myapi {

void GiftCodeAPI::check(const std::string& /*code*/, Callback callback) {
    RequestPost(std::string(), std::move(callback));
}

}  // namespace Myapi
