#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace content {

// Registers the update prompt template "Update/PopupUpdate": a dimmed full-screen panel with a
// title, a description, the update button "btUpdate" and the close button "btClose", wired to its
// UpdateGameController.
void RegisterUpdatePopup();

// The canvas "CanvasUpdate" above the game's screens, under which the prompt is created; hidden
// until a prompt shows it.
engine::GameObject* CreateUpdateCanvas(engine::Scene& scene);

}  // namespace content
