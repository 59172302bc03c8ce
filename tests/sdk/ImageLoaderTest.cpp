/*
 * Drives the image loader against a local HTTP server and a temporary cache folder. A cached
 * address is answered before loadImage returns; otherwise images are downloaded one at a time
 * while further requests wait in listLoad, and each picture is stored as PNG before its callback
 * runs. A failed download logs a line, calls nobody and lets the queue go on. Downloads advance
 * only while frames are stepped, so tests load, step until got has grown, and then check order,
 * request counts and files. The server's handlers share just the hit counts and the release flag
 * with the test.
 */
#include "sdk/ImageLoader.h"

#include <atomic>
#include <map>
#include <mutex>
#include <optional>

#include "sdk/FileHandler.h"
#include "sdk/ImageCache.h"
#include "tests/sdk/ImageFixture.h"

namespace kalvo::sdk {
namespace {

class ImageLoaderTest : public sdk_test::ImageTest {
protected:
    void SetUp() override {
        ImageTest::SetUp();
        server = std::make_unique<test::LocalHttpServer>([this](httplib::Server& routes) {
            routes.Get(R"(/img/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
                Count(request.path);
                const std::string name = request.matches[1];
                if (name.ends_with(".jpg"))
                    response.set_content(sdk_test::JpegBytes(30, 20), "image/jpeg");
                else
                    response.set_content(sdk_test::PngBytes(64, 32), "image/png");
            });
            routes.Get("/404",
                       [](const httplib::Request&, httplib::Response& response) { response.status = 404; });
            // The body is a valid PNG, so only a check of the status can reject this answer.
            routes.Get("/500", [](const httplib::Request&, httplib::Response& response) {
                response.status = 500;
                response.set_content(sdk_test::PngBytes(8, 8), "image/png");
            });
            routes.Get("/html", [](const httplib::Request&, httplib::Response& response) {
                response.set_content("<html><body>captive portal</body></html>", "text/html");
            });
            // One pixel over the longest side allowed, with a height of 1 to keep the picture
            // itself small.
            routes.Get("/wide.png", [](const httplib::Request&, httplib::Response& response) {
                response.set_content(sdk_test::PngBytes(Texture2DMax() + 1, 1), "image/png");
            });
            // A complete small PNG is padded to one byte over the size limit, so the length is
            // what has to be refused, not the picture.
            routes.Get("/huge.png", [](const httplib::Request&, httplib::Response& response) {
                std::string body = sdk_test::PngBytes(8, 8);
                body.resize(engine::Texture2D::kMaxEncodedBytes + 1, '\0');
                response.set_content(body, "image/png");
            });
            routes.Get("/hold.png", [this](const httplib::Request& request, httplib::Response& response) {
                Count(request.path);
                // The loop gives up after 5000 waits of a millisecond, so a test that fails before
                // setting released cannot block the server for good.
                for (int i = 0; i < 5000 && !released; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                response.set_content(sdk_test::PngBytes(4, 4), "image/png");
            });
        });
        loader = Spawn<ImageLoader>("ImageLoader");
    }
    void TearDown() override {
        // A held handler has to be let go before the server is stopped. The server is reset here
        // and not left to the destructor because its handlers use mutex, hits and released, which
        // are declared after it and would be destroyed first.
        released = true;
        engine::HttpClient::Main().CancelAll();
        server.reset();
        ImageTest::TearDown();
    }
    static int Texture2DMax() { return engine::Texture2D::kMaxSide; }

    // Handlers run on server threads while the test reads the counts, hence the lock. The lists
    // got and sprites need none, since callbacks run inside loadImage or a stepped frame, both on
    // the test's thread.
    void Count(const std::string& path) {
        std::lock_guard lock(mutex);
        ++hits[path];
    }
    int Hits(const std::string& path) {
        std::lock_guard lock(mutex);
        return hits[path];
    }
    // Loads `url`, recording what comes back under `tag`.
    void Load(const std::string& url, const std::string& tag) {
        ImageLoader::loadImage(url, 100, 100, [this, tag](const engine::Sprite& sprite) {
            got.push_back(tag);
            sprites[tag] = sprite;
        });
    }
    std::string Url(const std::string& path) const { return server->Url(path); }

    std::unique_ptr<test::LocalHttpServer> server;
    ImageLoader* loader = nullptr;
    std::mutex mutex;
    std::map<std::string, int> hits;
    std::atomic<bool> released{false};
    std::vector<std::string> got;
    std::map<std::string, engine::Sprite> sprites;
};

TEST_F(ImageLoaderTest, AMissDownloadsAndCachesAsPngAndAHitAnswersBeforeReturning) {
    const std::string url = Url("/img/a/b.png");
    Load(url, "first");
    EXPECT_TRUE(got.empty());
    EXPECT_TRUE(log.Contains("imageLoader:=" + url));
    EXPECT_FALSE(log.Contains("mysdk: imageLoader:=")) << "this line carries no prefix";
    ASSERT_TRUE(StepUntil([&] { return !got.empty(); }));
    const engine::Sprite& sprite = sprites["first"];
    EXPECT_EQ(sprite.width, 64) << "the image's own size";
    EXPECT_EQ(sprite.height, 32);
    EXPECT_EQ(sprite.pivotX, 0.0f);
    EXPECT_EQ(sprite.pivotY, 0.0f);
    ASSERT_TRUE(sprite.texture);
    EXPECT_TRUE(log.Contains("mysdk: imageLoader: Success"));

    std::string name = ImageCache::Base64(url);
    // Base64 may contain a slash, which would split the name into folders, so the cache swaps it
    // for an underscore and the test builds the same name.
    std::replace(name.begin(), name.end(), '/', '_');
    const auto file = dataDir / "caches" / (name + ".dat");
    EXPECT_EQ(ImageCache::LoaderFile(dataDir, url), file);
    ASSERT_TRUE(std::filesystem::is_regular_file(file)) << "no sub-folders from the slashes";
    const std::vector<std::uint8_t> bytes = FileHandler::readBytes(file.string());
    ASSERT_GE(bytes.size(), 8u);
    // A PNG file has the letter P as its second byte.
    EXPECT_EQ(bytes[1], 'P');

    Load(url, "second");
    EXPECT_EQ(got.back(), "second") << "served before loadImage returned";
    EXPECT_EQ(Hits("/img/a/b.png"), 1);
    EXPECT_EQ(loader->downloaded, std::vector<std::string>{url});
    EXPECT_EQ(loader->fromCache, std::vector<std::string>{url});
}

TEST_F(ImageLoaderTest, OneDownloadAtATimeAndTheSameAddressTwiceIsServedFromTheCache) {
    Load(Url("/img/1.png"), "one");
    Load(Url("/img/2.png"), "two");
    Load(Url("/img/1.png"), "one again");
    EXPECT_EQ(log.Count("imageLoader: pending"), 2);
    EXPECT_FALSE(log.Contains("mysdk: imageLoader: pending"));
    // The first request starts at once and is not in the list; the other two wait. By the time the
    // repeated address has its turn, the first download has filled the cache, which is why the
    // server sees that path once.
    EXPECT_EQ(loader->listLoad.size(), 2u);
    ASSERT_TRUE(StepUntil([&] { return got.size() == 3; }));
    EXPECT_EQ(got, (std::vector<std::string>{"one", "two", "one again"}));
    EXPECT_EQ(Hits("/img/1.png"), 1);
}

TEST_F(ImageLoaderTest, FailedDownloadsCallNothingBackAndTheQueueGoesOn) {
    int refusedPort = 0;
    {
        // A server is started and stopped just to learn a port on which nothing listens any more,
        // so the connection is refused.
        test::LocalHttpServer gone([](httplib::Server&) {});
        refusedPort = gone.Port();
    }
    const std::string refused = "http://127.0.0.1:" + std::to_string(refusedPort) + "/x.png";
    for (const std::string& url : {Url("/404"), Url("/500"), refused, Url("/html"), Url("/wide.png"),
                                   Url("/huge.png"), std::string("file:///etc/hostname")})
        Load(url, url);
    Load(Url("/img/after.png"), "after");
    ASSERT_TRUE(StepUntil([&] { return !got.empty(); }, 10));
    EXPECT_EQ(got, std::vector<std::string>{"after"});
    // One line for each of the seven bad addresses, including the file address, which must not be
    // read from the local disk or cached.
    EXPECT_EQ(log.Count("mysdk: imageLoader: err"), 7);
    EXPECT_FALSE(loader->isloading);
    EXPECT_FALSE(std::filesystem::exists(ImageCache::LoaderFile(dataDir, "file:///etc/hostname")));
}

TEST_F(ImageLoaderTest, AHeldDownloadKeepsTheQueueWaitingUntilItAnswers) {
    Load(Url("/hold.png"), "held");
    Load(Url("/img/next.png"), "next");
    // Waiting for the hit makes sure the request has reached the server. The 20 frames after it
    // then give the second image ample chance to overtake, which it must not do.
    StepUntil([&] { return Hits("/hold.png") == 1; });
    StepFrames(20);
    EXPECT_TRUE(got.empty());
    EXPECT_TRUE(loader->isloading);
    released = true;
    ASSERT_TRUE(StepUntil([&] { return got.size() == 2; }));
    EXPECT_EQ(got, (std::vector<std::string>{"held", "next"}));
}

TEST_F(ImageLoaderTest, ATornCacheFileIsDeletedAndDownloadedAgain) {
    const std::string url = Url("/img/torn.png");
    const auto file = ImageCache::LoaderFile(dataDir, url);
    // The folder has to be made by hand, because writeBytes fails when the parent is missing.
    std::filesystem::create_directories(file.parent_path());
    // The PNG signature takes 8 bytes and the header chunk 25, so 40 bytes still hold the full
    // header with its size of 64 by 32 but no pixel data. A check of the header alone would accept
    // this file.
    const std::string half = sdk_test::PngBytes(64, 32).substr(0, 40);
    FileHandler::writeBytes(file.string(), {half.begin(), half.end()});
    Load(url, "torn");
    EXPECT_TRUE(got.empty()) << "no blank sprite reported as success";
    ASSERT_TRUE(StepUntil([&] { return !got.empty(); }));
    EXPECT_EQ(sprites["torn"].width, 64);
    EXPECT_EQ(Hits("/img/torn.png"), 1);
    Load(url, "cached");
    EXPECT_EQ(got.back(), "cached");
}

TEST_F(ImageLoaderTest, LongAddressesGetAHashedNameThatIsCheckedAgainstTheAddress) {
    const std::string base = Url("/img/");
    // The filler makes up for the length of base, which varies with the port, so the whole address
    // has exactly 186 or 187 characters.
    const std::string fits = base + std::string(186 - base.size() - 4, 'a') + ".png";
    const std::string tooLong = base + std::string(187 - base.size() - 4, 'a') + ".png";
    ASSERT_EQ(fits.size(), 186u);
    // 186 bytes become 248 characters of Base64, and .dat makes 252. One byte more gives 252 plus
    // 4, or 256, which is over the usual limit of 255 for a file name, so that address gets the
    // hashed name.
    EXPECT_EQ(ImageCache::LoaderFile(dataDir, fits).filename().string().size(), 252u);
    const auto hashed = ImageCache::LoaderFile(dataDir, tooLong);
    EXPECT_EQ(hashed.filename().string().size(), 21u);
    EXPECT_EQ(hashed.filename().string().front(), 'h');
    for (const std::string& url : {fits, tooLong}) {
        Load(url, url);
        ASSERT_TRUE(StepUntil([&] { return got.size() == 1; })) << url.size();
        // The mark is added to the tag only; the address is the same, so this load must be
        // answered from the cache.
        Load(url, url + "#");
        EXPECT_EQ(got.size(), 2u) << "cached: " << url.size();
        got.clear();
    }
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(hashed).replace_extension(".url")));
    // A file of another address under the same hashed name is no hit.
    FileHandler::writeBytes(std::filesystem::path(hashed).replace_extension(".url").string(), {'x'});
    EXPECT_EQ(ImageCache::Read(hashed, tooLong), nullptr);
}

TEST_F(ImageLoaderTest, AnUnwritableFolderStillHandsTheImageBack) {
    const auto blocked = dataDir / "blocked";
    // An ordinary file stands where the folder should be, so no cache folder can be created below
    // it, whatever rights the test runs with.
    FileHandler::writeBytes(blocked.string(), {'x'});
    engine::Application::SetPersistentDataPath(blocked);
    Load(Url("/img/u.png"), "u");
    ASSERT_TRUE(StepUntil([&] { return !got.empty(); }));
    EXPECT_TRUE(log.Contains("mysdk: imageLoader: not cached"));
    Load(Url("/img/v.png"), "v");
    ASSERT_TRUE(StepUntil([&] { return got.size() == 2; })) << "the loader goes on";
}

TEST_F(ImageLoaderTest, ACallbackThatAsksForItsOwnImageAgainHitsTheDisk) {
    const std::string url = Url("/img/re.png");
    // The inner request finds the picture only because the file is written before the callback
    // runs. It is answered on the spot, so inner lands between the two outer entries; if it were
    // queued, it would come after outer end.
    ImageLoader::loadImage(url, 10, 10, [&](const engine::Sprite&) {
        got.emplace_back("outer");
        ImageLoader::loadImage(url, 10, 10, [&](const engine::Sprite&) { got.emplace_back("inner"); });
        got.emplace_back("outer end");
    });
    ASSERT_TRUE(StepUntil([&] { return got.size() == 3; }));
    EXPECT_EQ(got, (std::vector<std::string>{"outer", "inner", "outer end"}));
}

TEST_F(ImageLoaderTest, AJpegIsDecodedAndCachedAsPng) {
    Load(Url("/img/tank.jpg"), "jpeg");
    ASSERT_TRUE(StepUntil([&] { return !got.empty(); }));
    EXPECT_EQ(sprites["jpeg"].width, 30);
    EXPECT_EQ(sprites["jpeg"].height, 20);
    // The file name comes from an address ending in .jpg, yet the stored bytes must be PNG.
    const auto bytes = FileHandler::readBytes(ImageCache::LoaderFile(dataDir, Url("/img/tank.jpg")).string());
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(bytes[1], 'P');
}

TEST_F(ImageLoaderTest, ALoaderDestroyedDuringADownloadDropsIt) {
    Load(Url("/hold.png"), "held");
    // The loader goes while the request is still open, and only then is the answer released. Drain
    // steps until nothing is pending, so a late callback would have had its chance to fill got.
    engine::Destroy(&loader->gameObject());
    released = true;
    Drain();
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(ImageLoader::Instance, nullptr);
}

}  // namespace
}  // namespace kalvo::sdk
