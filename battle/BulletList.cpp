#include "battle/BulletList.h"

#include <utility>

void BulletList::push_back(BulletRef bullet) {
    if (count == 0) head = slots.size();
    if (engine::GameObject* live = bullet.Get()) indexOf[live] = slots.size();
    slots.push_back({std::move(bullet), false});
    ++count;
}

void BulletList::pop_front() {
    Drop(head);
    CloseGapsIfSparse();
}

bool BulletList::Remove(const engine::GameObject* bullet) {
    if (!bullet) return false;
    const auto it = indexOf.find(bullet);
    if (it == indexOf.end() || !slots[it->second].ref.Reads(bullet)) return false;
    Drop(it->second);
    CloseGapsIfSparse();
    return true;
}

void BulletList::RemoveWithDead(const engine::GameObject& bullet) {
    for (std::size_t i = head; i < slots.size(); ++i) {
        if (slots[i].gap) continue;
        const engine::GameObject* entry = slots[i].ref.Get();
        if (!entry || entry == &bullet) Drop(i);
    }
    CloseGapsIfSparse();
}

void BulletList::Drop(std::size_t index) {
    Slot& slot = slots[index];
    const auto it = indexOf.find(slot.ref.Get());
    if (it != indexOf.end() && it->second == index) indexOf.erase(it);
    slot.ref.Reset();
    slot.gap = true;
    --count;
    if (index == head) {
        while (head < slots.size() && slots[head].gap)
            ++head;
    }
}

void BulletList::CloseGapsIfSparse() {
    if (count == 0) {
        slots.clear();
        indexOf.clear();
        head = 0;
        return;
    }
    if (slots.size() - count <= count + 16) return;
    std::vector<Slot> kept;
    kept.reserve(count);
    indexOf.clear();
    for (Slot& slot : slots) {
        if (slot.gap) continue;
        if (engine::GameObject* live = slot.ref.Get()) indexOf[live] = kept.size();
        kept.push_back(std::move(slot));
    }
    slots = std::move(kept);
    head = 0;
}
