// The game's forgiving JSON reader, with numbers as double and as float.
#include "core/JsonDecoder.h"
#include "fuzz/support/FuzzTarget.h"

void FuzzOne(std::string_view input) {
    MyJson::JsonDecoder decoder;
    const MyJson::JsonValue value = decoder.Decode(input);
    FuzzCheck(value.IsNull() || !decoder.errorMessage, "a failed decode gives null");
    decoder.parseNumbersAsFloat = true;
    (void)decoder.Decode(input);
}
