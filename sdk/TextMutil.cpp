/*
 * Looks up a key in the string table and writes the result to the text component that typeText
 * selects. Awake and Start do this when their flags ask for it, and Start also registers with the
 * table for later changes.
 */
#include "sdk/TextMutil.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/Text3D.h"

bool TextMutil::setText() {
    if (key.empty()) return false;
    std::string text = MutilLanguage::getStringWithKey(key, stateCap, "");
    switch (typeText) {
        case TypeText::Text_UI:
        case TypeText::Text_Mesh_pro_ui:
            if (auto* ui = gameObject().GetComponent<engine::Text>()) ui->SetText(std::move(text));
            break;
        case TypeText::Text_Mesh_pro:
            if (auto* world = gameObject().GetComponent<engine::Text3D>()) world->SetText(std::move(text));
            break;
    }
    return true;
}

// An empty `newKey` is stored too: the shown text stays and later calls of setText() do nothing.
bool TextMutil::setText(const std::string& newKey) {
    key = newKey;
    return setText();
}

void TextMutil::Awake() {
    if (setOnAwake) (void)setText();
}

void TextMutil::Start() {
    if (setOnStart) (void)setText();
    MutilLanguage::Instance().Register(*this);
}

void TextMutil::OnEnable() {
    isView = true;
}

// Only the flag changes; a disabled component stays registered.
void TextMutil::OnDisable() {
    isView = false;
}

void TextMutil::OnDestroy() {
    // Leaving must not create a table that is already gone.
    if (MutilLanguage* table = MutilLanguage::Find()) table->Unregister(*this);
}
