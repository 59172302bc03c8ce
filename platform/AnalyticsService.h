#pragma once

#include <functional>
#include <string_view>

namespace platform {

// Result of the analytics service's dependency check-and-fix at start.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};

// The status as the service names it ("Available", "UnavailableMissing"…).
[[nodiscard]] std::string_view DependencyStatusName(DependencyStatus status);

// The phone's analytics service SDK. Called on the main thread except where said.
class AnalyticsService {
public:
    using DependencyCallback = std::function<void(DependencyStatus)>;

    virtual ~AnalyticsService() = default;

    // Starts the dependency check-and-fix; `onDone` runs once with its result, on the service's
    // own thread (callers hand it to the main thread themselves).
    virtual void CheckAndFixDependencies(DependencyCallback onDone) = 0;
    // An event with no parameter.
    virtual void LogEvent(std::string_view name) = 0;
    // An event with one parameter of integer value.
    virtual void LogEvent(std::string_view name, std::string_view parameter, int value) = 0;
    // An event with one parameter of text value.
    virtual void LogEvent(std::string_view name, std::string_view parameter, std::string_view value) = 0;
    // The service's standard login event.
    virtual void LogLoginEvent() = 0;
    // Sets a user property.
    virtual void SetUserProperty(std::string_view name, std::string_view property) = 0;
};

}  // namespace platform
