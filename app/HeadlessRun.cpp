#include "app/HeadlessRun.h"

#include <memory>

#include "app/Boot.h"
#include "app/ServerLink.h"
#include "content/scene/GameScene.h"
#include "engine/core/Scene.h"
#include "engine/data/Http.h"
#include "engine/input/ScriptedFinger.h"
#include "engine/util/Random.h"
#include "runner/LevelController.h"
#include "sdk/GameHelper.h"
#include "server/LogEventApi.h"

namespace app {
namespace {

// Longest wait for the last requests after the last level, so its events are not dropped unsent.
constexpr double kDrainSeconds = 5;

EventLogReport ReportEventLog(const ServerLink& link) {
    const Myapi::LogEventApi& events = Myapi::LogEventApi::Instance();
    EventLogReport report{events.counts.sent, events.counts.failed, events.counts.resent,
                          static_cast<int>(events.listLogEvent.size()), std::nullopt};
    if (const auto* device = kalvo::sdk::GameHelper::Instance)
        report.server = link.EventCount(device->deviceid);
    return report;
}

}  // namespace

std::string EventLogReport::Line() const {
    return "event log  sent " + std::to_string(sent) + "  failed " + std::to_string(failed) + "  resent " +
           std::to_string(resent) + "  queued " + std::to_string(queued) + "  server " +
           (server ? std::to_string(*server) : std::string("-"));
}

RunSummary RunHeadless(const RunOptions& options, const std::function<void(const LevelReport&)>& onLevel,
                       const std::function<void(const std::string&)>& onServer) {
    const ServerLink link(options.server, options.dataDir);
    if (onServer) onServer(link.Line());
    Boot boot(options.dataDir);
    engine::Random::InitState(options.seed);
    engine::Scene scene;
    Boot::AttachScene(scene);
    engine::ScriptedFinger& finger = engine::ScriptedFinger::Install(scene);
    const content::GameScene game = content::BuildGameScene(scene);
    if (LevelController* builder = game.builder.Get())
        builder->SetMapRandom(std::make_unique<engine::RandomStream>(options.seed));
    Autoplay autoplay(scene, game, finger);

    RunSummary summary;
    while (static_cast<int>(summary.levels.size()) < options.levels && !autoplay.stopped() &&
           (options.frames <= 0 || summary.frames < options.frames)) {
        const std::optional<LevelReport> report = autoplay.Step();
        // The game sets its frame rate at its first frame; an asked-for rate replaces it after that.
        if (++summary.frames == 1 && options.fps > 0) scene.SetTargetFrameRate(options.fps);
        if (!report) continue;
        summary.levels.push_back(*report);
        if (onLevel) onLevel(*report);
    }
    summary.stopped = autoplay.stopped();
    engine::HttpClient::Main().PollUntilIdle(kDrainSeconds);
    summary.eventLog = ReportEventLog(link);
    return summary;
}

}  // namespace app
