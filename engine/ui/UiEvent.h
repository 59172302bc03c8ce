#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A list of listeners that UI elements call when their value changes (`onValueChanged`, `onEndEdit`).
// Listeners run in the order added; one added or removed during an invocation takes effect from the
// next invocation. Main thread only.
template <class... Args>
class UiEvent final {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        listeners.push_back({nextId, std::move(listener)});
        return nextId++;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners, [id](const Entry& entry) { return entry.id == id; });
    }
    void RemoveAllListeners() { listeners.clear(); }
    [[nodiscard]] int listenerCount() const { return static_cast<int>(listeners.size()); }

    void Invoke(Args... args) const {
        const std::vector<Entry> snapshot = listeners;
        for (const Entry& entry : snapshot)
            entry.listener(args...);
    }

private:
    struct Entry {
        int id;
        Listener listener;
    };
    std::vector<Entry> listeners;
    int nextId = 1;
};

}  // namespace engine
