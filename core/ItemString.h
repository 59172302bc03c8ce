#pragma once

#include <map>
#include <string>

// A list of texts by key; no flow of the game reads it.
struct ItemString {
    std::map<std::string, std::string> listValue;
};
