/*
 * Turns the JSON market list into the rows of the market page. Start gets the entries from
 * LoadEntries, which hands the resource text to ReadEntries, then makes one prefab per accepted
 * entry and passes it the entry's fields. The component keeps no copy of the list. A missing
 * resource or a text without a "data" array gives an empty list, so the page stays without rows.
 */
#include "core/Market.h"

#include "core/JsonDecoder.h"
#include "core/MarketItem.h"
#include "engine/core/GameObject.h"
#include "engine/data/Resources.h"
#include "engine/util/Log.h"

namespace {

void Skip(std::size_t index, std::string_view why) {
    engine::Log::Debug("checkplay: market entry " + std::to_string(index) + ": " + std::string(why));
}

int IntOf(const MyJson::JsonValue& entry, std::string_view key) {
    return entry.GetInt(key, 0);
}

}  // namespace

std::vector<Market::Entry> Market::ReadEntries(std::string_view text) {
    std::vector<Entry> entries;
    const MyJson::JsonValue list = MyJson::JsonDecoder::DecodeText(text);
    const MyJson::JsonValue* data = list.Find("data");
    if (!data || !data->AsArray()) {
        engine::Log::Debug("checkplay: market list has no \"data\" array");
        return entries;
    }
    const MyJson::JsonArray& items = *data->AsArray();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const MyJson::JsonValue& item = items[i];
        if (!item.IsObject()) {
            Skip(i, "not an object");
            continue;
        }
        // A missing number becomes 0: the checks below reject that for content and for a diamond
        // price, while a missing type reads as a diamond pack.
        Entry entry{
            IntOf(item, "type"), IntOf(item, "price"), IntOf(item, "content"), IntOf(item, "sizepack"), {}};
        // The id may be a JSON string or a number, so 12 becomes "12". Any other kind leaves it
        // empty, which rules out diamond packs only.
        if (const MyJson::JsonValue* id = item.Find("id")) {
            if (const std::string* text = id->AsString())
                entry.id = *text;
            else if (auto number = id->AsNumber())
                entry.id = std::to_string(MyJson::ToInt32(*number));
        }
        // The first failed check decides the debug line. Type 1 with content 500 and price 0 is
        // left out for its price; type 0 with the same numbers and an id is kept, since its price
        // comes from the store.
        if (entry.type < 0 || entry.type > 2)
            Skip(i, "unknown type " + std::to_string(entry.type));
        else if (entry.content <= 0)
            Skip(i, "no content");
        else if (entry.type == static_cast<int>(PackType::DIAMOND) && entry.id.empty())
            Skip(i, "no purchase id");
        else if (entry.type != static_cast<int>(PackType::DIAMOND) && entry.price <= 0)
            Skip(i, "no diamond price");
        else
            entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<Market::Entry> Market::LoadEntries() {
    const engine::TextAsset* asset = engine::Resources::LoadText(kResource);
    if (!asset) {
        engine::Log::Debug("checkplay: no market list");
        return {};
    }
    return ReadEntries(asset->text);
}

void Market::Start() {
    engine::GameObject* parent = parentItem.Get();
    if (!parent) return;
    for (const Entry& entry : LoadEntries()) {
        engine::GameObject* made = engine::Instantiate(marketItemPrefab, &parent->transform());
        // A row that could not be made, or has no MarketItem, is passed over and the loop goes on.
        auto* item = made ? made->GetComponent<MarketItem>() : nullptr;
        if (item) item->SetUpItem(entry.type, entry.price, entry.content, entry.sizepack, entry.id);
    }
}
