#pragma once

#include <map>
#include <string>
#include <string_view>

#include "core/JsonValue.h"
#include "sdk/InappTypes.h"

namespace kalvo::sdk {

// Reading of the product catalogue: an object of countries ("us", "default"…), each with the product
// arrays "consum", "non_consum" and "sub". Static members only; any thread.
class InappUtil final {
public:
    InappUtil() = delete;

    // Fills `listAll` from `text`; returns false (and leaves it empty) when the text is not an object.
    // Products without a text id or store id, and second products with an id or store id already
    // listed, are skipped with a debug line; a price that is not text becomes "".
    static bool parserDataSkus(std::string_view text,
                               std::map<std::string, InappCountryOb, std::less<>>& listAll);
    // The receiver object's fields, by name; other keys and shapes are ignored.
    static void getReceiver(const MyJson::JsonValue& receiver, InappRcvObject& rcv);
};

}  // namespace kalvo::sdk
