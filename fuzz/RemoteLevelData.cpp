// Level maps and armies from remote configuration, stored into a fresh in-memory store each time.
#include "runner/RemoteLevelData.h"
#include "engine/data/Prefs.h"
#include "fuzz/support/FuzzTarget.h"

void FuzzOne(std::string_view input) {
    engine::Prefs::Installed().DeleteAll();
    RemoteLevelData::StoreLevelMaps(input);
    (void)RemoteLevelData::StoreLevelArmies(input);
    (void)RemoteLevelData::LevelOfMember(input);
}
