/*
 * Checks lookup of text files and sprite records by path, against a throwaway folder on disk. The
 * fixture fills the folder and then makes it the root that text paths resolve against, while
 * sprites are registered by the test and have no file there. After each test the resources are
 * cleared before the folder is deleted.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/data/Resources.h"
#include "engine/util/Log.h"

namespace {

namespace fs = std::filesystem;

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at once in separate folders. LevelConfig
        // has to exist before Write is called, since ofstream creates no directories.
        root = fs::temp_directory_path() / ("crowdrun-resources-" + std::to_string(::getpid()));
        fs::create_directories(root / "LevelConfig");
        Write("LevelConfig/Level3.txt", "\xEF\xBB\xBF{\"count\":3}");
        Write("MarketItem.json", "[1,2]");
        engine::Resources::SetRoot(root);
    }
    void TearDown() override {
        engine::Resources::Clear();
        fs::remove_all(root);
    }
    void Write(const char* relative, const std::string& text) { std::ofstream(root / relative) << text; }

    fs::path root;
};

TEST_F(ResourcesTest, TextByPathWithoutExtensionAndWithoutBom) {
    const engine::TextAsset* level = engine::Resources::LoadText("LevelConfig/Level3");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->name, "Level3");
    EXPECT_EQ(level->text, "{\"count\":3}");
    ASSERT_NE(engine::Resources::LoadText("MarketItem"), nullptr);
    EXPECT_EQ(engine::Resources::LoadText("MarketItem")->text, "[1,2]");
}

// A missing file, a missing folder, a parent step, an absolute path and an empty path all give
// null; the log check needs just one refusal message.
TEST_F(ResourcesTest, MissingOrEscapingPathsAreNone) {
    engine::LogCapture log;
    EXPECT_EQ(engine::Resources::LoadText("LevelConfig/Level99"), nullptr);
    EXPECT_EQ(engine::Resources::LoadText("Nowhere/x"), nullptr);
    EXPECT_EQ(engine::Resources::LoadText("../etc/passwd"), nullptr);
    EXPECT_EQ(engine::Resources::LoadText("/etc/passwd"), nullptr);
    EXPECT_EQ(engine::Resources::LoadText(""), nullptr);
    EXPECT_TRUE(log.Contains("leaves the resource folder"));
}

TEST_F(ResourcesTest, SpritesAreNamedRecords) {
    engine::Resources::RegisterSprite("Flags/vn", 64, 48);
    auto flag = engine::Resources::LoadSprite("Flags/vn");
    ASSERT_TRUE(flag.has_value());
    // The name is the last path segment, without its folder.
    EXPECT_EQ(flag->name, "vn");
    EXPECT_EQ(flag->width, 64);
    EXPECT_FALSE(engine::Resources::LoadSprite("Flags/zz").has_value());
}

}  // namespace
