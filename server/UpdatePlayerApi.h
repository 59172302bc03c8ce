#pragma once

#include <string>

#include "server/SingleTonApi.h"

namespace Myapi {

// A game-server request of the standard pattern: the record goes to the caller's callback, a
// failure hands it null and writes "mysdk: api log err=" and the error. Main thread.
class UpdatePlayerApi final : public SingleTonApi<UpdatePlayerApi, ApiResultOb> {
public:
    // Uploads the player's base: the counts in the query, the base record `info` as the form body.
    void submit(const std::string& userId, const std::string& info, int currentCoin, int attackPower,
                int defendWarrior, int attackWarrior, int world, const std::string& username,
                Callback callback);

    void Process(const ApiResultOb* data) override { HandOver(data); }
    void OnError(const std::string& error) override { Fail(error); }
};

}  // namespace Myapi
