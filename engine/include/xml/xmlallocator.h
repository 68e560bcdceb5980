// Node pool of the XML tree. A document holds many small elements that are made and freed
// together; a free list per node size and thread makes both cheap. Blocks are kept for reuse and
// never handed back. Under AddressSanitizer plain new/delete is used so that misuse of a freed
// node is still caught.
#pragma once

#include <cstddef>
#include <memory>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define QM_XML_PLAIN_NODES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QM_XML_PLAIN_NODES 1
#endif
#endif

namespace Engine
{
    // Free lists of one block size, one set per thread.
    template <size_t Size>
    class cXMLNodePool
    {
    public:
        static void* take()
        {
            sState& state = s_state;
            if (!state.free)
                refill(state);
            sFree* block = state.free;
            state.free = block->next;
            // The next block is fetched while this one is filled: freed blocks are cold.
            __builtin_prefetch(state.free, 1);
            return block;
        }

        static void give(void* pointer)
        {
            sState& state = s_state;
            auto* block = static_cast<sFree*>(pointer);
            block->next = state.free;
            state.free = block;
        }

    private:
        struct sFree
        {
            sFree* next;
        };
        struct sState
        {
            sFree* free = nullptr;
        };
        static constexpr size_t kBlock = (Size + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);
        static constexpr size_t kPerChunk = 64 * 1024 / kBlock > 0 ? 64 * 1024 / kBlock : 1;

        static void refill(sState& state)
        {
            char* chunk = static_cast<char*>(::operator new(kBlock * kPerChunk));
            for (size_t i = kPerChunk; i-- > 0;)
            {
                auto* block = reinterpret_cast<sFree*>(chunk + i * kBlock);
                block->next = state.free;
                state.free = block;
            }
        }

        static inline thread_local sState s_state;
    };

    // Small blocks of the element tables (attribute blocks, children arrays), from free lists
    // by size in steps of 16 bytes; larger ones come from the heap. The size given back must be
    // the size taken.
    void* takeXMLBlock(size_t bytes);
    void giveXMLBlock(void* block, size_t bytes) noexcept;

    // One block for a node of a type, and its return.
    template <class T>
    T* takeXMLNode()
    {
#ifndef QM_XML_PLAIN_NODES
        return static_cast<T*>(cXMLNodePool<sizeof(T)>::take());
#else
        return static_cast<T*>(::operator new(sizeof(T)));
#endif
    }

    template <class T>
    void giveXMLNode(T* node) noexcept
    {
#ifndef QM_XML_PLAIN_NODES
        cXMLNodePool<sizeof(T)>::give(node);
#else
        ::operator delete(node);
#endif
    }
}
