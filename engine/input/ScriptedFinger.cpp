/*
 * Plays queued touch actions as pointer samples. The builder methods append an Action to the queue
 * and return the finger for chaining; nothing moves until Sample runs one frame of the front
 * action through RunFrame, counts it in done and drops the action once its frames are used up. All
 * actions change the one shared state, so each starts where the last left the finger. Element taps
 * are resolved by name only in the frame they begin.
 */
#include "engine/input/ScriptedFinger.h"

#include <algorithm>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScreenTarget.h"
#include "engine/util/Log.h"

namespace engine {
namespace {

// True when the object's name, and its ancestors' names for a path "a/b/c", match `path`.
bool MatchesPath(const GameObject& object, std::string_view path) {
    const Transform* at = &object.transform();
    // Names are compared from the end of the path upwards. For "menu/play" the object must be
    // named "play", then the path shrinks to "menu" and the parent is compared. Ancestors above
    // the first name are not looked at.
    while (at) {
        const size_t slash = path.rfind('/');
        const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (at->gameObject().name() != last) return false;
        if (slash == std::string_view::npos) return true;
        path = path.substr(0, slash);
        at = at->parent();
    }
    // The ancestors ran out while the path still had names to match.
    return false;
}

// The first active screen element in creation order whose name (or name path) is `path`.
const ScreenTarget* FindElement(const Scene& scene, std::string_view path) {
    for (ScreenTarget* target : scene.FindObjectsOfType<ScreenTarget>()) {
        // A ScreenTarget knows only its rectangle, so the object's name is reached by a cross-cast
        // to Component; a target that is no component is skipped.
        const auto* component = dynamic_cast<const Component*>(target);
        if (component && MatchesPath(component->gameObject(), path)) return target;
    }
    return nullptr;
}

}  // namespace

ScriptedFinger& ScriptedFinger::Install(Scene& scene) {
    return scene.System<InputSystem>().Install<ScriptedFinger>();
}

ScriptedFinger& ScriptedFinger::Queue(Action action) {
    queue.push_back(std::move(action));
    return *this;
}

ScriptedFinger& ScriptedFinger::Press(glm::vec2 position) {
    return Queue({.kind = Kind::Press, .vector = position});
}

ScriptedFinger& ScriptedFinger::MoveTo(glm::vec2 position) {
    return Queue({.kind = Kind::MoveTo, .vector = position});
}

ScriptedFinger& ScriptedFinger::Drag(glm::vec2 deltaPixels, int frames) {
    return Queue({.kind = Kind::Drag, .vector = deltaPixels, .frames = std::max(frames, 1)});
}

ScriptedFinger& ScriptedFinger::Hold(int frames) {
    if (frames <= 0) return *this;
    return Queue({.kind = Kind::Hold, .frames = frames});
}

ScriptedFinger& ScriptedFinger::Release() {
    return Queue({.kind = Kind::Release});
}

ScriptedFinger& ScriptedFinger::Tap(glm::vec2 position) {
    return Press(position).Release();
}

ScriptedFinger& ScriptedFinger::TapElement(std::string name) {
    // Frame one presses and frame two lifts. Both are counted even when the lookup fails, so the
    // timing of later actions does not shift.
    return Queue({.kind = Kind::TapElement, .frames = 2, .name = std::move(name)});
}

ScriptedFinger& ScriptedFinger::Play(PointerScript script) {
    // An empty script has no sample for RunFrame to read, so it is not queued.
    if (script.empty()) return *this;
    const int frames = static_cast<int>(script.size());
    return Queue({.kind = Kind::Play, .frames = frames, .script = std::move(script)});
}

ScriptedFinger& ScriptedFinger::Idle(int frames) {
    if (frames <= 0) return *this;
    return Queue({.kind = Kind::Idle, .frames = frames});
}

int ScriptedFinger::queuedFrames() const {
    int frames = 0;
    for (const Action& action : queue)
        frames += action.frames - action.done;
    return frames;
}

PointerSample ScriptedFinger::Sample(int /*frame*/) {
    if (!queue.empty()) {
        Action& action = queue.front();
        RunFrame(action);
        // The pop destroys the action, so it must not be used after this line.
        if (++action.done >= action.frames) queue.pop_front();
    }
    return state;
}

void ScriptedFinger::RunFrame(Action& action) {
    switch (action.kind) {
        case Kind::Press:
            state = {true, action.vector};
            break;
        case Kind::MoveTo:
            state.position = action.vector;
            break;
        case Kind::Drag:
            // The start is read when the drag begins, not when it is queued, so earlier actions
            // have already moved the finger. A delta of 90 over 3 frames gives start + 30, + 60, +
            // 90.
            if (action.done == 0) action.start = state.position;
            // From the start each frame, so the steps add up to the delta exactly.
            state.position = action.start + action.vector * (static_cast<float>(action.done + 1) /
                                                             static_cast<float>(action.frames));
            break;
        case Kind::Hold:
            break;
        case Kind::Release:
        // Set again in each frame, so a SetDown made during an Idle is undone by the next sample.
        case Kind::Idle:
            state.pressed = false;
            break;
        case Kind::TapElement:
            if (action.done == 0)
                StartTapElement(action);
            else if (action.found)
                state.pressed = false;
            break;
        case Kind::Play:
            state = action.script[static_cast<size_t>(action.done)];
            break;
    }
}

void ScriptedFinger::StartTapElement(Action& action) {
    const Scene* scene = Scene::Current();
    const ScreenTarget* target = scene ? FindElement(*scene, action.name) : nullptr;
    if (!target) {
        Log::Debug("input: TapElement found no active UI element named '" + action.name + "'");
        return;
    }
    action.found = true;
    state = {true, target->ScreenRect().center()};
}

}  // namespace engine
