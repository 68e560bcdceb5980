// The free lists of the element tables' small blocks.
#include "xml/xmlallocator.h"

namespace Engine
{
#ifndef QM_XML_PLAIN_NODES
    namespace
    {
        // Sizes are rounded up to a multiple of this step, and each multiple has a free list of
        // its own.
        constexpr size_t kStep = 16;
        constexpr size_t kClasses = 16; // blocks up to 256 bytes
        constexpr size_t kChunk = 16 * 1024;

        // The link is kept inside the free block itself, so the lists need no memory of their own.
        // It is overwritten as soon as the block is in use.
        struct sFree
        {
            sFree* next;
        };

        struct sBlockLists
        {
            sFree* free[kClasses] = {};
        };

        // One set of lists per thread, so no lock is needed. A block given back on another thread
        // joins that thread's list.
        thread_local sBlockLists s_lists;

        void refill(sFree*& list, size_t blockSize)
        {
            char* chunk = static_cast<char*>(::operator new(kChunk));
            // Cut from the last block to the first, so the list hands them out in rising
            // addresses. For 48 bytes a chunk gives 341 blocks and leaves 16 bytes unused.
            for (size_t i = kChunk / blockSize; i-- > 0;)
            {
                auto* block = reinterpret_cast<sFree*>(chunk + i * blockSize);
                block->next = list;
                list = block;
            }
        }
    }

    void* takeXMLBlock(size_t bytes)
    {
        // Zero must be kept out here, as the subtraction below would wrap around.
        if (bytes == 0 || bytes > kStep * kClasses)
            return ::operator new(bytes);
        // Sizes 1 to 16 give index 0 and 17 to 32 give 1. A request for 40 bytes gives 39 / 16 =
        // 2, the list of 48-byte blocks.
        const size_t index = (bytes - 1) / kStep;
        sFree*& list = s_lists.free[index];
        if (!list)
            refill(list, (index + 1) * kStep);
        sFree* block = list;
        list = block->next;
        // The next block is fetched while this one is filled: freed blocks are cold.
        __builtin_prefetch(list, 1);
        return block;
    }

    // The size must be the one the block was taken with. It alone decides between the heap and a
    // list, so a different one could put a small block where larger ones are expected.
    void giveXMLBlock(void* block, size_t bytes) noexcept
    {
        if (!block)
            return;
        if (bytes == 0 || bytes > kStep * kClasses)
        {
            ::operator delete(block);
            return;
        }
        sFree*& list = s_lists.free[(bytes - 1) / kStep];
        auto* freed = static_cast<sFree*>(block);
        freed->next = list;
        list = freed;
    }
#else
    void* takeXMLBlock(size_t bytes)
    {
        return ::operator new(bytes);
    }

    void giveXMLBlock(void* block, size_t) noexcept
    {
        ::operator delete(block);
    }
#endif
}
