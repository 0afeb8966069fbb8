#pragma once
// Where a virtual operation stands in its class's table. On the Itanium
// C++ ABI (the compiler of this build) a pointer to a virtual member
// function holds 1 + the byte offset of its table entry. A virtual
// destructor takes two entries (complete and deleting), but the interfaces
// count it as one slot.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace test {

template <typename F>
long vtableIndex(F member)
{
    static_assert(sizeof(F) == 2 * sizeof(std::uintptr_t), "an Itanium member-function pointer");
    std::uintptr_t words[2];
    std::memcpy(words, &member, sizeof words);
    if ((words[0] & 1u) == 0)
        return -1; // not a virtual operation
    return static_cast<long>((words[0] - 1) / sizeof(void*));
}

// The interface slot of a table index; `destructorSlot` is -1 for an
// interface without a virtual destructor.
inline long slotOfIndex(long index, int destructorSlot)
{
    if (index < 0)
        return -1;
    return destructorSlot >= 0 && index > destructorSlot ? index - 1 : index;
}

template <typename F>
long slotOf(F member, int destructorSlot)
{
    return slotOfIndex(vtableIndex(member), destructorSlot);
}

struct SSlot {
    std::string operation;
    long slot; // as measured
    long expected;
};

} // namespace test
