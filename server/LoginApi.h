#pragma once

#include <string>

#include "server/SingleTonApi.h"

namespace Myapi {

// A game-server request of the standard pattern: the record goes to the caller's callback, a
// failure hands it null and writes "mysdk: api log err=" and the error. Main thread.
class LoginApi final : public SingleTonApi<LoginApi, LoginResultOb> {
public:
    // Sent as "platform".
    std::string platform = "ANDROID";

    // Logs the device in (type 0 device only, 1 games-services account, 2 game-center account, 3
    // social-network account, with that account's `userId`). Answer: the base the server holds and
    // the raids suffered since the last login.
    void login(int type, const std::string& userId, const std::string& userName, Callback callback);

    void Process(const LoginResultOb* data) override { HandOver(data); }
    void OnError(const std::string& error) override { Fail(error); }

private:
    [[nodiscard]] std::string Query(int type, const std::string& userId, const std::string& userName) const;
};

}  // namespace Myapi
