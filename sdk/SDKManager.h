#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/media/Texture2D.h"

namespace kalvo::sdk {

// Counts launches, sets the frame rate and hosts the update prompt. Scene component with a static
// `Instance`; a later copy destroys itself. Main thread only.
class SDKManager final : public engine::Component {
public:
    // A picture handed back by the picture helpers; null when there is none.
    using PictureCallback = std::function<void(std::shared_ptr<engine::Texture2D> picture)>;

    // The live manager, null while there is none.
    inline static SDKManager* Instance = nullptr;
    // The launch count, saved "mem_gl_count_play".
    inline static int globalCountPlay = 0;

    bool isCoppyLauncherTemplate = true;
    // The object under whose transform the update prompt is created.
    engine::Ref<engine::GameObject> canvasUpdate;
    // The object of the update prompt once created.
    engine::Ref<engine::GameObject> updateGameController;
    // The screenshot callback of the latest request (each request also keeps its own).
    PictureCallback _cb;

    // A picture of the screen, taken after the end of the current frame and handed to `cb`. Each
    // request keeps its own callback. Headless, the picture is a clear texture of the screen's size.
    void Screenshot(PictureCallback cb);
    // Downloads the picture at `url` into the persistent-data folder as "image_" + the address's
    // Base64 text with every "/" removed + ".dat" (PNG), unless it is there already.
    void DownloadImage(const std::string& url);
    // As DownloadImage, handing the picture (from the file when there, else once downloaded) to
    // `cb`; a failed download hands back null.
    void DownloadImageWithCB(const std::string& url, PictureCallback cb);

    // Target frame rate := saved "cf_PFS_And_High" (default 40).
    static void changeFrameRate();
    // The resource of the update prompt.
    static constexpr std::string_view kUpdatePromptPath = "Update/PopupUpdate";

    // Shows the update prompt, created from kUpdatePromptPath under `canvasUpdate` the first time.
    void showUpdate(int verup, int status, const std::string& gameid, const std::string& link,
                    const std::string& title, const std::string& des);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace kalvo::sdk
