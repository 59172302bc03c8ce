#pragma once

// An empty marker class; the save keys live in core/SaveKeys.h.
class PlayerPrefsKey final {};
