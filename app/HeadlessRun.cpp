#include "app/HeadlessRun.h"

#include "app/Boot.h"
#include "engine/core/Scene.h"
#include "engine/util/Format.h"
#include "engine/util/Random.h"

namespace app {

std::string RunSummary::Line() const {
    return engine::Format("crowdrun: {0} frames, {1} s simulated, {2} objects", frames, seconds,
                          static_cast<int>(objects));
}

RunSummary RunHeadless(const RunOptions& options) {
    Boot boot(options.dataDir);
    engine::Random::InitState(options.seed);
    engine::Scene scene;
    Boot::AttachScene(scene);
    scene.SetTargetFrameRate(options.fps);
    scene.CreateGameObject("Main Camera")->SetTag("MainCamera");
    scene.StepFrames(options.frames);
    return {scene.time().frameCount, scene.time().time, scene.ObjectCount()};
}

}  // namespace app
