#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/IntervalLevelShowfull.h"

// The ads configuration of one region: pacing, daily budgets and the adapter order of each
// format. A new object starts from the configuration saved by the last selection ("cf_" keys of
// the preference store). Main thread only (it reads and writes the store).
class ObjectAdsCf final {
public:
    // Region code; the load sets it from the stored "cf_countrycode".
    std::string countrycode = "default";
    // Splash wait (remote "cf_show_splash_wait"); nothing reads it.
    int countWaitSplash = 6;
    // Banner type (remote "typeBanner").
    int typeBanner = 0;
    // Banner circle ids (tried in rotation) and fallback ids (tried in order after the circle).
    std::vector<int> bnStepShowCircle;
    std::vector<int> bnStepShowRe;
    // Native-ad ids (the scheduler ignores them).
    std::vector<int> nativeStepShow;
    int fullTotalOfday = 0;
    int fullLevelStart = 0;
    // Milliseconds between two interstitials.
    int fullDeltatime = 0;
    // N of the every-N-th rule when no row of `listIntervalShow` matches.
    int fullDefaultNumover = 2;
    // The every-N-th table, first match wins.
    std::vector<IntervalLevelShowfull> listIntervalShow;
    std::vector<int> fullStepShowCircle;
    std::vector<int> fullStepShowRe;
    int giftTotalOfday = 0;
    // Milliseconds between two rewarded ads.
    int giftDeltatime = 0;
    std::vector<int> giftStepShowCircle;
    std::vector<int> giftStepShowRe;
    // Stored and loaded; nothing else reads it.
    int typeLoadStart = 1;

    // The defaults, then the saved configuration (loadFromPlayerPrefs).
    explicit ObjectAdsCf(std::string code);

    // Reads every saved key with its default. A format with no adapter id at all gets the live
    // adapter's "cir:6". A stored interval row that does not read is dropped with a debug line.
    void loadFromPlayerPrefs();
    // Stores "cf_wait_splash" and the three formats' keys.
    void saveAllConfig() const;
    // Store "cf_step_banner" / the interstitial keys / the rewarded keys; a format's step string is
    // not written while both of its lists are empty.
    void saveBNConfig() const;
    void saveFullConfig() const;
    void saveGiftConfig() const;

    // Every format uses the live mediation adapter alone: a non-empty `step` makes the format's
    // lists read "cir:6", whatever it says; an empty one changes nothing.
    void parSerStepBN(std::string_view step);
    void parSerStepFull(std::string_view step);
    void parSerStepGift(std::string_view step);
    // A non-empty comma list replaces `nativeStepShow` with its integer items.
    void parSerStepNative(std::string_view step);
    // Replaces the every-N-th table with the accepted rows of `data` ("a,b,n;c,d,m"). Returns the
    // first row whose parts do not read as integers (that row is left out), or none.
    std::optional<std::string> parserIntervalnumoverfull(std::string_view data);
    // The interval string of `listIntervalShow`.
    [[nodiscard]] std::string listIntervaltoString() const;

    // Step-string grammar: groups separated by "#"; "cir:" + comma ids replaces `circle`, "re:" +
    // comma ids replaces `fallback`; other groups and items that are not integers are skipped.
    static void ParseStep(std::string_view step, std::vector<int>& circle, std::vector<int>& fallback);
    // "cir:a,b#re:c" ("re:c" alone when the circle is empty; "" when both are).
    [[nodiscard]] static std::string StepToString(const std::vector<int>& circle,
                                                  const std::vector<int>& fallback);
};
