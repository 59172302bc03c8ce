/*
 * Tracks the chosen star count and acts on it at submit. Each enable resets the choice to 0 and
 * rebinds the button, so an earlier rating never carries over.
 */
#include "core/RattingPanel.h"

#include <algorithm>

#include "core/UIController.h"
#include "engine/core/Transform.h"
#include "sdk/GameHelper.h"

void RattingPanel::OnEnable() {
    currentStar = 0;
    if (ButtonController* button = submitBtn.Get())
        button->CallFunc = [self = engine::Ref<RattingPanel>(this)] {
            // The reference is checked at press time, so a press after the panel is gone does
            // nothing.
            if (RattingPanel* panel = self.Get()) panel->SubmitStar();
        };
    ShowLitStars(0);
}

void RattingPanel::StarRate(int star) {
    // Out-of-range input is clamped: 7 becomes 5 and -1 becomes 0, which SubmitStar ignores.
    currentStar = std::clamp(star, 0, kStarCount);
    ShowLitStars(currentStar);
}

void RattingPanel::SubmitStar() {
    if (currentStar <= 0) return;
    if (currentStar >= kReviewStars) {
        kalvo::sdk::GameHelper::appReview();
        if (UIController* ui = UIController::Instance) ui->OpenMenuUI(true);
    }
    ClosePopUp();
}

void RattingPanel::ShowLitStars(int count) {
    for (int i = 0; i < kStarCount; ++i) {
        engine::GameObject* star = stars[static_cast<std::size_t>(i)].Get();
        engine::Transform* lit = star ? star->transform().GetChild(0) : nullptr;
        if (lit) lit->gameObject().SetActive(i < count);
    }
}
