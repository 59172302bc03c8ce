#pragma once

// The kind of a track pickup (`ItemPickUp`).
enum class ItemType { Key = 0, Gift = 1, Coin = 2, Sword = 3 };
