/*
 * Loads a region's ad settings from the preference store, parses their compact text forms into
 * lists, and writes them back. Loading sends the banner, full-screen and gift step strings through
 * ParseLiveStep, which uses the text only to see whether it is empty, then EnsureAdapter fills a
 * format still without ids. Saving rebuilds the strings with StepToString and
 * listIntervaltoString, whose output the parsers here can read. Native ids take a simpler path, as
 * a plain comma list.
 */
#include "ads/ObjectAdsCf.h"

#include "ads/AdsText.h"
#include "engine/data/Prefs.h"
#include "engine/util/Log.h"

using kalvo::sdk::AdsText;

namespace {

// What every format's step parser reads, whatever it was given: the live mediation adapter alone.
constexpr std::string_view kLiveAdapterStep = "cir:6";

engine::Prefs& Store() {
    return engine::Prefs::Installed();
}

// Items that are not integers are skipped and order and duplicates are kept: "6, x,10,6" gives 6,
// 10, 6. An empty list text gives no ids.
std::vector<int> ParseIds(std::string_view list) {
    std::vector<int> ids;
    for (std::string_view item : AdsText::Split(list, ','))
        if (const auto id = AdsText::ParseInt32(item)) ids.push_back(*id);
    return ids;
}

std::string JoinIds(const std::vector<int>& ids) {
    std::string text;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i > 0) text += ',';
        text += std::to_string(ids[i]);
    }
    return text;
}

void ParseLiveStep(std::string_view step, std::vector<int>& circle, std::vector<int>& fallback) {
    if (step.empty()) return;
    // The fixed text has no "re:" group, so `circle` is replaced while `fallback` keeps what it
    // held.
    ObjectAdsCf::ParseStep(kLiveAdapterStep, circle, fallback);
}

void EnsureAdapter(std::vector<int>& circle, std::vector<int>& fallback) {
    // Covers a stored step string that is empty: the parser ignores it, which would leave a new
    // object's format with no adapter to try.
    if (circle.empty() && fallback.empty()) ObjectAdsCf::ParseStep(kLiveAdapterStep, circle, fallback);
}

}  // namespace

ObjectAdsCf::ObjectAdsCf(std::string code) : countrycode(std::move(code)) {
    loadFromPlayerPrefs();
}

void ObjectAdsCf::loadFromPlayerPrefs() {
    engine::Prefs& prefs = Store();
    countrycode = prefs.GetString("cf_countrycode", "default");
    countWaitSplash = prefs.GetInt("cf_wait_splash", 6);
    typeBanner = prefs.GetInt("cf_typeBanner", 0);
    parSerStepBN(prefs.GetString("cf_step_banner", kLiveAdapterStep));
    parSerStepNative(prefs.GetString("cf_step_native", "0,10"));
    fullTotalOfday = prefs.GetInt("cf_fullTotalOfday", 200);
    fullLevelStart = prefs.GetInt("cf_fullLevelStart", 2);
    fullDefaultNumover = prefs.GetInt("cf_fulldefaultnumover", 1);
    // A bad row does not stop the load: the readable rows are already in the table, and only the
    // first bad one is logged.
    if (auto bad = parserIntervalnumoverfull(prefs.GetString("cf_fullNumover", "")))
        engine::Log::Debug("mysdk: ads config: stored interval row \"" + *bad + "\" does not read; dropped");
    fullDeltatime = prefs.GetInt("cf_fullDeltatime", 30000);
    typeLoadStart = prefs.GetInt("cf_type_full_start", 1);
    parSerStepFull(prefs.GetString("cf_step_full", kLiveAdapterStep));
    giftTotalOfday = prefs.GetInt("cf_giftTotalOfday", 200);
    giftDeltatime = prefs.GetInt("cf_giftDeltatime", 30000);
    parSerStepGift(prefs.GetString("cf_step_gift", kLiveAdapterStep));
    // These run after the step strings are parsed, since they act only on formats whose two lists
    // are still empty. Native ids get no such default.
    EnsureAdapter(bnStepShowCircle, bnStepShowRe);
    EnsureAdapter(fullStepShowCircle, fullStepShowRe);
    EnsureAdapter(giftStepShowCircle, giftStepShowRe);
}

void ObjectAdsCf::saveAllConfig() const {
    Store().SetInt("cf_wait_splash", countWaitSplash);
    saveBNConfig();
    saveFullConfig();
    saveGiftConfig();
}

void ObjectAdsCf::saveBNConfig() const {
    // Returning here keeps the stored order instead of replacing it with an empty string.
    if (bnStepShowCircle.empty() && bnStepShowRe.empty()) return;
    Store().SetString("cf_step_banner", StepToString(bnStepShowCircle, bnStepShowRe));
}

void ObjectAdsCf::saveFullConfig() const {
    engine::Prefs& prefs = Store();
    prefs.SetInt("cf_fullTotalOfday", fullTotalOfday);
    prefs.SetInt("cf_fullLevelStart", fullLevelStart);
    prefs.SetInt("cf_fulldefaultnumover", fullDefaultNumover);
    prefs.SetString("cf_fullNumover", listIntervaltoString());
    prefs.SetInt("cf_fullDeltatime", fullDeltatime);
    prefs.SetInt("cf_type_full_start", typeLoadStart);
    // The pacing values above are written even when there are no ids; only the step string is held
    // back.
    if (fullStepShowCircle.empty() && fullStepShowRe.empty()) return;
    prefs.SetString("cf_step_full", StepToString(fullStepShowCircle, fullStepShowRe));
}

void ObjectAdsCf::saveGiftConfig() const {
    engine::Prefs& prefs = Store();
    prefs.SetInt("cf_giftTotalOfday", giftTotalOfday);
    prefs.SetInt("cf_giftDeltatime", giftDeltatime);
    if (giftStepShowCircle.empty() && giftStepShowRe.empty()) return;
    prefs.SetString("cf_step_gift", StepToString(giftStepShowCircle, giftStepShowRe));
}

void ObjectAdsCf::parSerStepBN(std::string_view step) {
    ParseLiveStep(step, bnStepShowCircle, bnStepShowRe);
}

void ObjectAdsCf::parSerStepFull(std::string_view step) {
    ParseLiveStep(step, fullStepShowCircle, fullStepShowRe);
}

void ObjectAdsCf::parSerStepGift(std::string_view step) {
    ParseLiveStep(step, giftStepShowCircle, giftStepShowRe);
}

void ObjectAdsCf::parSerStepNative(std::string_view step) {
    if (step.empty()) return;
    // A non-empty text without a single integer, such as "x", empties the list, whereas an empty
    // text leaves it alone.
    nativeStepShow = ParseIds(step);
}

std::optional<std::string> ObjectAdsCf::parserIntervalnumoverfull(std::string_view data) {
    // Clearing comes before the empty check, so an empty text removes the whole table.
    listIntervalShow.clear();
    std::optional<std::string> firstBad;
    if (data.empty()) return firstBad;
    for (std::string_view item : AdsText::Split(data, ';')) {
        IntervalLevelShowfull row;
        if (!row.fromStringData(item)) {
            // The row is copied into its own string because `item` is a view into `data`, which
            // may be gone when the caller reads the result.
            if (!firstBad) firstBad = std::string(item);
            continue;
        }
        // For "1,5,2;x,9,3;8,8,4" only the first row is kept. The second is returned as bad, and
        // the third is dropped without a report, since it reads as integers but its end is not
        // above its start.
        if (row.accepted()) listIntervalShow.push_back(row);
    }
    return firstBad;
}

std::string ObjectAdsCf::listIntervaltoString() const {
    std::string text;
    for (std::size_t i = 0; i < listIntervalShow.size(); ++i) {
        if (i > 0) text += ';';
        text += listIntervalShow[i].toString();
    }
    return text;
}

void ObjectAdsCf::ParseStep(std::string_view step, std::vector<int>& circle, std::vector<int>& fallback) {
    // "cir:6,10#re:0" gives circle 6, 10 and fallback 0. A missing group leaves its list as it
    // was, "cir:" with nothing after it empties the list, and when a group is repeated the last
    // one wins.
    for (std::string_view part : AdsText::Split(step, '#')) {
        if (part.starts_with("cir:")) {
            circle = ParseIds(part.substr(4));
        } else if (part.starts_with("re:")) {
            fallback = ParseIds(part.substr(3));
        }
    }
}

std::string ObjectAdsCf::StepToString(const std::vector<int>& circle, const std::vector<int>& fallback) {
    std::string text;
    if (!circle.empty()) text = "cir:" + JoinIds(circle);
    // The "#" is needed only after a circle group: circle 6 with fallback 0, 10 gives
    // "cir:6#re:0,10", and without the circle it is "re:0,10".
    if (!fallback.empty()) text += (circle.empty() ? "re:" : "#re:") + JoinIds(fallback);
    return text;
}
