#pragma once

#include <string>

#include "engine/core/Component.h"
#include "sdk/MutilLanguage.h"

// The kind of text component a TextMutil drives.
enum class TypeText {
    Text_UI = 0,           // an interface text
    Text_Mesh_pro_ui = 1,  // a text-mesh interface text
    Text_Mesh_pro = 2,     // a text-mesh text in the 3D scene
};

// Sets the text of its object's text component from a string-table key, and again whenever the
// table changes. Registers with MutilLanguage when first active and leaves on destruction.
// Main thread only.
class TextMutil final : public engine::Component {
public:
    // The string-table key; empty leaves the text as it is.
    std::string key;
    TypeText typeText = TypeText::Text_UI;
    StateCapText stateCap = StateCapText::None;
    // True while the component is enabled.
    bool isView = false;
    // Set the text when first active / at creation.
    bool setOnStart = true;
    bool setOnAwake = false;

    // False when `key` is empty; otherwise sets the text of the component of kind `typeText` on this
    // object (if there is one) to the key's text, blank when the key is missing, and returns true.
    bool setText();
    // `key` := `newKey`, then as setText().
    bool setText(const std::string& newKey);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};
