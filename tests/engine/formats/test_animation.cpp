// Animations: reading tracks and refusing damaged, short and ill-linked files; evaluation with
// the time wrapped into the length, keys blended with their scale kept, tracks composed with
// their parents and related to the bind pose.
#include "formatkit.h"

#include "resource/animation.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;
using namespace formattest;

namespace
{
    cMatrix4 translation(float x, float y, float z) { return cMatrix4::makeTranslation(cVector3(x, y, z)); }

    // A quarter turn about z: x goes to y.
    const cMatrix4 kQuarterTurn(0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);

    const std::vector<cMatrix4> kOneBone{cMatrix4()};
    const std::vector<cMatrix4> kTwoBones{cMatrix4(), cMatrix4()};

    std::unique_ptr<cAnimation> load(const std::string& bytes) { return std::make_unique<cAnimation>("test.anim", bytesOf(bytes), bytes.size()); }

    // The plain text the reader throws for the bytes; empty when they load.
    std::string refusalOf(const std::string& bytes)
    {
        try
        {
            load(bytes);
        }
        catch (const char* text)
        {
            return text;
        }
        return "";
    }

    // Row lengths come from the engine's approximate square root: about 1e-4 relative.
    void expectMatrixNear(const cMatrix4& actual, const cMatrix4& expected)
    {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(actual.m[r][c], expected.m[r][c], 2e-4f) << "row " << r << ", column " << c;
    }
}

TEST(AnimationEvaluation, TimesWrapIntoTheLengthAndARepeatedTimeIsNotEvaluatedAgain)
{
    // x of the translation follows the time from 0 to 2.
    auto animation = load(animationFile(2.0f, {{-1, {{translation(0, 0, 0), 0.0f}, {translation(2, 0, 0), 2.0f}}}}));
    EXPECT_EQ(animation->getTime(), -1.0f);

    animation->update(5.0f, nullptr);
    EXPECT_EQ(animation->getTime(), -1.0f) << "no bind pose, no evaluation";

    struct sCase
    {
        float time, wrapped;
    };
    for (const sCase c : {sCase{5.0f, 1.0f}, sCase{-0.5f, 1.5f}, sCase{0.25f, 0.25f}, sCase{2.0f, 0.0f}})
    {
        animation->update(c.time, &kOneBone);
        EXPECT_FLOAT_EQ(animation->getTime(), c.wrapped) << c.time;
        EXPECT_FLOAT_EQ(animation->getFrameMatrix(0).m[3][0], c.wrapped) << c.time;
    }

    // The last time again, with another bind pose: nothing changes.
    const std::vector<cMatrix4> moved{translation(0, 7, 0)};
    animation->update(0.0f, &moved);
    EXPECT_FLOAT_EQ(animation->getFrameMatrix(0).m[3][1], 0.0f);
}

TEST(AnimationEvaluation, KeysBlendWithTheirRowLengthsAndHoldBeforeTheFirstAndAfterTheLast)
{
    // A: a quarter turn scaled by 2, moved by (4, 0, 0); B: the identity moved by (0, 8, 0).
    cMatrix4 a = kQuarterTurn * 2.0f;
    a.m[3][0] = 4.0f;
    a.m[3][3] = 1.0f;
    const cMatrix4 b = translation(0, 8, 0);
    auto animation = load(animationFile(4.0f, {{-1, {{a, 0.5f}, {b, 1.5f}}}}));

    animation->update(0.75f, &kOneBone); // a quarter of the way from A to B
    // Element blend 0.75 A + 0.25 B, rows 0 to 2 rescaled to 0.75 x 2 + 0.25 x 1 = 1.75.
    const float row0 = 1.75f / std::sqrt(0.25f * 0.25f + 1.5f * 1.5f);
    const cMatrix4 expected(0.25f * row0, 1.5f * row0, 0, 0,
                            -1.5f * row0, 0.25f * row0, 0, 0,
                            0, 0, 1.75f, 0,
                            3, 2, 0, 1);
    expectMatrixNear(animation->getFrameMatrix(0), expected);

    animation->update(0.2f, &kOneBone);
    EXPECT_EQ(animation->getFrameMatrix(0), a) << "before the first key";
    animation->update(3.0f, &kOneBone);
    EXPECT_EQ(animation->getFrameMatrix(0), b) << "after the last key";
}

TEST(AnimationEvaluation, TracksComposeWithParentsOfAnyIndexThenWithTheBindPose)
{
    // Track 0 hangs below track 2, which hangs below track 1; track 3 has no keys.
    auto animation = load(animationFile(1.0f, {{2, {{translation(1, 0, 0), 0.0f}}},
                                               {-1, {{kQuarterTurn, 0.0f}}},
                                               {1, {{translation(0, 0, 5), 0.0f}}},
                                               {0, {}}}));

    animation->update(0.5f, &kTwoBones);
    // (1, 0, 0) moved by (0, 0, 5), then turned: (0, 1, 5).
    cMatrix4 leaf = kQuarterTurn;
    leaf.setTranslation(cVector3(0, 1, 5));
    expectMatrixNear(animation->getFrameMatrix(0), leaf);
    cMatrix4 middle = kQuarterTurn;
    middle.setTranslation(cVector3(0, 0, 5));
    expectMatrixNear(animation->getFrameMatrix(2), middle);
    // A track without keys takes its parent's matrix.
    expectMatrixNear(animation->getFrameMatrix(3), leaf);

    // A bind pose of one bone corrects track 0 only: (-1, -1, 0) turned is (1, -1, 0), then
    // moved by (0, 1, 5). Track 1 keeps its matrix.
    const std::vector<cMatrix4> bind{translation(1, 1, 0)};
    animation->update(0.25f, &bind);
    cMatrix4 corrected = leaf;
    corrected.setTranslation(cVector3(1, 0, 5));
    expectMatrixNear(animation->getFrameMatrix(0), corrected);
    expectMatrixNear(animation->getFrameMatrix(1), kQuarterTurn);
    EXPECT_EQ(animation->getCurrentFrame().size(), 4u);
}

TEST(AnimationFile, ShortDamagedAndIllLinkedFilesAreRefused)
{
    const std::string whole = animationFile(1.0f, {{-1, {{cMatrix4(), 0.0f}}}, {0, {{cMatrix4(), 0.0f}, {cMatrix4(), 1.0f}}}});
    ASSERT_EQ(whole.size(), 240u); // 12 + (12 + 68) + (12 + 136)
    ASSERT_EQ(refusalOf(whole), "");

    const std::string invalid = "Invalid resource format";
    const std::string shortFile = "Unexpected end of source";
    std::string badClosing = whole;
    badClosing[88] = 'x';
    std::string badFirst = whole;
    badFirst[3] = 'x';
    struct sCase
    {
        const char* what;
        std::string bytes;
        std::string text;
    };
    const sCase cases[] = {
        {"empty", "", invalid},
        {"marker cut", whole.substr(0, 3), invalid},
        {"first marker damaged", badFirst, invalid},
        {"no track count", whole.substr(0, 4), shortFile},
        {"no length", whole.substr(0, 8), shortFile},
        {"no tracks", whole.substr(0, 12), shortFile},
        {"key missing", whole.substr(0, 20), shortFile},
        {"closing marker missing", whole.substr(0, 88), shortFile},
        {"closing marker cut", whole.substr(0, 90), shortFile},
        {"closing marker damaged", badClosing, invalid},
        {"second key missing", whole.substr(0, 168), shortFile},
        {"last byte missing", whole.substr(0, 239), shortFile},
        {"track count forged", cBytes().marker().u32(0xFFFFFFFFu).f32(1.0f).u32(0).i32(-1).marker().str(), shortFile},
        {"key count forged", cBytes().marker().u32(1).f32(1.0f).u32(0x7FFFFFFFu).i32(-1).marker().str(), shortFile},
        {"parent past the tracks", animationFile(1.0f, {{-1, {}}, {2, {}}}), invalid},
        {"parent below -1", animationFile(1.0f, {{-2, {}}}), invalid},
        {"own parent", animationFile(1.0f, {{-1, {}}, {1, {}}}), invalid},
        {"parents in a ring", animationFile(1.0f, {{-1, {}}, {3, {}}, {1, {}}, {2, {}}}), invalid},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(refusalOf(c.bytes), c.text) << c.what;
}

TEST(AnimationFile, TheRegistrySharesAnimationsAndRegistersNoRefusedFile)
{
    cDataFolder folder;
    folder.write("units/walk.anim", animationFile(1.0f, {{-1, {{cMatrix4(), 0.0f}}}}));
    folder.write("units/bad.anim", animationFile(1.0f, {{0, {}}}));
    cResourceManager& resources = folder.start();

    cAnimation* walk = resources.getAnimation("Units/Walk.anim");
    EXPECT_EQ(resources.getAnimation("units/walk.anim"), walk);
    EXPECT_EQ(walk->getUseCount(), 2);
    EXPECT_EQ(walk->getType(), kResourceAnimation);

    for (const char* name : {"units/bad.anim", "units/missing.anim"})
    {
        try
        {
            resources.getAnimation(name);
            ADD_FAILURE() << name << " loaded";
        }
        catch (const char* text)
        {
            EXPECT_STREQ(text, "Invalid resource format") << name;
        }
        EXPECT_EQ(resources.findResource(name), nullptr) << name;
    }
}
