// The tween engine's easing curves: twelve curves, each with an ease-in, an ease-out and an
// ease-in-out form over (t elapsed, b begin, c change, d duration), and the transition table
// that picks a curve by its index.
#pragma once

namespace tween
{
    class Easing
    {
    public:
        virtual ~Easing() = default;
        virtual float easeIn(float t, float b, float c, float d) const = 0;
        virtual float easeOut(float t, float b, float c, float d) const = 0;
        virtual float easeInOut(float t, float b, float c, float d) const = 0;
    };

#define QM_TWEEN_EASING(Name)                                                    \
    class Name : public Easing                                                   \
    {                                                                            \
    public:                                                                      \
        float easeIn(float t, float b, float c, float d) const override;         \
        float easeOut(float t, float b, float c, float d) const override;        \
        float easeInOut(float t, float b, float c, float d) const override;      \
    };

    QM_TWEEN_EASING(Back)
    QM_TWEEN_EASING(Bounce)
    QM_TWEEN_EASING(Circ)
    QM_TWEEN_EASING(Cubic)
    QM_TWEEN_EASING(Elastic)
    QM_TWEEN_EASING(Expo)
    QM_TWEEN_EASING(Linear)
    // Bounce with a weaker spring (5.5625): its curve jumps where the bounces meet.
    QM_TWEEN_EASING(MyTest)
    QM_TWEEN_EASING(Quad)
    QM_TWEEN_EASING(Quart)
    QM_TWEEN_EASING(Quint)
    QM_TWEEN_EASING(Sine)

#undef QM_TWEEN_EASING

    // Transition indexes: 0 Linear, 1 Sine, 2 Quint, 3 Quart, 4 Quad, 5 Expo, 6 Elastic, 7 Cubic,
    // 8 Circ, 9 Bounce, 10 Back, 11 MyTest.
    constexpr int kTransitionCount = 12;
    // The shared curve of a transition index; null outside 0..11.
    const Easing* getTransition(int index);

    // Equation selectors.
    constexpr int kEaseIn = 0;
    constexpr int kEaseOut = 1;
    constexpr int kEaseInOut = 2;

    // The curve of the transition index in the form of the equation selector at (t, b, c, d);
    // 0 for an equation other than 0, 1 or 2 or a transition outside the table.
    float evaluateEasing(int transition, int equation, float t, float b, float c, float d);

    // c * t / d + b, the linear ramp, without the table.
    float linear(float t, float b, float c, float d);
}
