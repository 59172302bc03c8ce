// Saved army documents and army configurations; a configuration's canonical text is stable.
#include "runner/ArmyDocument.h"
#include "battle/BaseEnemyObj.h"
#include "fuzz/support/FuzzTarget.h"
#include "runner/ArmyConfig.h"
#include "runner/LevelText.h"

void FuzzOne(std::string_view input) {
    (void)ArmyDocument::Read(input);
    const auto config = ArmyConfig::FromText(input);
    if (!config) return;
    const std::string canonical = config->CanonicalText();
    if (!LevelText::IsPresent(canonical)) return;  // an army of no blocks writes a text read as absent
    const auto again = ArmyConfig::FromText(canonical);
    FuzzCheck(again && again->CanonicalText() == canonical, "a canonical army text reads back to itself");
}
