#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;
class Scene;
class Transform;

// A recipe for an object tree: a factory (content code) that builds a fresh copy in a scene, with
// its configured fields set and its internal references wired to the new copy. Cheap to copy; an
// empty template is "none".
class Template final {
public:
    using Factory = std::function<GameObject*(Scene& scene)>;

    Template() = default;
    Template(std::string path, Factory factory);

    [[nodiscard]] bool IsValid() const { return data != nullptr; }
    explicit operator bool() const { return IsValid(); }
    [[nodiscard]] const std::string& path() const;

    // Builds one copy inside a construction scope (Awake runs after the whole tree is built).
    // Null when the template is empty or the factory built nothing.
    GameObject* Build(Scene& scene) const;

private:
    struct Data {
        std::string path;
        Factory factory;
    };
    std::shared_ptr<const Data> data;
};

// Templates by resource path ("Building/World1"), registered by content at start-up. Main thread.
class TemplateRegistry final {
public:
    static void Register(std::string path, Template::Factory factory);
    // The template at `path`, or an empty one (logged) when none is registered.
    [[nodiscard]] static Template Load(std::string_view path);
    [[nodiscard]] static bool Contains(std::string_view path);
    static void Clear();
};

// A new copy of `source` under `parent` (keeping the template's local pose), in the current scene
// of the parent (or the current scene). Null when the template is empty.
GameObject* Instantiate(const Template& source, Transform* parent = nullptr);
// A new copy placed at a world position and rotation.
GameObject* Instantiate(const Template& source, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);

}  // namespace engine
