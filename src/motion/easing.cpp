// The easing curves in single precision; sine, cosine and powers through the engine's float
// wrappers, square roots through the standard library.
#include "motion/easing.h"

#include "mathutil.h"

#include <cmath>

namespace tween
{
    namespace
    {
        using Engine::floatCos;
        using Engine::floatPow;
        using Engine::floatSin;
        using Engine::kPi;

        constexpr float kTwoPi = 2.0f * kPi;

        // The bounce curve's ease-out with the spring constant k: four parabolic arcs.
        float bounceOut(float k, float t, float b, float c, float d)
        {
            // The arcs change at 1/2.75, 2/2.75 and 2.5/2.75 of the duration. Each later arc
            // shifts u to its own lowest point and adds that point's height. With k = 7.5625, u =
            // 0.5 becomes about -0.045, giving 0.015625 + 0.75 = 0.765625 of the change.
            float u = t / d;
            if (u < 0.36363637f)
                return c * (k * u * u) + b;
            if (u < 0.72727275f)
            {
                u -= 0.54545456f;
                return c * (k * u * u + 0.75f) + b;
            }
            if (static_cast<double>(u) < 2.5 / 2.75)
            {
                u -= 0.8181818f;
                return c * (k * u * u + 0.9375f) + b;
            }
            u -= 0.95454544f;
            return c * (k * u * u + 0.984375f) + b;
        }

        // The in and in-out forms of a bounce, built from the curve's own (virtual) out form.
        float bounceIn(const Easing& curve, float t, float b, float c, float d)
        {
            // Plays the out form backwards in time and upside down. Where the out form stands at
            // 0.765625 halfway, this gives 1 - 0.765625 = 0.234375 of the change.
            return c - curve.easeOut(d - t, 0.0f, c, d) + b;
        }

        float bounceInOut(const Easing& curve, float t, float b, float c, float d)
        {
            // The first half runs the whole in form at double speed and half height: at a quarter
            // of the duration a bounce gives 0.234375 / 2, about 0.117 of the change.
            if (t < d / 2.0f)
                return curve.easeIn(t * 2.0f, 0.0f, c, d) * 0.5f + b;
            // The second half runs the out form the same way, raised by half the change so that it
            // continues from the middle.
            return curve.easeOut(t * 2.0f - d, 0.0f, c, d) * 0.5f + c * 0.5f + b;
        }

        // The curves are shared objects that live as long as the program; callers of getTransition
        // borrow them and must not delete them.
        const Linear s_linear;
        const Sine s_sine;
        const Quint s_quint;
        const Quart s_quart;
        const Quad s_quad;
        const Expo s_expo;
        const Elastic s_elastic;
        const Cubic s_cubic;
        const Circ s_circ;
        const Bounce s_bounce;
        const Back s_back;
        const MyTest s_myTest;

        // The position in this table is the transition's number, for example 0 for linear, 4 for
        // quad and 9 for bounce. Reordering it would change the curve behind each number callers
        // pass, so it must match the numbering they use.
        const Easing* const s_transitions[kTransitionCount] = {&s_linear, &s_sine,    &s_quint, &s_quart,  &s_quad, &s_expo,
                                                               &s_elastic, &s_cubic, &s_circ,  &s_bounce, &s_back, &s_myTest};
    }

    const Easing* getTransition(int index)
    {
        return index >= 0 && index < kTransitionCount ? s_transitions[index] : nullptr;
    }

    // Here t is the elapsed time, b the start value, c the total change and d the duration, which
    // must not be 0 because the curves divide by it. Quad's in form with t = 1, b = 10, c = 20, d
    // = 2 gives 20 * 0.25 + 10 = 15. An unknown transition or equation yields 0, not b.
    float evaluateEasing(int transition, int equation, float t, float b, float c, float d)
    {
        const Easing* curve = getTransition(transition);
        if (!curve)
            return 0.0f;
        switch (equation)
        {
        case kEaseIn: return curve->easeIn(t, b, c, d);
        case kEaseOut: return curve->easeOut(t, b, c, d);
        case kEaseInOut: return curve->easeInOut(t, b, c, d);
        default: return 0.0f;
        }
    }

    float linear(float t, float b, float c, float d) { return c * t / d + b; }

    // ---- Linear ----
    float Linear::easeIn(float t, float b, float c, float d) const { return c * t / d + b; }
    // A constant speed has no slow end to place, so the three forms share one formula.
    float Linear::easeOut(float t, float b, float c, float d) const { return c * t / d + b; }
    float Linear::easeInOut(float t, float b, float c, float d) const { return c * t / d + b; }

    // ---- Quad ----
    float Quad::easeIn(float t, float b, float c, float d) const
    {
        const float u = t / d;
        return c * u * u + b;
    }
    float Quad::easeOut(float t, float b, float c, float d) const
    {
        const float u = t / d;
        // The product u * (u - 2) runs from 0 to -1, hence the minus sign: halfway it gives 0.75
        // of the change.
        return -c * u * (u - 2.0f) + b;
    }
    float Quad::easeInOut(float t, float b, float c, float d) const
    {
        // Doubling the progress makes w run from 0 to 2, with 1 as the middle. The other in-out
        // forms built on w split there too.
        const float w = t / (d / 2.0f);
        if (w < 1.0f)
            return c * 0.5f * w * w + b;
        const float v = w - 1.0f;
        // Both branches give half the change at w = 1, so the curve has no jump in the middle; at
        // w = 2 this one reaches the full change.
        return -c * 0.5f * (v * (v - 2.0f) - 1.0f) + b;
    }

    // ---- Cubic ----
    float Cubic::easeIn(float t, float b, float c, float d) const
    {
        const float u = t / d;
        return c * u * u * u + b;
    }
    float Cubic::easeOut(float t, float b, float c, float d) const
    {
        // Measuring from the end makes v run from -1 to 0, so the motion slows towards the target:
        // halfway, -0.125 + 1 gives 0.875 of the change.
        const float v = t / d - 1.0f;
        return c * (v * v * v + 1.0f) + b;
    }
    float Cubic::easeInOut(float t, float b, float c, float d) const
    {
        const float w = t / (d / 2.0f);
        if (w < 1.0f)
            return c * 0.5f * w * w * w + b;
        // Subtracting 2 lets v run from -1 to 0 over the second half; at w = 1 the result is 0.5 *
        // (-1 + 2), half the change, as in the first branch.
        const float v = w - 2.0f;
        return c * 0.5f * (v * v * v + 2.0f) + b;
    }

    // ---- Quart ----
    float Quart::easeIn(float t, float b, float c, float d) const
    {
        const float u = t / d;
        return c * u * u * u * u + b;
    }
    float Quart::easeOut(float t, float b, float c, float d) const
    {
        const float v = t / d - 1.0f;
        // An even power loses the sign of v, so the curve is flipped by -c and -1 where the cubic
        // adds: halfway it gives 1 - 0.0625 = 0.9375.
        return -c * (v * v * v * v - 1.0f) + b;
    }
    float Quart::easeInOut(float t, float b, float c, float d) const
    {
        const float w = t / (d / 2.0f);
        if (w < 1.0f)
            return c * 0.5f * w * w * w * w + b;
        const float v = w - 2.0f;
        // The even power needs the same flip here. At w = 1 it gives -0.5 * (1 - 2), which meets
        // the first half at 0.5.
        return -c * 0.5f * (v * v * v * v - 2.0f) + b;
    }

    // ---- Quint ----
    float Quint::easeIn(float t, float b, float c, float d) const
    {
        const float u = t / d;
        return c * u * u * u * u * u + b;
    }
    float Quint::easeOut(float t, float b, float c, float d) const
    {
        const float v = t / d - 1.0f;
        // The odd power keeps v's sign, so the cubic's form works again: halfway it gives 1 -
        // 0.03125 = 0.96875.
        return c * (v * v * v * v * v + 1.0f) + b;
    }
    float Quint::easeInOut(float t, float b, float c, float d) const
    {
        const float w = t / (d / 2.0f);
        if (w < 1.0f)
            return c * 0.5f * w * w * w * w * w + b;
        const float v = w - 2.0f;
        return c * 0.5f * (v * v * v * v * v + 2.0f) + b;
    }

    // ---- Sine ----
    float Sine::easeIn(float t, float b, float c, float d) const { return -c * floatCos(t / d * (kPi / 2.0f)) + c + b; }
    // A quarter turn of the sine climbs from 0 to 1, giving about 0.707 of the change halfway.
    float Sine::easeOut(float t, float b, float c, float d) const { return c * floatSin(t / d * (kPi / 2.0f)) + b; }
    // Half a turn takes the cosine from 1 to -1; subtracting 1 and multiplying by -0.5 maps that
    // to 0 to 1.
    float Sine::easeInOut(float t, float b, float c, float d) const { return -c * 0.5f * (floatCos(kPi * t / d) - 1.0f) + b; }

    // ---- Expo: exact ends, which the exponential alone only approaches ----
    float Expo::easeIn(float t, float b, float c, float d) const
    {
        // At t = 0 the power would still be 2^-10, about 0.001 of the change, so the start is
        // returned directly. At t = d the exponent is 0 and the end is exact.
        return t == 0.0f ? b : c * floatPow(2.0f, 10.0f * (t / d - 1.0f)) + b;
    }
    float Expo::easeOut(float t, float b, float c, float d) const
    {
        // Here the end is the inexact side: at t = d the formula would stop 2^-10 of the change
        // short.
        return t == d ? b + c : c * (1.0f - floatPow(2.0f, -10.0f * t / d)) + b;
    }
    float Expo::easeInOut(float t, float b, float c, float d) const
    {
        if (t == 0.0f)
            return b;
        if (t == d)
            return b + c;
        const float w = t / (d / 2.0f);
        if (w < 1.0f)
            return c * 0.5f * floatPow(2.0f, 10.0f * (w - 1.0f)) + b;
        // At w = 1 the power is 1 and the result is half the change, the value the first branch
        // approaches.
        return c * 0.5f * (2.0f - floatPow(2.0f, -10.0f * (w - 1.0f))) + b;
    }

    // ---- Circ ----
    float Circ::easeIn(float t, float b, float c, float d) const
    {
        const float u = t / d;
        // Follows a quarter circle: u = 0.6 gives 1 - 0.8 = 0.2 of the change. Time has to stay
        // within 0 to d, since beyond it the root's argument turns negative and the result is not
        // a number.
        return -c * (std::sqrt(1.0f - u * u) - 1.0f) + b;
    }
    float Circ::easeOut(float t, float b, float c, float d) const
    {
        const float v = t / d - 1.0f;
        return c * std::sqrt(1.0f - v * v) + b;
    }
    float Circ::easeInOut(float t, float b, float c, float d) const
    {
        const float w = t / (d / 2.0f);
        if (w < 1.0f)
            return -c * 0.5f * (std::sqrt(1.0f - w * w) - 1.0f) + b;
        const float v = w - 2.0f;
        // At w = 1 the root is 0 and the result is half the change; at w = 2 the root is 1 and the
        // change is complete.
        return c * 0.5f * (std::sqrt(1.0f - v * v) + 1.0f) + b;
    }

    // ---- Back: overshoot s = 1.70158, and s * 1.525 in the in-out form ----
    float Back::easeIn(float t, float b, float c, float d) const
    {
        const float u = t / d;
        // The factor 2.70158 is s + 1, which makes the end exact. The value first goes below the
        // start, to about -0.088 of the change halfway, and turns positive once u passes about
        // 0.63.
        return c * u * u * (2.70158f * u - 1.70158f) + b;
    }
    float Back::easeOut(float t, float b, float c, float d) const
    {
        const float v = t / d - 1.0f;
        // Mirrors the in form, so the overshoot comes near the end: halfway the value is already
        // about 1.088 of the change.
        return c * (v * v * (2.70158f * v + 1.70158f) + 1.0f) + b;
    }
    float Back::easeInOut(float t, float b, float c, float d) const
    {
        const float w = t / (d / 2.0f);
        if (w < 1.0f)
            return c * 0.5f * (w * w * (3.5949095f * w - 2.5949095f)) + b;
        const float v = w - 2.0f;
        return c * 0.5f * (v * v * (3.5949095f * v + 2.5949095f) + 2.0f) + b;
    }

    // ---- Elastic: amplitude c, period 0.3 d (0.45 d in-out), phase a quarter period ----
    namespace
    {
        // c * 2^exponent * sin((x * d - p / 4) * 2 pi / p): the decaying swing of period p.
        float elasticSwing(float c, float exponent, float x, float d, float p)
        {
            // The quarter-period phase makes the sine -1 at x = 0, and the callers build an exact
            // start, middle or end on that.
            return c * floatPow(2.0f, exponent) * floatSin((x * d - p / 4.0f) * kTwoPi / p);
        }
    }

    float Elastic::easeIn(float t, float b, float c, float d) const
    {
        const float u = t / d;
        // The exact ends are returned before the swing is evaluated, because at t = 0 the swing
        // has faded but is not quite zero.
        if (t == 0.0f || u == 1.0f)
            return t == 0.0f ? b : b + c;
        const float v = u - 1.0f;
        // As v rises from -1 to 0 the swing grows; at v = 0 it equals -c, which the minus sign
        // turns into the full change.
        return -elasticSwing(c, 10.0f * v, v, d, d * 0.3f) + b;
    }
    float Elastic::easeOut(float t, float b, float c, float d) const
    {
        const float u = t / d;
        if (t == 0.0f || u == 1.0f)
            return t == 0.0f ? b : b + c;
        // Starts at -c + c = 0 and swings around the target: at u = 0.15 the sine peaks and the
        // value is 1 + 2^-1.5, about 1.35 of the change.
        return elasticSwing(c, -10.0f * u, u, d, d * 0.3f) + c + b;
    }
    float Elastic::easeInOut(float t, float b, float c, float d) const
    {
        const float w = t / (d / 2.0f);
        if (t == 0.0f || w == 2.0f)
            return t == 0.0f ? b : b + c;
        const float p = d * (0.3f * 1.5f);
        // Here v runs from -1 to 1 around the middle. At v = 0 the swing is -c, so both branches
        // below give half the change and join.
        const float v = w - 1.0f;
        if (w < 1.0f)
            return -0.5f * elasticSwing(c, 10.0f * v, v, d, p) + b;
        return elasticSwing(c, -10.0f * v, v, d, p) * 0.5f + c + b;
    }

    // ---- Bounce and MyTest ----
    float Bounce::easeOut(float t, float b, float c, float d) const { return bounceOut(7.5625f, t, b, c, d); }
    // Passing the object itself lets the shared helper call this class's own out form, so the in
    // form mirrors the right spring constant.
    float Bounce::easeIn(float t, float b, float c, float d) const { return bounceIn(*this, t, b, c, d); }
    float Bounce::easeInOut(float t, float b, float c, float d) const { return bounceInOut(*this, t, b, c, d); }

    // A smaller constant makes shallower arcs between the same limits: halfway this gives about
    // 0.7615 of the change, against 0.7656 for Bounce.
    float MyTest::easeOut(float t, float b, float c, float d) const { return bounceOut(5.5625f, t, b, c, d); }
    float MyTest::easeIn(float t, float b, float c, float d) const { return bounceIn(*this, t, b, c, d); }
    float MyTest::easeInOut(float t, float b, float c, float d) const { return bounceInOut(*this, t, b, c, d); }
}
