/*
 * Installs the process-wide services when constructed and removes them when destroyed, so one
 * object should span a run and two should not overlap. Hooks that need a scene are added
 * separately through AttachScene.
 */
#include "app/Boot.h"

#include <glm/glm.hpp>

#include "content/FlagSprites.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/DataServices.h"
#include "engine/data/Http.h"
#include "engine/data/Prefs.h"
#include "engine/data/Resources.h"
#include "engine/input/Screen.h"
#include "engine/media/CameraScreen.h"
#include "platform/Services.h"
#include "sdk/FIRhelper.h"
#include "sdk/MutilLanguage.h"
#include "server/BaseApi.h"

namespace app {

Boot::Boot(const std::filesystem::path& dataDir) {
    engine::Prefs::Install(engine::Prefs::OpenFile(dataDir / "prefs.db"));
    engine::Application::SetPersistentDataPath(dataDir);
    // A run starts with no analytics queue, no loaded string tables and no request objects, even after
    // another run in the same process.
    kalvo::sdk::FIRhelper::ResetRunState();
    MutilLanguage::ResetInstance();
    Myapi::BaseApi::ResetAllInstances();
    engine::Resources::SetRoot(CROWDRUN_RESOURCES_DIR);
    content::RegisterFlagSprites();
    simulated = platform::Services::InstallSimulated(dataDir / "services.log");
    // A callback instead of a fixed size, so the screen is measured when the size is asked for.
    engine::CameraScreen::SetSource(
        [] { return glm::ivec2(engine::Screen::width(), engine::Screen::height()); });
}

Boot::~Boot() {
    // Requests are cancelled first, while the API instances and the save store are still in place;
    // the store and the data path go last.
    engine::HttpClient::Main().CancelAll();
    Myapi::BaseApi::ResetAllInstances();
    engine::CameraScreen::Reset();
    platform::Services::Reset();
    engine::Prefs::Install(nullptr);
    engine::Application::SetPersistentDataPath({});
}

void Boot::AttachScene(engine::Scene& scene) {
    engine::AttachDataServices(scene);
    platform::Services::AttachScene(scene);
}

}  // namespace app
