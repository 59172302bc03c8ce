/*
 * Reads a JSON object whose members are ad regions and rebuilds the region table from it, one
 * configuration per member. ReadAdsRegions checks the document, clears the table and runs each
 * member through three readers in a fixed order: required numbers, step lists, then app-open
 * settings. They share a MemberReader, which looks up keys and remembers the first error. That
 * error stops the whole reading: regions completed earlier stay in the table, and preferences
 * already written stay written.
 */
#include "ads/AdsRegionReader.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "ads/AdsText.h"
#include "core/JsonDecoder.h"
#include "engine/data/Prefs.h"
#include "sdk/GameHelper.h"

namespace kalvo::sdk {
namespace {

using MyJson::JsonObject;
using MyJson::JsonValue;

// A member's value read as an int, or the reason it cannot be.
struct IntRead {
    // Empty exactly when error holds the reason.
    std::optional<int> value;
    std::string error;
};

// Accepts a JSON number or a text that parses as one, so 15 and "15" read alike.
IntRead ToInt(const JsonValue& value) {
    std::optional<double> number = value.AsNumber();
    if (!number) {
        if (const std::string* text = value.AsString()) number = AdsText::ParseJsonNumber(*text);
        if (!number) return {std::nullopt, "is not a number"};
    }
    // The default rounding mode: to the nearest, an exact half to the even neighbour.
    const double rounded = std::nearbyint(*number);
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    // The test must come before the cast below, which is undefined for values an int cannot hold.
    if (!(rounded >= std::numeric_limits<std::int32_t>::min() &&
          rounded <= std::numeric_limits<std::int32_t>::max()))
        return {std::nullopt, "is outside the 32-bit range"};
    return {static_cast<int>(rounded), {}};
}

// Seconds to milliseconds without overflow, kept within [0, INT32_MAX].
int SecondsToMs(int seconds) {
    // Widened before multiplying: 3000000 s is 3000000000 ms, which would overflow an int and is
    // cut to 2147483647 instead. Negative seconds give 0.
    const std::int64_t ms = static_cast<std::int64_t>(seconds) * 1000;
    if (ms < 0) return 0;
    return ms > std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max()
                                                         : static_cast<int>(ms);
}

// Reads the keys of one region member in their fixed order.
class MemberReader {
public:
    // The region name is copied, but the entry is held by reference, so the decoded document must
    // outlive the reader.
    MemberReader(std::string_view region, const JsonObject& entry) : region(region), entry(entry) {}

    // A required number: false (and `error`) when missing or unreadable.
    bool Required(std::string_view key, int& out) {
        const JsonValue* value = entry.Find(key);
        if (!value) return Fail(key, "is missing");
        return Read(key, *value, out);
    }
    // An optional number: true and `out` set when present and readable; false otherwise (check
    // `failed()`).
    bool Optional(std::string_view key, int& out) {
        const JsonValue* value = entry.Find(key);
        return value && Read(key, *value, out);
    }
    // An optional text.
    bool OptionalText(std::string_view key, std::string& out) {
        const JsonValue* value = entry.Find(key);
        if (!value) return false;
        const std::string* text = value->AsString();
        // Unlike the numeric keys, no conversion is tried here: a number where text is expected is
        // an error.
        if (!text) return Fail(key, "is not a string");
        out = *text;
        return true;
    }
    // Keeps only the first error, so a later failure cannot hide the cause. Returning false lets
    // callers pass the result straight on.
    bool Fail(std::string_view key, std::string_view why) {
        if (!error)
            error = "ads region \"" + region + "\": key \"" + std::string(key) + "\" " + std::string(why);
        return false;
    }
    [[nodiscard]] bool failed() const { return error.has_value(); }

    std::optional<std::string> error;

private:
    bool Read(std::string_view key, const JsonValue& value, int& out) {
        IntRead read = ToInt(value);
        if (!read.value) return Fail(key, read.error);
        // Written only on success, so a missing or unreadable key leaves the caller's default in
        // place.
        out = *read.value;
        return true;
    }

    std::string region;
    const JsonObject& entry;
};

// The app-open settings one member hands to the plugin.
struct AppOpenSettings {
    int type = 0;
    // -1 stands for "not given"; unless the member supplies another value, nothing is handed to
    // GameHelper.
    int showAt = -1;
    int showFirstOpen = 0;
    int deltaTime = 30;
};

// The tests stop at the first failing key, so their order decides which key the error names. Both
// intervals arrive in seconds and are stored in milliseconds: 30 becomes 30000.
bool ReadRequired(MemberReader& reader, ObjectAdsCf& config) {
    int fullDeltaSeconds = 0;
    int giftDeltaSeconds = 0;
    if (!reader.Required("typeBanner", config.typeBanner) ||
        !reader.Required("fullTotalOfday", config.fullTotalOfday) ||
        !reader.Required("fullLevelStart", config.fullLevelStart) ||
        !reader.Required("defaultFullNumover", config.fullDefaultNumover) ||
        !reader.Required("fullDeltatime", fullDeltaSeconds))
        return false;
    config.fullDeltatime = SecondsToMs(fullDeltaSeconds);
    if (!reader.Required("giftTotalOfday", config.giftTotalOfday) ||
        !reader.Required("giftDeltatime", giftDeltaSeconds))
        return false;
    config.giftDeltatime = SecondsToMs(giftDeltaSeconds);
    return true;
}

bool ReadSteps(MemberReader& reader, ObjectAdsCf& config) {
    engine::Prefs& prefs = engine::Prefs::Installed();
    int number = 0;
    std::string text;
    // AdsHelper::showBanner reads this key as the lowest Android build that gets a banner. The
    // preference is not kept per region, so the last member that carries it decides.
    if (reader.Optional("Sdk_version_show_banner", number)) prefs.SetInt("android_build_ver_show_bn", number);
    if (reader.failed()) return false;
    if (reader.OptionalText("interval_showfull", text)) {
        // The parser hands back the first thing it could not read, if any, and that row is quoted
        // in the error.
        if (auto bad = config.parserIntervalnumoverfull(text))
            return reader.Fail("interval_showfull", "has a row that does not read: \"" + *bad + "\"");
    }
    if (reader.failed()) return false;
    if (reader.OptionalText("step_show_banner", text)) config.parSerStepBN(text);
    if (reader.OptionalText("step_show_native", text)) config.parSerStepNative(text);
    if (reader.OptionalText("step_show_full", text)) config.parSerStepFull(text);
    if (reader.OptionalText("step_show_gift", text)) config.parSerStepGift(text);
    // A step key of the wrong type does not stop the ones after it; the check here catches it, and
    // the caller then drops this configuration.
    return !reader.failed();
}

bool ReadAppOpen(MemberReader& reader, ObjectAdsCf& config, AppOpenSettings& appOpen) {
    engine::Prefs& prefs = engine::Prefs::Installed();
    int number = 0;
    if (reader.Optional("cf_show_splash_wait", config.countWaitSplash))
        prefs.SetInt("cf_wait_splash", config.countWaitSplash);
    // Optional also returns false for a key that is simply absent, so only failed() tells an error
    // apart. Checking after each key keeps later preferences from being written once one is
    // unreadable.
    if (reader.failed()) return false;
    if (reader.Optional("cf_open_ad_type", appOpen.type)) prefs.SetInt("cf_open_ad_type", appOpen.type);
    if (reader.failed()) return false;
    (void)reader.Optional("cf_open_ad_showat", appOpen.showAt);
    if (reader.failed()) return false;
    (void)reader.Optional("cf_open_ad_show_firstopen", appOpen.showFirstOpen);
    if (reader.failed()) return false;
    (void)reader.Optional("cf_open_ad_deltime", appOpen.deltaTime);
    if (reader.failed()) return false;
    if (reader.Optional("cf_open_ad_level_show", number)) prefs.SetInt("cf_open_ad_level_show", number);
    if (reader.failed()) return false;
    if (reader.Optional("cf_count_open_show_ads_open", number))
        prefs.SetInt("cf_count_open_show_ads_open", number);
    return !reader.failed();
}

}  // namespace

AdsRegionReading ReadAdsRegions(std::string_view text, AdsRegionTable& regions, int appOpenTypeDefault) {
    AdsRegionReading reading;
    // Empty text and a JSON null both count as nothing to read: no error is set and the existing
    // table stays.
    if (text.empty()) return reading;
    const JsonValue document = MyJson::JsonDecoder::DecodeText(text);
    if (document.IsNull()) return reading;
    const JsonObject* members = document.AsObject();
    if (!members) {
        reading.error = "ads regions: the document is not an object";
        return reading;
    }
    // Cleared only once the document is known to be an object, so an unusable one leaves the old
    // regions in force. From here on rebuilt is true even if a member fails later, and a caller
    // can see it together with an error.
    regions.clear();
    reading.rebuilt = true;
    for (const auto& [name, value] : *members) {
        const JsonObject* entry = value.AsObject();
        if (!entry) {
            reading.error = "ads region \"" + name + "\": the entry is not an object";
            return reading;
        }
        auto config = std::make_shared<ObjectAdsCf>(name);
        MemberReader reader(name, *entry);
        AppOpenSettings appOpen;
        // Used when the member has no cf_open_ad_type; in that case the preference is not written
        // either.
        appOpen.type = appOpenTypeDefault;
        if (!ReadRequired(reader, *config) || !ReadSteps(reader, *config) ||
            !ReadAppOpen(reader, *config, appOpen)) {
            reading.error = reader.error;
            return reading;
        }
        if (appOpen.showAt != -1)
            GameHelper::configAppOpenAd(appOpen.type, appOpen.showAt, appOpen.showFirstOpen,
                                        appOpen.deltaTime);
        // Stored only after all three readers succeed, so the table holds no half-read region.
        regions[name] = std::move(config);
    }
    return reading;
}

}  // namespace kalvo::sdk
