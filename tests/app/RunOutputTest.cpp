// Where a headless run writes: its own lines on stdout, the debug lines in debug.log.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/RunOutput.h"
#include "engine/util/Log.h"

namespace {

// The rewind comes first because writing left the position at the end of the stream. The character
// is held in an int so that EOF stays distinct from a byte of value 255.
std::string Read(std::FILE* file) {
    std::rewind(file);
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;)
        text += static_cast<char>(c);
    return text;
}

// The fixture owns both streams and the log path, while each RunOutput only borrows them, so a
// test can read them after the output object is gone.
class RunOutputTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart. Tests within one process
        // share the name, hence the removal before and after each.
        log = std::filesystem::temp_directory_path() /
              ("crowdrun_output_" + std::to_string(::getpid()) + ".log");
        std::filesystem::remove(log);
    }
    void TearDown() override {
        std::fclose(out);
        std::fclose(err);
        std::filesystem::remove(log);
    }
    [[nodiscard]] std::string LogText() const {
        std::stringstream text;
        text << std::ifstream(log).rdbuf();
        return text.str();
    }
    // Writes one run line, one debug line through the game's log and one summary line.
    void WriteAll(app::RunOutput::Settings settings) {
        // The output is local to this function, so its destructor has run by the time a test reads
        // the streams or the log.
        app::RunOutput output(out, err, log, settings);
        // A failed ASSERT leaves only this helper; the calling test still goes on to its own
        // checks.
        ASSERT_TRUE(output.debugLogOpen());
        output.Line("level 1  win   castle 19  coins 0");
        engine::Log::Debug("checkplay: lay Modules/StartBox");
        output.Progress("level 2  won 1  lost 0  dead 0  bonus 0  simulated 00:00:35");
        output.Summary("summary  levels 1");
    }

    std::filesystem::path log;
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
};

TEST_F(RunOutputTest, RunLinesGoToStdoutAndDebugLinesOnlyToTheDebugLog) {
    WriteAll({});
    // With default settings the Progress text reaches neither stream.
    EXPECT_EQ(Read(out), "level 1  win   castle 19  coins 0\nsummary  levels 1\n");
    EXPECT_EQ(Read(err), "");
    EXPECT_EQ(LogText(), "checkplay: lay Modules/StartBox\n");
}

TEST_F(RunOutputTest, QuietKeepsOnlyTheSummaryAndVerboseCopiesDebugLinesToStderr) {
    // Quiet drops what Line prints but leaves Summary; verbose adds a copy on stderr and does not
    // take the line out of the log file.
    WriteAll({.quiet = true, .verbose = true});
    EXPECT_EQ(Read(out), "summary  levels 1\n");
    EXPECT_EQ(Read(err), "checkplay: lay Modules/StartBox\n");
    EXPECT_EQ(LogText(), "checkplay: lay Modules/StartBox\n");
}

TEST_F(RunOutputTest, TheProgressLineIsRewrittenInPlaceAndClearedAtTheEnd) {
    {
        app::RunOutput output(out, err, log, {.progress = true});
        output.Progress("level 1");
        output.Progress("level 2");
    }
    // Each update returns to the line start and erases to its end before writing. The last pair
    // has no text after it: it comes from the destructor, which is why the output sits in its own
    // block.
    EXPECT_EQ(Read(err), "\r\033[Klevel 1\r\033[Klevel 2\r\033[K");
    EXPECT_EQ(Read(out), "");
}

TEST_F(RunOutputTest, EachRunStartsItsOwnDebugLog) {
    WriteAll({});
    WriteAll({});
    // One line after two runs shows that the second run replaced the log; appending would leave
    // the line twice.
    EXPECT_EQ(LogText(), "checkplay: lay Modules/StartBox\n");
}

}  // namespace
