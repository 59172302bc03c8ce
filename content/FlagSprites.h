#pragma once

namespace content {

// Registers the flag images listed in "Flags/flags" as sprites "Flags/<code>". Returns how many
// were registered; malformed lines are reported and skipped. Main thread, after the resource root
// is set.
int RegisterFlagSprites();

}  // namespace content
