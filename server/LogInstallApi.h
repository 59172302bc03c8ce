#pragma once

#include <string>

#include "server/SingleTonApi.h"

namespace Myapi {

// Tells the install-tracking endpoint about this install, until it answers status 1 (then 10 is
// stored under "key_is_check_install" and no check is sent again) or three answers have failed.
// A network or mapping error ends the checks for this run, leaving the counter as it was. No flow of
// the game sends it. Main thread.
class LogInstallApi final : public SingleTonApi<LogInstallApi, LogInstallOb> {
public:
    // A check is under way (or ended by an error for this run).
    bool isRequesting = false;

    // Sends the GET unless the counter is above 2, a check is under way, the device is offline or
    // the advertising id is 3 characters or shorter.
    void check();

    void Process(const LogInstallOb* data) override;
    void OnError(const std::string& error) override;
};

}  // namespace Myapi
