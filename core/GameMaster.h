#pragma once

#include "engine/core/Component.h"

// The game-state controller. Only the global sound switch is in place so far; the run flow that
// owns this object replaces this declaration.
class GameMaster final : public engine::Component {
public:
    // The global sound switch, from the saved sound setting (on while `MusicSetting` is 0): while
    // false, `AudioManager` ignores new requests; sounds already started go on. Main thread only.
    static inline bool isTurnOnAudio = true;
};
