// Key lists and colour gradients: reading, evaluation and random variation.
#include "ember/emberkeylist.h"

#include "ember/emberassert.h"
#include "ember/emberrandom.h"
#include "emberreader.h"

#include <algorithm>
#include <cmath>

namespace EmberParticles
{
    // ---- CEmberKeyList ----

    CEmberKeyList& CEmberKeyList::operator=(const CEmberKeyList& other)
    {
        // Without this test a self-assignment would free the very keys it is about to copy.
        if (this == &other)
            return *this;
        m_KeyList.reset();
        m_nKeys = other.m_nKeys;
        m_bSmooth = other.m_bSmooth;
        // Up to kInlineKeys keys live in m_Keys, and more than that live in m_KeyList, which is
        // otherwise null. ScaleValues picks the array by that pointer, so both must change
        // together.
        if (m_nKeys > kInlineKeys)
        {
            m_KeyList.reset(new SEmberKey[static_cast<size_t>(m_nKeys)]);
            std::copy(other.m_KeyList.get(), other.m_KeyList.get() + m_nKeys, m_KeyList.get());
        }
        else
        {
            std::copy(other.m_Keys, other.m_Keys + kInlineKeys, m_Keys);
        }
        return *this;
    }

    // Reads the keys as one block straight into memory, so the layout of SEmberKey has to match
    // the file's. An empty list is refused.
    void CEmberKeyList::Read(CEmberReader& reader)
    {
        EMBER_ASSERT(m_KeyList == NULL);
        const int32_t count = reader.ReadCount(sizeof(SEmberKey), "keys");
        if (count == 0)
            CEmberReader::Fail("a key list without keys");
        m_KeyList.reset();
        SEmberKey* keys = m_Keys;
        if (count > kInlineKeys)
        {
            m_KeyList.reset(new SEmberKey[static_cast<size_t>(count)]);
            keys = m_KeyList.get();
        }
        // The count stays 0 until the keys have been read, so a read that throws leaves a list
        // that evaluates to 0 instead of exposing half-filled keys.
        m_nKeys = 0;
        reader.Read(keys, static_cast<int32_t>(sizeof(SEmberKey)) * count);
        m_nKeys = count;
        m_bSmooth = reader.ReadBool32();
    }

    void CEmberKeyList::SetConstant(float value)
    {
        // Dropping the heap array makes the inline slot the active one. With a single key,
        // EvaluateKeys returns its value without looking at the time.
        m_KeyList.reset();
        m_Keys[0] = SEmberKey();
        m_Keys[0].value = value;
        m_nKeys = 1;
        m_bSmooth = false;
    }

    void CEmberKeyList::ScaleValues(float factor)
    {
        SEmberKey* keys = m_KeyList ? m_KeyList.get() : m_Keys;
        for (int i = 0; i < m_nKeys; ++i)
            keys[i].value *= factor;
    }

    const SEmberKey& CEmberKeyList::GetKey(int index) const
    {
        EMBER_ASSERT(index >= 0 && index < m_nKeys);
        // The clamp covers builds in which the assertion does nothing: an index past the end gives
        // the last key, a negative one gives the first.
        return Keys()[std::clamp(index, 0, std::max(m_nKeys - 1, 0))];
    }

    // Holds the first value before the first key and the last value after the last key, and
    // interpolates in between. With keys (0, 10) and (10, 20), t = 2.5 gives d = 0.25 and so 12.5.
    // Smoothing turns d into 0.0625 * 2.5 = 0.15625, which gives 11.5625.
    float CEmberKeyList::EvaluateKeys(float t) const
    {
        if (m_nKeys == 0)
            return 0;
        const SEmberKey* keys = Keys();
        if (m_nKeys == 1 || t <= keys[0].time)
            return keys[0].value;
        if (t >= keys[m_nKeys - 1].time)
            return keys[m_nKeys - 1].value;
        int b = 1;
        // Needs no bounds test, because the check above has established that the last key lies
        // beyond t, so the search stops there at the latest.
        while (keys[b].time < t)
            ++b;
        const SEmberKey& A = keys[b - 1];
        const SEmberKey& B = keys[b];
        // Keys at one time (t strictly between them is impossible then) cannot reach here.
        float d = (t - A.time) / (B.time - A.time);
        if (m_bSmooth)
            d = d * d * (3 - 2 * d);
        return A.value + (B.value - A.value) * d;
    }

    // ---- CEmberColorGradient ----

    void CEmberColorGradient::Read(CEmberReader& reader)
    {
        // Each key is five floats, the time and then the four colour components. Unlike in a key
        // list, a count of 0 is accepted, and Evaluate then returns all ones.
        const int32_t count = reader.ReadCount(sizeof(float) * 5, "gradient keys");
        m_keys.assign(static_cast<size_t>(count), SEmberColorKey());
        for (SEmberColorKey& key : m_keys)
        {
            key.time = reader.ReadFloat();
            key.color.x = reader.ReadFloat();
            key.color.y = reader.ReadFloat();
            key.color.z = reader.ReadFloat();
            key.color.w = reader.ReadFloat();
        }
        m_nRepeat = reader.ReadInt();
        m_bRandom = reader.ReadBool32();
    }

    CVector4 CEmberColorGradient::Evaluate(float t) const
    {
        if (m_keys.empty())
            return CVector4{1, 1, 1, 1};
        const SEmberColorKey& first = m_keys.front();
        const SEmberColorKey& last = m_keys.back();
        if (m_keys.size() == 1 || t <= first.time)
            return first.color;
        const float span = last.time - first.time;
        // Keys that span no time would divide by zero: such a gradient does not repeat.
        if (m_nRepeat > 1 && span > 0)
        {
            // Squeezes the gradient so that it runs m_nRepeat times. With keys from 0 to 1 and a
            // repeat of 3, t = 0.5 becomes 1.5 and wraps to 0.5, while t = 1 wraps to 0 and shows
            // the first colour again.
            t = std::fmod(m_nRepeat * t, span) + first.time;
        }
        else if (t >= last.time)
        {
            return last.color;
        }
        size_t b = 1;
        // Stopping at the last key keeps b valid even when rounding in the wrapped time lands on
        // or past the end.
        while (b < m_keys.size() - 1 && m_keys[b].time < t)
            ++b;
        const SEmberColorKey& A = m_keys[b - 1];
        const SEmberColorKey& B = m_keys[b];
        const float width = B.time - A.time;
        // Two keys at one time have no width to divide by, so the later key's colour is taken.
        const float d = width > 0 ? std::clamp((t - A.time) / width, 0.0f, 1.0f) : 1.0f;
        return CVector4{A.color.x + (B.color.x - A.color.x) * d, A.color.y + (B.color.y - A.color.y) * d,
                        A.color.z + (B.color.z - A.color.z) * d, A.color.w + (B.color.w - A.color.w) * d};
    }

    // ---- Variation ----

    float Vary(float v, float var, CRandom& random)
    {
        if (var == 0)
            return v;
        const float r = random.RandSigned();
        if (var > 1)
            return (r * var + (var - 1)) * v + v;
        return r * v * var + v;
    }

    float Vary(float v, float var) { return Vary(v, var, GetRandom()); }

    float VarySigned(float v, float var, CRandom& random)
    {
        return v < 0 ? -Vary(-v, var, random) : Vary(v, var, random);
    }

    float VaryVisibility(float v, float var, CRandom& random)
    {
        if (var == 0)
            return v;
        // Visibility is only ever lowered from v, not spread around it. With v = 0.8, var = 0.4
        // and a draw of 0.5, the result is 0.8 * 0.8 = 0.64.
        return (1 - random.RandUnit() * var) * v;
    }
}
