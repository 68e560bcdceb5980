// Loading, centring, input and drawing of the older dialog base.
#include "controls/dialog.h"

#include "common/backrequest.h"
#include "common/pointer.h"
#include "common/xmlrelease.h"
#include "common/readranges.h"
#include "boundedconvert.h"
#include "convert.h"
#include "debug.h"
#include "gfx/gfxrenderer.h"
#include "gui/guiimage.h"
#include "gui/guimanager.h"
#include "gui/guitext.h"
#include "gui/guitiledimage.h"
#include "ui/dialogtrace.h"
#include "ui/guibuttonex.h"
#include "xml/xml.h"

#include <vector>

namespace
{
    // A single hook serves every dialog, so installing another replaces the one before. It is a
    // plain function pointer without a data argument, so whatever it works on must be reachable by
    // itself.
    void (*s_pointerTakenHook)() = nullptr;
}

bool isBackPressed()
{
    return backPressed;
}

void clearBackPressed()
{
    backPressed = false;
}

bool isScreenSizeChanged()
{
    return gfxRenderer::isScreenSizeChanged();
}

void cDialog::setPointerTakenHook(void (*hook)())
{
    s_pointerTakenHook = hook;
}

cDialog::cDialog() : m_gui(std::make_unique<guiManager>()) {}

// The delegated constructor makes the widget manager first, so a null node still leaves a dialog
// whose show, addObject and findObject have a manager to work on.
cDialog::cDialog(Engine::iXML* node) : cDialog()
{
    if (node)
        load(node);
}

cDialog::cDialog(const char* layoutFile) : cDialog()
{
    Engine::iXML* document = findLayout(layoutFile);
    if (!document)
        return;
    load(document);
    releaseXml(document);
}

cDialog::~cDialog()
{
    // The manager is a member and goes only after this body, so the widgets still exist while they
    // are deactivated.
    if (m_shown)
        m_gui->deactivateAll();
}

Engine::iXML* cDialog::findLayout(const char* layoutFile)
{
    Engine::iXML* document = getExistingXml(layoutFile);
    if (!document)
        Engine::debugLog("(EE) cDialog, layout not found: %s", layoutFile ? layoutFile : "(null)");
    return document;
}

void cDialog::load(Engine::iXML* node)
{
    // The new manager drops the old widgets, those from addObject included. The two button
    // pointers only borrow from it, so they are cleared with it; otherwise a layout without
    // "btnleft" would leave one pointing at a deleted button.
    m_gui = std::make_unique<guiManager>();
    m_leftButton = nullptr;
    m_rightButton = nullptr;

    float offset[2] = {0.0f, 0.0f};
    wstringToFloat2Within(offset, node->getAttribute("offset"), -readRanges::kMostScreenUnits, readRanges::kMostScreenUnits);
    m_offset = Engine::cVector2(offset[0], offset[1]);
    m_autoCenter = false;
    wstringToBool(m_autoCenter, node->getAttribute("autocenter"));
    // A box's width and height, in screen units.
    wstringToIntPairWithin(m_boundingBox, node->getAttribute("bounding_box"), 0, static_cast<int>(readRanges::kMostScreenUnits));

    Engine::iXML* statics = nullptr;
    if (node->getChild("static", statics))
    {
        Engine::iXML* element = nullptr;
        for (unsigned i = 0; statics->getChildAt(i, element, nullptr); ++i)
        {
            // Ids 1 and 2 stay free for the buttons, since processInput picks the callback by
            // them. The first static gets 3, the fifth 7, so an element inserted in the layout
            // shifts the ids findObject needs for those after it.
            const int id = 3 + static_cast<int>(i);
            // The order of the tests decides: an element with a "string" becomes a text even when
            // it also has a "tile_size", and the mere presence of "string" is enough, while
            // "tile_size" must not be empty.
            if (element->getAttributes().count("string"))
                m_gui->add(new guiText(id, element));
            else if (!element->getAttribute("tile_size").empty())
                m_gui->add(new guiTiledImage(id, element));
            else
                m_gui->add(new guiImage(id, element));
        }
    }

    Engine::iXML* button = nullptr;
    if (node->getChild("btnleft", button))
    {
        // The button is given the parent node and the child's name; the child found above only
        // tells that it exists.
        m_leftButton = new guiButtonEx(1, node, "btnleft");
        m_gui->add(m_leftButton);
    }
    if (node->getChild("btnright", button))
    {
        m_rightButton = new guiButtonEx(2, node, "btnright");
        m_gui->add(m_rightButton);
    }

    // Centring comes after the widgets are added, because it hands the position to those the
    // manager holds. Without "autocenter" the loaded offset is not applied and m_position stays as
    // it was.
    if (m_autoCenter)
        placeCentred();
    m_loaded = true;
}

void cDialog::placeCentred()
{
    // Integer halves, as the layouts were placed with them; wide enough for any box a damaged
    // layout names.
    const int64_t halfW = (static_cast<int64_t>(gfxRenderer::getScreenWidth()) - m_boundingBox[0]) / 2;
    const int64_t halfH = (static_cast<int64_t>(gfxRenderer::getScreenHeight()) - m_boundingBox[1]) / 2;
    // A 401 by 300 box on a 1024 by 768 screen gives halves 311 and 234; with offset (10, -20) the
    // dialog stands at (321, 214). A box wider than the screen gives a negative half and sticks
    // out on both sides.
    m_position = Engine::cVector2(static_cast<float>(halfW) + m_offset.x, static_cast<float>(halfH) + m_offset.y);
    m_gui->setOffset(m_position);
    m_centredFor[0] = gfxRenderer::getScreenWidth();
    m_centredFor[1] = gfxRenderer::getScreenHeight();
}

void cDialog::followScreenSize()
{
    // The size it was centred for, not this frame's change: a dialog drawn only while shown
    // misses the frame in which the screen changed.
    if (m_autoCenter && (m_centredFor[0] != gfxRenderer::getScreenWidth() || m_centredFor[1] != gfxRenderer::getScreenHeight()))
        placeCentred();
}

void cDialog::recenter()
{
    if (m_autoCenter)
        placeCentred();
}

void cDialog::setLeftCallback(tCallback callback, void* data)
{
    m_leftCallback = callback;
    m_leftData = data;
}

void cDialog::setRightCallback(tCallback callback, void* data)
{
    m_rightCallback = callback;
    m_rightData = data;
}

void cDialog::addObject(guiObject* widget)
{
    m_gui->add(widget);
    // Set again after the add, so that the newcomer gets the origin too.
    m_gui->setOffset(m_position);
}

guiObject* cDialog::findObject(int id)
{
    return m_gui->getObject(id);
}

void cDialog::draw()
{
    followScreenSize();
    if (m_loaded && m_shown)
        m_gui->draw();
}

bool cDialog::processInput(float dt)
{
    if (m_shown && !m_loaded)
    {
        // A dialog without its layout can never be clicked: it answers once (as its cancel
        // button unless its owner chose), so an owner waiting for it (the exit confirmation
        // stops the whole game) goes on.
        m_result = 0;
        // From here on the result stays 0 until show(true) allows another answer.
        if (m_missingLayoutAnswered)
            return false;
        m_missingLayoutAnswered = true;
        Engine::debugLog("(EE) cDialog::processInput, dialog without a layout answers %d", m_missingLayoutAnswer);
        m_result = m_missingLayoutAnswer;
        // The result is stored before the callback, so the callback can already read it with
        // getResult. An answer other than 1 or 2 runs no callback but still returns true.
        if (m_result == 1 && m_leftCallback)
            m_leftCallback(m_leftData);
        else if (m_result == 2 && m_rightCallback)
            m_rightCallback(m_rightData);
        return true;
    }
    if (!m_loaded || !m_shown)
    {
        m_result = 0;
        return false;
    }
    // Input may come before the first drawing after a change of the screen.
    followScreenSize();
    if (!m_appearedTraced)
    {
        m_appearedTraced = true;
        traceDialogLine(typeid(*this), "cDialog", "appeared, takes clicks");
    }

    m_result = m_gui->update(dt);
    // A widget that fired wins, and the back request then stays pending. Otherwise back acts as
    // the right button, or as the left (result 1) when there is no right one.
    if (m_result == 0 && isBackPressed())
    {
        // Consumed at once, so a dialog updated later in the same frame does not answer the same
        // request.
        clearBackPressed();
        m_result = m_rightButton ? 2 : 1;
    }
    if (m_result == 0)
        return false;

    // Statics and added widgets that fire get here too: they take the pointer and return true
    // without a callback, and the owner tells them apart by getResult.
    blockPointer(0);
    if (s_pointerTakenHook)
        s_pointerTakenHook();
    // Nothing of the dialog is touched here after the callback.
    if (m_result == 1 && m_leftCallback)
        m_leftCallback(m_leftData);
    else if (m_result == 2 && m_rightCallback)
        m_rightCallback(m_rightData);
    return true;
}

void cDialog::show(bool shown)
{
    m_shown = shown;
    if (shown)
    {
        m_missingLayoutAnswered = false;
        m_gui->activateAll();
    }
    else
    {
        // Reset only on hiding, so a repeated show(true) does not trace the same showing twice.
        m_appearedTraced = false;
        m_gui->deactivateAll();
    }
}

bool cDialog::isShown()
{
    return m_shown;
}
