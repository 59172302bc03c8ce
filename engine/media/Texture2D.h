#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// A picture in memory: RGBA, 8 bits a channel, rows from the top. Decodes PNG and JPEG bytes and
// encodes PNG; nothing is drawn headless. Any thread, one thread per texture.
class Texture2D final {
public:
    enum class FilterMode { Point, Bilinear, Trilinear };
    enum class WrapMode { Repeat, Clamp };

    // Pictures wider or taller than this are refused from their header, before any pixel is made.
    static constexpr int kMaxSide = 4096;
    // Encoded pictures larger than this are refused unread.
    static constexpr std::size_t kMaxEncodedBytes = 8u << 20;

    // A clear (transparent black) texture; sides below 1 are taken as 1, above kMaxSide as kMaxSide.
    Texture2D(int width, int height);

    [[nodiscard]] int width() const { return w; }
    [[nodiscard]] int height() const { return h; }
    // width × height × 4 bytes.
    [[nodiscard]] const std::vector<std::uint8_t>& pixels() const { return rgba; }

    // Replaces size and pixels with the picture in `bytes` (PNG or JPEG). False, leaving the texture
    // as it was, when the bytes are neither, are damaged, or exceed the limits above.
    bool LoadImage(std::span<const std::uint8_t> bytes);
    // The texture as PNG bytes (empty if encoding failed).
    [[nodiscard]] std::vector<std::uint8_t> EncodeToPNG() const;

    FilterMode filterMode = FilterMode::Bilinear;
    WrapMode wrapMode = WrapMode::Repeat;
    // Uploads the pixels to the graphics device: nothing to do headless.
    void Apply() {}

private:
    bool LoadPng(std::span<const std::uint8_t> bytes);
    bool LoadJpeg(std::span<const std::uint8_t> bytes);

    int w = 1;
    int h = 1;
    std::vector<std::uint8_t> rgba;
};

}  // namespace engine
