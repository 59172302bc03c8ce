#pragma once

#include <cstdint>
#include <optional>

#include "core/JsonValue.h"

namespace kalvo::sdk {

// Integers of remote documents: a number goes to the nearest integer (an exact half to the even
// neighbour), a numeric string is read the same way; anything else, or a value beyond the 32-bit
// range, is no integer.
[[nodiscard]] std::optional<int> DocumentInt(const MyJson::JsonValue& value);

// The 32-bit int stored for a remote value's 64-bit integer form: its low 32 bits.
[[nodiscard]] constexpr int LowBits(std::int64_t value) {
    return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

}  // namespace kalvo::sdk
