#pragma once

#include <string>

#include "server/SingleTonApi.h"

namespace Myapi {

// A game-server request of the standard pattern: the record goes to the caller's callback, a
// failure hands it null and writes "mysdk: api log err=" and the error. Main thread.
class GetEnemyAttackApi final : public SingleTonApi<GetEnemyAttackApi, GetOtherResultOb> {
public:
    // Asks for opponents to attack.
    void Get(const std::string& userId, Callback callback);

    void Process(const GetOtherResultOb* data) override { HandOver(data); }
    void OnError(const std::string& error) override { Fail(error); }
};

}  // namespace Myapi
