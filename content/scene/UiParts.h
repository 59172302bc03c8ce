#pragma once

#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace engine {
class GameObject;
class Image;
class Scene;
class Text;
}  // namespace engine

// The building blocks of the game's screens: rectangles, pictures, captions, press buttons and
// panels under a canvas, as the screen builders lay them out. Main thread.
namespace content::ui_parts {

// Canvas units of the reference portrait screen.
inline constexpr glm::vec2 kButtonSize{300.0f, 120.0f};
inline constexpr glm::vec2 kIconSize{140.0f, 140.0f};
inline constexpr glm::vec4 kClear{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr glm::vec4 kDim{0.0f, 0.0f, 0.0f, 0.6f};

// A rectangle placed at `anchor` (fractions of the parent) offset by `position`.
engine::GameObject* Rect(engine::Scene& scene, std::string_view name, engine::GameObject& parent,
                         glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
// A rectangle spanning the whole parent.
engine::GameObject* Stretch(engine::Scene& scene, std::string_view name, engine::GameObject& parent);
// A picture that the finger passes through.
engine::Image* Picture(engine::GameObject& object, std::string sprite = {});
// A caption that the finger passes through.
engine::Text* Caption(engine::Scene& scene, std::string_view name, engine::GameObject& parent,
                      std::string text, glm::vec2 anchor = {0.5f, 0.5f}, glm::vec2 position = {0.0f, 0.0f});
// Binds a caption to the string-table key `key`, in capitals; the table's text replaces the
// placeholder when the caption is first shown and whenever the language changes.
engine::Text* Localised(engine::Text* text, std::string_view key);
// The string-table key of a button's caption, by the button's name; none for buttons whose picture
// says it all (chests) or whose caption the game writes (the attack button's chances).
[[nodiscard]] std::string_view ButtonKey(std::string_view name);
// A press button: an image the finger hits, the press button and a caption as its second child
// (after an icon as first child), as the settings and upgrade buttons expect. The caption reads the
// button's string-table key.
engine::GameObject* Button(engine::Scene& scene, std::string_view name, engine::GameObject& parent,
                           glm::vec2 anchor, glm::vec2 position, glm::vec2 size = kButtonSize);
// A panel over the whole screen; with `modal`, a dim background that takes the taps meant for what
// lies below. Hidden until the screen switcher shows it.
engine::GameObject* Panel(engine::Scene& scene, std::string_view name, engine::GameObject& parent,
                          bool modal);
engine::GameObject* Hidden(engine::GameObject* object);
// A caption whose text the game writes itself (a result label, a switch's state): it keeps no key.
engine::GameObject* WrittenByTheGame(engine::GameObject* button);

}  // namespace content::ui_parts
