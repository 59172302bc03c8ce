// The remote configuration's own readers: the promoted games and the update prompt.
#include <optional>
#include <string>

#include "fuzz/support/FuzzTarget.h"
#include "sdk/PromoGames.h"
#include "sdk/UpdatePrompt.h"

void FuzzOne(std::string_view input) {
    std::optional<kalvo::sdk::PromoGameOb> current;
    (void)kalvo::sdk::PromoGames::parserPromo(input, current);
    (void)kalvo::sdk::PromoGames::StoredGames();
    (void)kalvo::sdk::UpdatePrompt::parserUpdateGame(input);
}
