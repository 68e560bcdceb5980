// Showing, hiding and closing an XML dialog through its appear effect and the dialog manager.
#include "ui/templatedialog.h"

#include "common/backrequest.h"
#include "common/shellaccess.h"
#include "convert.h"
#include "debug.h"
#include "ui/appeareffect.h"
#include "ui/dialogsmanager.h"
#include "ui/dialogtrace.h"
#include "xml/xml.h"

cTemplateDialog::cTemplateDialog() : guiUnion(0), m_appearEffect(std::make_shared<cAppearEffect>())
{
    guiUnion::setActive(false);
}

cTemplateDialog::~cTemplateDialog()
{
    // A dialog deleted by its owner while still open must not stay in the stack.
    if (g_dialogsManager)
        g_dialogsManager->forgetDialog(this);
}

void cTemplateDialog::draw()
{
    guiUnion::draw();
}

void cTemplateDialog::setActive(bool active)
{
    guiUnion::setActive(active);
}

void cTemplateDialog::load(Engine::iXML* node)
{
    if (!node)
    {
        Engine::debugLog("(EE) cTemplateDialog::load, no layout");
        return;
    }
    guiUnion::load(node);
    if (m_appearEffect)
    {
        m_appearEffect->load(node, "appearing_effect");
        wstringToBool(m_fullscreen, node->getAttribute("fullscreen"));
    }
    m_loaded = true;
}

void cTemplateDialog::setAppearEffect(std::shared_ptr<iAppearEffect> effect)
{
    m_appearEffect = std::move(effect);
}

void cTemplateDialog::traceAppeared()
{
    traceDialogLine(typeid(*this), "cTemplateDialog", "appeared, takes clicks");
}

void cTemplateDialog::show()
{
    if (!g_dialogsManager || !m_appearEffect || !m_loaded)
        return;
    // A dialog already shown keeps its run: showing it again only brings it forward.
    if (!isEnabled())
    {
        m_appearEffect->start(true);
        // A dialog without an appear run takes clicks at once (program tests wait for the line).
        if (m_appearEffect->isFinished())
            traceAppeared();
    }
    g_dialogsManager->showDialog(this);
    setActive(true);
}

void cTemplateDialog::hide()
{
    if (!m_appearEffect)
        return;
    m_appearEffect->start(false);
    if (m_appearEffect->isFinished())
        close();
}

void cTemplateDialog::close()
{
    if (g_dialogsManager)
    {
        // Clicks go past an open dialog only once it has left the stack (program tests wait).
        const bool wasOpen = g_dialogsManager->isOpen(this);
        g_dialogsManager->closeDialog(this);
        if (wasOpen && !g_dialogsManager->isOpen(this))
            traceDialogLine(typeid(*this), "cTemplateDialog", "closed");
    }
    setActive(false);
}

int cTemplateDialog::update(float dt)
{
    if (!m_appearEffect)
        return 0;
    if (m_appearEffect->isFinished())
    {
        const int id = guiUnion::update(dt);
        if (id != 0)
            return id;
        if (backPressed)
        {
            backPressed = false;
            return m_closeButtonId;
        }
        return 0;
    }
    // No clicks while the dialog moves; the end of a disappear run closes it.
    m_appearEffect->update(dt);
    if (m_appearEffect->isFinished() && m_appearEffect->isDisappearing())
        close();
    else if (m_appearEffect->isFinished())
        traceAppeared();
    return 0;
}

bool cTemplateDialog::isOnTop()
{
    if (!g_dialogsManager || !g_dialogsManager->isTopDialog(this))
        return false;
    return !m_appearEffect || m_appearEffect->isFinished() || m_appearEffect->isDisappearing();
}
