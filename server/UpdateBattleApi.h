#pragma once

#include <string>

#include "server/SingleTonApi.h"

namespace Myapi {

// A game-server request of the standard pattern: the record goes to the caller's callback, a
// failure hands it null and writes "mysdk: api log err=" and the error. Main thread.
class UpdateBattleApi final : public SingleTonApi<UpdateBattleApi, ApiResultOb> {
public:
    // Uploads a conquest's result: who fought whom and who won in the query, the raided base after
    // the battle (`otherTowerInfo`) as the form body. `othercoinlost` is not sent: the body carries it.
    void submit(const std::string& userId, int coin, int attack, const std::string& otherUserid,
                int othercoin, int othercoinlost, int otherAttack, const std::string& userwin,
                const std::string& otherTowerInfo, int otherDefendLost, Callback callback);

    void Process(const ApiResultOb* data) override { HandOver(data); }
    void OnError(const std::string& error) override { Fail(error); }
};

}  // namespace Myapi
