#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// An ordered list of pooled bullets (a pool's free or in-use list) that takes its front and drops any
// recorded bullet without moving the others: a dropped entry leaves a gap that reading skips, and the
// gaps are closed once they outnumber the entries. Each entry gets a ticket, rising in list order, by
// which it is found again without a search. Entries whose bullet was destroyed stay until dropped,
// and read null. Main thread only.
class BulletList final {
public:
    using BulletRef = engine::Ref<engine::GameObject>;
    // Names one entry for as long as it stands; never 0.
    using Ticket = std::uint64_t;

private:
    struct Slot {
        BulletRef ref;
        Ticket ticket = 0;
        bool gap = false;
    };

public:
    class const_iterator {
    public:
        using value_type = BulletRef;
        using difference_type = std::ptrdiff_t;
        using reference = const BulletRef&;
        using pointer = const BulletRef*;
        using iterator_category = std::bidirectional_iterator_tag;

        const_iterator() = default;
        reference operator*() const { return (*slots)[index].ref; }
        pointer operator->() const { return &(*slots)[index].ref; }
        const_iterator& operator++() {
            do
                ++index;
            while (index < slots->size() && (*slots)[index].gap);
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        const_iterator& operator--() {
            do
                --index;
            while ((*slots)[index].gap);
            return *this;
        }
        const_iterator operator--(int) {
            const_iterator before = *this;
            --*this;
            return before;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) {
            return a.index == b.index;
        }

    private:
        friend class BulletList;
        const_iterator(const std::vector<Slot>* slots, std::size_t index) : slots(slots), index(index) {}
        const std::vector<Slot>* slots = nullptr;
        std::size_t index = 0;
    };
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    [[nodiscard]] std::size_t size() const { return count; }
    [[nodiscard]] bool empty() const { return count == 0; }
    [[nodiscard]] const_iterator begin() const { return {&slots, head}; }
    [[nodiscard]] const_iterator end() const { return {&slots, slots.size()}; }
    [[nodiscard]] const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    [[nodiscard]] const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
    // The first and last entries; the list must not be empty.
    [[nodiscard]] const BulletRef& front() const { return *begin(); }
    [[nodiscard]] const BulletRef& back() const { return *std::prev(end()); }

    // Appends an entry; its ticket is returned.
    Ticket push_back(BulletRef bullet);
    Ticket emplace_back(engine::GameObject* bullet) { return push_back(BulletRef(bullet)); }
    // Drops the first entry; the list must not be empty.
    void pop_front();
    // Drops the entry that records `bullet` (a live one; its latest entry should it stand twice);
    // false when none does.
    bool Remove(const engine::GameObject* bullet);
    // The same, found by the ticket of the bullet's latest entry (a search when that entry is gone).
    bool Remove(const engine::GameObject* bullet, Ticket ticket);
    // Drops every entry that reads `bullet` or reads null (its bullet was destroyed).
    void RemoveWithDead(const engine::GameObject& bullet);

private:
    // Makes slot `index` a gap (the gaps are closed by the caller, after any walk over the slots).
    void Drop(std::size_t index);
    // Closes the gaps once they outnumber the entries.
    void CloseGapsIfSparse();

    std::vector<Slot> slots;
    std::size_t head = 0;  // first slot that is no gap, or slots.size()
    std::size_t count = 0;
    Ticket nextTicket = 1;
};
