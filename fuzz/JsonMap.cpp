// The engine's JSON record mapping over every field type it supports; what maps writes back and
// maps again.
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "engine/data/JsonMap.h"
#include "fuzz/support/FuzzTarget.h"

namespace {

// Serves Outer both as a nested object and as a list element, so one record type covers both kinds
// of nesting.
struct Inner {
    int score = 0;
    std::string name;
    static constexpr auto jsonFields =
        std::make_tuple(engine::JsonField{"score", &Inner::score}, engine::JsonField{"name", &Inner::name});
};

// Each member stands for one kind of field. A new kind needs a member and an entry in jsonFields,
// since the mapping reaches members through the pointers listed there.
struct Outer {
    bool flag = false;
    int status = 0;
    std::int64_t id = 0;
    float ratio = 0;
    double amount = 0;
    std::string message;
    Inner inner;
    std::vector<Inner> items;
    std::vector<int> codes;
    static constexpr auto jsonFields = std::make_tuple(
        engine::JsonField{"flag", &Outer::flag}, engine::JsonField{"status", &Outer::status},
        engine::JsonField{"id", &Outer::id}, engine::JsonField{"ratio", &Outer::ratio},
        engine::JsonField{"amount", &Outer::amount}, engine::JsonField{"message", &Outer::message},
        engine::JsonField{"inner", &Outer::inner}, engine::JsonField{"items", &Outer::items},
        engine::JsonField{"codes", &Outer::codes});
};

}  // namespace

void FuzzOne(std::string_view input) {
    const auto record = engine::FromJson<Outer>(input);
    // Text that does not map is an accepted outcome and ends the run.
    if (!record) return;
    const std::string text = engine::ToJson(*record);
    // Asks only that the written text maps, not that the second record equals the first.
    FuzzCheck(engine::FromJson<Outer>(text).has_value(), "a written record maps again");
}
