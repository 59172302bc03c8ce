/*
 * Answers questions about canvases by walking the transform chain upwards on every call, so
 * reparenting takes effect at once with no cache to refresh. The outermost canvas supplies the
 * scale, while the sorting order comes from the nearest canvas that overrides it or is the root.
 * Screen sizes are read from the scene's input system.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/util/Log.h"

namespace engine {

Canvas* Canvas::Above(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        if (Canvas* canvas = t->gameObject().GetComponent<Canvas>()) return canvas;
    }
    return nullptr;
}

void Canvas::SetReferenceResolution(glm::vec2 value) {
    // The negated test also refuses NaN, and the logarithms in scaleFactor need both components
    // above 0.
    if (!(value.x > 0 && value.y > 0)) {
        Log::Debug("ui: canvas '" + gameObject().name() + "' refused reference resolution " +
                   std::to_string(value.x) + "x" + std::to_string(value.y));
        return;
    }
    reference = value;
}

void Canvas::SetMatchWidthOrHeight(float value) {
    match = std::clamp(value, 0.0f, 1.0f);
}

void Canvas::SetConstantScaleFactor(float value) {
    if (!(value > 0)) {
        Log::Debug("ui: canvas '" + gameObject().name() + "' refused scale factor " + std::to_string(value));
        return;
    }
    constantScale = value;
}

float Canvas::scaleFactor() const {
    const Canvas& root = rootCanvas();
    // A nested canvas's own scale settings have no effect here.
    if (root.mode == CanvasScaleMode::ConstantPixelSize) return root.constantScale;
    const InputSystem& input = scene().System<InputSystem>();
    // Blending the logarithms keeps the blend symmetric: a screen twice as wide and half as high
    // scales by 1 at match 0.5.
    const float widthLog = std::log2(static_cast<float>(input.screenWidth()) / root.reference.x);
    // With a 1080x1920 reference, a 2160x1920 screen gives logarithms 1 and 0, so match 0.5 scales
    // by 2^0.5, about 1.41.
    const float heightLog = std::log2(static_cast<float>(input.screenHeight()) / root.reference.y);
    return std::exp2(widthLog + (heightLog - widthLog) * root.match);
}

bool Canvas::isRootCanvas() const {
    const Transform* parent = transform().parent();
    return !parent || !Above(parent->gameObject());
}

const Canvas& Canvas::rootCanvas() const {
    const Canvas* root = this;
    for (const Transform* t = transform().parent(); t; t = t->parent()) {
        if (const Canvas* canvas = t->gameObject().GetComponent<Canvas>()) root = canvas;
    }
    return *root;
}

const Canvas& Canvas::sortingCanvas() const {
    if (overrides || isRootCanvas()) return *this;
    // Above can't return null here, since a canvas that isn't a root has another one over it.
    return Above(transform().parent()->gameObject())->sortingCanvas();
}

Rect Canvas::pixelRect() const {
    const InputSystem& input = scene().System<InputSystem>();
    return {0, 0, static_cast<float>(input.screenWidth()), static_cast<float>(input.screenHeight())};
}

}  // namespace engine
