#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace kalvo::sdk {

// Counts launches, sets the frame rate and hosts the update prompt. Scene component with a static
// `Instance`; a later copy destroys itself. Main thread only.
class SDKManager final : public engine::Component {
public:
    // The live manager, null while there is none.
    inline static SDKManager* Instance = nullptr;
    // The launch count, saved "mem_gl_count_play".
    inline static int globalCountPlay = 0;

    bool isCoppyLauncherTemplate = true;
    // The object under whose transform the update prompt is created.
    engine::Ref<engine::GameObject> canvasUpdate;
    // The object of the update prompt once created.
    engine::Ref<engine::GameObject> updateGameController;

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
