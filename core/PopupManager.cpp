/*
 * Runs a queue of popups in which the front entry is the one shown. A request builds inactive
 * copies from the matching templates and appends them, and the front is activated only while
 * `current` is null. A closing popup reports to CheckPopup, which clears `current` and activates
 * the next entry.
 */
#include "core/PopupManager.h"

#include <algorithm>

#include "core/BasePopup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"

void PopupManager::ShowPopUp(const BasePopup& basePopup) {
    ShowPopUp(basePopup.id);
}

void PopupManager::ShowPopUp(int popupId) {
    for (const PopupTemplate& entry : listPopup) {
        if (entry.id != popupId) continue;
        engine::GameObject* copy = nullptr;
        {
            // Hidden before the scope closes, so the popup's "when shown" steps wait for its turn.
            engine::Scene::ConstructionScope scope(gameObject().scene());
            copy = engine::Instantiate(entry.popup, parent ? &parent->transform() : &transform());
            if (copy) copy->SetActive(false);
        }
        BasePopup* popup = copy ? copy->GetComponent<BasePopup>() : nullptr;
        if (!popup) {
            engine::Log::Debug(
                engine::Format("PopupManager: popup template of kind {0} has no popup", popupId));
            if (copy) engine::Destroy(copy);
            continue;
        }
        // Init runs while the copy is still inactive, so the popup has its manager before its
        // shown steps run.
        popup->Init(*this);
        stackPopup.emplace_back(popup);
    }
    // With popup A on screen, a newly queued B stays hidden until CheckPopup receives A.
    if (!current) ShowFirst();
}

void PopupManager::CheckPopup(const BasePopup& basePopup) {
    // Empty references leave together with the closing popup, so neither can become the front.
    std::erase_if(stackPopup,
                  [&](const engine::Ref<BasePopup>& popup) { return !popup || popup.Get() == &basePopup; });
    current = nullptr;
    if (stackPopup.empty()) {
        stackPopup.clear();
        return;
    }
    ShowFirst();
}

void PopupManager::ShowFirst() {
    std::erase_if(stackPopup, [](const engine::Ref<BasePopup>& popup) { return !popup; });
    if (stackPopup.empty()) return;
    current = stackPopup.front();
    current->gameObject().SetActive(true);
}
