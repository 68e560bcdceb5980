// Animated parameters: key-list evaluation (linear and smooth), colour gradients with repeats,
// and the random variation of parameters at a particle's birth.
#include "emberfilekit.h"

#include "ember/emberkeylist.h"
#include "ember/emberrandom.h"

#include <gtest/gtest.h>

using namespace EmberParticles;

namespace
{
    // The first layer's parameter of that name, read back from a file the writer made.
    class cKeyListTest : public embertest::cEmberFileTest
    {
    protected:
        CEmberParticleLayerPrototype& layerOf(const sEmberLayerDesc& desc)
        {
            sEmberFileDesc file = embertest::smallEffect();
            file.emitters[0].layers[0] = desc;
            m_file = load(file);
            EXPECT_TRUE(m_file) << m_error;
            return m_file->GetPrototype(0).m_Layers[0];
        }

        std::unique_ptr<CEmberFile> m_file;
    };
}

TEST_F(cKeyListTest, KeysInterpolateLinearlyOrSmoothlyAndHoldOutsideTheirTimes)
{
    sEmberLayerDesc desc;
    desc.shapeId = 7;
    desc.key("Life") = sEmberKeyList{{{0, 0}, {10, 1}}, false};
    desc.key("Size") = sEmberKeyList{{{0, 0}, {10, 1}}, true};
    // More keys than the list holds inline.
    desc.key("Spin") = sEmberKeyList{{{0, 4}, {1, 3}, {2, 2}, {3, 1}, {4, 0}}, false};
    const CEmberParticleLayerPrototype& layer = layerOf(desc);

    EXPECT_FLOAT_EQ(layer.m_Life.Evaluate(5), 0.5f);
    EXPECT_FLOAT_EQ(layer.m_Size.Evaluate(5), 0.5f);
    EXPECT_NEAR(layer.m_Size.Evaluate(3), 0.216f, 1e-6);
    EXPECT_FLOAT_EQ(layer.m_Life.Evaluate(-1), 0);
    EXPECT_FLOAT_EQ(layer.m_Life.Evaluate(11), 1);
    EXPECT_EQ(layer.m_Spin.GetNumKeys(), 5);
    EXPECT_FLOAT_EQ(layer.m_Spin.Evaluate(3.5f), 0.5f);
    EXPECT_FLOAT_EQ(layer.m_Spin.Evaluate(9), 0);

    // Copies are independent, also of an allocated list.
    CEmberKeyList copy = layer.m_Spin;
    copy.ScaleValues(2);
    EXPECT_FLOAT_EQ(copy.Evaluate(0), 8);
    EXPECT_FLOAT_EQ(layer.m_Spin.Evaluate(0), 4);
}

TEST_F(cKeyListTest, AListOfOneKeyHoldsItsValueAtEveryTimeHoweverItWasMade)
{
    sEmberLayerDesc desc;
    desc.shapeId = 7;
    // One key at a time other than 0, read from a file.
    desc.key("Life") = sEmberKeyList{{{7, 3}}, false};
    desc.key("Spin") = sEmberKeyList{{{0, 4}, {1, 3}, {2, 2}, {3, 1}, {4, 0}}, false};
    const CEmberParticleLayerPrototype& layer = layerOf(desc);

    CEmberKeyList constant;
    constant.SetConstant(2.5f);
    // A list that held its keys outside (more than the inline ones) and then one key.
    CEmberKeyList shrunk = layer.m_Spin;
    shrunk.SetConstant(-1);
    CEmberKeyList scaled = layer.m_Life;
    scaled.ScaleValues(2);
    const CEmberKeyList empty;

    const struct
    {
        const char* name;
        const CEmberKeyList& list;
        float expected;
    } cases[] = {{"read", layer.m_Life, 3}, {"constant", constant, 2.5f}, {"shrunk", shrunk, -1},
                 {"scaled copy", scaled, 6}, {"no keys", empty, 0}};
    for (const auto& c : cases)
        for (float t : {-5.0f, 0.0f, 7.0f, 100.0f})
            EXPECT_FLOAT_EQ(c.list.Evaluate(t), c.expected) << c.name << " at " << t;
    EXPECT_FLOAT_EQ(layer.m_Spin.Evaluate(3.5f), 0.5f);
}

TEST(EmberGradient, RepeatsOverLifeAndKeysOfOneTimeRepeatNot)
{
    CEmberColorGradient gradient;
    gradient.SetKeys({{0, CVector4(0, 0, 0, 0)}, {1, CVector4(1, 0.5f, 0.25f, 1)}});
    EXPECT_EQ(gradient.Evaluate(0.5f), CVector4(0.5f, 0.25f, 0.125f, 0.5f));
    EXPECT_EQ(gradient.Evaluate(2), CVector4(1, 0.5f, 0.25f, 1));

    // Twice over life: 0.25 and 0.75 both show what 0.5 showed without the repeat.
    gradient.SetRepeat(2);
    EXPECT_EQ(gradient.Evaluate(0.75f), CVector4(0.5f, 0.25f, 0.125f, 0.5f));
    EXPECT_EQ(gradient.Evaluate(0.25f), CVector4(0.5f, 0.25f, 0.125f, 0.5f));

    // Both keys at one time: the repeat would divide by zero; the colour holds instead.
    gradient.SetKeys({{0.5f, CVector4(1, 0, 0, 1)}, {0.5f, CVector4(0, 1, 0, 1)}});
    const CVector4 late = gradient.Evaluate(0.75f);
    EXPECT_EQ(late, CVector4(0, 1, 0, 1));
    EXPECT_EQ(gradient.Evaluate(0.25f), CVector4(1, 0, 0, 1));
}

TEST(EmberVary, ResultsStayInTheirRanges)
{
    struct sCase
    {
        float v, var;
        bool signedForm;
        float low, high;
    };
    const sCase cases[] = {
        {10, 0, false, 10, 10},
        {10, 0.5f, false, 5, 15},
        {10, 2, false, 0, 40},
        {-10, 0.5f, true, -15, -5},
        {10, 0.5f, true, 5, 15},
    };
    CRandom random(1234);
    for (const sCase& c : cases)
    {
        float low = 1e9f, high = -1e9f;
        for (int i = 0; i < 4000; ++i)
        {
            const float value = c.signedForm ? VarySigned(c.v, c.var, random) : Vary(c.v, c.var, random);
            low = std::min(low, value);
            high = std::max(high, value);
        }
        EXPECT_GE(low, c.low - 1e-4f) << c.v << " " << c.var;
        EXPECT_LE(high, c.high + 1e-4f) << c.v << " " << c.var;
        // The whole range is reached, not a corner of it.
        EXPECT_LT(low, c.low + (c.high - c.low) * 0.02f + 1e-4f) << c.v << " " << c.var;
        EXPECT_GT(high, c.high - (c.high - c.low) * 0.02f - 1e-4f) << c.v << " " << c.var;
    }

    // Visibility only ever falls, by at most its variation.
    for (int i = 0; i < 1000; ++i)
    {
        const float visibility = VaryVisibility(0.8f, 0.25f, random);
        EXPECT_LE(visibility, 0.8f);
        EXPECT_GE(visibility, 0.6f - 1e-6f);
    }

    // The library's own generator, seeded, repeats its sequence.
    GetRandom().Seed(99);
    const float first = Vary(10, 0.5f);
    GetRandom().Seed(99);
    EXPECT_EQ(Vary(10, 0.5f), first);
}
