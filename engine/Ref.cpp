#include "engine/Ref.h"

#include "engine/Assert.h"

#include <vector>

namespace hb {

namespace {

constexpr uint32_t kNoSlot = 0xFFFFFFFFu;

struct Slot {
    Handleable* owner = nullptr;
    uint32_t generation = 1;  // the generation the next owner of this slot gets
    uint32_t nextFree = kNoSlot;
};

struct Table {
    std::vector<Slot> slots;
    uint32_t freeHead = kNoSlot;
    uint32_t live = 0;
};

// Never destroyed: objects held in statics may release their slots during exit.
Table* g_table = nullptr;

Table& GetTable() {
    if (!g_table) g_table = new Table();  // NOLINT(cppcoreguidelines-owning-memory): never destroyed, above
    return *g_table;
}

}  // namespace

HandleTable::Id HandleTable::Acquire(Handleable* owner) {
    Table& t = GetTable();
    uint32_t slot;
    if (t.freeHead != kNoSlot) {
        slot = t.freeHead;
        t.freeHead = t.slots[slot].nextFree;
    } else {
        slot = static_cast<uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    Slot& s = t.slots[slot];
    s.owner = owner;
    s.nextFree = kNoSlot;
    ++t.live;
    return Id{slot, s.generation};
}

void HandleTable::Release(Id id) {
    if (id.generation == 0) return;  // already released early, or never named anything
    Table& t = GetTable();
    HB_ASSERT(id.slot < t.slots.size(), "HandleTable::Release: the slot was never handed out");
    if (id.slot >= t.slots.size()) return;
    Slot& s = t.slots[id.slot];
    HB_ASSERT(s.generation == id.generation && s.owner, "HandleTable::Release: the slot was released twice");
    if (s.generation != id.generation || !s.owner) return;
    s.owner = nullptr;
    // Bump the generation so every Ref to the old owner stays dead; 0 is never handed out.
    s.generation = s.generation + 1 == 0 ? 1 : s.generation + 1;
    s.nextFree = t.freeHead;
    t.freeHead = id.slot;
    --t.live;
}

Handleable* HandleTable::Resolve(Id id) {
    if (id.generation == 0 || !g_table || id.slot >= g_table->slots.size()) return nullptr;
    const Slot& s = g_table->slots[id.slot];
    return s.generation == id.generation ? s.owner : nullptr;
}

uint32_t HandleTable::LiveCount() {
    return g_table ? g_table->live : 0;
}

}  // namespace hb
