#pragma once

#include <string>

// One text of a per-country list; no flow of the game reads it.
struct ItemStringCountry {
    std::string key;
    std::string value;
};
