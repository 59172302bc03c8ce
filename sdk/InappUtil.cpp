/*
 * Turns the catalogue's JSON text into products and reads the small lists that describe their
 * rewards. The parser walks countries, then the product arrays of each, and builds one shared
 * object per product that both lookup maps point to. Reward lists stay as text in the product and
 * are parsed again on each query. Bad entries are skipped one at a time, so one damaged product or
 * pair does not cost the rest.
 */
#include "sdk/InappUtil.h"

#include <array>
#include <charconv>
#include <optional>
#include <utility>

#include "core/JsonDecoder.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"

namespace kalvo::sdk {
namespace {

// Keeps empty parts and returns at least one part: "a,,b" gives "a", "" and "b", and "" gives a
// single "". The parts are views into `text`, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        parts.push_back(
            text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// The whole trimmed text must be one integer in int range. " 12 " gives 12 and "-3" gives -3,
// while "12x", "+5", an empty text and an overflowing number give nothing.
std::optional<int> ParseInt(std::string_view text) {
    text = Trim(text);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// "name:value" pairs of a comma-separated list, each split at its one colon.
template <class Visit>
void ForEachPair(std::string_view list, Visit visit) {
    if (list.empty()) return;
    for (std::string_view pair : Split(list, ',')) {
        const std::vector<std::string_view> parts = Split(pair, ':');
        // "gold:500" splits into two parts and is visited; "gold" gives one and "a:b:c" three, so
        // both are skipped. Only the name is trimmed here, as ParseInt trims the values.
        if (parts.size() == 2) visit(std::string(Trim(parts[0])), parts[1]);
    }
}

// Accepts a number or a text holding an integer, so 1 and "1" read alike. Anything else yields
// `def`.
int IntOf(const MyJson::JsonValue& value, int def) {
    if (auto number = value.AsNumber()) return MyJson::ToInt32(*number);
    if (const std::string* text = value.AsString()) return ParseInt(*text).value_or(def);
    return def;
}

std::string TextOf(const MyJson::JsonValue& value) {
    if (const std::string* text = value.AsString()) return *text;
    if (auto number = value.AsNumber()) return engine::Format("{0}", *number);
    return {};
}

// The order decides conflicts: "sub" is read first, so an id listed under both "sub" and "consum"
// stays a subscription and the later entry is skipped.
constexpr std::array<std::pair<std::string_view, int>, 3> kProductArrays{
    {{"sub", 2}, {"consum", 0}, {"non_consum", 1}}};

void AddProducts(const MyJson::JsonArray& products, int type, InappCountryOb& country) {
    for (std::size_t i = 0; i < products.size(); ++i) {
        const MyJson::JsonValue& product = products[i];
        const std::string* id =
            product.IsObject() && product.Find("id") ? product.Find("id")->AsString() : nullptr;
        const std::string* sku =
            product.IsObject() && product.Find("pkg") ? product.Find("pkg")->AsString() : nullptr;
        if (!id || !sku) {
            engine::Log::Debug(engine::Format("mysdk: inapp catalogue {0}: product {1} has no text id or pkg",
                                              country.countryCode, i));
            continue;
        }
        // A clash on either key rejects the product. Adding it to just one map would break the
        // rule that both maps hold the same set of objects.
        if (country.listWithId.contains(*id) || country.listWithSku.contains(*sku)) {
            engine::Log::Debug(
                engine::Format("mysdk: inapp catalogue {0}: product {1} repeats id {2} or pkg {3}",
                               country.countryCode, i, *id, *sku));
            continue;
        }
        auto pkg = std::make_shared<PkgObject>();
        pkg->id = *id;
        pkg->sku = *sku;
        pkg->typeInapp = type;
        pkg->price = product.GetString("price", "");
        if (const MyJson::JsonValue* receiver = product.Find("receiver"))
            InappUtil::getReceiver(*receiver, pkg->rcv);
        country.listWithId.emplace(pkg->id, pkg);
        country.listWithSku.emplace(pkg->sku, pkg);
    }
}

}  // namespace

std::map<std::string, int> InappRcvObject::getMoney() const {
    std::map<std::string, int> amounts;
    ForEachPair(money, [&](std::string name, std::string_view amount) {
        // `emplace` keeps the first amount of a repeated name: "gold:500,gold:20" gives 500, not
        // 20 or 520.
        if (auto value = ParseInt(amount)) amounts.emplace(std::move(name), *value);
    });
    return amounts;
}

int InappRcvObject::getGold() const {
    const auto amounts = getMoney();
    auto it = amounts.find("gold");
    return it == amounts.end() ? 0 : it->second;
}

int InappRcvObject::getCrystal() const {
    const auto amounts = getMoney();
    auto it = amounts.find("crystal");
    return it == amounts.end() ? 0 : it->second;
}

std::map<std::string, InappRcvItemsObject> InappRcvObject::getItems() const {
    std::map<std::string, InappRcvItemsObject> found;
    ForEachPair(items, [&](std::string name, std::string_view values) {
        InappRcvItemsObject item;
        for (std::string_view value : Split(values, '#')) {
            auto number = ParseInt(value);
            // Leaves the visitor for this pair only. One bad value drops the whole item, so
            // "gun:3#x,hat:2" yields just hat with {2}.
            if (!number) return;
            item.listValue.push_back(*number);
        }
        found.emplace(std::move(name), std::move(item));
    });
    return found;
}

// Counts pairs with one colon without looking at their values or repeats, so it can exceed the
// size of getItems: "gun:3,gun:x" counts 2 but yields one item.
int InappRcvObject::countAllItemRcv() const {
    int count = 0;
    ForEachPair(items, [&](const std::string&, std::string_view) { ++count; });
    return count;
}

bool InappUtil::parserDataSkus(std::string_view text,
                               std::map<std::string, InappCountryOb, std::less<>>& listAll) {
    listAll.clear();
    const MyJson::JsonValue data = MyJson::JsonDecoder::DecodeText(text);
    const MyJson::JsonObject* countries = data.AsObject();
    if (!countries) return false;
    for (const auto& [key, value] : *countries) {
        if (!value.IsObject()) {
            engine::Log::Debug("mysdk: inapp catalogue " + key + " is not an object");
            continue;
        }
        // The entry is made before any array is read, so a country object without products still
        // appears in `listAll`, with empty maps.
        InappCountryOb& country = listAll.insert_or_assign(key, InappCountryOb(key)).first->second;
        for (const auto& [name, type] : kProductArrays)
            if (const MyJson::JsonValue* list = value.Find(name); list && list->AsArray())
                AddProducts(*list->AsArray(), type, country);
    }
    return true;
}

// Fields the receiver leaves out keep the value `rcv` already has, and so does a number field that
// cannot be read as an integer.
void InappUtil::getReceiver(const MyJson::JsonValue& receiver, InappRcvObject& rcv) {
    if (!receiver.IsObject()) return;
    if (const MyJson::JsonValue* value = receiver.Find("vipPoint"))
        rcv.vipPoint = IntOf(*value, rcv.vipPoint);
    if (const MyJson::JsonValue* value = receiver.Find("removeads"))
        rcv.removeads = IntOf(*value, rcv.removeads);
    if (const MyJson::JsonValue* value = receiver.Find("money")) rcv.money = TextOf(*value);
    if (const MyJson::JsonValue* value = receiver.Find("items")) rcv.items = TextOf(*value);
}

}  // namespace kalvo::sdk
