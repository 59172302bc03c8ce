#pragma once

#include "engine/core/Component.h"

// Sits on the surprise gift's box, beside its animator: the opening clip's "OpenBox" event opens
// the panel's box (the panel is its parent) and hides the box. Main thread only.
class GiftBoxController final : public engine::Component {
public:
    void OpenBox();

protected:
    void Awake() override;
};
