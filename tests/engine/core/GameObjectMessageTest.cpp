#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::MethodArg;
using Journal = std::vector<std::string>;

// Answers the message "Hit" (and any other names given) by noting its label and the argument.
class Receiver final : public Component {
public:
    Receiver(Journal& journal, std::string label, std::vector<std::string> names = {"Hit"})
        : journal(journal), label(std::move(label)) {
        for (const std::string& name : names)
            RegisterMethod(name, [this, name](const MethodArg& arg) {
                const int* value = std::get_if<int>(&arg);
                this->journal.push_back(this->label + "." + name + (value ? std::to_string(*value) : ""));
                if (onCall) onCall();
            });
    }
    std::function<void()> onCall;

private:
    Journal& journal;
    std::string label;
};

class GameObjectMessageTest : public testing_support::EngineTest {
public:
    Journal journal;
    using EngineTest::Create;
    Receiver* Add(GameObject* go, const char* label, std::vector<std::string> names = {"Hit"}) {
        return go->AddComponent<Receiver>(journal, label, std::move(names));
    }
    Journal Send(GameObject* go, const char* method = "Hit", int arg = 0) {
        go->SendMessage(method, arg);
        return std::exchange(journal, {});
    }
};

// The receivers of a name are kept between messages: every change of the components in between
// reaches the next message.
TEST_F(GameObjectMessageTest, ReceiversFollowComponentsAddedRemovedAndMethodsRegistered) {
    GameObject* go = Create("model");
    Receiver* a = Add(go, "a");
    Add(go, "other", {"Miss"});
    EXPECT_EQ(Send(go), (Journal{"a.Hit0"}));
    Receiver* b = Add(go, "b", {"Miss", "Hit"});
    EXPECT_EQ(Send(go, "Hit", 1), (Journal{"a.Hit1", "b.Hit1"}));
    // Destroyed: gone at once, and still gone once its object lost it at the frame's end.
    engine::Destroy(a);
    EXPECT_EQ(Send(go, "Hit", 2), (Journal{"b.Hit2"}));
    StepFrames(1);
    EXPECT_EQ(Send(go, "Hit", 3), (Journal{"b.Hit3"}));
    // Removed and another added in the same frame: the count is unchanged.
    engine::Destroy(b);
    Add(go, "c");
    StepFrames(1);
    EXPECT_EQ(Send(go, "Hit", 4), (Journal{"c.Hit4"}));
    // A method registered later, and one registered again (the new body answers).
    Receiver* late = go->GetComponents<Receiver>()[0];
    late->RegisterMethod("Hit", [this] { journal.push_back("other.Hit again"); });
    EXPECT_EQ(Send(go, "Hit", 5), (Journal{"other.Hit again", "c.Hit5"}));
    EXPECT_EQ(Send(go, "Miss"), (Journal{"other.Miss0"}));
    EXPECT_FALSE(go->SendMessage("Nobody"));
}

// As a mainstream engine does, a disabled component still receives messages; a disable or enable
// between two messages changes nothing but is noticed.
TEST_F(GameObjectMessageTest, DisabledComponentsStillReceive) {
    GameObject* go = Create("model");
    Receiver* a = Add(go, "a");
    Add(go, "b");
    EXPECT_EQ(Send(go), (Journal{"a.Hit0", "b.Hit0"}));
    a->SetEnabled(false);
    EXPECT_EQ(Send(go), (Journal{"a.Hit0", "b.Hit0"}));
    a->SetEnabled(true);
    EXPECT_EQ(Send(go), (Journal{"a.Hit0", "b.Hit0"}));
}

// A receiver that changes the components while a message is delivered: the rest of that message
// goes to the components as they now stand.
TEST_F(GameObjectMessageTest, AReceiverChangingTheComponentsReachesTheRestOfTheMessage) {
    GameObject* go = Create("model");
    Receiver* a = Add(go, "a");
    Receiver* b = Add(go, "b");
    Add(go, "c");
    EXPECT_EQ(Send(go), (Journal{"a.Hit0", "b.Hit0", "c.Hit0"}));
    a->onCall = [&] {
        engine::Destroy(b);
        Add(go, "d");
    };
    EXPECT_EQ(Send(go), (Journal{"a.Hit0", "c.Hit0", "d.Hit0"}));
    // A receiver that sends its own object more names meanwhile than the object keeps routes for.
    Add(go, "e", {"Hit", "Echo1", "Echo2"});
    a->onCall = [&] {
        for (int i = 0; i < 20; ++i)
            go->SendMessage("Echo" + std::to_string(i));
    };
    EXPECT_EQ(Send(go), (Journal{"a.Hit0", "e.Echo1", "e.Echo2", "c.Hit0", "d.Hit0", "e.Hit0"}));
}

}  // namespace
