/*
 * Saves an army with its ally stats as one JSON text and rebuilds both from it. Writing leaves
 * each enemy's text to the record itself and spells out only the allies here. Reading is all or
 * nothing: enemy records are collected in a local document, which is returned only after the ally
 * stats have been read too.
 */
#include "runner/ArmyDocument.h"

#include "battle/BaseEnemyObj.h"
#include "core/JsonDecoder.h"
#include "runner/LevelText.h"

namespace {

// Gives no value both for a missing member and for one that is not a number, so callers need a
// single test.
std::optional<float> NumberMember(const MyJson::JsonValue& object, std::string_view key) {
    const MyJson::JsonValue* member = object.Find(key);
    const std::optional<double> number = member ? member->AsNumber() : std::nullopt;
    if (!number) return std::nullopt;
    return MyJson::ToFloat(*number);
}

// Returns null on failure, with the same reason whichever of the four required members is missing,
// not a number or, for the type, out of range.
std::unique_ptr<BaseEnemyObj> ReadRecord(const MyJson::JsonValue& value, std::string* error) {
    const MyJson::JsonValue* type = value.Find("typeEnemy");
    const std::optional<double> typeNumber = type ? type->AsNumber() : std::nullopt;
    const std::optional<int> typeEnemy = typeNumber ? LevelText::ToInt16(*typeNumber) : std::nullopt;
    const std::optional<float> blood = NumberMember(value, "blood");
    const std::optional<float> power = NumberMember(value, "power");
    const std::optional<float> armor = NumberMember(value, "armor");
    if (!typeEnemy || !blood || !power || !armor) {
        if (error) *error = "a fighter record lacks typeEnemy, blood, power or armor";
        return nullptr;
    }
    auto record = std::make_unique<BaseEnemyObj>();
    record->typeEnemy = *typeEnemy;
    record->blood = *blood;
    record->power = *power;
    record->armor = *armor;
    // A record with blood 80 and no usable originBlood gets 80, so it counts as undamaged.
    record->originBlood = NumberMember(value, "originBlood").value_or(*blood);
    return record;
}

}  // namespace

std::string ArmyDocument::Write(std::span<const std::unique_ptr<BaseEnemyObj>> army,
                                const BaseEnemyObj& allies) {
    std::string text = "{\"enemys\":[";
    for (std::size_t i = 0; i < army.size(); ++i) {
        if (i > 0) text += ',';
        // Entries must not be null. The text of a record has to keep the member names that
        // ReadRecord looks up, or a saved army could not be read back.
        text += army[i]->toString();
    }
    text += "],\"allies\":{\"blood\":" + LevelText::Number(allies.blood) +
            ",\"power\":" + LevelText::Number(allies.power) +
            ",\"armor\":" + LevelText::Number(allies.armor) +
            ",\"originBlood\":" + LevelText::Number(allies.originBlood) + "}}";
    return text;
}

std::optional<ArmyDocument> ArmyDocument::Read(std::string_view text, std::string* error) {
    if (!LevelText::IsPresent(text)) {
        if (error) *error = "absent";
        return std::nullopt;
    }
    const MyJson::JsonValue root = MyJson::JsonDecoder::DecodeText(text);
    const MyJson::JsonValue* enemys = root.Find("enemys");
    const MyJson::JsonValue* allies = root.Find("allies");
    if (!enemys || !enemys->IsArray() || !allies || !allies->IsObject()) {
        if (error) *error = "the document lacks the array \"enemys\" or the object \"allies\"";
        return std::nullopt;
    }
    ArmyDocument document;
    for (const MyJson::JsonValue& element : *enemys->AsArray()) {
        std::unique_ptr<BaseEnemyObj> record = ReadRecord(element, error);
        // Stops at the first bad record, so a caller never receives an army that is silently
        // shorter than the saved one.
        if (!record) return std::nullopt;
        document.enemys.push_back(std::move(record));
    }
    const std::optional<float> blood = NumberMember(*allies, "blood");
    const std::optional<float> power = NumberMember(*allies, "power");
    const std::optional<float> armor = NumberMember(*allies, "armor");
    if (!blood || !power || !armor) {
        if (error) *error = "\"allies\" lacks blood, power or armor";
        return std::nullopt;
    }
    // Filled by position: blood, power, armor, as FighterStats declares them.
    document.allies = {*blood, *power, *armor};
    return document;
}
