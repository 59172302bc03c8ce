#pragma once

#include <string>

#include "server/SingleTonApi.h"

namespace Myapi {

// A game-server request of the standard pattern: the record goes to the caller's callback, a
// failure hands it null and writes "mysdk: api log err=" and the error. Main thread.
class CheckTowerInfoApi final : public SingleTonApi<CheckTowerInfoApi, LoginResultOb> {
public:
    // Asks for the base the server holds for `userId`. No flow of the game sends it.
    void Check(const std::string& userId, Callback callback);

    void Process(const LoginResultOb* data) override { HandOver(data); }
    void OnError(const std::string& error) override { Fail(error); }
};

}  // namespace Myapi
