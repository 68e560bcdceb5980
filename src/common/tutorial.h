// cTutorial: one numbered hint while it is live: its id, the step it is at, the step at which it
// finishes and the step from which it counts as done, and the seconds spent in the current step.
// The code that asked for a plain hint moves it from step to step.
#pragma once

namespace Engine
{
    class iXML;
}

class cTutorial
{
public:
    // Step 0, one step, done from step 1, no time spent.
    cTutorial(int id, Engine::iXML* config);
    virtual ~cTutorial() = default;
    cTutorial(const cTutorial&) = delete;
    cTutorial& operator=(const cTutorial&) = delete;

    // Draws the hint; a plain hint draws nothing.
    virtual void draw() {}
    // Counts the seconds spent in the current step.
    virtual void update(float dt) { m_stepTime += dt; }

    // Moves to a step and restarts the step time; from the done step on, the global tutorial
    // manager records the hint as done.
    void setStep(int step);
    // The step at which the hint finishes; a done step of 0 follows it.
    void setStepCount(int count);
    void setDoneStep(int step) { m_doneStep = step; }
    // True once the hint's own state says so or its step reached the step count.
    bool isFinished() const { return m_state == 2 || m_step == m_stepCount; }

    int getId() const { return m_id; }
    int getStep() const { return m_step; }
    int getStepCount() const { return m_stepCount; }
    int getDoneStep() const { return m_doneStep; }
    float getStepTime() const { return m_stepTime; }

protected:
    // Ends a hint that drives itself: the manager records it done and deletes it at its next
    // update. The hints that have this operation make it public (`using cTutorial::finish`).
    void finish() { m_state = 2; }

public:
    int m_id;
    int m_step = 0;
    int m_stepCount = 1;
    int m_doneStep = 1;
    float m_stepTime = 0.0f;
    Engine::iXML* m_config;
    // 0 not started, 1 running, 2 finished: kept by the hints that drive themselves.
    int m_state = 0;
};
