#pragma once

#include <string_view>

#include "engine/core/Component.h"

namespace kalvo::sdk {

// The social-network helper: kept one per run like the other SDK objects; its operations do
// nothing in this game. Main thread only.
class FBHelper final : public engine::Component {
public:
    // The live helper, null while there is none.
    inline static FBHelper* Instance = nullptr;

    // Do nothing.
    void share(std::string_view link) const;
    void login() const;
    void logEvent(std::string_view name) const;

protected:
    void Awake() override;
    void OnDestroy() override;
};

// The engine-analytics helper; it has no members.
class AnaLyticHelper final {};

}  // namespace kalvo::sdk
