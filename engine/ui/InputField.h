#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Text;

// An editable line of text (UTF-8). Headless, "typing" is `SetText`; a click focuses the field and
// `DeactivateInputField` ends the edit. The shown text, when a text component is set, follows `text`.
class InputField final : public Component, public IPointerClickHandler {
public:
    // Called with the new text whenever `SetText` changes it.
    UiEvent<const std::string&> onValueChanged;
    // Called with the text when an edit ends.
    UiEvent<const std::string&> onEndEdit;

    [[nodiscard]] const std::string& text() const { return content; }
    // Sets the text, cut to the character limit, and calls onValueChanged when it changed.
    void SetText(std::string value);
    // As SetText without calling anyone.
    void SetTextWithoutNotify(std::string value);
    // Characters (code points) allowed; 0 means no limit. A lower limit cuts the text silently.
    [[nodiscard]] int characterLimit() const { return limit; }
    void SetCharacterLimit(int value);
    [[nodiscard]] bool interactable() const { return isInteractable; }
    void SetInteractable(bool value) { isInteractable = value; }

    // The text that shows the field's content, or null.
    [[nodiscard]] Text* textComponent() const { return shown.Get(); }
    void SetTextComponent(Text* value);

    [[nodiscard]] bool isFocused() const { return focused; }
    // Focuses the field (a click does the same when interactable).
    void ActivateInputField() { focused = true; }
    // Ends the edit: unfocuses and calls onEndEdit with the text; nothing when not focused.
    void DeactivateInputField();

    void OnPointerClick(const PointerEventData& event) override;

private:
    // Stores the text cut to the limit; true when it changed.
    bool Store(std::string value);

    std::string content;
    int limit = 0;
    bool isInteractable = true;
    bool focused = false;
    Ref<Text> shown;
};

}  // namespace engine
