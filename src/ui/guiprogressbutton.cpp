// The progress button: a button, its animated fill and the flare at the fill's end.
#include "ui/guiprogressbutton.h"

#include "common/anchors.h"
#include "common/shellaccess.h"
#include "boundedconvert.h"
#include "convert.h"
#include "gui/xmlpoint.h"
#include "effects/emitters/emitter.h"
#include "effects/emitters/explodingmanager.h"
#include "textencoding.h"
#include "ui/progressbase.h"
#include "xml/xml.h"

namespace
{
    // The emitter state in which it advances without new particles.
    constexpr int kEmitterStopped = 2;
}

// Draws a button with a bar that animates from one value to another and a particle effect that
// flares at the end of the fill. A difference between the current and target fields is the request
// to animate: the next visible update starts the bar, makes the two fields equal and fires the
// effect once. The bar must exist before the layout is loaded, since loading sets it up.
guiProgressButton::guiProgressButton(int id, Engine::iXML* node, const char* childName, float current, float target)
    : guiButton(id, node, childName), m_current(current), m_target(target), m_progress(new cAnimatedProgress)
{
    Engine::iXML* child = nullptr;
    if (node && childName && node->getChild(childName, child))
        guiProgressButton::load(child);
}

guiProgressButton::~guiProgressButton()
{
    if (m_emitter)
    {
        // The manager's list must let go of the emitter before it is deleted, or it would keep a
        // dangling pointer.
        unregisterEmitter(m_emitter);
        delete m_emitter;
    }
    delete m_progress;
}

void guiProgressButton::load(Engine::iXML* node)
{
    if (!node)
        return;
    Engine::iXML* control = nullptr;
    if (node->getChild("progress_control", control))
    {
        m_progress->load(control);
        m_progress->setShown(true);
        // The bar starts at the current value; if the target differs, the first visible update
        // animates from here.
        m_progress->setTarget(m_current, true);
    }
    Engine::iXML* particle = nullptr;
    if (!node->getChild("update_particle", particle))
        return;
    // The effect's name is the whole attribute.
    const std::string name = Engine::wideToUtf8(particle->getAttribute("name"));
    if (name.empty())
        return;
    float position[2] = {0.0f, 0.0f};
    wstringToFloat2Within(position, particle->getAttribute("position"), -kMaxLayoutCoordinate, kMaxLayoutCoordinate);
    unsigned int anchor = 0;
    wstringToUIntWithin(anchor, particle->getAttribute("anchor"), 0u, static_cast<unsigned>(kMaxAnchor));
    if (anchor != 0)
        anchorToScreen(static_cast<int>(anchor), position[0], position[1]);
    m_emitterPosition = Engine::cVector2(position[0], position[1]);
    cExplodingManager* manager = getExplodingManager();
    cEmitter* emitter = manager ? manager->createEmitter(name.c_str(), &m_emitterPosition, false) : nullptr;
    // A repeated load replaces the emitter, so the old one is released first, unless the same
    // pointer came back.
    if (m_emitter && emitter != m_emitter)
    {
        unregisterEmitter(m_emitter);
        delete m_emitter;
    }
    m_emitter = emitter;
    // Held stopped, and so not drawn, until a change of value restarts it.
    if (m_emitter)
        m_emitter->m_state = kEmitterStopped;
}

void guiProgressButton::setValues(float current, float target)
{
    m_current = current;
    m_target = target;
    // Only the bar jumps; the fields still differ, so the next visible update takes it back to the
    // current value and runs it forward.
    m_progress->setTarget(target, true);
}

// With current 20 and target 50 the bar is put at 20, then sent towards 50, and the current field
// becomes 50. That last step keeps update from starting the animation again each frame, and it
// means isFinished turns true when the bar starts, not when it arrives.
void guiProgressButton::startAnimation()
{
    m_progress->setTarget(m_current, true);
    m_progress->setTarget(m_target, false);
    m_current = m_target;
    m_pendingEffect = true;
}

int guiProgressButton::update(float dt)
{
    const int result = guiButton::update(dt);
    // A hidden button keeps its pending change for when it shows again.
    if (!m_visible)
        return result;
    if (m_current != m_target)
        startAnimation();
    m_progress->update(dt);
    if (m_pendingEffect && m_emitter)
    {
        // Measured after the bar has advanced, so the flare sits at this frame's fill: an emitter
        // at x 100 with a fill 40 wide flares at 140. It does not follow the fill afterwards.
        const Engine::cVector2 point(m_emitterPosition.x + m_progress->getFillWidth(), m_emitterPosition.y);
        m_emitter->setPosition(&point);
        m_emitter->restart();
        m_pendingEffect = false;
    }
    return result;
}

void guiProgressButton::draw()
{
    guiButton::draw();
    m_progress->draw();
    if (m_emitter && m_emitter->m_state != kEmitterStopped)
        m_emitter->draw(-1);
}
