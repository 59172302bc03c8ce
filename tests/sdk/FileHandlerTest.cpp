/*
 * Checks on disk that whole files are written, read back, replaced and removed through static
 * calls, working in the temporary folder that SetUp prepares before Path builds a name in it.
 */
#include "sdk/FileHandler.h"

#include "tests/sdk/SdkFixture.h"

namespace kalvo::sdk {
namespace {

class FileHandlerTest : public sdk_test::SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        UseTempResources();
    }
    std::string Path(const std::string& name) const { return (tempRoot / name).string(); }
};

TEST_F(FileHandlerTest, WritesReadsChecksAndDeletesWholeFiles) {
    const std::string path = Path("a.dat");
    EXPECT_FALSE(FileHandler::isExist(path));
    EXPECT_TRUE(FileHandler::readBytes(path).empty());
    // The zero in the middle shows that the data is treated as raw bytes: code that stopped at a
    // zero would give back only 1 and 2.
    ASSERT_TRUE(FileHandler::writeBytes(path, {1, 2, 0, 3}));
    EXPECT_TRUE(FileHandler::isExist(path));
    EXPECT_EQ(FileHandler::readBytes(path), (std::vector<std::uint8_t>{1, 2, 0, 3}));
    ASSERT_TRUE(FileHandler::writeBytes(path, {9}));
    EXPECT_EQ(FileHandler::readBytes(path), std::vector<std::uint8_t>{9}) << "replaced whole";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tempRoot), {}), 1) << "no temporary left";
    EXPECT_TRUE(log.Contains("mysdk: writeBytes path=" + path));
    EXPECT_TRUE(log.Contains("mysdk: readBytes path=" + path));
    FileHandler::Delete(path);
    EXPECT_FALSE(FileHandler::isExist(path));
    // Deleting a path that is already gone must pass quietly.
    FileHandler::Delete(path);
}

TEST_F(FileHandlerTest, AnUnwritableFolderFailsAndLeavesNothingBehind) {
    // The parent folder is not created on demand, so a caller has to make it first.
    EXPECT_FALSE(FileHandler::writeBytes(Path("missing/a.dat"), {1}));
    EXPECT_FALSE(FileHandler::isExist(Path("missing")));
}

}  // namespace
}  // namespace kalvo::sdk
