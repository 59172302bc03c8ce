#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/CallJournal.h"
#include "platform/PushService.h"
#include "platform/WorkerThread.h"

namespace platform {

// The push-messaging stand-in. Once handlers are attached with automatic registration on, it
// delivers its configured token on a thread of its own; tests push further tokens and messages.
// Journal service "push".
class SimulatedPush final : public PushService {
public:
    // The token a fresh stand-in hands out on registration.
    static constexpr std::string_view kDefaultToken = "sim-push-token-0001";

    explicit SimulatedPush(std::shared_ptr<CallJournal> journal);
    ~SimulatedPush() override;

    // The token handed out on registration; an empty token means none is handed out.
    void SetRegistrationToken(std::string token);
    // Delivers a token / a message to the attached handlers on the service's thread.
    void DeliverToken(std::string token);
    void DeliverMessage(PushMessage message);
    // Blocks until every delivery started so far has run.
    void WaitIdle();
    // The thread the deliveries come on.
    [[nodiscard]] std::thread::id ThreadId() const { return worker->Id(); }
    [[nodiscard]] bool HasHandlers() const;
    [[nodiscard]] bool AutoRegistration() const;

    void SetTokenRegistrationOnInitEnabled(bool enabled) override;
    void SetHandlers(TokenHandler onToken, MessageHandler onMessage) override;
    void ClearHandlers() override;

private:
    void Register();

    std::shared_ptr<CallJournal> journal;
    mutable std::mutex configMutex;
    std::string registrationToken{kDefaultToken};
    bool autoRegistration = false;
    // Held while a handler runs, so ClearHandlers waits for a delivery in flight.
    mutable std::mutex handlerMutex;
    TokenHandler tokenHandler;
    MessageHandler messageHandler;
    std::unique_ptr<WorkerThread> worker;  // last: stopped first
};

}  // namespace platform
