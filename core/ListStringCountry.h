#pragma once

#include <vector>

#include "core/ItemStringCountry.h"

// A per-country list of texts, in order; no flow of the game reads it.
struct ListStringCountry {
    std::vector<ItemStringCountry> list;
};
