/*
 * Text changes pass through `Store`, which cuts the value, compares it with the current content
 * and updates the shown text; its callers decide whether listeners hear of it. Focus is a separate
 * flag that decides whether ending an edit raises an event.
 */
#include "engine/ui/InputField.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// `text` cut after `limit` code points (UTF-8 continuation bytes never start one).
std::string CutToCodePoints(std::string text, int limit) {
    if (limit <= 0) return text;
    int count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // With a limit of 2, the bytes 61 C3 A9 62 are cut before 62: A9 is not counted, so the
        // two-byte character stays whole.
        if ((byte & 0xC0) == 0x80) continue;
        if (count == limit) {
            text.resize(i);
            break;
        }
        ++count;
    }
    return text;
}

}  // namespace

bool InputField::Store(std::string value) {
    value = CutToCodePoints(std::move(value), limit);
    // Compared after the cut, so extra characters past the limit do not count as a change.
    if (value == content) return false;
    content = std::move(value);
    if (Text* t = shown.Get()) t->SetText(content);
    return true;
}

void InputField::SetText(std::string value) {
    if (Store(std::move(value))) onValueChanged.Invoke(content);
}

void InputField::SetTextWithoutNotify(std::string value) {
    Store(std::move(value));
}

void InputField::SetCharacterLimit(int value) {
    limit = value < 0 ? 0 : value;
    Store(content);
}

void InputField::SetTextComponent(Text* value) {
    shown = value;
    if (value) value->SetText(content);
}

void InputField::DeactivateInputField() {
    if (!focused) return;
    // Cleared before the event, so a listener that calls this again returns at once.
    focused = false;
    onEndEdit.Invoke(content);
}

void InputField::OnPointerClick(const PointerEventData& /*event*/) {
    if (isInteractable && CanvasGroup::CombinedInteractable(gameObject())) ActivateInputField();
}

}  // namespace engine
