#pragma once

#include <string>

#include "server/SingleTonApi.h"

namespace Myapi {

// Reports the push token to the game server. Keeps no callback: a status-1 answer stores 1 under
// "mem_send_gcm_ok". No flow of the game sends it. Main thread.
class UpdateGcmApi final : public SingleTonApi<UpdateGcmApi, ApiResultOb> {
public:
    // Sent as "platform".
    std::string platform = "ANDROID";

    // Sends the device id and the push token.
    void update();

    void Process(const ApiResultOb* data) override;
    void OnError(const std::string& error) override;
};

}  // namespace Myapi
