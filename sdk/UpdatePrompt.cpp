/*
 * Decides whether an update prompt is shown, from a remote document or from what an earlier one
 * left in the preferences. parserUpdateGame checks the whole document, then stores it and shows
 * the prompt at once where the rules allow; checkUpdate works from the stored values alone. Both
 * go through Show to the live SDKManager, and share the pause between optional prompts through
 * "update_ver_show" and "update_memtime_show".
 */
#include "sdk/UpdatePrompt.h"

#include "core/JsonDecoder.h"
#include "engine/core/GameObject.h"
#include "engine/data/Prefs.h"
#include "engine/util/Log.h"
#include "sdk/RemoteNumber.h"
#include "sdk/SDKManager.h"
#include "sdk/SdkUtil.h"
#include "sdk/UpdateGameController.h"

namespace kalvo::sdk {
namespace {

constexpr std::string_view kRemoteKey = "cf_game_update_android";

struct Document {
    int status = 0;
    int version = 0;
    std::string gameid, title, des, link;
};

// Logs the reason but returns only the key; a result without a value means success.
ReadError Fail(std::string_view reason) {
    engine::Log::Debug("mysdk: " + std::string(kRemoteKey) + ": " + std::string(reason));
    return std::string(kRemoteKey);
}

// Clearing the status keeps checkUpdate from showing this prompt again from the store; the time
// starts the pause that OptionalDue measures.
void MarkOptionalShown() {
    engine::Prefs& prefs = engine::Prefs::Installed();
    prefs.SetInt("update_status", UpdatePrompt::kNone);
    prefs.SetInt("update_ver_show", 1);
    prefs.SetInt("update_memtime_show", UpdatePrompt::NowMinutes());
}

// Without a live manager nothing is shown.
void Show(int version, int status, const std::string& gameid, const std::string& link,
          const std::string& title, const std::string& des) {
    if (SDKManager* manager = SDKManager::Instance)
        manager->showUpdate(version, status, gameid, link, title, des);
}

// A forced prompt on screen goes away once the document no longer forces it.
void HideForcedPrompt() {
    SDKManager* manager = SDKManager::Instance;
    engine::GameObject* prompt = manager ? manager->updateGameController.Get() : nullptr;
    auto* controller = prompt ? prompt->GetComponent<UpdateGameController>() : nullptr;
    // statusUpdate still says forced after the prompt was closed, so activeSelf is needed to tell
    // whether it is on screen.
    if (controller && controller->statusUpdate == UpdatePrompt::kForced && prompt->activeSelf())
        controller->onclickClose();
}

}  // namespace

ReadError UpdatePrompt::parserUpdateGame(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const MyJson::JsonValue value = MyJson::JsonDecoder::DecodeText(text);
    if (!value.IsObject()) return Fail("not a JSON object");
    // Fields are gathered here first, so a document that fails halfway leaves the preferences and
    // the screen unchanged.
    Document doc;
    for (const auto& [key, field] : {std::pair{"status", &doc.status}, std::pair{"version", &doc.version}}) {
        const MyJson::JsonValue* member = value.Find(key);
        const std::optional<int> number = member ? DocumentInt(*member) : std::nullopt;
        if (!number) return Fail(std::string("no integer \"") + key + "\"");
        *field = *number;
    }
    const MyJson::JsonValue* gameid = value.Find("gameid");
    if (!gameid || !gameid->AsString()) return Fail("no text \"gameid\"");
    doc.gameid = *gameid->AsString();
    for (const auto& [key, field] :
         {std::pair{"title", &doc.title}, std::pair{"des", &doc.des}, std::pair{"link", &doc.link}}) {
        const MyJson::JsonValue* member = value.Find(key);
        // A missing optional text stays empty, but one of another type rejects the whole document.
        if (member && !member->AsString()) return Fail(std::string("\"") + key + "\" is not a text");
        if (member) *field = *member->AsString();
    }
    // A version below 1 is no error, yet nothing is stored and a prompt on screen stays.
    if (doc.version < 1) return std::nullopt;
    engine::Prefs& prefs = engine::Prefs::Installed();
    // Done ahead of the branches, so a forced prompt also goes away when the optional one is not
    // due and the method returns early.
    if (doc.status != kForced) HideForcedPrompt();
    if (doc.status == kOptional) {
        if (!OptionalDue()) {
            prefs.SetInt("update_ver", doc.version);
            prefs.SetInt("update_status", kNone);
            return std::nullopt;
        }
        MarkOptionalShown();
        Show(doc.version, kOptional, doc.gameid, doc.link, doc.title, doc.des);
    } else if (doc.status == kForced) {
        prefs.SetInt("update_ver", doc.version);
        prefs.SetInt("update_status", kForced);
        prefs.SetString("update_gameid", doc.gameid);
        prefs.SetString("update_link", doc.link);
        prefs.SetString("update_title", doc.title);
        prefs.SetString("update_des", doc.des);
        // A forced prompt that leads nowhere would lock the game: it is stored but not shown.
        if (CanShow(doc.gameid, doc.link))
            Show(doc.version, kForced, doc.gameid, doc.link, doc.title, doc.des);
    } else {
        // Texts stored by an earlier forced document remain; with status 0, checkUpdate stops
        // before it reads them.
        prefs.SetInt("update_ver", doc.version);
        prefs.SetInt("update_status", doc.status);
    }
    return std::nullopt;
}

void UpdatePrompt::checkUpdate() {
    engine::Prefs& prefs = engine::Prefs::Installed();
    const int version = prefs.GetInt("update_ver", 1);
    const int status = prefs.GetInt("update_status", kNone);
    // With nothing stored the version defaults to 1, so it is the default status kNone that ends
    // the check here.
    if (version < 1 || status == kNone) return;
    if (status == kOptional && !OptionalDue()) return;
    const std::string gameid = prefs.GetString("update_gameid");
    const std::string link = prefs.GetString("update_link");
    if (!CanShow(gameid, link)) return;
    Show(version, status, gameid, link, prefs.GetString("update_title"), prefs.GetString("update_des"));
    if (status == kOptional) MarkOptionalShown();
}

int UpdatePrompt::NowMinutes() {
    // Whole minutes fit an int where milliseconds would not: 1700000000000 ms gives 28333333, the
    // remainder dropped.
    return static_cast<int>(SdkUtil::systemCurrentMiliseconds() / 60000);
}

bool UpdatePrompt::OptionalDue() {
    engine::Prefs& prefs = engine::Prefs::Installed();
    // The pause must be exceeded: shown at minute 1000, the prompt is not due at 1600 (difference
    // 600) but is at 1601.
    return prefs.GetInt("update_ver_show", 0) < 1 ||
           NowMinutes() - prefs.GetInt("update_memtime_show", 0) > kOptionalPauseMinutes;
}

bool UpdatePrompt::CanShow(std::string_view gameid, std::string_view link) {
    // Either one is enough: a game id of 4 characters or a link of 11 passes, while 3 and 10
    // together fail.
    return gameid.size() >= kMinGameIdLength || link.size() >= kMinLinkLength;
}

}  // namespace kalvo::sdk
