// Animated parameters of emitters and layers: a key list (time, value keys, linear or smooth)
// and the colour gradient of a layer, with their evaluation and the random variation applied
// to a parameter when a particle is born.
#pragma once

#include "ember/embervector.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace EmberParticles
{
    class CEmberReader;
    class CRandom;

    // One key: time and value, then five fields kept as stored.
    struct SEmberKey
    {
        float time = 0;
        float value = 0;
        uint32_t extra[5] = {};
    };
    static_assert(sizeof(SEmberKey) == 28);

    class CEmberKeyList
    {
    public:
        static constexpr int kInlineKeys = 3;

        CEmberKeyList() = default;
        CEmberKeyList(const CEmberKeyList& other) { *this = other; }
        CEmberKeyList& operator=(const CEmberKeyList& other);

        // Count, keys and the smooth flag; a list without keys is refused.
        void Read(CEmberReader& reader);
        // One key (time 0) of that value, not smooth.
        void SetConstant(float value);
        // Multiplies every key's value.
        void ScaleValues(float factor);

        int GetNumKeys() const { return m_nKeys; }
        const SEmberKey& GetKey(int index) const;
        bool IsSmooth() const { return m_bSmooth; }

        // The value at time t: the end keys hold outside them, linear (or smoothstep) between;
        // 0 for a list without keys. A list of one key (most are) answers here, inline.
        float Evaluate(float t) const { return m_nKeys == 1 ? m_Keys[0].value : EvaluateKeys(t); }

    private:
        const SEmberKey* Keys() const { return m_KeyList ? m_KeyList.get() : m_Keys; }
        float EvaluateKeys(float t) const;

        int32_t m_nKeys = 0;
        SEmberKey m_Keys[kInlineKeys];
        // Keys beyond the inline ones: the whole list lives here then.
        std::unique_ptr<SEmberKey[]> m_KeyList;
        bool m_bSmooth = false;
    };

    struct SEmberColorKey
    {
        float time = 0;
        CVector4 color;
    };

    class CEmberColorGradient
    {
    public:
        void Read(CEmberReader& reader);

        // The colour at t (life fraction), x..w = red, green, blue, alpha. With a repeat count
        // above 1 the keys repeat that many times over 0..1; keys that span no time repeat not.
        CVector4 Evaluate(float t) const;

        const std::vector<SEmberColorKey>& GetKeys() const { return m_keys; }
        int GetRepeat() const { return m_nRepeat; }
        bool IsRandom() const { return m_bRandom; }

        void SetKeys(std::vector<SEmberColorKey> keys) { m_keys = std::move(keys); }
        void SetRepeat(int repeat) { m_nRepeat = repeat; }

    private:
        std::vector<SEmberColorKey> m_keys;
        int32_t m_nRepeat = 1;
        bool m_bRandom = false;
    };

    // v spread by var, r in [-1, 1] from the generator (the library's own by default): var 0
    // gives v, var above 1 (r var + var - 1) v + v, else r v var + v.
    float Vary(float v, float var);
    float Vary(float v, float var, CRandom& random);
    // The same on |v|, the sign kept.
    float VarySigned(float v, float var, CRandom& random);
    // Visibility lowered by up to var: (1 - u var) v, u in [0, 1].
    float VaryVisibility(float v, float var, CRandom& random);
}
