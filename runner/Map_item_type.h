#pragma once

// The kind of a level module; also the thousands digit of the module's code in a saved map string.
enum class Map_item_type : int {
    Module_empty2 = 0,  // the start box and filler
    Jumping = 1,
    Module = 2,
    Speed = 3,
    Turning = 4,
};
