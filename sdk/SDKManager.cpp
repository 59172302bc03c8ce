/*
 * Keeps one live SDKManager, counts the runs in which it woke, and serves pictures, the frame rate
 * and the update prompt. Awake settles which instance stays before Start applies the frame rate.
 * Picture requests answer through a callback, which may run before the call returns or later.
 */
#include "sdk/SDKManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/data/Prefs.h"
#include "engine/data/Resources.h"
#include "engine/input/Screen.h"
#include "engine/util/Log.h"
#include "sdk/ImageCache.h"
#include "sdk/UpdateGameController.h"

namespace kalvo::sdk {

void SDKManager::Awake() {
    // A second instance leaves before the counter is touched, so it does not add to the play
    // count.
    if (Instance && Instance != this) {
        engine::Destroy(this);
        return;
    }
    Instance = this;
    engine::Prefs& prefs = engine::Prefs::Installed();
    globalCountPlay = prefs.GetInt("mem_gl_count_play", 0) + 1;
    prefs.SetInt("mem_gl_count_play", globalCountPlay);
}

void SDKManager::Start() {
    changeFrameRate();
}

void SDKManager::OnDestroy() {
    // A discarded duplicate must not clear the pointer to the instance that stays.
    if (Instance == this) Instance = nullptr;
}

void SDKManager::Screenshot(PictureCallback cb) {
    _cb = cb;
    engine::Scene* scene = engine::Scene::Current();
    // Without a scene there is no frame hook, and the callback is never called.
    if (!scene) return;
    // One end-of-frame hook per request, removed once it has run.
    auto id = std::make_shared<int>(0);
    *id = scene->AddPhaseHook(engine::FramePhase::Cleanup, [scene, id, cb = std::move(cb)] {
        // `id` is shared because this closure is built before AddPhaseHook returns the number it
        // has to remove.
        scene->RemovePhaseHook(*id);
        auto picture = std::make_shared<engine::Texture2D>(engine::Screen::width(), engine::Screen::height());
        if (cb) cb(std::move(picture));
    });
}

void SDKManager::DownloadImage(const std::string& url) {
    DownloadImageWithCB(url, nullptr);
}

void SDKManager::DownloadImageWithCB(const std::string& url, PictureCallback cb) {
    const std::filesystem::path& folder = engine::Application::persistentDataPath();
    const std::filesystem::path file =
        folder.empty() ? std::filesystem::path() : ImageCache::PictureFile(folder, url);
    // An empty path means there is no data folder; both the read here and the write after the
    // download are then skipped.
    if (!file.empty()) {
        if (std::shared_ptr<engine::Texture2D> kept = ImageCache::Read(file, url)) {
            if (cb) cb(std::move(kept));
            return;
        }
    }
    ImageCache::Download(url, [self = engine::Ref<SDKManager>(this), url, file,
                               cb = std::move(cb)](std::shared_ptr<engine::Texture2D> picture) {
        // The manager may be destroyed while the download runs; the callback is then dropped.
        if (!self) return;
        // Failing to keep the file is only logged. The picture, even a null one, still goes to the
        // callback.
        if (picture && !file.empty() && !ImageCache::Write(file, url, *picture))
            engine::Log::Debug("mysdk: DownloadImage: not kept " + url);
        if (cb) cb(std::move(picture));
    });
}

void SDKManager::changeFrameRate() {
    // parserOtherConfig stores this same key, so calling this again after a fetch applies the
    // remote rate; 40 holds until a value is stored.
    engine::Application::SetTargetFrameRate(engine::Prefs::Installed().GetInt("cf_PFS_And_High", 40));
    engine::Log::Debug("mysdk: Android set pfs=40");
}

void SDKManager::showUpdate(int verup, int status, const std::string& gameid, const std::string& link,
                            const std::string& title, const std::string& des) {
    // The prompt is created on first need and reused by later calls while it exists.
    if (!updateGameController) {
        const engine::Template prompt = engine::Resources::LoadTemplate(kUpdatePromptPath);
        if (!prompt) {
            engine::Log::Debug("mysdk: no update prompt at " + std::string(kUpdatePromptPath));
            return;
        }
        engine::GameObject* parent = canvasUpdate.Get();
        updateGameController = engine::Instantiate(prompt, parent ? &parent->transform() : nullptr);
    }
    engine::GameObject* object = updateGameController.Get();
    auto* controller = object ? object->GetComponent<UpdateGameController>() : nullptr;
    if (controller) controller->showUpdate(verup, status, gameid, link, title, des);
}

}  // namespace kalvo::sdk
