/*
 * Keeps one process-wide slot for each phone service and hands out references to what is in it,
 * filling an empty slot with a simulated service on first use. Simulated services made here record
 * into one shared journal, itself created on demand. The scene hook looks the slots up again in
 * every frame, so it follows replacements without being attached again. Replacing or resetting a
 * service destroys the old object, so references taken from a getter must not be kept across
 * either.
 */
#include "platform/Services.h"

#include "engine/core/Scene.h"
#include "engine/data/Prefs.h"
#include "platform/SimulatedAdMediation.h"
#include "platform/SimulatedAnalytics.h"
#include "platform/SimulatedAndroidPlugin.h"
#include "platform/SimulatedAttribution.h"
#include "platform/SimulatedEngineAnalytics.h"
#include "platform/SimulatedPush.h"
#include "platform/SimulatedRemoteConfig.h"
#include "platform/SimulatedSignIn.h"
#include "platform/SimulatedStore.h"

namespace platform {
namespace {

// The journal comes first because members are destroyed in reverse order: at program exit the
// services go before this reference to it.
struct Installed {
    std::shared_ptr<CallJournal> journal;
    std::unique_ptr<AnalyticsService> analytics;
    std::unique_ptr<EngineAnalytics> engineAnalytics;
    std::unique_ptr<PushService> push;
    std::unique_ptr<AttributionService> attribution;
    std::unique_ptr<AndroidPlugin> android;
    std::unique_ptr<AdMediationService> adMediation;
    std::unique_ptr<RemoteConfigService> remoteConfig;
    std::unique_ptr<SignInService> signIn;
    std::unique_ptr<StoreService> store;
};

// Creates a simulated service on `journal`, installs it in `slot` and returns it.
template <class Simulated, class Slot>
Simulated* InstallOne(Slot& slot, const std::shared_ptr<CallJournal>& journal) {
    // The slot holds only the interface type, so the pointer to the concrete class is taken before
    // ownership moves; afterwards `service` is null.
    auto service = std::make_unique<Simulated>(journal);
    Simulated* raw = service.get();
    slot = std::move(service);
    return raw;
}

// A static inside the function is built on the first call, so the slots exist even when a getter
// runs during another file's static initialisation.
Installed& State() {
    static Installed installed;
    return installed;
}

std::shared_ptr<CallJournal> SharedJournal() {
    Installed& state = State();
    if (!state.journal) state.journal = std::make_shared<CallJournal>();
    return state.journal;
}

// A getter that finds its slot empty fills it with the simulated service, recording into the
// shared journal; the other slots stay as they are.
template <class Simulated, class T>
T& Ensure(std::unique_ptr<T> Installed::*slot) {
    Installed& state = State();
    // The member pointer selects the slot, which lets one body serve the getters. The journal is
    // asked for only when a service has to be made, so reading a filled slot never creates one.
    if (!(state.*slot)) state.*slot = std::make_unique<Simulated>(SharedJournal());
    return *(state.*slot);
}

}  // namespace

AnalyticsService& Services::Analytics() {
    return Ensure<SimulatedAnalytics>(&Installed::analytics);
}
EngineAnalytics& Services::EngineAnalyticsService() {
    return Ensure<SimulatedEngineAnalytics>(&Installed::engineAnalytics);
}
PushService& Services::Push() {
    return Ensure<SimulatedPush>(&Installed::push);
}
AttributionService& Services::Attribution() {
    return Ensure<SimulatedAttribution>(&Installed::attribution);
}
AndroidPlugin& Services::Android() {
    return Ensure<SimulatedAndroidPlugin>(&Installed::android);
}

AdMediationService& Services::AdMediation() {
    return Ensure<SimulatedAdMediation>(&Installed::adMediation);
}
RemoteConfigService& Services::RemoteConfig() {
    return Ensure<SimulatedRemoteConfig>(&Installed::remoteConfig);
}
SignInService& Services::SignIn() {
    return Ensure<SimulatedSignIn>(&Installed::signIn);
}
StoreService& Services::Store() {
    return Ensure<SimulatedStore>(&Installed::store);
}

CallJournal& Services::Journal() {
    // The locator keeps its own share of the journal, so the reference holds until Reset or
    // InstallSimulated drops that share.
    return *SharedJournal();
}

void Services::Install(std::unique_ptr<AnalyticsService> service) {
    // The assignment destroys the previous service before returning, which for a simulated one
    // includes ending its thread.
    State().analytics = std::move(service);
}
void Services::Install(std::unique_ptr<EngineAnalytics> service) {
    State().engineAnalytics = std::move(service);
}
void Services::Install(std::unique_ptr<PushService> service) {
    State().push = std::move(service);
}
void Services::Install(std::unique_ptr<AttributionService> service) {
    State().attribution = std::move(service);
}
void Services::Install(std::unique_ptr<AndroidPlugin> service) {
    State().android = std::move(service);
}
void Services::Install(std::unique_ptr<AdMediationService> service) {
    State().adMediation = std::move(service);
}
void Services::Install(std::unique_ptr<RemoteConfigService> service) {
    State().remoteConfig = std::move(service);
}
void Services::Install(std::unique_ptr<SignInService> service) {
    State().signIn = std::move(service);
}
void Services::Install(std::unique_ptr<StoreService> service) {
    State().store = std::move(service);
}

void Services::AttachScene(engine::Scene& scene) {
    // The hook captures nothing and reads the slots when it runs. Attaching the same scene twice
    // would pump the services twice a frame.
    scene.AddPhaseHook(engine::FramePhase::Dispatch, [] {
        Installed& state = State();
        // The cast gives null both for an empty slot and for a service of another class, so the
        // hook neither creates services nor touches ones that are not simulated.
        if (auto* ads = dynamic_cast<SimulatedAdMediation*>(state.adMediation.get())) ads->Pump();
        // The dependency check's answer is taken in the frame after it was asked, whatever the
        // threads' timing: it starts the remote-configuration fetch, whose values change the game.
        if (auto* analytics = dynamic_cast<SimulatedAnalytics*>(state.analytics.get())) analytics->WaitIdle();
        // ScenePumped is separate from the service interface, so this casts sideways within the
        // object; a service of any class that implements it is pumped.
        if (auto* pumped = dynamic_cast<ScenePumped*>(state.remoteConfig.get())) pumped->PumpScene();
        if (auto* pumped = dynamic_cast<ScenePumped*>(state.signIn.get())) pumped->PumpScene();
        if (auto* pumped = dynamic_cast<ScenePumped*>(state.store.get())) pumped->PumpScene();
    });
}

SimulatedServices Services::InstallSimulated(const std::filesystem::path& logFile) {
    // The old services are gone before the new journal exists, so none of their late answers can
    // reach it.
    Reset();
    Installed& state = State();
    // This must come before the services are made, because each one receives the journal pointer
    // in its constructor.
    state.journal = std::make_shared<CallJournal>();
    // The result is ignored: if the file cannot be opened, the run goes on with the journal in
    // memory only.
    if (!logFile.empty()) state.journal->MirrorToFile(logFile);
    SimulatedServices made;
    made.journal = state.journal.get();
    made.analytics = InstallOne<SimulatedAnalytics>(state.analytics, state.journal);
    made.engineAnalytics = InstallOne<SimulatedEngineAnalytics>(state.engineAnalytics, state.journal);
    made.push = InstallOne<SimulatedPush>(state.push, state.journal);
    made.attribution = InstallOne<SimulatedAttribution>(state.attribution, state.journal);
    made.android = InstallOne<SimulatedAndroidPlugin>(state.android, state.journal);
    made.adMediation = InstallOne<SimulatedAdMediation>(state.adMediation, state.journal);
    made.remoteConfig = InstallOne<SimulatedRemoteConfig>(state.remoteConfig, state.journal);
    made.signIn = InstallOne<SimulatedSignIn>(state.signIn, state.journal);
    made.store = InstallOne<SimulatedStore>(state.store, state.journal);
    return made;
}

void Services::Reset() {
    Installed& state = State();
    // Threads first, so no answer lands in a journal being dropped.
    state.adMediation.reset();
    state.android.reset();
    state.signIn.reset();
    state.store.reset();
    state.remoteConfig.reset();
    state.push.reset();
    state.analytics.reset();
    state.attribution.reset();
    state.engineAnalytics.reset();
    state.journal.reset();
}

std::filesystem::path Services::DefaultLogPath() {
    // Only the file name is swapped: a preference store at save/prefs gives save/services.log.
    return engine::Prefs::DefaultPath().parent_path() / "services.log";
}

}  // namespace platform
