// A chain of raw memory blocks for the library's fixed-size pools: each block holds a link to
// the block made before it, then room for its elements.
#pragma once

#include <cstddef>

namespace EmberParticles
{
    struct CBlock
    {
        // The block made before this one; null for the first.
        CBlock* pNext;

        // Allocates a block with room for nMax elements of cbElement bytes, links it in front of
        // the chain and makes it the head. Null (and an assertion report) for a count or size of 0
        // or less, or a block too large to allocate.
        static CBlock* CreateBlock(CBlock*& pHead, int nMax, int cbElement);

        // Frees this block and every block after it along the links.
        void FreeChain();

        // The element storage, aligned for any type.
        void* GetData() { return reinterpret_cast<char*>(this) + kHeaderSize; }

        static constexpr size_t kHeaderSize = alignof(std::max_align_t);
    };
}
