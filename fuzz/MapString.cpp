// Level map strings: what reads whole writes back to the same codes.
#include "runner/MapString.h"
#include "fuzz/support/FuzzTarget.h"
#include "runner/LevelText.h"

void FuzzOne(std::string_view input) {
    const auto codes = MapString::Parse(input);
    if (!codes) return;
    const std::string text = MapString::Join(*codes);
    if (!LevelText::IsPresent(text)) return;
    const auto again = MapString::Parse(text);
    FuzzCheck(again && *again == *codes, "a joined map string reads back to its codes");
}
