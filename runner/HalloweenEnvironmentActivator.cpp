/*
 * Reads the saved seasonal switch once at start, then shows or hides the decoration and picks the
 * castle mesh to match.
 */
#include "runner/HalloweenEnvironmentActivator.h"

#include "core/PlayerPrefsUtil.h"

void HalloweenEnvironmentActivator::Start() {
    const bool seasonal = kalvo::sdk::PlayerPrefsUtil::HalloweenEventStatus.Get() != 0;
    if (engine::GameObject* element = toggleElement.Get()) element->SetActive(seasonal);
    if (!switchCastle) return;
    if (engine::MeshFilter* holder = castle.Get())
        holder->SetMesh(seasonal ? halloweenCastleMesh : standardCastleMesh);
}
