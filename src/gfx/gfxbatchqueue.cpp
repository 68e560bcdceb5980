// The batch queue: batches by state and, on the shared coarse cells, the latest batch over each.
#include "gfx/gfxbatchqueue.h"

#include "gfx/gfxcells.h"
#include "graphics/device.h"

#include <algorithm>
#include <functional>

using gfxCells::cellOf;
using gfxCells::kCells;

namespace
{
    // A batch is drawn with 16-bit indices: at most 16384 quads.
    constexpr size_t kBatchQuads = 16384;
}

bool sBatchState::isAdditive() const
{
    const auto one = static_cast<uint32_t>(Engine::eBlend::kOne);
    const auto srcAlpha = static_cast<uint32_t>(Engine::eBlend::kSrcAlpha);
    return m_alphaBlend && m_dstBlend == one && (m_srcBlend == one || m_srcBlend == srcAlpha);
}

size_t gfxBatchQueue::sStateHash::operator()(const sBatchState& state) const
{
    size_t h = std::hash<const void*>()(state.m_texture) ^ (std::hash<const void*>()(state.m_deviceTexture) << 1);
    h = h * 31 + state.m_srcBlend;
    h = h * 31 + state.m_dstBlend;
    return h * 4 + (state.m_alphaBlend ? 2u : 0u) + (state.m_useFilter ? 1u : 0u);
}

gfxBatchQueue::gfxBatchQueue()
    : m_cover(static_cast<size_t>(kCells) * kCells, sCell{0u, 0u})
{
}

gfxBatchQueue::sSpan gfxBatchQueue::span(float minX, float minY, float maxX, float maxY)
{
    return {cellOf(minX), cellOf(minY), cellOf(maxX), cellOf(maxY)};
}

int64_t gfxBatchQueue::latestUnder(const sSpan& s, bool opaqueOnly) const
{
    uint32_t latest = m_base;
    for (int y = s.top; y <= s.bottom; ++y)
    {
        const sCell* row = m_cover.data() + y * kCells;
        for (int x = s.left; x <= s.right; ++x)
            latest = std::max(latest, opaqueOnly ? row[x].m_opaque : row[x].m_any);
    }
    return static_cast<int64_t>(latest) - static_cast<int64_t>(m_base) - 1;
}

void gfxBatchQueue::mark(const sSpan& s, size_t index, bool additive)
{
    const uint32_t value = m_base + 1 + static_cast<uint32_t>(index);
    for (int y = s.top; y <= s.bottom; ++y)
    {
        sCell* row = m_cover.data() + y * kCells;
        for (int x = s.left; x <= s.right; ++x)
        {
            row[x].m_any = std::max(row[x].m_any, value);
            if (!additive)
                row[x].m_opaque = std::max(row[x].m_opaque, value);
        }
    }
}

void gfxBatchQueue::add(const sBatchState& state, const Engine::sSpriteVertex* vertices, float minX, float minY, float maxX,
                        float maxY)
{
    const sSpan cells = span(minX, minY, maxX, maxY);
    const bool additive = state.isAdditive();
    // Additive quads pass over additive batches: only the others hold them back.
    const int64_t blocker = latestUnder(cells, additive);
    // Runs of quads of one state ask the table once.
    int64_t latest = -1;
    if (m_count > 0 && state == m_lastState)
        latest = static_cast<int64_t>(m_lastIndex);
    else if (const auto found = m_latest.find(state); found != m_latest.end())
        latest = static_cast<int64_t>(found->second);
    size_t index = m_count;
    if (latest >= 0 && latest >= blocker && m_batches[static_cast<size_t>(latest)].m_vertices.size() / 4 < kBatchQuads)
    {
        index = static_cast<size_t>(latest);
    }
    else
    {
        if (m_count == m_batches.size())
            m_batches.emplace_back();
        m_batches[m_count].m_state = state;
        m_latest[state] = m_count;
        ++m_count;
    }
    m_lastState = state;
    m_lastIndex = index;
    std::vector<Engine::sSpriteVertex>& target = m_batches[index].m_vertices;
    target.insert(target.end(), vertices, vertices + 4);
    ++m_quads;
    mark(cells, index, additive);
}

void gfxBatchQueue::clear()
{
    if (m_count == 0)
        return;
    for (size_t i = 0; i < m_count; ++i)
        m_batches[i].m_vertices.clear();
    // Every value marked so far falls to or below the new base.
    const uint64_t next = uint64_t(m_base) + m_count;
    if (next + kBatchQuads * 4 >= UINT32_MAX)
    {
        std::fill(m_cover.begin(), m_cover.end(), sCell{0u, 0u});
        m_base = 0;
    }
    else
    {
        m_base = static_cast<uint32_t>(next);
    }
    m_count = 0;
    m_quads = 0;
    m_latest.clear();
}
