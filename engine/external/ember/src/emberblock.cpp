// The block chain: allocation in front of the chain and freeing along it.
#include "ember/emberblock.h"

#include "ember/emberassert.h"

#include <cstdint>
#include <new>

namespace EmberParticles
{
    // The link must fit in the space reserved ahead of the elements, or the two would overlap.
    static_assert(sizeof(CBlock) <= CBlock::kHeaderSize);

    // On success pHead becomes the new block; a null result leaves it unchanged.
    CBlock* CBlock::CreateBlock(CBlock*& pHead, int nMax, int cbElement)
    {
        EMBER_ASSERT(nMax > 0 && cbElement > 0);
        if (nMax <= 0 || cbElement <= 0)
            return nullptr;
        // In 64 bits the product of two positive ints cannot overflow.
        const uint64_t bytes = uint64_t(nMax) * uint64_t(cbElement);
        if (bytes > (uint64_t(1) << 40))
            return nullptr;
        void* memory = ::operator new(kHeaderSize + static_cast<size_t>(bytes));
        CBlock* block = static_cast<CBlock*>(memory);
        block->pNext = pHead;
        pHead = block;
        return block;
    }

    // Frees this block too, so the caller must drop its pointer.
    void CBlock::FreeChain()
    {
        CBlock* block = this;
        while (block)
        {
            // Read before the block holding it is freed.
            CBlock* next = block->pNext;
            ::operator delete(block);
            block = next;
        }
    }
}
