// The particle-file writer's descriptions and defaults, read back through the library.
#include "emberfilekit.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace EmberParticles;
using embertest::cEmberFileTest;

// The values are checked on the loaded file, so each default has to survive both the writing and
// the reading.
TEST_F(cEmberFileTest, TheWorkingDefaultShowsParticlesThatFadeOut)
{
    std::unique_ptr<CEmberFile> read = load(embertest::smallEffect());
    ASSERT_TRUE(read) << m_error;
    const CEmberParticleEmitterPrototype& emitter = read->GetPrototype(0);
    for (const CEmberKeyList* scale : {&emitter.m_LifeScale, &emitter.m_NumberScale, &emitter.m_VisibilityScale,
                                       &emitter.m_SizeScale, &emitter.m_VelocityScale, &emitter.m_WindScale,
                                       &emitter.m_Zoom})
        EXPECT_EQ(scale->Evaluate(0), 1);
    EXPECT_FLOAT_EQ(emitter.m_Spread.Evaluate(0), 6.283f);
    EXPECT_EQ(emitter.m_Color, CVector4(1, 1, 1, 1));
    const CEmberParticleLayerPrototype& layer = emitter.m_Layers[0];
    EXPECT_EQ(layer.m_Life.Evaluate(0), 50);
    EXPECT_EQ(layer.m_Number.Evaluate(0), 40);
    EXPECT_EQ(layer.m_Size.Evaluate(0), 0.25f);
    EXPECT_EQ(layer.m_Velocity.Evaluate(0), 60);
    EXPECT_EQ(layer.m_Visibility.Evaluate(0), 1);
    EXPECT_EQ(layer.m_SizeOverLife.Evaluate(0.5f), 1);
    // These two checks are the fade itself: full visibility at the start of a particle's life and
    // none at its end.
    EXPECT_EQ(layer.m_VisibilityOverLife.Evaluate(0), 1);
    EXPECT_EQ(layer.m_VisibilityOverLife.Evaluate(1), 0);
    EXPECT_EQ(layer.m_VisibilityVar.Evaluate(0), 0);
    EXPECT_TRUE(layer.m_bAdditive && layer.m_bAlphaBlend);
    EXPECT_FALSE(layer.m_bEmitOnce);
}

TEST_F(cEmberFileTest, DescriptionsBecomeFilesOfTheirEffects)
{
    // The text nests an emitter, a layer, a sub-emitter and that sub-emitter's layer, so the
    // parser has to keep track of which of them a command belongs to.
    const std::vector<sEmberEffect> effects = parseEmberDescription(R"(
# two effects
effect particles/one.ember
shape 3 glow dot 8 rate 5 loop 2 pingpong
emitter first
  color 1 0.5 0.25 1
  wind 2 -3
  emission 1 4 6
  key ShapeWidth 0:10 1:20 smooth
  layer burst
    useshape 3
    emitonce 12
    blend normal opaque
    rotation 2 90
    key Life 25
    key Spread 1.5           # an emitter parameter, though inside a layer
    gradient 0:1,0,0,1 1:0,0,1,0 repeat 2
    subemitter trail
      trigger 1
      layer dust
        noshape
        immortal
    end
  layer second
effect particles/two.ember
emitter other
)");
    // Stops the test here on a wrong count, since effects[0] and effects[1] are used below.
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(effects[0].fileName, "particles/one.ember");
    std::unique_ptr<CEmberFile> read = load(effects[0].file);
    ASSERT_TRUE(read) << m_error;
    EXPECT_EQ(read->GetShape(0).m_nLoopCount, 2u);
    EXPECT_TRUE(read->GetShape(0).m_bPingPong);
    const CEmberParticleEmitterPrototype& first = read->GetPrototype(0);
    EXPECT_EQ(first.m_Color, CVector4(1, 0.5f, 0.25f, 1));
    EXPECT_EQ(first.m_Wind.y, -3);
    // From "emission 1 4 6" the first number arrives as the shape and the last as the points
    // along.
    EXPECT_EQ(first.m_nShape, 1);
    EXPECT_EQ(first.m_nPointsAlong, 6);
    // The word "smooth" after the keys applies to the key list as a whole, not to its last key.
    EXPECT_TRUE(first.m_ShapeWidth.IsSmooth());
    // The key stands inside layer burst but lands in the emitter, so the parameter's name decides
    // the owner and not the place in the text.
    EXPECT_FLOAT_EQ(first.m_Spread.Evaluate(0), 1.5f);
    // "end" closes the sub-emitter, so "layer second" belongs to emitter first again; dust is
    // counted under trail and not here.
    ASSERT_EQ(first.m_Layers.GetNumObjects(), 2);
    const CEmberParticleLayerPrototype& burst = first.m_Layers[0];
    // The 3 in "useshape 3" is the number given in the description, not an index. It is the one
    // shape of the effect, so the file holds it at index 0 and the loaded layer points to it.
    EXPECT_EQ(burst.m_pShape, &read->GetShape(0));
    EXPECT_TRUE(burst.m_bEmitOnce);
    EXPECT_EQ(burst.m_nEmitOnceCount, 12u);
    // Both flags are on in the default layer, so this shows that "blend normal opaque" switches
    // both off.
    EXPECT_FALSE(burst.m_bAdditive || burst.m_bAlphaBlend);
    EXPECT_EQ(burst.m_nRotationAngle, 90);
    EXPECT_EQ(burst.m_Life.Evaluate(0), 25);
    EXPECT_EQ(burst.m_Color.GetRepeat(), 2);
    ASSERT_EQ(burst.m_SubEmitters.GetNumObjects(), 1);
    const CEmberParticleEmitterPrototype& trail = burst.m_SubEmitters[0];
    EXPECT_EQ(trail.m_nTrigger, 1);
    // "noshape" comes back as a null pointer, so code that uses a layer's shape has to allow for
    // it.
    EXPECT_EQ(trail.m_Layers[0].m_pShape, nullptr);
    EXPECT_TRUE(trail.m_Layers[0].m_bImmortal);
    EXPECT_STREQ(first.m_Layers[1].m_Name.GetString(), "second");
    // The second effect has neither shapes nor layers and still has to load.
    EXPECT_TRUE(load(effects[1].file)) << m_error;
}

TEST(EmberWriter, MistakesInADescriptionNameTheirLine)
{
    const std::pair<const char*, const char*> cases[] = {
        {"emitter early", "line 1: no 'effect'"},
        {"effect a\nemitter e\n  key Colour 1", "line 3: no parameter named 'Colour'"},
        {"effect a\nshape 1 ring star 8", "line 2: no frame kind 'star'"},
        {"effect a\nemitter e\n  layer l\n    key Life 1:x", "line 4: 'x' is not a number"},
        {"effect a\nemitter e\n  key Life", "line 3: key NAME"},
        {"effect a\nemitter e\n  end", "line 3: 'end' without 'subemitter'"},
        {"effect a\nemitter e\n  layer l\n    gradient 0:1,1,1", "line 4: a gradient key"},
        {"effect a\nemitter e\n  sparkle 3", "line 3: unknown command 'sparkle'"},
    };
    for (const auto& [text, message] : cases)
    {
        try
        {
            parseEmberDescription(text);
            // Reached when the parser accepts the text. It records a failure without throwing, so
            // the remaining cases still run.
            ADD_FAILURE() << "no error for: " << text;
        }
        catch (const std::runtime_error& e)
        {
            // rfind with position 0 can match just at the start, so the result is 0 exactly when
            // the message begins with the expected words. What follows them is left open.
            EXPECT_EQ(std::string(e.what()).rfind(message, 0), 0u) << e.what();
        }
    }
    // An unknown kind or a size of zero gives an empty result and no exception; the parser's
    // 'star' case above shows the same mistake reported with its line.
    EXPECT_TRUE(drawEmberFrame("star", 8).empty());
    EXPECT_TRUE(drawEmberFrame("dot", 0).empty());

    // An atlas shape exists only in the newest version.
    sEmberFileDesc file;
    file.version = 0x27000;
    file.shapes.emplace_back();
    file.shapes[0].atlas = "atlas.bin";
    // The writer refuses the description outright rather than leaving the atlas out. This error
    // names no line because the description was built in code.
    EXPECT_THROW(writeEmberFile(file), std::invalid_argument);
}
