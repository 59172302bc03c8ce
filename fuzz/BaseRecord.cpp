// The saved base record: whatever the text, what it reads is within the game's bounds.
#include <string>

#include "base/BaseRecord.h"
#include "fuzz/support/FuzzTarget.h"

void FuzzOne(std::string_view input) {
    const base_record::BaseState state = base_record::Read(input);
    FuzzCheck(state.world >= 1 && state.world <= 3, "a world within 1..3");
    for (const base_record::TowerRecord& tower : state.towers)
        FuzzCheck(tower.level >= 0 && tower.level <= 10, "a tower level within 0..10");
}
