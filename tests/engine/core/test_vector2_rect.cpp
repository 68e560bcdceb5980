// The 2-D value types: cVector2's lengths, angles, turns and random construction, cRect's
// construction, growth, border walk and hit tests, and cMatrix3's builders and inverse.
#include "mathutil.h"
#include "matrix3.h"
#include "random.h"
#include "rect.h"
#include "vector2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Engine;

namespace
{
    // The tolerance is absolute, not relative, so callers widen it where rounding may be larger
    // and pass 0 to ask for an exact match.
    void expectVector(const cVector2& v, float x, float y, float tolerance = 1e-5f)
    {
        EXPECT_NEAR(v.x, x, tolerance);
        EXPECT_NEAR(v.y, y, tolerance);
    }

    // Compares the four sides but not the empty flag, which the tests check separately where it
    // matters.
    void expectRect(const cRect& r, float left, float top, float right, float bottom)
    {
        EXPECT_FLOAT_EQ(r.left, left);
        EXPECT_FLOAT_EQ(r.top, top);
        EXPECT_FLOAT_EQ(r.right, right);
        EXPECT_FLOAT_EQ(r.bottom, bottom);
    }

    // Full row-by-column product, third column included, so it also holds for matrices that are
    // not affine. With row vectors, the result applies a first and then b.
    cMatrix3 product(const cMatrix3& a, const cMatrix3& b)
    {
        cMatrix3 out;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                out.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
        return out;
    }

    void expectIdentity(const cMatrix3& m)
    {
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                EXPECT_NEAR(m.m[i][j], i == j ? 1.0f : 0.0f, 1e-5f) << i << "," << j;
    }
}

// ---- cVector2 ----

TEST(Vector2, LengthsAndNormalize)
{
    // Setting a length scales both components by the same factor: (3, 4) has length 5, so 10
    // doubles it to (6, 8). The zero vector has no direction to scale and stays zero.
    struct sCase
    {
        cVector2 v;
        float length;
        cVector2 expected;
    };
    const sCase cases[] = {
        {{3, 4}, 10, {6, 8}},
        {{0, 0}, 10, {0, 0}},
        {{0, -2}, 0.5f, {0, -0.5f}},
    };
    for (const sCase& c : cases)
    {
        cVector2 v = c.v;
        v.setLength(c.length);
        expectVector(v, c.expected.x, c.expected.y);
    }

    EXPECT_FLOAT_EQ(cVector2(3, 4).length(), 5.0f);
    cVector2 v(3, 4);
    v.normalize();
    expectVector(v, 0.6f, 0.8f);
    cVector2 zero;
    zero.normalize();  // no division by zero: stays as it is
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);
}

TEST(Vector2, Angles)
{
    // Angles are in radians from the positive x axis, with positive y at a quarter turn. The zero
    // vector gives exactly 0.
    EXPECT_NEAR(cVector2(0, 1).getAngle(), kHalfPi, 1e-6f);
    EXPECT_NEAR(cVector2(-1, 0).getAngle(), kPi, 1e-6f);
    EXPECT_EQ(cVector2().getAngle(), 0.0f);

    struct sCase
    {
        cVector2 a, b;
        float expected;
    };
    const sCase cases[] = {
        {{1, 0}, {0, 1}, kHalfPi},
        {{1, 0}, {-1, 0}, kPi},
        {{0, 1}, {1, 0}, kHalfPi},  // unsigned
        {{2, 0}, {5, 5}, kPi / 4},
        {{1, 11}, {3, 33}, 0.0f},   // the rounded dot product exceeds 1 here
        {{0, 0}, {1, 0}, 0.0f},
        {{1, 0}, {0, 0}, 0.0f},
    };
    for (const sCase& c : cases)
    {
        const float angle = c.a.getAngle(c.b);
        // For (1, 11) and (3, 33) the cosine is 366 / 366 on paper, but rounding lifts it above 1,
        // where an unclamped arc cosine returns NaN. The zero vectors would divide by zero if they
        // were not handled apart.
        EXPECT_FALSE(std::isnan(angle));
        EXPECT_NEAR(angle, c.expected, 1e-6f) << c.a.x << "," << c.a.y << " to " << c.b.x << "," << c.b.y;
    }
}

// The angle is in degrees. With y growing downwards, a turn of 90 takes (1, 0) to (0, -1), which
// is up on the screen.
TEST(Vector2, RotateTurnsCounterClockwiseOnScreen)
{
    struct sCase
    {
        cVector2 v;
        float degrees;
        cVector2 expected;
    };
    const sCase cases[] = {
        {{1, 0}, 90, {0, -1}},
        {{0, 1}, 90, {1, 0}},
        {{1, 0}, -90, {0, 1}},
        {{2, 0}, 180, {-2, 0}},
        {{3, 4}, 360, {3, 4}},
    };
    for (const sCase& c : cases)
    {
        cVector2 v = c.v;
        // The returned reference must be the vector itself, turned in place, so that calls can be
        // chained.
        cVector2& same = v.rotate(c.degrees);
        EXPECT_EQ(&same, &v);
        expectVector(v, c.expected.x, c.expected.y, 1e-5f);
    }
}

TEST(Vector2, LerpComponentOperatorsAndIntegerPoint)
{
    cVector2 v(0, 10);
    // A quarter of the way from (0, 10) to (10, 20) is (2.5, 12.5). The second call runs on the
    // returned reference and has the same point as its target, so factor 1 must leave it there.
    v.lerp(cVector2(10, 20), 0.25f).lerp(cVector2(2.5f, 12.5f), 1.0f);
    expectVector(v, 2.5f, 12.5f);
    cVector2 w(1, 10);
    w.lerp(cVector2(5, 2), 0.5f);
    expectVector(w, 3, 6);

    cVector2 p(2, 9);
    // Vector by vector works per component: (2 * 3, 9 * -1) is (6, -9), and the division below
    // gives (6 / 2, -9 / 3).
    p *= cVector2(3, -1);
    expectVector(p, 6, -9);
    p /= cVector2(2, 3);
    expectVector(p, 3, -3);
    expectVector(cVector2(1, 2) + cVector2(3, 5) - cVector2(1, 1), 3, 6);
    expectVector(cVector2(1, -2) * 3.0f, 3, -6);

    expectVector(cVector2(sIntPoint2{-3, 7}), -3, 7);
}

TEST(Vector2, TransformByMatrix3)
{
    // The vector is a row multiplied from the left, and the third row is the translation: x is 1 *
    // 2 + 1 * 0 + 5 = 7 and y is 1 * 0 + 1 * 3 - 1 = 2.
    const cMatrix3 rows(cVector2(2, 0), cVector2(0, 3), cVector2(5, -1));
    expectVector(cVector2(1, 1).transformed(rows), 7, 2);
    expectVector(cVector2(1, 1).transformed(cMatrix3::makeTranslation(4, 5)), 5, 6);
    cVector2 v(2, -1);
    // Order matters: scaling first gives (6, -2), then the move gives (7, -1). Moving first would
    // end at (9, 0).
    v.transform(cMatrix3::makeScaling(3, 2)).transform(cMatrix3::makeTranslation(1, 1));
    expectVector(v, 7, -1);
}

TEST(Vector2, RandomInRectDrawsXThenYWithoutReseeding)
{
    const cRect rect(10, 20, 30, 25);
    srand15(11);
    // Two separate statements fix the order of the draws; as arguments of one call their order
    // would be unspecified. Exact equality below then holds only if randomInRect makes the same
    // draws in the same order from the same seed.
    const float x = randomFloat(10, 30);
    const float y = randomFloat(20, 25);
    srand15(11);
    const cVector2 v = cVector2::randomInRect(rect);
    EXPECT_EQ(v.x, x);
    EXPECT_EQ(v.y, y);
    const cVector2 next = cVector2::randomInRect(rect);
    // A call that reseeded the generator would return the same point again.
    EXPECT_FALSE(next.x == v.x && next.y == v.y);
    for (int i = 0; i < 500; ++i)
    {
        const cVector2 r = cVector2::randomInRect(rect);
        ASSERT_TRUE(r.x >= 10 && r.x <= 30 && r.y >= 20 && r.y <= 25);
    }
}

TEST(Vector2, RandomDirectionIsAUnitVectorAndRepeatsWithASeed)
{
    const cVector2 a = cVector2::randomDirection(21);
    const cVector2 b = cVector2::randomDirection(21);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    srand15(21);
    // Rebuilds the expected direction from one draw after the same seed: the value is scaled to
    // 0..1 and then to a full turn in radians.
    const float t = static_cast<float>(rand15()) / 32767.0f * kTwoPi;
    expectVector(a, std::cos(t), std::sin(t));
    for (int i = 0; i < 100; ++i)
        ASSERT_NEAR(cVector2::randomDirection().length(), 1.0f, 1e-5f);
}

// ---- cRect ----

TEST(Rect, ConstructionAndTheEmptyFlag)
{
    const cRect none;
    expectRect(none, 0, 0, 0, 0);
    EXPECT_TRUE(none.empty);
    const cRect copy(none);
    // The copy takes the sides but not the flag, so a copy of an empty rectangle counts as a real
    // one of zero size at the origin. Keep this in mind before copying a rectangle that is still
    // to be grown with include.
    EXPECT_FALSE(copy.empty);
    EXPECT_FALSE(cRect(1, 2, 3, 4).empty);

    const cRect box = cRect::fromPositionSize({2, 3}, 4, 5);
    expectRect(box, 2, 3, 6, 8);
    EXPECT_FALSE(box.empty);
    // A negative size is not put right: the bottom is 10 - 2 = 8, above the top at 10.
    expectRect(cRect::fromPositionSize({-5, 10}, 3, -2), -5, 10, -2, 8);

    EXPECT_TRUE(cRect(0, 0, 0, 0) == none);  // the flag takes no part
    EXPECT_FALSE(cRect(0, 0, 0, 0) != none);
    EXPECT_TRUE(cRect(0, 0, 0, 1) != none);
}

TEST(Rect, IncludeGrowsFromAnEmptyRectangle)
{
    cRect r;
    // The first point replaces the zero sides of an empty rectangle instead of joining them.
    // Otherwise the box would stretch from the origin, as it does for fromOrigin below.
    r.include(5, 7);
    expectRect(r, 5, 7, 5, 7);
    EXPECT_FALSE(r.empty);
    r.include(2, 9);
    expectRect(r, 2, 7, 5, 9);
    r.include(3, 8);  // inside: nothing moves
    expectRect(r, 2, 7, 5, 9);
    r.include(6, 1);
    expectRect(r, 2, 1, 6, 9);

    // A non-empty rectangle at the origin keeps the origin in its box.
    cRect fromOrigin(0, 0, 0, 0);
    fromOrigin.include(5, 7);
    expectRect(fromOrigin, 0, 0, 5, 7);
}

TEST(Rect, OffsetInflateAndMeasures)
{
    cRect r(1, 2, 5, 8);
    // offset changes r itself, and the next call starts from the moved sides. inflate pushes both
    // opposite sides outwards, so an amount of (1, 2) turns 11, 0, 15, 6 into 10, -2, 16, 8 and
    // the size grows by twice the amount.
    expectRect(r.offset(cVector2(10, -2)), 11, 0, 15, 6);
    r.inflate(cVector2(1, 2));
    expectRect(r, 10, -2, 16, 8);
    EXPECT_FLOAT_EQ(r.getWidth(), 6);
    EXPECT_FLOAT_EQ(r.getHeight(), 10);
    expectVector(r.getSize(), 6, 10);
    expectVector(r.getCenter(), 13, 3);
}

TEST(Rect, ContainsTakesLeftAndTopEdgesOnly)
{
    // Right and bottom edges are left out, so a point on the border between two adjoining
    // rectangles belongs to one of them, not both. By the same rule a zero-size rectangle does not
    // contain even its own corner.
    const cRect r(0, 0, 10, 5);
    struct sCase
    {
        cVector2 p;
        bool inside;
    };
    const sCase cases[] = {
        {{0, 0}, true}, {{0, 2}, true}, {{5, 0}, true}, {{9.99f, 4.99f}, true},
        {{10, 2}, false}, {{5, 5}, false}, {{-0.01f, 2}, false}, {{5, -0.01f}, false},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(r.contains(c.p), c.inside) << c.p.x << "," << c.p.y;
    EXPECT_FALSE(cRect(3, 3, 3, 3).contains(cVector2(3, 3)));
}

TEST(Rect, IntersectsIsStrictTouchesIsInclusive)
{
    const cRect r(0, 0, 10, 10);
    struct sCase
    {
        const char* name;
        cRect other;
        bool intersects, touches;
    };
    const sCase cases[] = {
        {"shared edge", {10, 0, 20, 10}, false, true},
        {"shared bottom edge", {0, 10, 10, 20}, false, true},
        {"shared corner", {10, 10, 20, 20}, false, true},
        {"overlap", {5, 5, 15, 15}, true, true},
        {"inside", {2, 2, 3, 3}, true, true},
        {"apart", {11, 0, 20, 10}, false, false},
        {"apart below", {0, 10.5f, 10, 20}, false, false},
    };
    // Both calls are made in both directions, since the answer must not depend on which rectangle
    // is asked.
    for (const sCase& c : cases)
    {
        EXPECT_EQ(r.intersects(c.other), c.intersects) << c.name;
        EXPECT_EQ(c.other.intersects(r), c.intersects) << c.name;
        EXPECT_EQ(r.touches(c.other), c.touches) << c.name;
        EXPECT_EQ(c.other.touches(r), c.touches) << c.name;
    }
}

TEST(Rect, PerimeterPointWalksClockwiseFromTopLeft)
{
    // The perimeter is 30, with corners at distances 0, 10, 15 and 25. Distance 17 is 2 past the
    // bottom-right corner, walking left, so (8, 5); 27 is 2 up the left side, so (0, 3). 30012 is
    // a thousand laps and 12 more. A negative distance is not wrapped: -3 runs off the top edge to
    // (-3, 0).
    const cRect r(0, 0, 10, 5);
    struct sCase
    {
        float distance;
        cVector2 expected;
    };
    const sCase cases[] = {
        {0, {0, 0}}, {5, {5, 0}}, {10, {10, 0}}, {12, {10, 2}}, {17, {8, 5}}, {27, {0, 3}},
        {30, {0, 0}}, {35, {5, 0}}, {60, {0, 0}}, {30000 + 12, {10, 2}}, {-3, {-3, 0}},
    };
    for (const sCase& c : cases)
        expectVector(r.getPerimeterPoint(c.distance), c.expected.x, c.expected.y, 1e-3f);
}

TEST(Rect, PerimeterPointEndsWhereItCannotWrap)
{
    // These would subtract the perimeter forever: the top-left corner is the answer.
    struct sCase
    {
        const char* name;
        cRect rect;
        float distance;
    };
    // The inverted rectangle has width -10 and height 5, so its perimeter is -10 and subtracting
    // it would make the distance grow.
    const sCase cases[] = {
        {"zero-size rectangle", {4, 6, 4, 6}, 7},
        {"inverted rectangle", {10, 0, 0, 5}, 1},
        {"infinite distance", {0, 0, 10, 5}, std::numeric_limits<float>::infinity()},
    };
    for (const sCase& c : cases)
        expectVector(c.rect.getPerimeterPoint(c.distance), c.rect.left, c.rect.top, 0.0f);

    // A distance too large for subtraction to change still lands on the border.
    const cVector2 far = cRect(0, 0, 10, 5).getPerimeterPoint(1e30f);
    // At 1e30 neighbouring floats lie far more than 30 apart, so the exact place has no meaning;
    // the test asks just for a point on one of the edges.
    EXPECT_TRUE((far.x >= 0 && far.x <= 10) && (far.y == 0 || far.y == 5 || far.x == 0 || far.x == 10));
}

// ---- cMatrix3 ----

TEST(Matrix3, BuildersLayout)
{
    const cMatrix3 identity;
    expectIdentity(identity);

    const cMatrix3 rows(cVector2(1, 2), cVector2(3, 4), cVector2(5, 6));
    // The three vectors fill the first two columns, and the third column is 0, 0, 1, which makes
    // the matrix affine.
    const float expected[3][3] = {{1, 2, 0}, {3, 4, 0}, {5, 6, 1}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(rows.m[i][j], expected[i][j]);

    const cMatrix3 rotation = cMatrix3::makeRotation(30);
    EXPECT_NEAR(rotation.m[0][0], std::cos(kPi / 6), 1e-6f);
    // The minus sign sits in the first row, so the row vector (1, 0) goes to (cos, -sin):
    // counter-clockwise on screen, in line with cVector2::rotate.
    EXPECT_NEAR(rotation.m[0][1], -0.5f, 1e-6f);
    EXPECT_NEAR(rotation.m[1][0], 0.5f, 1e-6f);
    EXPECT_NEAR(rotation.m[1][1], std::cos(kPi / 6), 1e-6f);
    EXPECT_EQ(rotation.m[2][0], 0.0f);
    EXPECT_EQ(rotation.m[2][2], 1.0f);
}

TEST(Matrix3, InverseUndoesTheMatrix)
{
    // The last one is not affine (third column set), so the full adjugate is needed.
    const cMatrix3 matrices[] = {
        cMatrix3::makeTranslation(4, -2),
        cMatrix3::makeScaling(2, 0.5f),
        cMatrix3::makeRotation(37),
        cMatrix3(cVector2(2, 1), cVector2(-1, 3), cVector2(4, 5)),
        [] {
            // The constructor leaves the third column at 0, 0, 1, so it is overwritten by hand.
            // The determinant is 2 * 10 + 1 * 2 - 1 * 3 = 19, so the inverse exists.
            cMatrix3 m(cVector2(2, 1), cVector2(0, 3), cVector2(1, 1));
            m.m[0][2] = 1;
            m.m[1][2] = 2;
            m.m[2][2] = 4;
            return m;
        }(),
    };
    for (const cMatrix3& m : matrices)
    {
        // The inverse is multiplied from the right here and from the left below, through both
        // inverse() and invert(), so the two functions are held to the same result.
        expectIdentity(product(m, m.inverse()));
        cMatrix3 inPlace = m;
        EXPECT_TRUE(inPlace.invert());
        expectIdentity(product(inPlace, m));
    }
    const cMatrix3 t = cMatrix3::makeTranslation(4, -2).inverse();
    EXPECT_FLOAT_EQ(t.m[2][0], -4);
    EXPECT_FLOAT_EQ(t.m[2][1], 2);
}

TEST(Matrix3, SingularMatrixIsLeftAsItIs)
{
    // A zero scale on x flattens the plane onto a line, so the determinant is 0 and no inverse
    // exists.
    const cMatrix3 flat = cMatrix3::makeScaling(0, 3);
    EXPECT_EQ(flat.determinant(), 0.0f);
    cMatrix3 m = flat;
    EXPECT_FALSE(m.invert());
    // invert reports failure by returning false, but inverse has no such sign: it hands back an
    // unchanged copy. Callers that may meet a singular matrix need invert or the determinant to
    // tell.
    const cMatrix3 copy = flat.inverse();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
        {
            EXPECT_EQ(m.m[i][j], flat.m[i][j]);
            EXPECT_EQ(copy.m[i][j], flat.m[i][j]);
        }
}
