#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// How the latest fetch of the remote configuration ended.
enum class LastFetchStatus { Success, Failure, Throttled, Pending };

[[nodiscard]] std::string_view LastFetchStatusName(LastFetchStatus status);

// One activated value: its text (empty when the key has no value) and its 64-bit integer form
// (0 when the text is not a decimal integer).
struct RemoteValue {
    std::string text;
    std::int64_t longValue = 0;

    friend bool operator==(const RemoteValue&, const RemoteValue&) = default;
};

// The phone's remote-configuration service SDK. Fetch and activation answer on a thread of the
// service's own; the rest is called on the main thread.
class RemoteConfigService {
public:
    using FetchCallback = std::function<void()>;
    // `ok` false: the activation failed; `changed` false: it reported nothing new.
    using ActivateCallback = std::function<void(bool ok, bool changed)>;

    virtual ~RemoteConfigService() = default;

    // Fetches the values, accepting cached ones no older than `cacheExpirationSeconds`; `onDone`
    // runs once the fetch has ended, whatever its outcome (read it with LastFetchStatus).
    virtual void FetchAsync(int cacheExpirationSeconds, FetchCallback onDone) = 0;
    [[nodiscard]] virtual LastFetchStatus lastFetchStatus() const = 0;
    // Makes the fetched values the ones GetValue reads.
    virtual void ActivateAsync(ActivateCallback onDone) = 0;
    // The activated value of `key` (an empty text when there is none).
    [[nodiscard]] virtual RemoteValue GetValue(std::string_view key) = 0;
};

}  // namespace platform
