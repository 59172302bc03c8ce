/*
 * Gives UI tests a scene with a scripted finger, builders for canvases and images, and components
 * that write down the pointer events they get. A test builds elements, attaches recorders that
 * share the fixture's journal, queues finger actions and steps frames. The journal then holds the
 * events of different objects in the order they arrived, ready to compare with a list of strings.
 * The three recorders differ in the handler interfaces they implement, and so in the events they
 * can take.
 */
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/ScriptedFinger.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

namespace ui_test {

// Records every pointer event it receives as "<object>.<event>" in a shared journal.
class Recorder final : public engine::Component,
                       public engine::IPointerDownHandler,
                       public engine::IPointerUpHandler,
                       public engine::IPointerClickHandler,
                       public engine::IBeginDragHandler,
                       public engine::IDragHandler,
                       public engine::IEndDragHandler {
public:
    explicit Recorder(std::vector<std::string>& journal) : journal(journal) {}
    void OnPointerDown(const engine::PointerEventData&) override { Add("down"); }
    void OnPointerUp(const engine::PointerEventData&) override { Add("up"); }
    void OnPointerClick(const engine::PointerEventData&) override { Add("click"); }
    void OnBeginDrag(const engine::PointerEventData&) override { Add("begin"); }
    void OnDrag(const engine::PointerEventData& e) override {
        // Keeps just the horizontal movement, cut toward zero: a delta of (30.9, 5) is written as
        // "drag(30)".
        Add("drag(" + std::to_string(static_cast<int>(e.delta.x)) + ")");
    }
    void OnEndDrag(const engine::PointerEventData&) override { Add("end"); }

private:
    // Reads the object's name when the event arrives, giving entries such as "PlayButton.down".
    void Add(const std::string& event) { journal.push_back(gameObject().name() + "." + event); }
    // A reference, so that several recorders fill one list; the vector must outlive the last event
    // sent to this component.
    std::vector<std::string>& journal;
};

// Takes presses only (down and up).
class PressRecorder final : public engine::Component,
                            public engine::IPointerDownHandler,
                            public engine::IPointerUpHandler {
public:
    // There is no click handler here, so a tap on this object leaves no click entry from it.
    explicit PressRecorder(std::vector<std::string>& journal) : journal(journal) {}
    void OnPointerDown(const engine::PointerEventData&) override {
        journal.push_back(gameObject().name() + ".down");
    }
    void OnPointerUp(const engine::PointerEventData&) override {
        journal.push_back(gameObject().name() + ".up");
    }

private:
    std::vector<std::string>& journal;
};

// Takes drags only.
class DragRecorder final : public engine::Component,
                           public engine::IBeginDragHandler,
                           public engine::IDragHandler,
                           public engine::IEndDragHandler {
public:
    explicit DragRecorder(std::vector<std::string>& journal) : journal(journal) {}
    void OnBeginDrag(const engine::PointerEventData&) override {
        journal.push_back(gameObject().name() + ".begin");
    }
    void OnDrag(const engine::PointerEventData&) override {
        // Unlike Recorder, writes no distance, so the entry is the same however far the finger
        // moved.
        journal.push_back(gameObject().name() + ".drag");
    }
    void OnEndDrag(const engine::PointerEventData&) override {
        journal.push_back(gameObject().name() + ".end");
    }

private:
    std::vector<std::string>& journal;
};

// A scene with a scripted finger on the default 1080 × 1920 screen, and builders for canvases and
// images placed in pixels (canvases at scale 1).
class UiTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        // The base set-up must run first, because the finger is installed into the scene. A
        // fixture that overrides SetUp again has to call this one.
        EngineTest::SetUp();
        finger = &engine::ScriptedFinger::Install(*scene);
    }

    engine::Canvas* MakeCanvas(const char* name, int sortingOrder = 0) {
        engine::GameObject* go = Create(name);
        // Gives the canvas object a RectTransform of its own, which tests can fetch from it.
        go->AddComponent<engine::RectTransform>();
        auto* canvas = go->AddComponent<engine::Canvas>();
        canvas->SetSortingOrder(sortingOrder);
        return canvas;
    }

    // An image whose rect is `size` centred `center` from the bottom-left corner of its parent's rect.
    engine::Image* MakeImage(const char* name, engine::Component* parent, glm::vec2 center,
                             glm::vec2 size = {200, 100}) {
        engine::GameObject* go = Create(name, &parent->transform());
        auto* rect = go->AddComponent<engine::RectTransform>();
        // Both anchors at the parent's bottom-left corner make the span zero, so the size delta is
        // the full size and the position is the distance to the central default pivot. A centre of
        // (540, 300) with size (400, 120) covers x 340 to 740 and y 240 to 360.
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetAnchoredPosition(center);
        rect->SetSizeDelta(size);
        return go->AddComponent<engine::Image>();
    }

    engine::EventSystem& events() { return scene->System<engine::EventSystem>(); }

    // Null until SetUp has run; not deleted here.
    engine::ScriptedFinger* finger = nullptr;
    // Collects entries for the whole test and isn't cleared between steps.
    std::vector<std::string> journal;
};

}  // namespace ui_test
