#pragma once

#include <string>

#include "server/SingleTonApi.h"

// A game-server request of the standard pattern: the record goes to the caller's callback, a
// failure hands it null and writes "mysdk: api log err=" and the error. Main thread.
class GetEnemyRevengeApi final : public Myapi::SingleTonApi<GetEnemyRevengeApi, Myapi::GetListRevengeResult> {
public:
    // Asks for the players who raided the player's base.
    void Get(const std::string& userId, Callback callback);

    void Process(const Myapi::GetListRevengeResult* data) override { HandOver(data); }
    void OnError(const std::string& error) override { Fail(error); }
};
