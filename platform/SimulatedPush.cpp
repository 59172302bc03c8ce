/*
 * Queues token and message deliveries as worker tasks, which journal the delivery and then call
 * the handler attached at that moment. Switching automatic registration on and attaching handlers
 * both end in Register, so the token goes out whichever comes last. Configuration and handlers
 * have separate mutexes, and Register releases the first before it takes the second.
 */
#include "platform/SimulatedPush.h"

namespace platform {

SimulatedPush::SimulatedPush(std::shared_ptr<CallJournal> journal)
    : journal(std::move(journal)), worker(std::make_unique<WorkerThread>("push")) {}

SimulatedPush::~SimulatedPush() {
    // The tasks capture this, so the worker goes while the journal, mutexes and handlers still
    // exist.
    worker.reset();
}

void SimulatedPush::SetRegistrationToken(std::string token) {
    std::lock_guard lock(configMutex);
    registrationToken = std::move(token);
}

void SimulatedPush::DeliverToken(std::string token) {
    worker->Post([this, token = std::move(token)] {
        journal->Record("push", "tokenReceived", token);
        // The lock stays held during the call, so a handler must not call SetHandlers,
        // ClearHandlers or HasHandlers: they lock the same non-recursive mutex.
        std::lock_guard lock(handlerMutex);
        if (tokenHandler) tokenHandler(token);
    });
}

void SimulatedPush::DeliverMessage(PushMessage message) {
    worker->Post([this, message = std::move(message)] {
        journal->Record("push", "messageReceived", message.from);
        std::lock_guard lock(handlerMutex);
        if (messageHandler) messageHandler(message);
    });
}

void SimulatedPush::WaitIdle() {
    worker->WaitIdle();
}

bool SimulatedPush::HasHandlers() const {
    std::lock_guard lock(handlerMutex);
    return tokenHandler != nullptr || messageHandler != nullptr;
}

bool SimulatedPush::AutoRegistration() const {
    std::lock_guard lock(configMutex);
    return autoRegistration;
}

void SimulatedPush::SetTokenRegistrationOnInitEnabled(bool enabled) {
    journal->Record("push", "tokenRegistrationOnInitEnabled", enabled ? "true" : "false");
    {
        std::lock_guard lock(configMutex);
        autoRegistration = enabled;
    }
    Register();
}

void SimulatedPush::SetHandlers(TokenHandler onToken, MessageHandler onMessage) {
    journal->Record("push", "attachHandlers");
    {
        std::lock_guard lock(handlerMutex);
        tokenHandler = std::move(onToken);
        messageHandler = std::move(onMessage);
    }
    Register();
}

void SimulatedPush::ClearHandlers() {
    journal->Record("push", "detachHandlers");
    std::lock_guard lock(handlerMutex);
    tokenHandler = nullptr;
    messageHandler = nullptr;
}

// A token is handed out when registration is on and someone listens, as the real service does.
void SimulatedPush::Register() {
    std::string token;
    {
        std::lock_guard lock(configMutex);
        if (!autoRegistration) return;
        token = registrationToken;
    }
    // Without a token or a handler nothing is queued; a handler cleared after this test is caught
    // by the test in the task.
    if (token.empty() || !HasHandlers()) return;
    DeliverToken(std::move(token));
}

}  // namespace platform
