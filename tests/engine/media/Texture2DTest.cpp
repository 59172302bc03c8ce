/*
 * Checks that a texture decodes PNG and JPEG bytes, takes on the picture's size, encodes back to
 * PNG, and keeps its old size when a picture is refused. The sample pictures are generated by test
 * support code.
 */
#include "engine/media/Texture2D.h"

#include <gtest/gtest.h>

#include "tests/support/PictureBytes.h"

namespace engine {
namespace {

// The span only views the string. A temporary passed in lives to the end of the full expression,
// so use the result within the same statement.
std::span<const std::uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(Texture2DTest, DecodesPngAndJpegAndTakesTheirSize) {
    Texture2D texture(2, 2);
    ASSERT_TRUE(texture.LoadImage(Bytes(sdk_test::PngBytes(64, 32))));
    EXPECT_EQ(texture.width(), 64);
    EXPECT_EQ(texture.height(), 32);
    EXPECT_EQ(texture.pixels().size(), 64u * 32u * 4u);
    ASSERT_TRUE(texture.LoadImage(Bytes(sdk_test::JpegBytes(30, 20))));
    EXPECT_EQ(texture.width(), 30);
    // Byte 3 is the alpha of the first pixel; JPEG carries no alpha, so the decoder has to fill it
    // in.
    EXPECT_EQ(texture.pixels()[3], 255) << "opaque";
}

TEST(Texture2DTest, EncodesPngThatDecodesToTheSamePixels) {
    Texture2D source(1, 1);
    ASSERT_TRUE(source.LoadImage(Bytes(sdk_test::PngBytes(5, 3))));
    const std::vector<std::uint8_t> png = source.EncodeToPNG();
    Texture2D copy(1, 1);
    ASSERT_TRUE(copy.LoadImage(png));
    EXPECT_EQ(copy.pixels(), source.pixels());
    EXPECT_EQ(Texture2D(7, 9).EncodeToPNG().empty(), false);
}

TEST(Texture2DTest, RefusesDamagedForeignAndOversizedPicturesAndStaysAsItWas) {
    const std::string png = sdk_test::PngBytes(8, 8);
    const std::string jpeg = sdk_test::JpegBytes(8, 8);
    std::string huge = png;
    // A valid picture padded with zeros to one byte over the limit.
    huge.resize(Texture2D::kMaxEncodedBytes + 1, '\0');
    for (const std::string& bad : {std::string("<html>nope</html>"), png.substr(0, 30), jpeg.substr(0, 40),
                                   std::string(), huge, sdk_test::PngBytes(Texture2D::kMaxSide + 1, 1)}) {
        Texture2D texture(3, 4);
        EXPECT_FALSE(texture.LoadImage(Bytes(bad))) << bad.size();
        EXPECT_EQ(texture.width(), 3);
        EXPECT_EQ(texture.height(), 4);
    }
    Texture2D widest(1, 1);
    // The side limit is inclusive: kMaxSide loads, while kMaxSide + 1 is refused above.
    EXPECT_TRUE(widest.LoadImage(Bytes(sdk_test::PngBytes(Texture2D::kMaxSide, 1))));
}

}  // namespace
}  // namespace engine
