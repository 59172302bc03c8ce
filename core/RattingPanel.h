#pragma once

#include <array>

#include "core/BasePopup.h"
#include "core/ButtonController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// The five-star rating popup (popup kind 2). Main thread only.
class RattingPanel final : public BasePopup {
public:
    static constexpr int kPopupId = 2;
    static constexpr int kStarCount = 5;
    // From this many stars on, submitting asks for the store review.
    static constexpr int kReviewStars = 4;

    // Configured: the five stars (each one's first child is its lit image) and the submit button.
    std::array<engine::Ref<engine::GameObject>, kStarCount> stars;
    engine::Ref<ButtonController> submitBtn;
    // Stars chosen, 0 to 5.
    int currentStar = 0;

    RattingPanel() { id = kPopupId; }

    // Chooses `star` stars (1 to 5) and lights the first `star` of them.
    void StarRate(int star);
    // Nothing without a choice; 4 or 5 stars ask for the review and open the menu; then closes.
    void SubmitStar();

protected:
    void OnEnable() override;

private:
    void ShowLitStars(int count);
};
