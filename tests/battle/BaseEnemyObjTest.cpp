/*
 * Pins the exact text an army record writes for saving and the way one record is copied onto
 * another. Most cases use free records built without a scene and compare toString() with a
 * literal, so key order and number format both matter. The remaining fixture needs the engine,
 * because there the record is a component on a scene object.
 */
#include "battle/BaseEnemyObj.h"

#include <gtest/gtest.h>

#include <limits>
#include <locale>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/util/Log.h"
#include "tests/support/EngineFixture.h"

namespace {

// The caller owns the record. A call chained onto the result is fine, since the temporary lives
// until the end of the full expression.
std::unique_ptr<BaseEnemyObj> Record(int type, float blood, float power, float armor, float originBlood) {
    auto record = std::make_unique<BaseEnemyObj>();
    record->typeEnemy = type;
    record->blood = blood;
    record->power = power;
    record->armor = armor;
    record->originBlood = originBlood;
    return record;
}

// The label becomes part of the test's name, so it must be unique and hold only letters and digits
// or underscores. The numbers stand in the order Record takes them.
struct TextCase {
    const char* label;
    int type;
    float blood, power, armor, originBlood;
    const char* text;
};

class BaseEnemyObjTextTest : public ::testing::TestWithParam<TextCase> {};

// The second check also guards the expected literals: a mistyped one that matched the output would
// still have to be valid JSON.
TEST_P(BaseEnemyObjTextTest, WritesTheSavedArmyForm) {
    const TextCase& c = GetParam();
    const std::string text = Record(c.type, c.blood, c.power, c.armor, c.originBlood)->toString();
    EXPECT_EQ(text, c.text);
    EXPECT_TRUE(nlohmann::json::accept(text)) << text;
}

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Numbers carry at most seven significant digits, so 12345678 becomes 1.234568E+07. Small values
// switch to an exponent between 0.0001, written plainly, and 0.00001, written 1E-05.
INSTANTIATE_TEST_SUITE_P(
    Cases, BaseEnemyObjTextTest,
    ::testing::Values(
        TextCase{"Fresh", 0, 0, 0, 0, 0, R"({"typeEnemy":0,"blood":0,"power":0,"armor":0,"originBlood":0})"},
        TextCase{"Trooper", 0, 12.5f, 3, 0.3333333f, 12.5f,
                 R"({"typeEnemy":0,"blood":12.5,"power":3,"armor":0.3333333,"originBlood":12.5})"},
        TextCase{"DeadKeepsItsSign", 1, -0.75f, 40, 2, 300,
                 R"({"typeEnemy":1,"blood":-0.75,"power":40,"armor":2,"originBlood":300})"},
        TextCase{
            "ExponentForms", -3, 12345678, 0.00001f, 0.0001f, -1.5e-7f,
            R"({"typeEnemy":-3,"blood":1.234568E+07,"power":1E-05,"armor":0.0001,"originBlood":-1.5E-07})"},
        TextCase{"NegativeZeroHasNoSign", 0, -0.0f, 1, 1, 1,
                 R"({"typeEnemy":0,"blood":0,"power":1,"armor":1,"originBlood":1})"},
        TextCase{"NonFiniteBecomesZero", 0, kNaN, kInf, -kInf, 5,
                 R"({"typeEnemy":0,"blood":0,"power":0,"armor":0,"originBlood":5})"}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.label); });

TEST(BaseEnemyObjText, NonFiniteValueIsReported) {
    // Must exist before toString() runs in order to catch its message. Only blood is not finite
    // here, so exactly one report is expected.
    engine::LogCapture log;
    (void)Record(0, kNaN, 1, 1, 1)->toString();
    EXPECT_EQ(log.Count("BaseEnemyObj: blood"), 1);
}

// A decimal-comma, digit-grouping locale installed for the whole program changes nothing.
TEST(BaseEnemyObjText, IgnoresTheProgramLocale) {
    // The grouping string holds the number 3, meaning groups of three digits, so 1234.5 prints as
    // 1.234,5.
    struct CommaPunct : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };
    // The locale takes ownership of the new facet and deletes it when no locale uses it any
    // longer.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    // A stream takes the global locale when it is constructed, so the probe has to be created
    // after the switch.
    std::ostringstream probe;
    probe << 1234.5;
    const std::string text = Record(0, 12.5f, 1234.5f, 0, 12.5f)->toString();
    // Restored before the checks, because a failed assertion leaves the test at once and the
    // locale would leak into later tests.
    std::locale::global(previous);

    ASSERT_EQ(probe.str(), "1.234,5");  // the locale is really in force
    EXPECT_EQ(text, R"({"typeEnemy":0,"blood":12.5,"power":1234.5,"armor":0,"originBlood":12.5})");
}

TEST(BaseEnemyObjRecord, CopyDataCopiesEveryFieldAndLeavesTheSourceAlone) {
    // The two records differ in all five fields, so a field that the copy skipped would show up in
    // the text.
    const auto boss = Record(1, 250, 9, 4, 300);
    auto trooper = Record(0, 10, 1, 0, 10);
    trooper->copyData(*boss);
    EXPECT_EQ(trooper->toString(), boss->toString());
    EXPECT_EQ(trooper->typeEnemy, 1);
    EXPECT_EQ(boss->toString(), R"({"typeEnemy":1,"blood":250,"power":9,"armor":4,"originBlood":300})");
}

class BaseEnemyObjComponentTest : public testing_support::EngineTest {};

// The battle turns army records into fighters by copying them onto fighter objects.
TEST_F(BaseEnemyObjComponentTest, FreeRecordCopiesOntoAFighterObject) {
    engine::GameObject* fighter = Create("Endgame Enemy");
    auto* onObject = fighter->AddComponent<BaseEnemyObj>();
    EXPECT_EQ(onObject->toString(), R"({"typeEnemy":0,"blood":0,"power":0,"armor":0,"originBlood":0})");

    const auto entry = Record(0, 20, 2.5f, 1, 20);
    onObject->copyData(*entry);
    EXPECT_EQ(fighter->GetComponent<BaseEnemyObj>()->toString(), entry->toString());

    // 20 − 25 leaves −5 on the fighter while the entry keeps its 20: the copy shares nothing with
    // its source, and blood may go below zero.
    onObject->blood -= 25;
    EXPECT_EQ(entry->blood, 20);
    EXPECT_EQ(onObject->blood, -5);
}

}  // namespace
