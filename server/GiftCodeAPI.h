#pragma once

#include <string>

#include "server/SingleTonApi.h"

namespace Myapi {

// Checks a gift code. The address is empty and the code is not sent, so every check fails and the
// callback receives null, without a debug line. No flow of the game sends it. Main thread.
class GiftCodeAPI final : public SingleTonApi<GiftCodeAPI, GiftCodeOb> {
public:
    void check(const std::string& code, Callback callback);

    void Process(const GiftCodeOb* data) override { HandOver(data); }
    void OnError(const std::string& /*error*/) override {
        if (callBack) callBack(nullptr);
    }
};

}  // namespace Myapi
