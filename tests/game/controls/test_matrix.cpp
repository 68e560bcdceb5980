// The transform matrix: plane rotations, the axis-angle rule and the translation column.
#include "effects/emitters/matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace
{
    // Checks the matrix both by its entries, read as row and column, and by where it sends points.
    // Column 3 holds the translation, and the upper left 3 by 3 block the rotation. This tolerance
    // is for values that pass through sine and cosine; entries that are only stored or reset are
    // compared exactly.
    constexpr float kEps = 1e-6f;

    TEST(MatrixTest, TheDefaultMatrixLeavesPointsAndTheAngleMatrixTurnsThem)
    {
        const cMatrix identity;
        const Engine::cVector2 p = identity.transform(Engine::cVector2(3, -4));
        EXPECT_EQ(p.x, 3.0f);
        EXPECT_EQ(p.y, -4.0f);
        const cMatrix quarter(static_cast<float>(std::numbers::pi / 2));
        const Engine::cVector2 turned = quarter.transform(Engine::cVector2(1, 0));
        EXPECT_NEAR(turned.x, 0.0f, kEps);
        EXPECT_NEAR(turned.y, 1.0f, kEps);
        EXPECT_EQ(quarter.at(2, 2), 1.0f);
    }

    TEST(MatrixTest, SetRotationKeepsTheTranslation)
    {
        // The translation goes in first, so a rotation that rebuilt the whole matrix would lose
        // it.
        cMatrix m;
        m.setTranslation(10, 20, 30);
        m.setRotation(0.3f);
        EXPECT_EQ(m.at(0, 3), 10.0f);
        EXPECT_EQ(m.at(1, 3), 20.0f);
        EXPECT_EQ(m.at(2, 3), 30.0f);
        // The origin cancels every rotation term, which leaves the translation alone in the
        // result.
        const Engine::cVector2 p = m.transform(Engine::cVector2(0, 0));
        EXPECT_EQ(p.x, 10.0f);
        EXPECT_EQ(p.y, 20.0f);
        // setIdentity keeps the axis, tx and ty, clears tz.
        m.setIdentity();
        EXPECT_EQ(m.at(0, 0), 1.0f);
        EXPECT_EQ(m.at(0, 1), 0.0f);
        EXPECT_EQ(m.at(0, 3), 10.0f);
        EXPECT_EQ(m.at(2, 3), 0.0f);
    }

    TEST(MatrixTest, AxisAngleAboutTheDefaultAxisMirrorsTheNegativePlaneRotation)
    {
        for (float a : {0.25f, 1.0f, -2.0f})
        {
            cMatrix byAxis;
            byAxis.setAxisAngle(a);
            cMatrix byPlane;
            // The plane rotation puts -sin in row 0, column 1, so the negated angle gives +sin(a)
            // there, the sign the axis form has.
            byPlane.setRotation(-a);
            for (int row = 0; row < 2; ++row)
                for (int column = 0; column < 2; ++column)
                    EXPECT_NEAR(byAxis.at(row, column), byPlane.at(row, column), kEps) << a << " " << row << column;
            EXPECT_NEAR(byAxis.at(0, 1), std::sin(a), kEps);
            EXPECT_NEAR(byAxis.at(2, 2), 1.0f, kEps);
        }
    }

    TEST(MatrixTest, TheAxisConstructorAppliesRodriguesAndCopiesTheAxisIntoTheTranslation)
    {
        // About x by a quarter turn: y goes to z, z to -y.
        const cMatrix m(1, 0, 0, static_cast<float>(std::numbers::pi / 2));
        // Each column is the image of one axis: the second, (0, 0, 1), is where y lands.
        const float expected[3][3] = {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}};
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                EXPECT_NEAR(m.at(row, column), expected[row][column], kEps) << row << column;
        EXPECT_EQ(m.at(0, 3), 1.0f);
        EXPECT_EQ(m.at(1, 3), 0.0f);
        // The axis is not normalised first: a doubled axis scales the diagonal's t terms.
        const cMatrix doubled(0, 0, 2, static_cast<float>(std::numbers::pi));
        // With t = 1 - cos(pi) = 2, the entry is t * 2 * 2 + cos(pi) = 8 - 1 = 7; a unit axis
        // would give 1.
        EXPECT_NEAR(doubled.at(2, 2), 4.0f * 2.0f - 1.0f, 1e-5f);
    }
}
