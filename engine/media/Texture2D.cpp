/*
 * Turns PNG or JPEG bytes into tightly packed RGBA pixels, and those pixels back into PNG.
 * LoadImage limits the encoded size, then picks a decoder from the leading bytes. Both decoders
 * check the sides before they allocate pixels, decode into a separate buffer and replace w, h and
 * rgba last, so a failed load keeps the old picture. The three fields must change together,
 * because EncodeToPNG reads w × h × 4 bytes from rgba.
 */
#include "engine/media/Texture2D.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <png.h>

namespace engine {
namespace {

bool IsPng(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return bytes.size() >= sizeof kSignature &&
           std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin());
}

bool IsJpeg(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

// Takes unsigned long so that the libraries' unsigned sides are compared before LoadPng or
// LoadJpeg narrows them to int.
bool SidesAllowed(unsigned long width, unsigned long height) {
    return width >= 1 && height >= 1 && width <= static_cast<unsigned long>(Texture2D::kMaxSide) &&
           height <= static_cast<unsigned long>(Texture2D::kMaxSide);
}

// libjpeg reports fatal errors through this handler, which jumps back instead of exiting.
struct JpegError {
    // Must stay the first member: OnJpegError receives a pointer to this manager and casts it to
    // the whole JpegError.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg does not expect error_exit to return. The jump lands at the setjmp in LoadJpeg, which
// then yields 1 and takes the cleanup branch.
[[noreturn]] void OnJpegError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

void IgnoreJpegMessage(j_common_ptr) {}

}  // namespace

// The members initialise in declaration order, so rgba is sized from the clamped sides: 0 × 5000
// becomes 1 × 4096, or 16384 bytes.
Texture2D::Texture2D(int width, int height)
    : w(std::clamp(width, 1, kMaxSide)),
      h(std::clamp(height, 1, kMaxSide)),
      rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0) {}

bool Texture2D::LoadImage(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > kMaxEncodedBytes) return false;
    if (IsPng(bytes)) return LoadPng(bytes);
    if (IsJpeg(bytes)) return LoadJpeg(bytes);
    return false;
}

bool Texture2D::LoadPng(std::span<const std::uint8_t> bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
    if (!SidesAllowed(image.width, image.height)) {
        png_image_free(&image);
        return false;
    }
    // Set after the header is read, since that call fills in the file's own format, and before
    // PNG_IMAGE_SIZE, which depends on it.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> decoded(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, decoded.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    w = static_cast<int>(image.width);
    h = static_cast<int>(image.height);
    rgba = std::move(decoded);
    return true;
}

bool Texture2D::LoadJpeg(std::span<const std::uint8_t> bytes) {
    jpeg_decompress_struct info{};
    JpegError error{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = OnJpegError;
    error.manager.output_message = IgnoreJpegMessage;
    // Everything the jump may skip lives outside this frame's automatic objects with destructors.
    std::vector<std::uint8_t>* decoded = new std::vector<std::uint8_t>();
    // The jump target must exist before the first libjpeg call that can fail,
    // jpeg_create_decompress.
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        delete decoded;
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    bool ok =
        jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK && SidesAllowed(info.image_width, info.image_height);
    if (ok) {
        info.out_color_space = JCS_EXT_RGBA;
        jpeg_start_decompress(&info);
        const std::size_t stride = static_cast<std::size_t>(info.output_width) * 4;
        decoded->resize(stride * info.output_height);
        while (info.output_scanline < info.output_height) {
            // Rows are packed without padding: at width 100 the stride is 400, so scanline 3
            // starts at byte 1200.
            JSAMPROW row = decoded->data() + stride * info.output_scanline;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        // Assigned after jpeg_finish_decompress, which can still jump out; until then the old
        // picture is untouched.
        w = static_cast<int>(info.output_width);
        h = static_cast<int>(info.output_height);
        rgba = std::move(*decoded);
    }
    jpeg_destroy_decompress(&info);
    delete decoded;
    return ok;
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(image, size, 0, rgba.data(), 0, nullptr)) return {};
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr)) return {};
    // The write call takes size as the capacity and returns the bytes written, so the buffer is
    // cut to that.
    out.resize(size);
    return out;
}

}  // namespace engine
