/*
 * Serves pictures by address, from the disk cache when possible and otherwise by one download at a
 * time. A cache hit calls back inside loadImage; a miss goes to _loadimage, which starts the
 * download or queues the request while another runs. OnDownloaded stores the result, calls back
 * and works through the queue in arrival order. A request whose download fails, or that needs one
 * while there is no Instance, ends without its callback.
 */
#include "sdk/ImageLoader.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/util/Log.h"
#include "sdk/ImageCache.h"

namespace kalvo::sdk {

void ImageLoader::Awake() {
    if (Instance && Instance != this) {
        engine::Destroy(&gameObject());
        return;
    }
    Instance = this;
    _cb = nullptr;
    listLoad.clear();
}

void ImageLoader::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void ImageLoader::loadImage(const std::string& url, int w, int h, onLoadImage cb) {
    engine::Log::Debug("imageLoader:=" + url);
    const std::filesystem::path& folder = engine::Application::persistentDataPath();
    if (!folder.empty()) {
        if (std::shared_ptr<engine::Texture2D> cached =
                ImageCache::Read(ImageCache::LoaderFile(folder, url), url)) {
            if (Instance) Instance->fromCache.push_back(url);
            if (cb) cb(ImageCache::SpriteOf(url, std::move(cached)));
            return;
        }
    }
    if (!Instance) {
        engine::Log::Debug("mysdk: imageLoader: no loader for " + url);
        return;
    }
    Instance->_loadimage(url, w, h, std::move(cb));
}

void ImageLoader::_loadimage(const std::string& url, int w, int h, onLoadImage cb) {
    if (isloading) {
        engine::Log::Debug("imageLoader: pending");
        Object4Imageloadder waiting;
        waiting.url = url;
        waiting.cb = std::move(cb);
        // The size only travels with the request; the picture is not scaled to it.
        waiting.wImg = w;
        waiting.hImg = h;
        listLoad.push_back(std::move(waiting));
        return;
    }
    isloading = true;
    _cb = std::move(cb);
    engine::Log::Debug("mysdk: imageLoader:l=" + url);
    // Completed from the download's own callback: a loader destroyed meanwhile drops it.
    ImageCache::Download(
        url, [self = engine::Ref<ImageLoader>(this), url](std::shared_ptr<engine::Texture2D> texture) {
            if (ImageLoader* loader = self.Get()) loader->OnDownloaded(url, std::move(texture));
        });
}

void ImageLoader::OnDownloaded(const std::string& url, std::shared_ptr<engine::Texture2D> texture) {
    // The busy flag and the callback are released before `done` runs, because `done` may call
    // loadImage; such a request can start its download at once, ahead of the queue.
    isloading = false;
    onLoadImage done = std::move(_cb);
    _cb = nullptr;
    if (texture) {
        engine::Log::Debug("mysdk: imageLoader: Success");
        downloaded.push_back(url);
        // Saved before the callback, so a request it makes for the same address hits the disk.
        const std::filesystem::path& folder = engine::Application::persistentDataPath();
        if (folder.empty() || !ImageCache::Write(ImageCache::LoaderFile(folder, url), url, *texture))
            engine::Log::Debug("mysdk: imageLoader: not cached " + url);
        if (done) done(ImageCache::SpriteOf(url, std::move(texture)));
    } else {
        engine::Log::Debug("mysdk: imageLoader: err");
    }
    // Requests served from the cache start no download, so the queue goes on until one does.
    while (Instance == this && !isloading && !listLoad.empty()) {
        // Taken off the queue before loadImage, whose callback may itself add entries.
        Object4Imageloadder next = std::move(listLoad.front());
        listLoad.pop_front();
        loadImage(next.url, next.wImg, next.hImg, std::move(next.cb));
    }
}

}  // namespace kalvo::sdk
