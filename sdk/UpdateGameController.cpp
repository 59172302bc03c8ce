/*
 * Fills and shows the update prompt, and keeps the status, game id and link that the update button
 * reads when it is clicked. Showing and closing switch the prompt's object and its parent
 * together.
 */
#include "sdk/UpdateGameController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "sdk/GameHelper.h"

namespace kalvo::sdk {
namespace {

// Texts this short are placeholders: the prompt keeps its own.
constexpr std::size_t kMinTextLength = 4;
constexpr std::size_t kMinLinkLength = 4;

// An object without a parent is left as it is.
void SetParentActive(engine::GameObject& object, bool active) {
    if (engine::Transform* parent = object.transform().parent()) parent->gameObject().SetActive(active);
}

}  // namespace

void UpdateGameController::showUpdate(int verup, int status, const std::string& gameid,
                                      const std::string& link, const std::string& title,
                                      const std::string& des) {
    if (verup <= 0) return;
    // Status 2 hides the close button; any other status brings it back, as the same prompt object
    // can be shown again.
    if (engine::GameObject* close = btClose.Get()) close->SetActive(status != 2);
    gameObject().SetActive(true);
    SetParentActive(gameObject(), true);
    if (engine::Text* text = txtTitle.Get(); text && title.size() >= kMinTextLength) text->SetText(title);
    if (engine::Text* text = txtDes.Get(); text && des.size() >= kMinTextLength) text->SetText(des);
    statusUpdate = status;
    gameidUpdate = gameid;
    linkUpdate = link;
}

void UpdateGameController::onClickUpdate() {
    // Only status 1 closes the prompt; a forced one stays on screen after the link or store has
    // been opened.
    if (statusUpdate == 1) onclickClose();
    if (linkUpdate.size() >= kMinLinkLength)
        GameHelper::gotoLink(linkUpdate);
    else
        GameHelper::gotoStore(gameidUpdate);
}

void UpdateGameController::onclickClose() {
    gameObject().SetActive(false);
    SetParentActive(gameObject(), false);
}

}  // namespace kalvo::sdk
