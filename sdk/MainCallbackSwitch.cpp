#include "sdk/MainCallbackSwitch.h"

namespace kalvo::sdk {

// The ad scheduler's switch is not wired in yet: the stored value takes effect at its next creation.
void ChangeMainCallbackSwitch() {}

}  // namespace kalvo::sdk
