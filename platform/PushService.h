#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// A message received from the push-messaging service.
struct PushMessage {
    std::string from;
    std::vector<std::pair<std::string, std::string>> data;  // in the order the service gave them
};

// The phone's push-messaging service SDK. Its token and message notices arrive on a thread of
// the service's own; everything else is called on the main thread.
class PushService {
public:
    using TokenHandler = std::function<void(const std::string& token)>;
    using MessageHandler = std::function<void(const PushMessage& message)>;

    virtual ~PushService() = default;

    // Whether the service registers for a token by itself once handlers are attached.
    virtual void SetTokenRegistrationOnInitEnabled(bool enabled) = 0;
    // Attaches the handlers (replacing earlier ones). They run on the service's thread and must
    // not call back into the service.
    virtual void SetHandlers(TokenHandler onToken, MessageHandler onMessage) = 0;
    // Detaches the handlers; once it returns, no handler is running or will run.
    virtual void ClearHandlers() = 0;
};

}  // namespace platform
