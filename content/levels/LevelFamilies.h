#pragma once

#include "content/levels/LevelContent.h"

// One registration function per family of level templates; each registers its templates and
// appends their paths to the catalogue in list order. New modules go into their family's table.
namespace content::level_families {

void RegisterStartBox(LevelCatalogue& catalogue);
void RegisterJumpModules(LevelCatalogue& catalogue);
void RegisterPlainModules(LevelCatalogue& catalogue);
void RegisterSpeedModules(LevelCatalogue& catalogue);
void RegisterTurnModules(LevelCatalogue& catalogue);
void RegisterFixedMaps(LevelCatalogue& catalogue);
void RegisterCastles(LevelCatalogue& catalogue);
void RegisterBonusMaps(LevelCatalogue& catalogue);
void RegisterPickups(LevelCatalogue& catalogue);

}  // namespace content::level_families
