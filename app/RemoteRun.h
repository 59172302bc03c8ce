#pragma once

#include <filesystem>
#include <string>

namespace app {

// What the launch's remote configuration and pictures came to.
struct RemoteReport {
    std::string fetch = "pending";  // "success", "failure", "throttled" or "pending"
    int keysRead = 0;
    std::string promo;      // the package first offered in the menu; empty: none
    std::string promoIcon;  // "download", "cache" or "none"
    int updatePrompts = 0;
    int imagesDownloaded = 0;
    int imagesFromCache = 0;
    // "remote: fetch success, 34 keys read; promo com.kalvo.sim.skyracer (icon download); update
    // prompts 1; images 1 downloaded, 0 from cache".
    [[nodiscard]] std::string Line() const;
};

// The default remote configuration document of a run.
[[nodiscard]] std::filesystem::path DefaultRemoteConfig();
// Whether `path` holds a remote configuration document (a JSON object); `error` says why not.
[[nodiscard]] bool CheckRemoteConfig(const std::filesystem::path& path, std::string* error);

// Hands the run's remote configuration to the remote-configuration stand-in: the document at
// `document` (the default one when empty) with every "{assets}" replaced by `assetsUrl` (an address
// nothing answers on when empty), or a failing fetch for "off" or a document that does not read.
void ConfigureRemote(const std::string& document, const std::string& assetsUrl);
// The report of the run so far: the fetch and keys from the service journal, the pictures from the
// image loader, `promo` with its icon at `promoIconUrl` and the `prompts` the autoplay saw.
[[nodiscard]] RemoteReport ReportRemote(const std::string& promoIconUrl, std::string promo, int prompts);

}  // namespace app
