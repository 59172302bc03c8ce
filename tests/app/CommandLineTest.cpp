// crowdrun's command line: bad arguments and unusable data directories are refused before anything runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

// Captures what a parse writes to stdout and stderr.
struct Streams {
    // Temporary files from tmpfile are deleted by the system once closed, so nothing has to be
    // cleaned up by name.
    Streams() : out(std::tmpfile()), err(std::tmpfile()) {}
    ~Streams() {
        std::fclose(out);
        std::fclose(err);
    }
    static std::string Read(std::FILE* file) {
        // Reading starts from the beginning each time, so the result holds everything written so
        // far, not just the last parse. Tests that parse more than once swap in a new file between
        // parses.
        std::rewind(file);
        std::string text;
        // `c` is an int because EOF lies outside the range of character values.
        for (int c; (c = std::fgetc(file)) != EOF;)
            text += static_cast<char>(c);
        return text;
    }
    std::FILE* out;
    std::FILE* err;
};

class CommandLineTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep parallel runs apart; removing the folder first
        // clears what an aborted run with the same id may have left.
        dir = std::filesystem::temp_directory_path() /
              ("crowdrun_cli_" + std::to_string(::getpid()) + "_" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::optional<int> Parse(std::vector<std::string> args) {
        // The program name goes in before the pointers are collected, since growing `args`
        // afterwards could move the strings they point to.
        args.insert(args.begin(), "crowdrun");
        std::vector<const char*> argv;
        for (const std::string& arg : args)
            argv.push_back(arg.c_str());
        const std::optional<int> status =
            app::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), line, streams.out, streams.err);
        err = Streams::Read(streams.err);
        return status;
    }

    std::filesystem::path dir;
    app::CommandLine line;
    Streams streams;
    std::string err;
};

TEST_F(CommandLineTest, AGoodLineStartsTheRunWithItsOptionsAndADataDirectoryMadeForIt) {
    // Neither "a" nor "b" exists yet, so the parse has to create the whole chain of folders.
    const std::filesystem::path data = dir / "a" / "b";
    EXPECT_EQ(Parse({"--levels", "20", "--seed", "4", "--quiet", "--data-dir", data.string()}), std::nullopt);
    EXPECT_EQ(line.options.levels, 20);
    EXPECT_EQ(line.options.seed, 4u);
    EXPECT_TRUE(line.quiet);
    EXPECT_FALSE(line.verbose);
    EXPECT_TRUE(std::filesystem::is_directory(data));
    EXPECT_TRUE(std::filesystem::is_empty(data)) << "the write check leaves nothing behind";
    EXPECT_EQ(err, "");
}

TEST_F(CommandLineTest, BadArgumentsGetOneLineAndStatusTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {"--levels", "x"},    {"--levels", "-1"},
        {"--fps", "0"},       {"--ads", "maybe"},
        {"--bogus"},          {"--seed"},
        {"--assets", "sure"}, {"--remote-config", (dir / "none.json").string()},
    };
    for (const auto& args : cases) {
        EXPECT_EQ(Parse(args), app::kUsageExitStatus) << args.front();
        EXPECT_TRUE(err.starts_with("crowdrun: ")) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        // A new error file for each case keeps the count at one line; the old one would still hold
        // the earlier messages. The fixture's destructor closes whichever file is current.
        std::fclose(streams.err);
        streams.err = std::tmpfile();
    }
}

TEST_F(CommandLineTest, HelpIsPrintedAndEndsTheRunWithoutAnError) {
    // Help goes to stdout and returns 0, which differs from nullopt: the caller should stop, but
    // without a failure.
    EXPECT_EQ(Parse({"--help"}), 0);
    EXPECT_NE(Streams::Read(streams.out).find("--quiet"), std::string::npos);
}

TEST_F(CommandLineTest, ADataDirectoryThatCannotBeCreatedOrWrittenIsReportedBeforeTheRun) {
    const std::filesystem::path file = dir / "file";
    std::ofstream(file) << "x";
    // The parent is a regular file, so no folder can be made beneath it, whatever the user's
    // rights.
    EXPECT_EQ(Parse({"--data-dir", (file / "sub").string()}), app::kUsageExitStatus);
    EXPECT_NE(err.find("cannot be created"), std::string::npos) << err;

    // A folder nobody may write into, root included.
    std::fclose(streams.err);
    streams.err = std::tmpfile();
    // On Linux this folder already exists, so the creation step passes and the write check is what
    // fails.
    EXPECT_EQ(Parse({"--data-dir", "/proc/self"}), app::kUsageExitStatus);
    EXPECT_NE(err.find("cannot be written"), std::string::npos) << err;
}

}  // namespace
