#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Resources.h"
#include "engine/media/Renderer.h"
#include "engine/ui/Image.h"

namespace kalvo::sdk {

// What a finished image load hands back.
using onLoadImage = std::function<void(const engine::Sprite& sprite)>;

// A request waiting for the download in progress.
struct Object4Imageloadder {
    int type = 0;
    std::string url;
    engine::Ref<engine::Image> img;
    engine::Ref<engine::Renderer> spRender;
    onLoadImage cb;
    int wImg = 0;
    int hImg = 0;
};

// Remote images for the interface, one download at a time, every downloaded image kept on disk
// (see ImageCache) so later requests, also in later runs, are served at once. Scene component with
// a static `Instance`; a second copy destroys its object. Main thread.
class ImageLoader final : public engine::Component {
public:
    inline static ImageLoader* Instance = nullptr;

    // The callback of the download in progress.
    onLoadImage _cb;
    // A download is in progress.
    bool isloading = false;
    // The waiting requests, oldest first.
    std::deque<Object4Imageloadder> listLoad;

    // Logs "imageLoader:=" + url. A cached image is handed to `cb` before this returns (its own
    // size replaces `w` × `h`); otherwise the image is downloaded, or the request waits for the
    // download in progress. A failed download calls nothing back. Without a loader only cached
    // images are served.
    static void loadImage(const std::string& url, int w, int h, onLoadImage cb);

    // What this run served: addresses downloaded and addresses served from the cache, in order.
    std::vector<std::string> downloaded;
    std::vector<std::string> fromCache;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Starts the download of `url`, or queues the request while one runs.
    void _loadimage(const std::string& url, int w, int h, onLoadImage cb);
    void OnDownloaded(const std::string& url, std::shared_ptr<engine::Texture2D> texture);
};

}  // namespace kalvo::sdk
