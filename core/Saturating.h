#pragma once

#include <climits>

// Levels, counters and balances come from the save file (and unchecked callers) and may hold any
// int: arithmetic on them saturates at the int range instead of overflowing.

[[nodiscard]] inline int SaturatingAdd(int a, int b) {
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? INT_MAX : INT_MIN;
}

[[nodiscard]] inline int SaturatingSub(int a, int b) {
    int difference = 0;
    if (!__builtin_sub_overflow(a, b, &difference)) return difference;
    return b < 0 ? INT_MAX : INT_MIN;
}

[[nodiscard]] inline int SaturatingMul(int a, int b) {
    int product = 0;
    if (!__builtin_mul_overflow(a, b, &product)) return product;
    return (a < 0) != (b < 0) ? INT_MIN : INT_MAX;
}
