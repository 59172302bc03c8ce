// Saved army documents and army configurations; a configuration's canonical text is stable.
#include "battle/BaseEnemyObj.h"
#include "runner/ArmyConfig.h"
#include "runner/ArmyDocument.h"
#include "runner/LevelText.h"
#include "fuzz/support/FuzzTarget.h"

void FuzzOne(std::string_view input) {
    (void)ArmyDocument::Read(input);
    const auto config = ArmyConfig::FromText(input);
    if (!config) return;
    const std::string canonical = config->CanonicalText();
    if (!LevelText::IsPresent(canonical)) return;  // an army of no blocks writes a text read as absent
    const auto again = ArmyConfig::FromText(canonical);
    FuzzCheck(again && again->CanonicalText() == canonical, "a canonical army text reads back to itself");
}
