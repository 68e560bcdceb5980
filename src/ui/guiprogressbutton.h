// A button carrying an animated progress fill and, optionally, a particle effect that flares at
// the end of the fill whenever the shown value changes.
#pragma once

#include "gui/guibutton.h"
#include "vector2.h"

class cAnimatedProgress;
class cEmitter;

class guiProgressButton : public guiButton
{
public:
    // The button from the node's named child, then the bar and the effect from the same child.
    guiProgressButton(int id, Engine::iXML* node, const char* childName, float current, float target);
    // Takes the emitter off the manager's list and deletes it, then the bar.
    ~guiProgressButton() override;

    void draw() override;
    // The button's update; while visible, starts a pending animation, advances the bar and
    // places the effect at the end of the fill.
    int update(float dt) override;
    // True once the last change has been started.
    bool isFinished() override { return m_current == m_target; }
    // Reads "progress_control" and "update_particle"; the button's own keys are read apart.
    void load(Engine::iXML* node) override;

    // The bar jumps to target now; the next visible update animates from current to target.
    void setValues(float current, float target);
    // Starts the animation from the current field to the target field.
    void startAnimation();

    cAnimatedProgress& getProgress() { return *m_progress; }
    cEmitter* getEmitter() const { return m_emitter; }

    float m_current;
    float m_target;

private:
    cAnimatedProgress* m_progress;
    bool m_pendingEffect = false;
    cEmitter* m_emitter = nullptr;
    Engine::cVector2 m_emitterPosition;
};
