// The geometry kit: inverses (and singular matrices), rotations, the quaternion's conversions,
// products and rectangles.
#include "embertestkit.h"

#include "ember/embermatrix.h"
#include "ember/emberrect.h"
#include "ember/embervector.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace EmberParticles;

namespace
{
    constexpr float kHalfPi = 1.5707963267948966f;

    template <class M>
    void expectNear(const M& a, const M& b, float tolerance = 1e-5f)
    {
        // The elements are walked as one flat array, and the loop bound comes from sizeof, so one
        // helper serves each matrix shape used here.
        const float* x = &a.m[0][0];
        const float* y = &b.m[0][0];
        for (size_t i = 0; i < sizeof(a.m) / sizeof(float); ++i)
            EXPECT_NEAR(x[i], y[i], tolerance) << i;
    }

    template <class M>
    M identity()
    {
        M m;
        m.Identity();
        return m;
    }
}

TEST(EmberGeometry, InversesUndoTheirMatrixAndSingularOnesComeBackUnchanged)
{
    // Unequal scales keep the inverse from being a mere transpose, and the translation makes the
    // fourth column matter.
    CMatrix34 m = CMatrix34::RotationY(0.7f) * CMatrix34::Scaling(2, 3, 0.5f);
    m.Translate({4, -5, 6});
    expectNear(m.Inverse() * m, identity<CMatrix34>());
    const CVector3 p = m.Inverse().Transform(m.Transform({1, 2, 3}));
    EXPECT_NEAR(p.z, 3.0f, 1e-5f);

    CMatrix23 m23 = CMatrix23::Rotation(0.3f);
    m23.Translate({7, 8});
    expectNear(m23 * m23.Inverse(), identity<CMatrix23>());
    CMatrix33 m33 = CMatrix33::RotationX(1.0f) * CMatrix33::Scaling(1, 2, 4);
    expectNear(m33.Inverse() * m33, identity<CMatrix33>());

    // Determinant 1e-06.
    CMatrix22 singular;
    // The matrix is invertible in theory, but 0.001 × 0.001 is small enough to count as singular.
    singular.Set(1e-3f, 0, 0, 1e-3f);
    const CMatrix22 inverse = singular.Inverse();
    // Comparing bytes demands the very same values, with no tolerance. Callers get no other sign
    // here that the inverse failed.
    EXPECT_EQ(std::memcmp(&inverse, &singular, sizeof(singular)), 0);
    CMatrix34 flat = CMatrix34::Scaling(1, 1, 0);
    // The translation has to come back untouched too, not only the flattened part.
    flat.Translate({1, 2, 3});
    const CMatrix34 flatInverse = flat.Inverse();
    EXPECT_EQ(std::memcmp(&flatInverse, &flat, sizeof(flat)), 0);
}

TEST(EmberGeometry, RotationsTurnCounterClockwiseAboutTheirAxes)
{
    // Each quarter turn carries one axis onto the next: x to y, y to z, z to x. A reversed sign
    // would give the negative axis.
    const struct
    {
        CMatrix34 matrix;
        CVector3 in, out;
    } cases[] = {
        {CMatrix34::RotationZ(kHalfPi), {1, 0, 0}, {0, 1, 0}},
        {CMatrix34::RotationX(kHalfPi), {0, 1, 0}, {0, 0, 1}},
        {CMatrix34::RotationY(kHalfPi), {0, 0, 1}, {1, 0, 0}},
    };
    for (const auto& c : cases)
    {
        const CVector3 r = c.matrix.Transform(c.in);
        EXPECT_NEAR(r.x, c.out.x, 1e-6f);
        EXPECT_NEAR(r.y, c.out.y, 1e-6f);
        EXPECT_NEAR(r.z, c.out.z, 1e-6f);
    }
    // Rotating in place: M R keeps the translation, R M turns it.
    CMatrix34 m = identity<CMatrix34>();
    m.Translate({1, 0, 0});
    CMatrix34 after = m, before = m;
    after.RotateZ(kHalfPi);
    before.PreRotateZ(kHalfPi);
    // The comparison is exact because this product leaves the translation column alone, while the
    // other one turns (1, 0, 0) into (0, 1, 0).
    EXPECT_EQ(after.GetCol(3).x, 1.0f);
    EXPECT_NEAR(before.GetCol(3).y, 1.0f, 1e-6f);

    CVector2 v(1, 0);
    v.Rotate(kHalfPi);
    EXPECT_NEAR(v.y, 1.0f, 1e-6f);
    CMatrix23 m23 = identity<CMatrix23>();
    m23.Translate({5, 6});
    m23.Rotate(kHalfPi);
    EXPECT_EQ(m23.GetCol(2), CVector2(5, 6));
    // (1, 0) turns into (0, 1) and is then moved by (5, 6), so y is 7.
    EXPECT_NEAR(m23.Transform({1, 0}).y, 7.0f, 1e-5f);
}

TEST(EmberGeometry, QuaternionsConvertToMatricesAndAngleAxes)
{
    // The scalar part comes first, so this is the quaternion of no rotation.
    const CQuaternion unit(1, 0, 0, 0);
    expectNear(unit.ToMatrix(), identity<CMatrix34>(), 0.0f);
    const CAngleAxis none = unit.ToAngleAxis();
    EXPECT_EQ(none.angle, 0.0f);
    // No rotation has no axis to normalize; the result is a zero axis rather than a division by
    // zero.
    EXPECT_EQ(none.x, 0.0f);
    EXPECT_EQ(none.z, 0.0f);

    CQuaternion q;
    // The angle comes first, followed by the axis, here z.
    q.FromAngleAxis({0.8f, 0, 0, 1});
    expectNear(q.ToMatrix(), CMatrix34::RotationZ(0.8f));
    CMatrix34 transposed = CMatrix34::RotationZ(0.8f);
    transposed.Transpose();
    expectNear(q.ToMatrixTransposed(), transposed);
    const CAngleAxis back = q.ToAngleAxis();
    EXPECT_NEAR(back.angle, 0.8f, 1e-5f);
    EXPECT_NEAR(back.z, 1.0f, 1e-5f);
}

TEST(EmberGeometry, ProductsApplyTheRightMatrixFirst)
{
    CMatrix34 translate = identity<CMatrix34>();
    translate.Translate({10, 0, 0});
    const CMatrix34 scale = CMatrix34::Scaling(2, 2, 2);
    const CVector3 p = (translate * scale).Transform({1, 1, 1});
    // Scaling first gives 2 × 1 + 10 = 12; the other order would give (1 + 10) × 2 = 22.
    EXPECT_EQ(p.x, 12.0f);
    EXPECT_EQ(p.y, 2.0f);

    CMatrix34 back = identity<CMatrix34>();
    back.Set(2, 0, 0, 1, 0, 2, 0, 1, 0, 0, 2, 1);
    back.TranslateBack({1, 1, 1});
    // The offset passes through the matrix's scale before it is subtracted: 1 - 2 × 1 = -1.
    EXPECT_EQ(back.GetCol(3).x, -1.0f);

    const CMatrix23 map = CMatrix23::RectMapping(10, 20, 30, 60, 100, 200);
    const CVector2 corner = map.Transform({30, 60});
    EXPECT_EQ(corner, CVector2(100, 200));

    CMatrix22 rows;
    rows.Set(1, 2, 3, 4);
    rows.ScaleRows(2, 3);
    // Row 1 was (3, 4) and is multiplied by 3. The column scaling below then halves its second
    // value to 6.
    EXPECT_EQ(rows.GetRow(1), CVector2(9, 12));
    rows.ScaleCols(1, 0.5f);
    EXPECT_EQ(rows.GetCol(1), CVector2(2, 6));

    embertest::cAssertionCapture capture;
    // An index out of range is reported and then falls back to the last row, (9, 6), so execution
    // goes on.
    EXPECT_EQ(rows.GetRow(2), CVector2(9, 6));
    CMatrix34 m;
    m.SetCol(4, {1, 1, 1});
    // One report per bad index, in call order, each with the text of the condition that failed.
    EXPECT_EQ(capture.reports(), (std::vector<std::string>{"Row>=0 && Row<=1", "Col >= 0 && Col <= 3"}));
}

TEST(EmberGeometry, VectorsNormalizeOnlyAboveTheThreshold)
{
    CVector3 v(3, 0, 4);
    v.Normalize();
    EXPECT_FLOAT_EQ(v.Length(), 1.0f);
    CVector2 tiny(1e-6f, 0);
    tiny.Normalize();
    // Dividing by so small a length would blow up rounding noise, so the vector stays as it was.
    EXPECT_EQ(tiny.x, 1e-6f);
    // Halves round upwards: -0.5 becomes 0, not -1, and 2.5 becomes 3, not 2.
    EXPECT_EQ(CVector2(0.5f, -0.5f).ToPoint().y, 0);
    EXPECT_EQ(CVector2(2.5f, -1.6f).ToPoint().x, 3);
    EXPECT_EQ(CVector3(1, 0, 0).Cross({0, 1, 0}).z, 1.0f);
}

TEST(EmberGeometry, RectanglesClampDeflationAndTouchingOnesIntersect)
{
    CRect r(0, 0, 10, 4);
    r.Deflate(3, 3);
    EXPECT_EQ(r.left, 3.0f);
    EXPECT_EQ(r.right, 7.0f);
    EXPECT_EQ(r.top, 1.0f); // top passed bottom (3 > 1): it stops on it
    EXPECT_EQ(r.bottom, 1.0f);
    EXPECT_TRUE(r.IsValid());

    CRect inverted(5, 5, 2, 9);
    inverted.Collapse();
    // The left edge stood right of the right one (5 > 2) and is pulled back onto it.
    EXPECT_EQ(inverted.left, 2.0f);

    const CRect a(0, 0, 10, 10), b(10, 0, 20, 10), c(10.5f, 0, 20, 10);
    CRect overlap;
    EXPECT_TRUE(a.Intersection(b, overlap));
    // Sharing an edge counts as intersecting, so callers may get an overlap without area.
    EXPECT_EQ(overlap.Width(), 0.0f);
    EXPECT_FALSE(a.Intersects(c));
    EXPECT_TRUE(CIntRect(0, 0, 2, 2).Intersects(CIntRect(2, 2, 4, 4)));
    // Adding edges this large, 2000000000 + 2100000000, would exceed a 32-bit int, so a test built
    // on such sums could go wrong here.
    EXPECT_FALSE(CIntRect(0, 0, 2, 2).Intersects(CIntRect(2000000000, 0, 2100000000, 2)));

    CRect centred({5, 5}, 4, 2, true);
    EXPECT_EQ(centred.left, 3.0f);
    centred.Scale(2, 1);
    // Scaling keeps the centre at 5: the width grows from 4 to 8, so the left edge moves from 3 to
    // 1.
    EXPECT_EQ(centred.left, 1.0f);
    // Bounds encloses both rectangles, and the larger bottom, 100 against 6, wins.
    EXPECT_EQ(centred.Bounds(CRect(-1, 0, 0, 100)).bottom, 100.0f);
}
