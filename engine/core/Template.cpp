/*
 * Keeps named factories in one process-wide registry and builds objects from them. Load hands out
 * a Template by path, and Instantiate builds it inside a construction scope, so that parent and
 * pose are set before Awake runs. An unknown path gives an empty Template, and a missing factory
 * or scene gives a null object.
 */
#include "engine/core/Template.h"

#include <map>

#include "engine/core/Scene.h"
#include "engine/util/Log.h"

namespace engine {
namespace {

std::map<std::string, Template, std::less<>>& Registry() {
    // Built on first use, so static initialisers elsewhere can register in any order;
    // `std::less<>` lets a string_view be looked up without a temporary string.
    static std::map<std::string, Template, std::less<>> registry;
    return registry;
}

const std::string& EmptyPath() {
    static const std::string empty;
    return empty;
}

Scene* SceneFor(Transform* parent) {
    return parent ? &parent->gameObject().scene() : Scene::Current();
}

}  // namespace

Template::Template(std::string path, Factory factory)
    : data(factory ? std::make_shared<const Data>(Data{std::move(path), std::move(factory)}) : nullptr) {}

const std::string& Template::path() const {
    return data ? data->path : EmptyPath();
}

GameObject* Template::Build(Scene& scene) const {
    if (!data) return nullptr;
    // Inside Instantiate's scope this one closes without waking anything; when Build is called
    // with no scope open, components wake before it returns.
    Scene::ConstructionScope scope(scene);
    GameObject* root = data->factory(scene);
    if (!root) Log::Debug("engine: template '" + data->path + "' built nothing");
    return root;
}

void TemplateRegistry::Register(std::string path, Template::Factory factory) {
    // `path` is copied here because the next line moves it into the key. An earlier entry at the
    // same path is replaced.
    Template entry(path, std::move(factory));
    Registry()[std::move(path)] = std::move(entry);
}

Template TemplateRegistry::Load(std::string_view path) {
    auto& registry = Registry();
    auto it = registry.find(path);
    if (it == registry.end()) {
        Log::Debug("engine: no template at '" + std::string(path) + "'");
        return {};
    }
    return it->second;
}

bool TemplateRegistry::Contains(std::string_view path) {
    return Registry().find(path) != Registry().end();
}

void TemplateRegistry::Clear() {
    Registry().clear();
}

GameObject* Instantiate(const Template& source, Transform* parent) {
    Scene* scene = SceneFor(parent);
    if (!scene || !source) return nullptr;
    GameObject* root = nullptr;
    {
        // Parent before the scope closes, so that Awake sees the final hierarchy.
        Scene::ConstructionScope scope(*scene);
        root = source.Build(*scene);
        if (root && parent) root->transform().SetParent(parent, false);
    }
    return root;
}

GameObject* Instantiate(const Template& source, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
    Scene* scene = SceneFor(parent);
    if (!scene || !source) return nullptr;
    GameObject* root = nullptr;
    {
        Scene::ConstructionScope scope(*scene);
        root = source.Build(*scene);
        if (root) {
            if (parent) root->transform().SetParent(parent, false);
            // Set after parenting and still inside the scope, so Awake reads the final pose.
            root->transform().SetPositionAndRotation(position, rotation);
        }
    }
    return root;
}

}  // namespace engine
