#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/media/Animator.h"

class ChestPanelController;

// One chest of the chest room. When shown it spins in and becomes openable 1.12 s later; a tap
// with a key left in the room opens it, pays its content at once and reveals it at the end of the
// "Open" clip (its `OpenReward` event). Main thread only.
class ChestController final : public engine::Component {
public:
    static constexpr const char* kOutfitIconPath = "Images/IconOutfit/";
    // Times after the reveal at which a coin chest sends out its coin effects.
    static constexpr float kCoinFXTimes[] = {0.25f, 0.5f, 0.75f};

    bool canOpen = false;
    float scaleTime = 0.4f;
    float rotateTime = 1.0f;
    float distance = 10.0f;
    // Configured: the opening effect, the model, the animator that plays "Rotate" and "Open" (on
    // this object, so the clip's event reaches it), the coin display (second child the coin text),
    // the outfit display (first child the outfit image) and the coin-effect template.
    engine::Ref<engine::GameObject> OpenEffect;
    engine::Ref<engine::GameObject> chest;
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::GameObject> reward;
    engine::Ref<engine::GameObject> item;
    int coinReward = 0;
    // The outfit inside, or empty for a coin chest.
    std::string itemName;
    engine::Template coinFX;

    // The press handler: opens the chest when it can open and the room has a key left.
    void OnTap();
    // The end of the opening clip: hides the model and shows the outfit or the coins.
    void OpenReward();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // The spin-in: a yo-yo hop and a full turn after `scaleTime` × 0.3 s; openable once it ends.
    engine::Routine SpinIn();
    engine::Routine SendCoinEffects();
    [[nodiscard]] ChestPanelController* Room() const;

    // Opened and not yet revealed (the reveal happens once per opening).
    bool opening = false;
};
