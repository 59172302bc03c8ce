// A cached or downloaded picture: damaged bytes leave the texture as it was.
#include <cstdint>
#include <span>

#include "engine/media/Texture2D.h"
#include "fuzz/support/FuzzTarget.h"

void FuzzOne(std::string_view input) {
    // The starting size doubles as the marker the refusal branch looks for, so the two must change
    // together.
    engine::Texture2D texture(2, 2);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(input.data());
    if (texture.LoadImage(std::span<const std::uint8_t>(bytes, input.size()))) {
        FuzzCheck(
            texture.width() <= engine::Texture2D::kMaxSide && texture.height() <= engine::Texture2D::kMaxSide,
            "a picture within the side limit");
        // Both sides are widened before multiplying, so the expected byte count is worked out in
        // size_t.
        FuzzCheck(texture.pixels().size() == static_cast<std::size_t>(texture.width()) *
                                                 static_cast<std::size_t>(texture.height()) * 4,
                  "four bytes a pixel");
    } else {
        // Only the size is compared here; altered pixels would go unnoticed.
        FuzzCheck(texture.width() == 2 && texture.height() == 2, "a refused picture changes nothing");
    }
}
