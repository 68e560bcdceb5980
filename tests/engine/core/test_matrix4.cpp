// The 3-D maths: cMatrix4's builders, products (row vectors, this x rhs), affine inverse,
// rotation and scale, and cVector3's transforms, approximate lengths and spherical coordinates.
#include "mathutil.h"
#include "matrix4.h"
#include "vector3.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;

namespace
{
    using tRows = float[4][4];

    // The expected rows are taken by reference to a 4 by 4 array, so a table of another size does
    // not compile. Each failing element is reported with its row and column.
    void expectMatrix(const cMatrix4& m, const tRows& expected, float tolerance, const char* name)
    {
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                EXPECT_NEAR(m.m[i][j], expected[i][j], tolerance) << name << " [" << i << "][" << j << "]";
    }

    // It does not report a case name, so tests that loop over a table add a trace before calling
    // it.
    void expectVector(const cVector3& v, float x, float y, float z, float tolerance = 1e-5f)
    {
        EXPECT_NEAR(v.x, x, tolerance);
        EXPECT_NEAR(v.y, y, tolerance);
        EXPECT_NEAR(v.z, z, tolerance);
    }

    // Returns a x b. With row vectors the left operand acts first, so product(scale, translate)
    // scales a point and then moves it.
    cMatrix4 product(const cMatrix4& a, const cMatrix4& b)
    {
        cMatrix4 out;
        a.multiply(out, b);
        return out;
    }

    // These constants are shared by several tests, so a test that changes one in place works on a
    // copy.
    const cMatrix4 kTranslate123 = cMatrix4::makeTranslation({1, 2, 3});
    const cMatrix4 kScale2 = cMatrix4::makeUniformScaling(2);
    // A quarter turn about z written out: row vectors (1, 0, 0) -> (0, 1, 0).
    const cMatrix4 kQuarterTurnZ(0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
}

// Each operation under the meaning its callers rely on, with values worked out by hand, so a
// caller who knows it by another name (fromAxes, setScaling, a translation builder,
// setRotationAxis, multiply with the operands the other way round, postMultiply, scaled, add,
// invert) gets exactly this.
TEST(Matrix4, OperationsPinnedByHandComputedValues)
{
    cMatrix4 postMultiplied = kTranslate123;
    // The right operand is applied after what the matrix already does, so the stored translation
    // (1, 2, 3) is doubled as well.
    postMultiplied *= kScale2;
    cMatrix4 setRows;
    setRows.setFromRows({1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12});
    cMatrix4 inverted = cMatrix4::makeTranslation({5, 0, 0});
    inverted.invertAffine();
    cMatrix4 scaleInverted = kScale2;
    scaleInverted.invertAffine();

    // Neither matrix is symmetric, so swapped operands or a mix-up of rows and columns changes the
    // result. The first element is 1*2 + 2*0 + 3*1 + 4*0 = 5 one way round and 2*1 + 0*5 + 1*9 +
    // 0*13 = 11 the other.
    const cMatrix4 numbered(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    const cMatrix4 sparse(2, 0, 1, 0, 0, 1, 0, 3, 1, 0, 0, 1, 0, 2, 1, 0);

    struct sCase
    {
        const char* name;
        cMatrix4 actual;
        tRows expected;
        // Zero where the arithmetic is exact in floats, and a small margin where a sine, a cosine
        // or a longer inverse is involved.
        float tolerance;
    };
    // Translate x turn carries the translation (1, 2, 3) through the quarter turn to (-2, 1, 3).
    // Multiplying by a number also doubles the bottom right element, so it is not the same as a
    // uniform scaling, and adding works on all sixteen elements too. Undoing scale then translate
    // takes the translation off before halving, which leaves (-0.5, -1, -1.5).
    const sCase cases[] = {
        {"makeFromRows", cMatrix4::makeFromRows({1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}),
         {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}, {10, 11, 12, 1}}, 0},
        {"setFromRows", setRows, {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}, {10, 11, 12, 1}}, 0},
        {"makeScaling", cMatrix4::makeScaling({2, 3, 4}), {{2, 0, 0, 0}, {0, 3, 0, 0}, {0, 0, 4, 0}, {0, 0, 0, 1}}, 0},
        {"makeTranslation", kTranslate123, {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {1, 2, 3, 1}}, 0},
        {"makeRotation z by pi/2", cMatrix4::makeRotation({0, 0, 1}, kHalfPi),
         {{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}, 1e-6f},
        // out = this x rhs: translate first, then scale the translation too.
        {"multiply translate x scale", product(kTranslate123, kScale2),
         {{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 2, 0}, {2, 4, 6, 1}}, 0},
        {"multiply scale x translate", product(kScale2, kTranslate123),
         {{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 2, 0}, {1, 2, 3, 1}}, 0},
        {"multiply turn x translate", product(kQuarterTurnZ, kTranslate123),
         {{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {1, 2, 3, 1}}, 0},
        {"multiply translate x turn", product(kTranslate123, kQuarterTurnZ),
         {{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {-2, 1, 3, 1}}, 0},
        {"multiply numbered x sparse", product(numbered, sparse),
         {{5, 10, 5, 9}, {17, 22, 13, 25}, {29, 34, 21, 41}, {41, 46, 29, 57}}, 0},
        {"multiply sparse x numbered", product(sparse, numbered),
         {{11, 14, 17, 20}, {44, 48, 52, 56}, {14, 16, 18, 20}, {19, 22, 25, 28}}, 0},
        {"operator*= matrix", postMultiplied, {{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 2, 0}, {2, 4, 6, 1}}, 0},
        {"operator* number", kTranslate123 * 2.0f, {{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 2, 0}, {2, 4, 6, 2}}, 0},
        {"operator+", cMatrix4() + kTranslate123, {{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 2, 0}, {1, 2, 3, 2}}, 0},
        {"invertAffine translation", inverted, {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {-5, 0, 0, 1}}, 0},
        {"invertAffine scaling", scaleInverted, {{0.5f, 0, 0, 0}, {0, 0.5f, 0, 0}, {0, 0, 0.5f, 0}, {0, 0, 0, 1}}, 0},
        {"inverseAffine scale then translate", product(kScale2, kTranslate123).inverseAffine(),
         {{0.5f, 0, 0, 0}, {0, 0.5f, 0, 0}, {0, 0, 0.5f, 0}, {-0.5f, -1, -1.5f, 1}}, 1e-6f},
    };
    for (const sCase& c : cases)
        expectMatrix(c.actual, c.expected, c.tolerance, c.name);

    // The rotation turns the row vector (1, 0, 0) into (0, 1, 0), not (0, -1, 0).
    cVector3 turned;
    cMatrix4::makeRotation({0, 0, 1}, kHalfPi).transformPoint(turned, {1, 0, 0});
    expectVector(turned, 0, 1, 0, 1e-6f);
}

TEST(Matrix4, RotationAboutEachAxis)
{
    struct sCase
    {
        cVector3 axis, from, to;
    };
    // The positive sense of rotation runs x to y, y to z and z to x, one row for each axis. A
    // reversed sign would give the opposite vectors.
    const sCase cases[] = {
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
    };
    for (const sCase& c : cases)
    {
        cVector3 v = c.from;
        v.rotate(cMatrix4::makeRotation(c.axis, kHalfPi));
        expectVector(v, c.to.x, c.to.y, c.to.z, 1e-6f);
    }
    // Half a turn about a slanted axis twice is the identity.
    const cMatrix4 half = cMatrix4::makeRotation({1, 2, 2}, kPi);
    const tRows identity = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    expectMatrix(product(half, half), identity, 1e-5f, "half turn twice");
}

TEST(Matrix4, BuildersAndRows)
{
    const tRows identity = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    expectMatrix(cMatrix4(), identity, 0, "default");
    // The 2-D form leaves z at 0.
    expectMatrix(cMatrix4::makeTranslation2D(4, 5), {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {4, 5, 0, 1}}, 0, "2D");
    expectMatrix(cMatrix4::makeFromBasis({1, 2, 3}, {4, 5, 6}, {7, 8, 9}),
                 {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}, {0, 0, 0, 1}}, 0, "basis");

    cMatrix4 m = cMatrix4::makeUniformScaling(3);
    m.setTranslation({7, 8, 9});
    expectMatrix(m, {{3, 0, 0, 0}, {0, 3, 0, 0}, {0, 0, 3, 0}, {7, 8, 9, 1}}, 0, "setTranslation keeps the rest");
    // row() gives access to the stored elements, so a write through it changes the matrix. The
    // fourth column is reachable as well.
    m.row(1)[3] = 4;
    EXPECT_EQ(m.m[1][3], 4);
    // The cast selects the const overload of row(), which a non-const matrix would not use.
    EXPECT_EQ(static_cast<const cMatrix4&>(m).row(3)[0], 7);
    // The 4 written into the fourth column must go too, so all sixteen elements have to be set.
    m.setIdentity();
    expectMatrix(m, identity, 0, "setIdentity");
}

TEST(Matrix4, ElementWiseArithmeticAndEquality)
{
    const cMatrix4 a(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    cMatrix4 b = a;
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    // One element moves from 7 to 7.5, which is exact in floats. A difference in a single element
    // is enough to make the matrices unequal.
    b.m[1][2] += 0.5f;
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a != b);

    const cMatrix4 halved = a / 2.0f;
    const cMatrix4 difference = a - a * 0.25f;
    // 1 + 1 - 0.5 gives one and a half times a.
    cMatrix4 accumulated = a;
    accumulated += a;
    accumulated -= a * 0.5f;
    cMatrix4 scaled = a;
    // Times 4, then divided by 8, gives a half.
    scaled *= 4.0f;
    scaled /= 8.0f;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
        {
            const float v = a.m[i][j];
            EXPECT_FLOAT_EQ(halved.m[i][j], v / 2);
            EXPECT_FLOAT_EQ(difference.m[i][j], v * 0.75f);
            EXPECT_FLOAT_EQ(accumulated.m[i][j], v * 1.5f);
            EXPECT_FLOAT_EQ(scaled.m[i][j], v / 2);
        }
}

TEST(Matrix4, ProductsAndTransformsMayWriteOverTheirInput)
{
    cMatrix4 a = kTranslate123;
    // The output is also the left operand. Writing an element before its old value has been used
    // would spoil the rest of its row, so the product must not depend on elements already
    // replaced.
    a.multiply(a, kQuarterTurnZ);
    expectMatrix(a, {{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {-2, 1, 3, 1}}, 0, "out is this");
    cMatrix4 rhs = kTranslate123;
    // Here the output is the right operand, whose rows are needed for each row of the result.
    kQuarterTurnZ.multiply(rhs, rhs);
    expectMatrix(rhs, {{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {1, 2, 3, 1}}, 0, "out is rhs");

    cVector3 p(1, 0, 0);
    // The same rule for points: x, y and z must all be read before the first is written.
    cMatrix4::makeTranslation({5, 0, 0}).transformPoint(p, p);
    expectVector(p, 6, 0, 0, 0);
}

TEST(Matrix4, AffineInverse)
{
    // Scaling after the turn leaves the rows no longer at right angles, so a shortcut that
    // transposes the rotation would fail here. The translation is set last and therefore is not
    // scaled.
    cMatrix4 m = cMatrix4::makeRotation({1, 1, 0}, 0.7f);
    m *= cMatrix4::makeScaling({2, 3, 0.5f});
    m.setTranslation({4, -5, 6});
    // The product of the scale factors, 2 * 3 * 0.5. A rotation contributes 1 and the translation
    // row plays no part.
    EXPECT_NEAR(m.determinant3(), 3.0f, 1e-5f);

    const tRows identity = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    expectMatrix(product(m, m.inverseAffine()), identity, 1e-5f, "m x inverse");
    cMatrix4 other;
    EXPECT_TRUE(other.setInverseAffineOf(m));
    // The inverse has to work from the other side as well.
    expectMatrix(product(other, m), identity, 1e-5f, "inverse x m");
    cMatrix4 self = m;
    // Source and destination are the same object. The result must equal the one computed into a
    // separate matrix exactly.
    EXPECT_TRUE(self.setInverseAffineOf(self));
    expectMatrix(self, other.m, 0, "inverse of itself");
}

TEST(Matrix4, SingularAffineInverseLeavesTheMatrix)
{
    // A zero scale on y flattens space, so no inverse exists and the determinant is exactly 0.
    cMatrix4 flat = cMatrix4::makeScaling({1, 0, 1});
    flat.setTranslation({1, 2, 3});
    EXPECT_EQ(flat.determinant3(), 0.0f);
    const cMatrix4 before = flat;
    // inverseAffine() returns the matrix unchanged when it cannot be inverted and gives no other
    // sign. A caller that needs to know must use a form that returns a bool.
    EXPECT_TRUE(flat.inverseAffine() == before);
    EXPECT_FALSE(flat.invertAffine());
    EXPECT_TRUE(flat == before);
    cMatrix4 target = kTranslate123;
    // On failure the target keeps its own earlier value instead of taking over the source.
    EXPECT_FALSE(target.setInverseAffineOf(before));
    EXPECT_TRUE(target == kTranslate123);
}

TEST(Matrix4, ScaleOfTheFirstThreeRows)
{
    // Scale first, then turn: each row keeps its own length.
    cMatrix4 m = cMatrix4::makeScaling({2, 3, 4});
    m *= cMatrix4::makeRotation({0, 1, 0}, 0.4f);
    expectVector(m.getScale(), 2, 3, 4, 1e-3f);

    // The new scale replaces the row lengths and is not multiplied into them: 2, 3 and 4 become 1,
    // 5 and 0.5.
    m.setScale({1, 5, 0.5f});
    expectVector(m.getScale(), 1, 5, 0.5f, 1e-3f);

    // A row of zeros has no direction to stretch, so it stays zero and must not turn into NaN. The
    // other rows are still set, here from 2 to 1.
    cMatrix4 zeroRow = cMatrix4::makeScaling({0, 2, 2});
    zeroRow.setScale({3, 1, 1});
    EXPECT_EQ(zeroRow.m[0][0], 0.0f);
    EXPECT_EQ(zeroRow.m[0][1], 0.0f);
    EXPECT_EQ(zeroRow.m[0][2], 0.0f);
    EXPECT_NEAR(zeroRow.m[1][1], 1.0f, 1e-3f);
}

TEST(Matrix4, LookDirection)
{
    struct sCase
    {
        cVector3 forward, up, right, upward, along;
    };
    // The rows of the result are right, up and forward, with right pointing along up x forward:
    // (0, 2, 0) x (3, 0, 0) = (0, 0, -6), which becomes (0, 0, -1). Neither input needs unit
    // length. The up row is perpendicular to the other two, so it can differ from the vector
    // passed in.
    const sCase cases[] = {
        {{0, 0, 5}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{3, 0, 0}, {0, 2, 0}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
        // An up vector that leans toward forward still gives an upright frame.
        {{0, 0, 1}, {0, 1, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    };
    for (const sCase& c : cases)
    {
        const cMatrix4 m = cMatrix4::makeLookDirection(c.forward, c.up);
        // fastInvSqrt normalises to within a per cent.
        const tRows expected = {{c.right.x, c.right.y, c.right.z, 0},
                                {c.upward.x, c.upward.y, c.upward.z, 0},
                                {c.along.x, c.along.y, c.along.z, 0},
                                {0, 0, 0, 1}};
        expectMatrix(m, expected, 0.01f, "look direction");
    }
}

// ---- cVector3 ----

TEST(Vector3, CrossTransformAndRotate)
{
    expectVector(cVector3(1, 0, 0).cross({0, 1, 0}), 0, 0, 1, 0);
    // (3*7 - 4*6, 4*5 - 2*7, 2*6 - 3*5).
    expectVector(cVector3(2, 3, 4).cross({5, 6, 7}), -3, 6, -3, 0);

    // The turn takes (1, 0, 0) to (0, 1, 0) and the translation then adds (1, 2, 3), giving (1, 3,
    // 3).
    const cMatrix4 m = product(kQuarterTurnZ, kTranslate123);
    cVector3 out;
    cVector3(1, 0, 0).transform(out, m);
    expectVector(out, 1, 3, 3, 0);
    cVector3 inPlace(1, 0, 0);
    // The in-place form returns the vector itself, so calls can be chained.
    EXPECT_EQ(&inPlace.transform(m), &inPlace);
    expectVector(inPlace, 1, 3, 3, 0);
    cVector3 rotated(1, 0, 0);
    rotated.rotate(m);  // no translation
    expectVector(rotated, 0, 1, 0, 0);
}

TEST(Vector3, ApproximateLengths)
{
    // The root of 4 + 9 + 36. The margin allows for the approximate square root.
    EXPECT_NEAR(cVector3(2, 3, 6).length(), 7.0f, 1e-3f);
    cVector3 v(2, 3, 6);
    v.normalize();
    expectVector(v, 2.0f / 7, 3.0f / 7, 6.0f / 7, 0.01f);
    cVector3 zero;
    // A zero vector has no direction and stays zero, so callers need not test for it first.
    zero.normalize();
    expectVector(zero, 0, 0, 0, 0);

    struct sCase
    {
        const char* name;
        cVector3 v;
        float amount;
        bool shorten;
        cVector3 expected;
    };
    // (0, 3, 4) has length 5, so setting 10 doubles it and shortening by 1 leaves four fifths.
    // Shortening by more than the length stops at zero and does not reverse the vector.
    const sCase cases[] = {
        {"setLength", {0, 3, 4}, 10, false, {0, 6, 8}},
        {"setLength of zero", {0, 0, 0}, 10, false, {0, 0, 0}},
        {"shorten by 1", {0, 3, 4}, 1, true, {0, 2.4f, 3.2f}},
        {"shorten past zero", {3, 0, 0}, 5, true, {0, 0, 0}},
        {"shorten by 0", {0, 3, 4}, 0, true, {0, 3, 4}},
        {"shorten zero", {0, 0, 0}, 1, true, {0, 0, 0}},
    };
    for (const sCase& c : cases)
    {
        cVector3 w = c.v;
        if (c.shorten)
            w.shorten(c.amount);
        else
            w.setLength(c.amount);
        // Adds the case name to failures reported from inside expectVector.
        SCOPED_TRACE(c.name);
        expectVector(w, c.expected.x, c.expected.y, c.expected.z, 1e-3f);
    }
}

TEST(Vector3, SphericalCoordinates)
{
    struct sCase
    {
        const char* name;
        // The spherical form is stored in a vector too: x holds the heading, y the length and z
        // the elevation.
        cVector3 v, spherical;
    };
    // The heading runs from +x toward +z and stays from 0 up to a full turn, so -z gives three
    // quarters of one. For (1, -1, -1) the heading is -pi/4 plus a full turn, or 7pi/4. A vertical
    // vector has no heading of its own and gets the fixed value kTwoPi - 1, while a zero vector
    // gives all zeros.
    const sCase cases[] = {
        {"zero", {0, 0, 0}, {0, 0, 0}},
        {"vertical", {0, 1, 0}, {kTwoPi - 1.0f, 1, kHalfPi}},
        {"along x", {1, 0, 0}, {0, 1, 0}},
        {"along z", {0, 0, 2}, {kHalfPi, 2, 0}},
        {"along -z", {0, 0, -1}, {3 * kHalfPi, 1, 0}},
        {"down and back", {1, -1, -1}, {7 * kPi / 4, std::sqrt(3.0f), -std::asin(1 / std::sqrt(3.0f))}},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        expectVector(c.v.toSpherical(), c.spherical.x, c.spherical.y, c.spherical.z, 1e-3f);
    }

    const cVector3 east = cVector3::fromSpherical({0, 1, 0});
    expectVector(east, 1, 0, 0, 0);
    // cos(pi/2) in floats is a tiny non-zero value, dropped to an exact 0.
    const cVector3 north = cVector3::fromSpherical({kHalfPi, 2, 0});
    EXPECT_EQ(north.x, 0.0f);
    EXPECT_NEAR(north.z, 2.0f, 1e-6f);
    // One vector from each quadrant of the x-z plane, with level, rising and falling ones among
    // them, so a heading placed in the wrong quadrant does not survive the round trip.
    for (const cVector3& v : {cVector3(1, 0, 1), cVector3(1, 0, -1), cVector3(-2, 1, 3), cVector3(-1, -2, -0.5f)})
    {
        const cVector3 back = cVector3::fromSpherical(v.toSpherical());
        expectVector(back, v.x, v.y, v.z, 1e-3f);
    }
}
