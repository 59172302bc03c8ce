#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace kalvo::sdk {

// The update prompt ("Update/PopupUpdate"): a title, a description, an update button and a close
// button that a forced prompt hides. Main thread.
class UpdateGameController final : public engine::Component {
public:
    engine::Ref<engine::Text> txtTitle;
    engine::Ref<engine::Text> txtDes;
    engine::Ref<engine::GameObject> btClose;
    int statusUpdate = 0;
    std::string gameidUpdate;
    std::string linkUpdate;

    // Shows the prompt (and its parent) when `verup` is above 0: the close button unless `status`
    // is 2, the texts replaced when longer than 3 characters.
    void showUpdate(int verup, int status, const std::string& gameid, const std::string& link,
                    const std::string& title, const std::string& des);
    // The update button: closes an optional prompt, then opens the link (4 characters or more) or
    // the store page of the game id.
    void onClickUpdate();
    // The close button: hides the prompt and its parent.
    void onclickClose();
};

}  // namespace kalvo::sdk
