// The shared particle pool: records carved from blocks of 64 and recycled through a free list,
// so emitting and dying particles allocate nothing once the pool has grown.
#include "ember/emberblock.h"
#include "ember/emberemitter.h"

#include <new>

namespace EmberParticles
{
    namespace
    {
        constexpr int kBlockRecords = 64;

        // A free record is raw memory whose first word links to the next free record.
        struct SFreeRecord
        {
            SFreeRecord* pNext;
        };
        static_assert(sizeof(CEmberParticle) >= sizeof(SFreeRecord));

        struct SParticlePool
        {
            CBlock* pBlocks = nullptr;
            SFreeRecord* pFree = nullptr;
            int nLive = 0;
            int nBlocks = 0;
        };

        SParticlePool& pool()
        {
            static SParticlePool s_pool;
            return s_pool;
        }
    }

    namespace ParticlePool
    {
        CEmberParticle* Allocate()
        {
            SParticlePool& p = pool();
            if (!p.pFree)
            {
                CBlock* block = CBlock::CreateBlock(p.pBlocks, kBlockRecords, sizeof(CEmberParticle));
                if (!block)
                    throw std::bad_alloc();
                ++p.nBlocks;
                auto* records = static_cast<CEmberParticle*>(block->GetData());
                // Linked so that the first record of the block is handed out first.
                for (int i = kBlockRecords - 1; i >= 0; --i)
                {
                    auto* record = reinterpret_cast<SFreeRecord*>(&records[i]);
                    record->pNext = p.pFree;
                    p.pFree = record;
                }
            }
            SFreeRecord* record = p.pFree;
            p.pFree = record->pNext;
            ++p.nLive;
            return new (record) CEmberParticle{};
        }

        void Free(CEmberParticle* pParticle)
        {
            if (!pParticle)
                return;
            SParticlePool& p = pool();
            pParticle->~CEmberParticle();
            auto* record = reinterpret_cast<SFreeRecord*>(pParticle);
            record->pNext = p.pFree;
            p.pFree = record;
            --p.nLive;
        }

        void Release()
        {
            SParticlePool& p = pool();
            if (p.pBlocks)
                p.pBlocks->FreeChain();
            p = SParticlePool();
        }

        int GetLiveCount() { return pool().nLive; }
        int GetBlockCount() { return pool().nBlocks; }
    }
}
