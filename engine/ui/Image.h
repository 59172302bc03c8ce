#pragma once

#include <memory>
#include <string>

#include "engine/data/Resources.h"

#include "engine/ui/Graphic.h"

namespace engine {

// A UI image: a sprite by name (empty draws a plain rectangle of the colour), drawn whole or filled
// up to `fillAmount`. Recorded state for a renderer; the hit area is always the whole rect.
class Image final : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    [[nodiscard]] const std::string& sprite() const { return spriteName; }
    void SetSprite(std::string name) {
        spriteName = std::move(name);
        spriteTexture.reset();
    }
    // Shows a sprite made at run time: its name and its picture.
    void SetSprite(const Sprite& sprite) {
        spriteName = sprite.name;
        spriteTexture = sprite.texture;
    }
    // The picture of a sprite made at run time, null for a content sprite.
    [[nodiscard]] const std::shared_ptr<const Texture2D>& texture() const { return spriteTexture; }
    [[nodiscard]] Type type() const { return imageType; }
    void SetType(Type value) { imageType = value; }
    [[nodiscard]] FillMethod fillMethod() const { return method; }
    void SetFillMethod(FillMethod value) { method = value; }
    // 0..1, the part drawn when the type is Filled (tweens fill a bar through it).
    [[nodiscard]] float fillAmount() const { return fill; }
    // Clamped to 0..1.
    void SetFillAmount(float value);
    [[nodiscard]] bool preserveAspect() const { return keepAspect; }
    void SetPreserveAspect(bool value) { keepAspect = value; }

private:
    std::string spriteName;
    std::shared_ptr<const Texture2D> spriteTexture;
    Type imageType = Type::Simple;
    FillMethod method = FillMethod::Horizontal;
    float fill = 1.0f;
    bool keepAspect = false;
};

}  // namespace engine
