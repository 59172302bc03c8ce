/*
 * Feeds a run's configuration document to the simulated remote configuration service and later
 * sums up what came of it. ConfigureRemote reads the document, fills in the picture address and
 * sets either the values or a failing fetch. ReportRemote then gathers the result from the service
 * journal and the image loader, so it describes only what has happened by the time it is called.
 */
#include "app/RemoteRun.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <memory>
#include <sstream>
#include <string_view>
#include <vector>

#include "platform/CallJournal.h"
#include "platform/Services.h"
#include "platform/SimulatedRemoteConfig.h"
#include "sdk/ImageLoader.h"

namespace app {

namespace {

// Where the pictures are said to be when the run serves none: a port nothing listens on.
constexpr std::string_view kNoAssets = "http://127.0.0.1:9";

// A file that cannot be opened gives an empty string, so callers that need to tell the two apart
// test the file themselves.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    // The cast to unsigned char matters because tolower is undefined for negative char values.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

}  // namespace

void ConfigureRemote(const std::string& document, const std::string& assetsUrl) {
    const std::string_view assets = assetsUrl.empty() ? kNoAssets : std::string_view(assetsUrl);
    auto* remote = dynamic_cast<platform::SimulatedRemoteConfig*>(&platform::Services::RemoteConfig());
    // With another kind of service behind the interface there is nothing to configure, and the
    // call has no effect.
    if (!remote) return;
    if (document == "off") {
        remote->SetFetchOutcome(platform::LastFetchStatus::Failure);
        return;
    }
    const std::filesystem::path path =
        document.empty() ? DefaultRemoteConfig() : std::filesystem::path(document);
    std::string text = ReadText(path);
    constexpr std::string_view kPlaceholder = "{assets}";
    // The search resumes after the inserted address, so an address that itself contained the
    // placeholder could not loop forever.
    for (std::size_t at = text.find(kPlaceholder); at != std::string::npos;
         at = text.find(kPlaceholder, at + assets.size()))
        text.replace(at, kPlaceholder.size(), assets);
    std::string error;
    if (!remote->SetValuesFromJson(text, &error)) remote->SetFetchOutcome(platform::LastFetchStatus::Failure);
}

RemoteReport ReportRemote(const std::string& promoIconUrl, std::string promo, int prompts) {
    RemoteReport report;
    const platform::CallJournal& journal = platform::Services::Journal();
    // The last finished fetch wins; with none in the journal the report keeps its "pending"
    // default.
    for (const platform::JournalEntry& entry : journal.Calls("remoteconfig"))
        if (entry.call == "fetchDone") report.fetch = Lower(entry.args);
    report.keysRead = journal.Count("remoteconfig", "getValue");
    report.promo = std::move(promo);
    report.updatePrompts = prompts;
    report.promoIcon = "none";
    // Without a loader the picture counts stay 0 and the icon stays "none".
    if (const kalvo::sdk::ImageLoader* loader = kalvo::sdk::ImageLoader::Instance) {
        report.imagesDownloaded = static_cast<int>(loader->downloaded.size());
        report.imagesFromCache = static_cast<int>(loader->fromCache.size());
        const auto has = [&](const std::vector<std::string>& urls) {
            return std::find(urls.begin(), urls.end(), promoIconUrl) != urls.end();
        };
        // A picture found in both lists counts as a download.
        if (has(loader->downloaded))
            report.promoIcon = "download";
        else if (has(loader->fromCache))
            report.promoIcon = "cache";
    }
    return report;
}

std::string RemoteReport::Line() const {
    return "remote: fetch " + fetch + ", " + std::to_string(keysRead) + " keys read; promo " +
           (promo.empty() ? "none" : promo + " (icon " + promoIcon + ")") + "; update prompts " +
           std::to_string(updatePrompts) + "; images " + std::to_string(imagesDownloaded) + " downloaded, " +
           std::to_string(imagesFromCache) + " from cache";
}

std::filesystem::path DefaultRemoteConfig() {
    return std::filesystem::path(CROWDRUN_RESOURCES_DIR) / "RemoteConfig" / "crowdrun.json";
}

bool CheckRemoteConfig(const std::filesystem::path& path, std::string* error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        if (error) *error = "cannot read " + path.string();
        return false;
    }
    // The probe writes to a journal of its own, so checking a document adds nothing to the run's
    // counts.
    platform::SimulatedRemoteConfig probe(std::make_shared<platform::CallJournal>());
    return probe.SetValuesFromJson(ReadText(path), error);
}

}  // namespace app
