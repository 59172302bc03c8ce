/*
 * Answers the screen size afresh on each call, from the installed callback or else the stored
 * size, and raises each side to at least 1 so that callers can divide by it.
 */
#include "engine/media/CameraScreen.h"

#include <algorithm>

namespace engine {
namespace {

constexpr glm::ivec2 kDefaultSize{1080, 1920};

glm::ivec2 fixedSize = kDefaultSize;

CameraScreen::Source& InstalledSource() {
    static CameraScreen::Source source;
    return source;
}

}  // namespace

glm::ivec2 CameraScreen::Size() {
    const glm::ivec2 size = InstalledSource() ? InstalledSource()() : fixedSize;
    return {std::max(1, size.x), std::max(1, size.y)};
}

void CameraScreen::SetSize(int width, int height) {
    // Kept as given; Size() applies the lower bound on reading.
    fixedSize = {width, height};
}

void CameraScreen::SetSource(Source source) {
    InstalledSource() = std::move(source);
}

void CameraScreen::Reset() {
    fixedSize = kDefaultSize;
    InstalledSource() = nullptr;
}

}  // namespace engine
