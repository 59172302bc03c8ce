/*
 * Drives SDKManager frame by frame against a local HTTP server, checking queued screenshots and
 * picture downloads. The server's one route counts its hits, which tells a picture read back from
 * disk from one fetched again. Callbacks write into locals of the test, so each test steps frames
 * or drains until they have run before it leaves scope.
 */
#include "sdk/SDKManager.h"

#include <atomic>

#include "engine/input/Screen.h"
#include "sdk/ImageCache.h"
#include "tests/sdk/ImageFixture.h"

namespace kalvo::sdk {
namespace {

class SDKManagerTest : public sdk_test::ImageTest {
protected:
    void SetUp() override {
        ImageTest::SetUp();
        server = std::make_unique<test::LocalHttpServer>([this](httplib::Server& routes) {
            routes.Get("/pic/a.png", [this](const httplib::Request&, httplib::Response& response) {
                ++downloads;
                response.set_content(sdk_test::PngBytes(12, 6), "image/png");
            });
        });
        manager = Spawn<SDKManager>("SDKManager");
    }
    void TearDown() override {
        // downloads is declared after server and would be destroyed before it; resetting here ends
        // the route that increments it while the counter still exists.
        server.reset();
        ImageTest::TearDown();
    }

    std::unique_ptr<test::LocalHttpServer> server;
    std::atomic<int> downloads{0};
    SDKManager* manager = nullptr;
};

TEST_F(SDKManagerTest, EachScreenshotRequestGetsItsOwnPictureAtTheEndOfTheFrame) {
    std::vector<std::string> got;
    manager->Screenshot([&](std::shared_ptr<engine::Texture2D> picture) {
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width(), engine::Screen::width());
        EXPECT_EQ(picture->height(), engine::Screen::height());
        EXPECT_EQ(picture->pixels()[3], 0) << "clear";
        got.emplace_back("first");
    });
    manager->Screenshot([&](std::shared_ptr<engine::Texture2D>) { got.emplace_back("second"); });
    // Neither request may answer inside its call; one frame then answers both in the order they
    // were made.
    EXPECT_TRUE(got.empty());
    StepFrames(1);
    EXPECT_EQ(got, (std::vector<std::string>{"first", "second"}));
    StepFrames(2);
    EXPECT_EQ(got.size(), 2u) << "once each";
}

TEST_F(SDKManagerTest, DownloadedPicturesAreKeptAsImageFilesAndServedFromThem) {
    const std::string url = server->Url("/pic/a.png");
    std::shared_ptr<engine::Texture2D> got;
    manager->DownloadImageWithCB(url, [&](std::shared_ptr<engine::Texture2D> picture) { got = picture; });
    ASSERT_TRUE(StepUntil([&] { return got != nullptr; }));
    EXPECT_EQ(got->width(), 12);
    // The file name is the Base64 of the URL without '/', a letter of the Base64 alphabet that
    // would otherwise split the path into folders.
    std::string name = ImageCache::Base64(url);
    name.erase(std::remove(name.begin(), name.end(), '/'), name.end());
    EXPECT_TRUE(std::filesystem::is_regular_file(dataDir / ("image_" + name + ".dat")));
    got.reset();
    manager->DownloadImageWithCB(url, [&](std::shared_ptr<engine::Texture2D> picture) { got = picture; });
    // No frame is stepped after the second request, so the callback must have run inside the call.
    ASSERT_TRUE(got) << "from the file, at once";
    manager->DownloadImage(url);
    Drain();
    EXPECT_EQ(downloads, 1);

    // No route serves this path, and a failed download still calls back, with a null picture. The
    // flag turns true only on that call, so silence fails the test too.
    bool failed = false;
    manager->DownloadImageWithCB(
        server->Url("/missing.png"),
        [&](std::shared_ptr<engine::Texture2D> picture) { failed = picture == nullptr; });
    ASSERT_TRUE(StepUntil([&] { return failed; }));
}

}  // namespace
}  // namespace kalvo::sdk
