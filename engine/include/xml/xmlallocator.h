// Node allocator of the XML tables. A document holds many small map nodes that are made and
// freed together; a free list per node size and thread makes both cheap. Blocks are kept for
// reuse and never handed back. Under AddressSanitizer plain new/delete is used so that misuse
// of a freed node is still caught.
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

    template <class T>
    class cXMLNodeAllocator
    {
    public:
        using value_type = T;

        cXMLNodeAllocator() noexcept = default;
        template <class U>
        cXMLNodeAllocator(const cXMLNodeAllocator<U>&) noexcept
        {
        }

        T* allocate(size_t count)
        {
#ifndef QM_XML_PLAIN_NODES
            if (count == 1)
                return static_cast<T*>(cXMLNodePool<sizeof(T)>::take());
#endif
            return std::allocator<T>().allocate(count);
        }

        void deallocate(T* pointer, size_t count) noexcept
        {
#ifndef QM_XML_PLAIN_NODES
            if (count == 1)
            {
                cXMLNodePool<sizeof(T)>::give(pointer);
                return;
            }
#endif
            std::allocator<T>().deallocate(pointer, count);
        }

        template <class U>
        bool operator==(const cXMLNodeAllocator<U>&) const noexcept
        {
            return true;
        }
    };
}
