/*
 * Keeps bullets in order in one array where a removal only marks a slot as a gap, so tickets stay
 * sorted and other entries stay put. Removals go through Drop, which keeps the head on the first
 * live slot, and then through CloseGapsIfSparse, which compacts the array or empties it.
 */
#include "battle/BulletList.h"

#include <algorithm>
#include <utility>

BulletList::Ticket BulletList::push_back(BulletRef bullet) {
    if (count == 0) head = slots.size();
    const Ticket ticket = nextTicket++;
    slots.push_back({std::move(bullet), ticket, false});
    ++count;
    return ticket;
}

void BulletList::pop_front() {
    Drop(head);
    CloseGapsIfSparse();
}

bool BulletList::Remove(const engine::GameObject* bullet) {
    if (!bullet) return false;
    // Walks backwards so that the latest entry is found first. The test compares before it
    // decrements, so the body sees size − 1 down to head and no wrapped index.
    for (std::size_t i = slots.size(); i-- > head;) {
        if (slots[i].gap || !slots[i].ref.Reads(bullet)) continue;
        Drop(i);
        CloseGapsIfSparse();
        return true;
    }
    return false;
}

bool BulletList::Remove(const engine::GameObject* bullet, Ticket ticket) {
    if (!bullet) return false;
    // Tickets rise along the slots, gaps included.
    const auto begin = slots.begin() + static_cast<std::ptrdiff_t>(head);
    const auto it = std::lower_bound(begin, slots.end(), ticket,
                                     [](const Slot& slot, Ticket t) { return slot.ticket < t; });
    // A ticket that is unknown, already dropped or held by another bullet falls back to the search
    // by bullet.
    if (it == slots.end() || it->ticket != ticket || it->gap || !it->ref.Reads(bullet)) return Remove(bullet);
    Drop(static_cast<std::size_t>(it - slots.begin()));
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
    slot.ref.Reset();
    slot.gap = true;
    --count;
    // Gaps left behind the old head are skipped as well: with live, gap, gap, live, dropping slot
    // 0 moves the head to 3.
    if (index == head) {
        while (head < slots.size() && slots[head].gap)
            ++head;
    }
}

void BulletList::CloseGapsIfSparse() {
    if (count == 0) {
        slots.clear();
        head = 0;
        return;
    }
    // With 10 entries, 26 gaps are left alone and the 27th closes them all, so the cost of moving
    // entries is spread over many removals.
    if (slots.size() - count <= count + 16) return;
    // In place, in order: the entries keep their tickets.
    std::size_t kept = 0;
    for (std::size_t i = head; i < slots.size(); ++i) {
        if (slots[i].gap) continue;
        if (kept != i) slots[kept] = std::move(slots[i]);
        ++kept;
    }
    slots.resize(kept);
    head = 0;
}
