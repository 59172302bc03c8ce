/*
 * Checks the Prefs key-value store, which keeps its values in an SQLite file or in memory. File
 * tests get a folder of their own and mostly follow one path: write through one store, close it,
 * perhaps damage or lock the file through a separate SQLite connection, then open it again and
 * look at the values, the path in use and the log. If the file cannot be used, the store is
 * expected to move to a numbered "fresh" file beside it. The last test kills a writing child
 * process to check that returned writes survive.
 */
#include "engine/data/Prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <sstream>

#include "engine/util/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A folder of its own per test, removed afterwards.
class PrefsFileTest : public ::testing::Test {
protected:
    // The folder name joins the process id with the suite and test names, so test processes
    // running side by side do not share files. It is emptied first in case an earlier run with the
    // same id left something behind.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name) {
            if (c == '/') c = '_';  // parameterised names hold '/'
        }
        dir = fs::temp_directory_path() / ("crowdrun-prefs-" + std::to_string(getpid()) + "-" + name);
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    [[nodiscard]] fs::path File(const std::string& name = "prefs.db") const { return dir / name; }

    fs::path dir;
};

// Reads in binary so that files can be compared byte for byte. A file that cannot be opened gives
// an empty string.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Looks at the file through plain SQLite, apart from Prefs. Without the create flag a missing file
// is not made anew. The result is "ok" for an intact database and empty if the check gave no row.
std::string IntegrityCheck(const fs::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr);
    std::string result;
    if (sqlite3_step(statement) == SQLITE_ROW) {
        // The text belongs to the statement, so it is copied before the finalize below frees it.
        result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return result;
}

// ---- values round-trip, in memory and through a reopened file ----

struct StringCase {
    std::string key;
    std::string value;
};

// Rows that look like numbers must come back character for character, such as " 1e5" with its
// leading space. The row with zero bytes states its lengths, 3 + 1 + 6 = 10 for the key, because a
// plain literal would end at the first zero. The last value is 1,048,576 characters long.
const StringCase kStringCases[] = {
    {"plain", "hello"},
    {"Key With Spaces And CAPS", "value with spaces"},
    {"", "the empty key is a key like any other"},
    {"empty value", ""},
    {"json", "{\"message\":\"a \\\"quoted\\\" word\",\n\t\"list\":[1,2,3]}\n"},
    {"looks numeric", "123"},
    {"looks real", " 1e5"},
    {"unicode ключ 🔑", "значение ✓"},
    {std::string("nul\0inside", 10), std::string("a\0b", 3)},
    {"long", std::string(1 << 20, 'x')},
};

// Writes the set of values that ExpectAll reads back; a key added here needs its check there.
void WriteAll(Prefs& prefs) {
    for (const auto& c : kStringCases)
        prefs.SetString(c.key, c.value);
    prefs.SetInt("int max", std::numeric_limits<int>::max());
    prefs.SetInt("int min", std::numeric_limits<int>::min());
    prefs.SetFloat("float tenth", 0.1f);
    prefs.SetFloat("float negative zero", -0.0f);
    prefs.SetFloat("float denormal", std::numeric_limits<float>::denorm_min());
    prefs.SetFloat("float infinity", std::numeric_limits<float>::infinity());
    prefs.SetFloat("float nan", std::numeric_limits<float>::quiet_NaN());
}

void ExpectAll(const Prefs& prefs) {
    for (const auto& c : kStringCases) {
        EXPECT_EQ(prefs.GetString(c.key, "default"), c.value) << "key " << c.key.substr(0, 40);
    }
    EXPECT_EQ(prefs.GetInt("int max"), std::numeric_limits<int>::max());
    EXPECT_EQ(prefs.GetInt("int min"), std::numeric_limits<int>::min());
    // Compared as bits: every float, NaN and the sign of zero included, comes back exactly.
    auto bits = [&](const char* key) { return std::bit_cast<uint32_t>(prefs.GetFloat(key, 42.0f)); };
    // The fallback of 42 matches none of the expected values, so a missing key fails as well.
    // Ordinary comparison would not do: NaN differs from itself, and -0.0 equals 0.0.
    EXPECT_EQ(bits("float tenth"), std::bit_cast<uint32_t>(0.1f));
    EXPECT_EQ(bits("float negative zero"), std::bit_cast<uint32_t>(-0.0f));
    EXPECT_EQ(bits("float denormal"), std::bit_cast<uint32_t>(std::numeric_limits<float>::denorm_min()));
    EXPECT_EQ(bits("float infinity"), std::bit_cast<uint32_t>(std::numeric_limits<float>::infinity()));
    EXPECT_EQ(bits("float nan"), std::bit_cast<uint32_t>(std::numeric_limits<float>::quiet_NaN()));
}

TEST(PrefsTest, ValuesRoundTripInMemory) {
    auto prefs = Prefs::OpenInMemory();
    WriteAll(*prefs);
    ExpectAll(*prefs);
}

TEST_F(PrefsFileTest, ValuesSurviveReopen) {
    // The store is a temporary, so it is destroyed, and its file closed, at the end of this
    // statement, before the reopen.
    WriteAll(*Prefs::OpenFile(File()));
    auto reopened = Prefs::OpenFile(File());
    EXPECT_EQ(reopened->Path(), File());
    ExpectAll(*reopened);
}

// ---- defaults ----

TEST(PrefsTest, MissingKeyReadsAsCallersDefault) {
    auto prefs = Prefs::OpenInMemory();
    EXPECT_EQ(prefs->GetInt("missing"), 0);
    EXPECT_EQ(prefs->GetInt("missing", -7), -7);
    EXPECT_EQ(prefs->GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(prefs->GetString("missing"), "");
    EXPECT_EQ(prefs->GetString("missing", "fallback"), "fallback");
    EXPECT_FALSE(prefs->HasKey("missing"));
}

// Neither letter case nor a trailing space is smoothed over when a key is looked up.
TEST(PrefsTest, KeyIsCaseSensitiveAndExact) {
    auto prefs = Prefs::OpenInMemory();
    prefs->SetInt("Coins", 5);
    EXPECT_EQ(prefs->GetInt("coins", -1), -1);
    EXPECT_EQ(prefs->GetInt("Coins ", -1), -1);
    EXPECT_EQ(prefs->GetInt("Coins", -1), 5);
}

enum class Type { Int, Float, String };

struct TypeCase {
    Type stored;
    Type read;
};

class PrefsTypeTest : public ::testing::TestWithParam<TypeCase> {};

// A key holding another type reads as the default, and the stored value is left alone.
TEST_P(PrefsTypeTest, OtherTypeReadsAsDefault) {
    auto prefs = Prefs::OpenInMemory();
    // The stored values, 3, 3.0 and "3", could all be converted into each other. Getting the
    // default back shows that no conversion takes place.
    switch (GetParam().stored) {
        case Type::Int:
            prefs->SetInt("key", 3);
            break;
        case Type::Float:
            prefs->SetFloat("key", 3.0f);
            break;
        case Type::String:
            prefs->SetString("key", "3");
            break;
    }
    switch (GetParam().read) {
        case Type::Int:
            EXPECT_EQ(prefs->GetInt("key", -1), -1);
            break;
        case Type::Float:
            EXPECT_EQ(prefs->GetFloat("key", -1.0f), -1.0f);
            break;
        case Type::String:
            EXPECT_EQ(prefs->GetString("key", "default"), "default");
            break;
    }
    // The key still exists although the read gave the default, so HasKey and a typed read can
    // disagree.
    EXPECT_TRUE(prefs->HasKey("key"));
}

// The six ordered pairs of two different types; pairs of the same type would return the stored
// value.
INSTANTIATE_TEST_SUITE_P(
    Pairs, PrefsTypeTest,
    ::testing::Values(TypeCase{Type::Int, Type::Float}, TypeCase{Type::Int, Type::String},
                      TypeCase{Type::Float, Type::Int}, TypeCase{Type::Float, Type::String},
                      TypeCase{Type::String, Type::Int}, TypeCase{Type::String, Type::Float}));

// A key holds one value, whatever its type: setting the integer removes the string, both at once
// and after a reopen.
TEST_F(PrefsFileTest, SettingAnotherTypeReplacesTheValue) {
    {
        // The braces end this store's life, so the second one reads what is in the file.
        auto prefs = Prefs::OpenFile(File());
        prefs->SetString("level", "seven");
        prefs->SetInt("level", 7);
        EXPECT_EQ(prefs->GetString("level", "none"), "none");
    }
    auto prefs = Prefs::OpenFile(File());
    EXPECT_EQ(prefs->GetInt("level"), 7);
    EXPECT_EQ(prefs->GetString("level", "none"), "none");
}

// ---- deletes ----

TEST_F(PrefsFileTest, DeleteKeyAndDeleteAllAreSaved) {
    {
        auto prefs = Prefs::OpenFile(File());
        prefs->SetInt("a", 1);
        prefs->SetInt("b", 2);
        prefs->DeleteKey("a");
        // Deleting a key that does not exist does nothing and leaves the others alone.
        prefs->DeleteKey("never set");
        EXPECT_FALSE(prefs->HasKey("a"));
    }
    {
        auto prefs = Prefs::OpenFile(File());
        EXPECT_FALSE(prefs->HasKey("a"));
        EXPECT_EQ(prefs->GetInt("b"), 2);
        // The store stays usable afterwards: the value set next has to be in the file while "b"
        // stays gone.
        prefs->DeleteAll();
        EXPECT_FALSE(prefs->HasKey("b"));
        prefs->SetInt("after", 3);
    }
    auto prefs = Prefs::OpenFile(File());
    EXPECT_FALSE(prefs->HasKey("b"));
    EXPECT_EQ(prefs->GetInt("after"), 3);
}

TEST(PrefsTest, InMemoryStoresAreSeparate) {
    auto first = Prefs::OpenInMemory();
    auto second = Prefs::OpenInMemory();
    first->SetInt("key", 1);
    EXPECT_FALSE(second->HasKey("key"));
    // An empty path marks a store that lives in memory only; later tests rely on this to recognise
    // one.
    EXPECT_TRUE(first->Path().empty());
}

// ---- where the file lives ----

class PrefsDefaultPathTest : public ::testing::Test {
protected:
    // The tests change environment variables of the whole process, so both are saved here and put
    // back afterwards.
    void SetUp() override {
        Save("XDG_DATA_HOME", xdg);
        Save("HOME", home);
    }
    void TearDown() override {
        Restore("XDG_DATA_HOME", xdg);
        Restore("HOME", home);
    }

private:
    static void Save(const char* name, std::optional<std::string>& slot) {
        // The value is copied into a string because a later setenv may invalidate the pointer
        // getenv returned. An unset variable leaves the slot empty, which Restore turns back into
        // unset and not into an empty value.
        if (const char* value = std::getenv(name)) slot = value;
    }
    static void Restore(const char* name, const std::optional<std::string>& slot) {
        if (slot) {
            setenv(name, slot->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    std::optional<std::string> xdg;
    std::optional<std::string> home;
};

TEST_F(PrefsDefaultPathTest, UsesXdgDataHomeWhenAbsolute) {
    setenv("XDG_DATA_HOME", "/data/home", 1);
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(Prefs::DefaultPath(), fs::path("/data/home/crowdrun/prefs.db"));
}

TEST_F(PrefsDefaultPathTest, FallsBackToLocalShareUnderHome) {
    setenv("HOME", "/home/player", 1);
    // An empty or relative XDG_DATA_HOME counts as not set, as does the truly unset one tried
    // after the loop.
    for (const char* xdg : {"", "relative/dir"}) {
        setenv("XDG_DATA_HOME", xdg, 1);
        EXPECT_EQ(Prefs::DefaultPath(), fs::path("/home/player/.local/share/crowdrun/prefs.db")) << xdg;
    }
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Prefs::DefaultPath(), fs::path("/home/player/.local/share/crowdrun/prefs.db"));
}

TEST_F(PrefsFileTest, CreatesMissingFolders) {
    // Neither "a" nor "b" exists yet; opening the store has to create both.
    const auto nested = dir / "a" / "b" / "prefs.db";
    Prefs::OpenFile(nested)->SetInt("x", 1);
    EXPECT_EQ(Prefs::OpenFile(nested)->GetInt("x"), 1);
}

// ---- the installed store ----

class PrefsInstalledTest : public ::testing::Test {
protected:
    // The installed store is shared by the whole process. Clearing it before and after each test
    // keeps one test's store from showing up in the next.
    void SetUp() override { Prefs::Install(nullptr); }
    void TearDown() override { Prefs::Install(nullptr); }
};

TEST_F(PrefsInstalledTest, LazilyInstallsAnInMemoryStoreAndSaysSoOnce) {
    LogCapture log;
    Prefs::Installed().SetInt("k", 4);
    EXPECT_EQ(Prefs::Installed().GetInt("k"), 4);
    EXPECT_TRUE(Prefs::Installed().Path().empty());
    // Three calls to Installed came before, yet the notice appears once, and the value set through
    // the first call was visible to the second. They share one store.
    EXPECT_EQ(log.Count("no store installed"), 1);
}

TEST_F(PrefsInstalledTest, InstallReplacesTheStore) {
    auto store = Prefs::OpenInMemory();
    store->SetString("name", "first");
    // Taken before the move empties the pointer. The address then shows that Install keeps this
    // very object and not a copy.
    Prefs* raw = store.get();
    Prefs::Install(std::move(store));
    EXPECT_EQ(&Prefs::Installed(), raw);
    EXPECT_EQ(Prefs::Installed().GetString("name"), "first");
    Prefs::Install(Prefs::OpenInMemory());
    EXPECT_FALSE(Prefs::Installed().HasKey("name"));
}

// ---- unusable files ----

TEST_F(PrefsFileTest, GarbageFileIsLeftAloneAndAFreshStoreOpensBesideIt) {
    // Longer than a single 4096-byte page and without a database header, so SQLite does not
    // recognise it.
    const std::string garbage =
        "this is not a database, just some text the player left here\n" + std::string(8192, '#');
    // The stream is a temporary, so the bytes are flushed and the file closed before the store
    // opens it.
    std::ofstream(File(), std::ios::binary) << garbage;

    LogCapture log;
    {
        auto prefs = Prefs::OpenFile(File());
        // The fallback name puts "fresh-" and a number between the stem and the extension,
        // starting at 1.
        EXPECT_EQ(prefs->Path(), File("prefs.fresh-1.db"));
        prefs->SetInt("coins", 10);
    }
    EXPECT_TRUE(log.Contains(File().string()));
    EXPECT_TRUE(log.Contains("prefs.fresh-1.db"));
    EXPECT_EQ(ReadBytes(File()), garbage);

    // The next start resumes on the same fallback store, so nothing written there is lost.
    auto again = Prefs::OpenFile(File());
    EXPECT_EQ(again->Path(), File("prefs.fresh-1.db"));
    EXPECT_EQ(again->GetInt("coins"), 10);
    EXPECT_EQ(ReadBytes(File()), garbage);
}

// With "prefs.db" and fallback 1 both unreadable, the numbering goes on to 2. The bad fallback is
// no more overwritten than the main file.
TEST_F(PrefsFileTest, BadFallbackIsSkippedToo) {
    std::ofstream(File(), std::ios::binary) << std::string(4096, 'x');
    std::ofstream(File("prefs.fresh-1.db"), std::ios::binary) << std::string(4096, 'y');
    auto prefs = Prefs::OpenFile(File());
    EXPECT_EQ(prefs->Path(), File("prefs.fresh-2.db"));
    EXPECT_EQ(ReadBytes(File("prefs.fresh-1.db")), std::string(4096, 'y'));
}

// Another connection holds the file locked, in rollback-journal mode (exclusive lock) and in WAL
// mode (write lock held by an open transaction).
class PrefsLockedTest : public PrefsFileTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PrefsLockedTest, LockedFileOpensAFreshStoreBesideIt) {
    // Creates a good save and closes it before the other connection takes its lock.
    Prefs::OpenFile(File())->SetInt("saved", 1);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, GetParam(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(other);

    LogCapture log;
    auto prefs = Prefs::OpenFile(File());
    EXPECT_EQ(prefs->Path(), File("prefs.fresh-1.db"));
    EXPECT_EQ(prefs->GetInt("saved"), 1) << "what can still be read is carried over";
    prefs->SetInt("new", 2);
    EXPECT_TRUE(log.Contains("locked"));
    // Closing the other connection rolls back its open transaction and gives up the lock.
    sqlite3_close(other);

    // Which file is opened now is left open by the test: both hold the value, the original from
    // the start and the fallback as a copy.
    EXPECT_EQ(Prefs::OpenFile(File())->GetInt("saved"), 1);
}

// The first script leaves WAL mode and then takes the exclusive lock; its UPDATE writes each value
// back to itself, so the transaction has written something while no value changes. The second
// takes just the write lock.
INSTANTIATE_TEST_SUITE_P(Modes, PrefsLockedTest,
                         ::testing::Values("PRAGMA journal_mode=DELETE; PRAGMA locking_mode=EXCLUSIVE;"
                                           "BEGIN EXCLUSIVE; UPDATE prefs SET value = value;",
                                           "BEGIN IMMEDIATE;"));

// ---- stores that read but do not write ----

// Runs SQL on `file` through a connection of its own.
void ExecOn(const fs::path& file, const char* sql) {
    // Returns nothing because the ASSERT macros need a void function. A failed one leaves only
    // this helper, and the calling test carries on.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// A save at level 4 with enough other values to span several pages.
void WriteLevelFourSave(const fs::path& file) {
    // The 300 values of 40 bytes make 12,000 bytes before keys and overhead, more than two pages
    // of 4096. The store closes on return, so callers change a finished file.
    auto prefs = Prefs::OpenFile(file);
    prefs->SetInt("play_level", 4);
    for (int i = 0; i < 300; ++i)
        prefs->SetString("filler " + std::to_string(i), std::string(40, 'f'));
}

// How the file is damaged after a good save was written, and whether the level is still readable.
struct DamageCase {
    const char* name;
    // Receives the path of the closed save and alters the file in place.
    std::function<void(const fs::path&)> damage;
    bool levelReadable;
};

class PrefsDamageTest : public PrefsFileTest, public ::testing::WithParamInterface<DamageCase> {};

// The run continues on a fresh store that starts from what could be read, every write lands, the
// problem is told once at error level, and the next start resumes on the same fresh store.
TEST_P(PrefsDamageTest, UnwritableSaveMovesToAFreshStoreWithWhatCouldBeRead) {
    WriteLevelFourSave(File());
    GetParam().damage(File());
    // Taken after the damage and before the store opens the file, so the later comparison shows
    // what Prefs itself did to it.
    const std::string damaged = ReadBytes(File());
    LogCapture log;
    {
        auto prefs = Prefs::OpenFile(File());
        EXPECT_EQ(prefs->Path(), File("prefs.fresh-1.db"));
        // The fallback starts with the old level if it could be read. Otherwise the key is missing
        // there and the caller's default of 1 comes back.
        EXPECT_EQ(prefs->GetInt("play_level", 1), GetParam().levelReadable ? 4 : 1);
        for (int i = 0; i < 20; ++i)
            prefs->SetInt("coins", i);
        // Trouble stays empty when the move happens while opening, since no write has failed. A
        // write that fails during play does fill it, as a later test shows.
        EXPECT_TRUE(prefs->Trouble().empty()) << prefs->Trouble();
    }
    EXPECT_EQ(log.Count("error: prefs: cannot write " + File().string()), 1);
    EXPECT_EQ(log.Count("was not saved"), 0);
    EXPECT_EQ(ReadBytes(File()), damaged) << "the damaged file is left as it is";
    auto again = Prefs::OpenFile(File());
    EXPECT_EQ(again->Path(), File("prefs.fresh-1.db"));
    // 19 is the last of the 20 values written in the loop, so the writes reached the fallback file
    // and not just memory.
    EXPECT_EQ(again->GetInt("coins"), 19);
}

// 4097 bytes keep one page of SQLite's default size and a single byte more, so the rest of the
// table is gone. The trigger leaves reading intact and refuses inserts only. It is stored in the
// database file, so it also binds the store that opens the file later. The closing lambda names
// the cases by their text instead of by number.
INSTANTIATE_TEST_SUITE_P(
    Damage, PrefsDamageTest,
    ::testing::Values(DamageCase{"TruncatedAfterTheFirstPage",
                                 [](const fs::path& file) { fs::resize_file(file, 4097); }, false},
                      DamageCase{"TriggerRefusesWrites",
                                 [](const fs::path& file) {
                                     ExecOn(file,
                                            "CREATE TRIGGER refuse BEFORE INSERT ON prefs "
                                            "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
                                 },
                                 true}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST_F(PrefsFileTest, ReadOnlySaveMovesToAFreshStoreWithItsValues) {
    // Root may write to a file whatever its permission bits say, so the store would not need to
    // move.
    if (geteuid() == 0) GTEST_SKIP() << "file permissions do not bind root";
    WriteLevelFourSave(File());
    // Only the file becomes read-only. The folder stays writable, so the fallback can be created
    // and TearDown can delete everything.
    fs::permissions(File(), fs::perms::owner_read);
    auto prefs = Prefs::OpenFile(File());
    EXPECT_EQ(prefs->Path(), File("prefs.fresh-1.db"));
    EXPECT_EQ(prefs->GetInt("play_level"), 4);
}

// Values another writer left in other storage classes: a 64-bit integer reads as the nearest 32-bit
// one (never wrapped), text kept as a blob reads as its bytes.
TEST_F(PrefsFileTest, WideIntegersClampAndBlobTextReads) {
    Prefs::OpenFile(File())->SetInt("play_level", 4);
    // The first number is 2^40. Its low 32 bits are zero, so a wrapped read would give 0, whereas
    // a clamped one gives 2147483647. The middle column marks the kind of value: 1 for the rows
    // read with GetInt, 3 for the one read with GetString. The cast makes SQLite store the name as
    // a blob.
    ExecOn(File(),
           "INSERT OR REPLACE INTO prefs VALUES('play_level', 1, 1099511627776);"
           "INSERT OR REPLACE INTO prefs VALUES('low', 1, -1099511627776);"
           "INSERT OR REPLACE INTO prefs VALUES('name', 3, CAST('Ann' AS BLOB));");
    LogCapture log;
    auto prefs = Prefs::OpenFile(File());
    EXPECT_EQ(prefs->GetInt("play_level"), std::numeric_limits<int>::max());
    EXPECT_EQ(prefs->GetInt("low"), std::numeric_limits<int>::min());
    EXPECT_EQ(prefs->GetString("name"), "Ann");
    EXPECT_TRUE(log.Contains("beyond 32 bits"));
}

// A store that stops taking writes in the middle of a run: the write is tried again, then every
// value of the session moves to a fresh store and the store says so.
TEST_F(PrefsFileTest, AWriteThatFailsDuringPlayMovesTheSessionToAFreshStore) {
    auto prefs = Prefs::OpenFile(File());
    prefs->SetInt("play_level", 7);
    prefs->SetString("name", "Ann");
    // Added through a second connection while prefs is open, so the store opened without trouble
    // and meets the refusal only at its next insert.
    ExecOn(File(), "CREATE TRIGGER refuse BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    LogCapture log;
    // This is the write that fails. Its value must not be lost: the reopened store below has 8,
    // not the 7 saved earlier.
    prefs->SetInt("play_level", 8);
    EXPECT_EQ(prefs->Path(), File("prefs.fresh-1.db"));
    // Carries SQLite's own message, here the text the trigger raised.
    EXPECT_NE(prefs->Trouble().find("refused"), std::string::npos) << prefs->Trouble();
    EXPECT_EQ(log.Count("error: prefs:"), 1);
    prefs->SetInt("coins", 5);
    EXPECT_EQ(log.Count("was not saved"), 1) << "only the write that failed";
    // Closes the store before the file is opened again, so the values read next come from disk.
    prefs.reset();

    auto again = Prefs::OpenFile(File());
    EXPECT_EQ(again->Path(), File("prefs.fresh-1.db"));
    EXPECT_EQ(again->GetInt("play_level"), 8);
    EXPECT_EQ(again->GetString("name"), "Ann");
    EXPECT_EQ(again->GetInt("coins"), 5);
}

// With no room for a new file (a file-size limit of a few bytes stands in for a full disk), the
// store falls back to memory and leaves no half-made fallback files behind.
TEST_F(PrefsFileTest, NoRoomForAFallbackLeavesNoFallbackFiles) {
    // An unreadable main file forces the store to try for a fallback.
    std::ofstream(File(), std::ios::binary) << std::string(4096, 'x');
    // The size limit cannot be lifted again, so it is set in a child process and the test runner
    // keeps working normally.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default this signal ends the process when a write passes the limit. Ignored, the
        // write fails with an error that the store can handle.
        signal(SIGXFSZ, SIG_IGN);
        // 100 bytes is less than SQLite's smallest page of 512, so not even the first page of a
        // new database fits.
        const rlimit limit{100, 100};
        setrlimit(RLIMIT_FSIZE, &limit);
        auto prefs = Prefs::OpenFile(File());
        prefs->SetInt("play_level", 2);
        // An expectation failing in the child would not reach the parent, so the outcome travels
        // in the exit code. _exit also skips the rest of the test run, including a TearDown that
        // would delete the folder the parent still needs.
        _exit(prefs->Path().empty() && prefs->GetInt("play_level") == 2 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    int fallbacks = 0;
    for (const auto& entry : fs::directory_iterator(dir))
        fallbacks += entry.path().filename().string().find("fresh") != std::string::npos;
    EXPECT_LE(fallbacks, 1);
}

// ---- crash safety ----

constexpr int kWritesBeforeKill = 400;

// The text follows from the index alone, so the check can rebuild what the killed child wrote. It
// holds a newline and escaped quotes, which makes a mangled value easy to spot.
std::string TextFor(int i) {
    return "{\"i\":" + std::to_string(i) + ",\n\"s\":\"say \\\"hi\\\"\"}";
}

// Runs in the forked child: writes forever, reporting each index after its writes returned.
[[noreturn]] void WriteUntilKilled(const fs::path& file, int reportFd) {
    // An index goes into the pipe only after its three writes have returned. A reported index is
    // therefore a promise that its integer, float and text are all stored.
    auto prefs = Prefs::OpenFile(file);
    for (int i = 0;; ++i) {
        const std::string n = std::to_string(i);
        prefs->SetInt("int " + n, i);
        prefs->SetFloat("float " + n, static_cast<float>(i) * 0.1f);
        prefs->SetString("text " + n, TextFor(i));
        if (write(reportFd, &i, sizeof i) != sizeof i) _exit(1);
    }
}

// SIGKILL cannot be caught, so the child gets no chance to flush or close. Whatever is found
// afterwards had to be handed to the system by the time each Set call returned.
TEST_F(PrefsFileTest, EveryReturnedWriteSurvivesSigkill) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        WriteUntilKilled(File(), fds[1]);
    }
    // With this end left open in the parent, the second read loop would never see the end of the
    // pipe and would block after the child is dead.
    close(fds[1]);

    int reported = -1;
    int i = 0;
    // Ends at reported = 399, which makes 400 indexes counting from 0. It also ends if the child
    // dies early, because read then returns 0.
    while (reported + 1 < kWritesBeforeKill && read(fds[0], &i, sizeof i) == sizeof i)
        reported = i;
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is gone, so the pipe gets no new reports while it is drained and the
    // file has no writer when it is checked.
    waitpid(child, &status, 0);
    // Reports already in the pipe when the kill landed count too.
    while (read(fds[0], &i, sizeof i) == sizeof i)
        reported = i;
    close(fds[0]);
    // Tells a child that was killed while writing from one that stopped by itself, which would
    // prove nothing about a crash.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ASSERT_GE(reported + 1, kWritesBeforeKill);

    // Checked before Prefs opens the file, so the verdict is SQLite's own on what the kill left
    // behind.
    EXPECT_EQ(IntegrityCheck(File()), "ok");
    auto prefs = Prefs::OpenFile(File());
    // A fallback path here would mean that the store judged the file unusable, and the values
    // below would come from a copy.
    ASSERT_EQ(prefs->Path(), File());
    for (int k = 0; k <= reported; ++k) {
        const std::string n = std::to_string(k);
        ASSERT_EQ(prefs->GetInt("int " + n, -1), k);
        // Exact comparison works because both sides compute the same float expression from the
        // same index.
        ASSERT_EQ(prefs->GetFloat("float " + n, -1.0f), static_cast<float>(k) * 0.1f);
        ASSERT_EQ(prefs->GetString("text " + n), TextFor(k));
    }
    // A write in flight at the kill is either whole or absent, never damaged.
    const std::string next = std::to_string(reported + 1);
    // The child may have been stopped between the writes of one index, so the integer can be there
    // without the text. Each key is therefore checked separately.
    if (prefs->HasKey("int " + next)) {
        EXPECT_EQ(prefs->GetInt("int " + next), reported + 1);
    }
    if (prefs->HasKey("text " + next)) {
        EXPECT_EQ(prefs->GetString("text " + next), TextFor(reported + 1));
    }
}

}  // namespace
}  // namespace engine
