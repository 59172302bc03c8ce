/*
 * Keeps controllers in one map by name and finds a layer's states by scanning in order. Entries
 * are shared const objects, so holders of a replaced or cleared one keep it alive.
 */
#include "engine/media/AnimatorController.h"

#include <map>

namespace engine {
namespace {

std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>>& Table() {
    static std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> table;
    return table;
}

}  // namespace

int AnimatorLayer::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

int AnimatorLayer::DefaultStateIndex() const {
    if (states.empty()) return -1;
    const int found = defaultState.empty() ? 0 : FindState(defaultState);
    // A default name that matches no state falls back to state 0, so -1 only means an empty layer.
    return found < 0 ? 0 : found;
}

void AnimatorControllerTable::Register(AnimatorController controller) {
    // Copied first: the assignment below evaluates its right side, which moves the controller
    // away, before the key.
    std::string name = controller.name;
    Table()[std::move(name)] = std::make_shared<const AnimatorController>(std::move(controller));
}

std::shared_ptr<const AnimatorController> AnimatorControllerTable::Find(std::string_view name) {
    const auto it = Table().find(name);
    return it == Table().end() ? nullptr : it->second;
}

void AnimatorControllerTable::Clear() {
    Table().clear();
}

}  // namespace engine
