#pragma once

#include <functional>
#include <string>

#include "engine/util/Log.h"
#include "sdk/GameHelper.h"

namespace kalvo::sdk {

// The sign-in answer: status 1 with the player's id, name and picture address, or 0 and empty texts.
using onLoginService = std::function<void(int status, std::string uid, std::string uname, std::string uimg)>;

// Game-services sign-in. Only what the base screen calls is declared so far; the sign-in service
// replaces this declaration.
class SocialHelper final {
public:
    SocialHelper() = delete;

    // Whether the platform's games app is installed (never on this platform).
    [[nodiscard]] static bool checkGamePlayInstalled() {
        engine::Log::Debug("mysdk: checkGamePlayInstalled");
        return GameHelper::checkPackageAppIsPresent("com.google.android.play.games");
    }
    // Starts the sign-in. Does nothing yet: no sign-in starts and `callback` is never called.
    static void authentSocial(onLoginService /*callback*/) {}
};

}  // namespace kalvo::sdk
