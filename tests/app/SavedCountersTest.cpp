// Every saved integer at the edges of its range (a damaged or edited save) plays a level without
// undefined behaviour: the sanitizer build stops the process at the first signed overflow.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/HeadlessRun.h"
#include "core/SaveKeys.h"
#include "engine/data/Prefs.h"

namespace {

struct SavedCase {
    std::string key;
    int value;
};

// GoogleTest finds this overload through the argument's namespace and uses it in failure messages,
// so a failing case shows its key and value instead of raw bytes.
void PrintTo(const SavedCase& c, std::ostream* out) {
    *out << c.key << " = " << c.value;
}

// Builds the cases from both key tables, so a new integer key listed there is tested without a
// change here. Entries of other types are skipped, and each integer gives three cases: the largest
// value, where one increment overflows, the smallest, where one decrement does, and -1, just below
// zero.
std::vector<SavedCase> EveryIntegerAtItsEdges() {
    std::vector<SavedCase> cases;
    const auto add = [&](const kalvo::sdk::SaveEntry& entry) {
        if (entry.type != kalvo::sdk::SaveType::Int) return;
        for (int value : {INT_MAX, INT_MIN, -1})
            cases.push_back({std::string(entry.key), value});
    };
    for (const auto& entry : kalvo::sdk::kSaveProperties)
        add(entry);
    for (const auto& entry : kalvo::sdk::kDirectSaveKeys)
        add(entry);
    return cases;
}

class SavedCountersTest : public testing::TestWithParam<SavedCase> {
protected:
    void SetUp() override {
        // The case name is part of the folder, so cases run in parallel by separate processes or
        // one after another do not share a save.
        dataDir = std::filesystem::temp_directory_path() /
                  ("crowdrun_saved_" + std::to_string(getpid()) + "_" + CaseName(GetParam()));
        std::filesystem::remove_all(dataDir);
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }

public:
    // Public because the suite's name generator calls it from outside the class. GoogleTest wants
    // letters, digits and underscores only, so other characters become underscores: a key "a.b"
    // with INT_MIN gives "a_b_Min". Names must also be unique within the suite.
    static std::string CaseName(const SavedCase& c) {
        std::string name = c.key + (c.value == INT_MAX ? "_Max" : c.value == INT_MIN ? "_Min" : "_MinusOne");
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    }

protected:
    std::filesystem::path dataDir;
};

TEST_P(SavedCountersTest, ALevelPlaysWithTheValueSaved) {
    // The value is written straight into the run's own data folder, then the store is uninstalled
    // so that this test no longer holds it when the run starts.
    engine::Prefs::Install(engine::Prefs::OpenFile(dataDir / "prefs.db"));
    engine::Prefs::Installed().SetInt(GetParam().key, GetParam().value);
    engine::Prefs::Install(nullptr);
    app::RunOptions options;
    options.levels = 1;
    options.frames = 40 * 120;  // long enough for a level and its screens, bounded for odd saves
    options.dataDir = dataDir;
    const app::RunSummary run = app::RunHeadless(options);
    // No level at all is accepted too, since an odd save may use up the frame limit before one
    // ends. What matters is that the process survives and the run reports no save trouble.
    EXPECT_LE(run.levels.size(), 1u);
    EXPECT_TRUE(run.saveTrouble.empty()) << run.saveTrouble;
}

INSTANTIATE_TEST_SUITE_P(Edges, SavedCountersTest, testing::ValuesIn(EveryIntegerAtItsEdges()),
                         [](const testing::TestParamInfo<SavedCase>& info) {
                             return SavedCountersTest::CaseName(info.param);
                         });

}  // namespace
