#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

// The market page: the packs of the text resource "MarketItem", listed once at its first frame.
// Main thread only.
class Market final : public engine::Component {
public:
    static constexpr std::string_view kResource = "MarketItem";

    // One pack as the list gives it.
    struct Entry {
        int type = 0;
        int price = 0;
        int content = 0;
        int sizepack = 0;
        std::string id;
    };

    engine::Template marketItemPrefab;  // a MarketItem entry
    engine::Ref<engine::GameObject> parentItem;

    // The packs of a market list, in order. Entries of an unknown type, without content, free coin or
    // attack packs and diamond packs without a purchase id are left out with a debug line.
    [[nodiscard]] static std::vector<Entry> ReadEntries(std::string_view text);
    // The packs of the "MarketItem" resource.
    [[nodiscard]] static std::vector<Entry> LoadEntries();

protected:
    void Start() override;
};
