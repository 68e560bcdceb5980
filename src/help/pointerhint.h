// The pointer demonstrations shared by the hints that show a gesture: a hand glides a fixed
// distance per update from a start point to a target, taps there, rests for "timeout" seconds
// and starts again from the start point. A node without its "pointer" animation still runs its
// phases (the missing animation counts as stopped) and draws nothing.
#pragma once

#include "common/countdown.h"
#include "common/tutorial.h"
#include "vector2.h"

#include <memory>

class gfxAnimation2;

// One glide step: moves the point by speed toward the target (nothing when it stands on the
// target); true on arrival, with the point put exactly on the target.
bool glidePoint(Engine::cVector2& point, const Engine::cVector2& target, float speed);

// The glide's pointer speed from a node: its "speed" when above 0, else the default.
float readGlideSpeed(Engine::iXML* node, float fallback);

class cPointerHint : public cTutorial
{
public:
    // The glide's animation modes: forwards while gliding, backwards for the tap.
    static constexpr unsigned kGlideMode = 1;
    static constexpr unsigned kTapMode = 3;
    static constexpr float kDefaultSpeed = 50.0f;

    enum eGlideEvent
    {
        kNoEvent = 0,
        kArrived = 1,
        kRestarted = 2,
    };

    ~cPointerHint() override;

    // Ends the demonstration: the manager records the hint done and deletes it.
    using cTutorial::finish;

    float m_speed = kDefaultSpeed;
    bool m_visible = true;
    Engine::cVector2 m_pointerPos;
    std::unique_ptr<gfxAnimation2> m_pointer;
    cCountDown m_pause;
    // 0 waiting for the animation, 1 gliding, 2 tapping, 3 resting, 4 back to the start.
    int m_phase = 0;

protected:
    // Reads "speed" (not above 0: the default), "timeout" and the "pointer" child of the node.
    cPointerHint(int id, Engine::iXML* config, const char* nodeName);

    // One update of the phases toward the target; phase 4 puts the pointer back on start. Then
    // the animation advances by dt. What happened this update.
    eGlideEvent runGlide(float dt, const Engine::cVector2& target, const Engine::cVector2& start);
    // The pointer is pressed: hidden, the rest restarted, and the phase jumps to the one given.
    void holdForPress(int phase);
    // Starts the animation from the start of a glide.
    void startPointer();
    bool isPointerPlaying() const;
    // The animation at the pointer, when there is one.
    void drawPointer();

    Engine::iXML* m_node = nullptr;
};
