// The control quad's use of its shader resource: every quad, copies included, holds one use and
// gives it back once.
#include "file/resource.h"
#include "graphics/controlquad.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace Engine;

namespace
{
    class cCountedResource : public cResource
    {
    public:
        cCountedResource() : cResource("shader.vsh") {}
        int getType() const override { return kResourceShader; }
    };

    TEST(ControlQuadTest, EveryQuadHoldsOneUseOfItsResourceAndGivesItBackOnce)
    {
        cCountedResource shader; // the creator's use
        {
            sControlQuad quad;
            quad.setResource(shader.addRef());
            EXPECT_EQ(shader.getUseCount(), 2);
            {
                sControlQuad copy = quad;
                EXPECT_EQ(shader.getUseCount(), 3);
                sControlQuad moved = std::move(copy);
                EXPECT_EQ(shader.getUseCount(), 3);
                std::vector<sControlQuad> quads(2, moved);
                EXPECT_EQ(shader.getUseCount(), 5);
                quads.resize(1);
                EXPECT_EQ(shader.getUseCount(), 4);
                releaseFrameResource(quads[0]);
                EXPECT_EQ(quads[0].m_resource, nullptr);
                EXPECT_EQ(shader.getUseCount(), 3);
                quad = moved; // the same resource again: no use more or less
                EXPECT_EQ(shader.getUseCount(), 3);
            }
            EXPECT_EQ(shader.getUseCount(), 2);
        }
        EXPECT_EQ(shader.getUseCount(), 1);
    }
}
