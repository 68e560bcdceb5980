// The loading bar the screens' loaders feed, and the percentage bar widget with its edge and
// stencil mask.
#include "ui/progressbar.h"

#include "common/xmldocuments.h"
#include "effects/particleeffect.h"
#include "gfx/gfxrenderer.h"
#include "gfx/gfxsprite.h"
#include "gui/guiimage.h"
#include "gui/guimanager.h"
#include "gui/guitext.h"
#include "gui/xmlpoint.h"
#include "gui/stencilmask.h"
#include "mathutil.h"
#include "xml/xml.h"

#include <cmath>

namespace
{
    // The background images share id 0, so the tip text needs an id of its own for setTipText to
    // find it.
    constexpr int kTipId = 1;

    // Replaces a held sprite with one built from the node's named child.
    void replaceSprite(gfxSprite*& sprite, Engine::iXML* node, const char* childName)
    {
        delete sprite;
        sprite = new gfxSprite(node, childName);
    }

    // The child at index i in the node's child order, or null.
    Engine::iXML* childAt(Engine::iXML* node, int i)
    {
        Engine::iXML* child = nullptr;
        return node->getChildAt(static_cast<unsigned>(i), child, nullptr) ? child : nullptr;
    }
}

cProgressBar::cProgressBar() : m_gui(new guiManager) {}

cProgressBar::~cProgressBar()
{
    delete m_logoSprite;
    delete m_frameSprite;
    delete m_progressSprite;
    delete m_gui;
}

void cProgressBar::load()
{
    // The file is read once. When it cannot be opened, m_loaded stays false and the next
    // setVisible(true) tries again.
    if (m_loaded)
        return;
    Engine::iXML* document = openDataXml("progressbar/progressbar.xml");
    if (!document)
        return;
    Engine::iXML* background = nullptr;
    if (document->getChild("background", background))
        for (int i = 0; i < background->getChildCount(); ++i)
            if (Engine::iXML* image = childAt(background, i))
                m_gui->add(new guiImage(0, image));
    Engine::iXML* tip = nullptr;
    if (document->getChild("tip", tip))
    {
        // The tip element serves twice: it describes the text widget, and its children supply the
        // hints for showRandomTip. Hints without text are left out.
        m_gui->add(new guiText(kTipId, tip));
        for (int i = 0; i < tip->getChildCount(); ++i)
        {
            Engine::iXML* hint = childAt(tip, i);
            if (hint && !hint->getAttribute("text").empty())
                m_tips.push_back(hint->getAttribute("text"));
        }
    }
    replaceSprite(m_logoSprite, document, "logo_text");
    replaceSprite(m_progressSprite, document, "progress");
    // The full rectangle is kept before setProgress narrows the sprite, so each fill is worked out
    // from the original width and not from the last one.
    m_progressSprite->getRect(m_fullRect);
    replaceSprite(m_frameSprite, document, "frame");
    releaseXml(document);
    // Set only after the three sprites exist; render relies on this and draws them without null
    // tests.
    m_loaded = true;
}

void cProgressBar::setVisible(bool visible)
{
    if (visible)
        load();
    m_shown = visible;
    // Hiding asks for a clear as well, so the next render wipes the bar's last picture.
    m_clearRequest = true;
}

void cProgressBar::setProgress(float fraction)
{
    if (!m_shown)
        return;
    // Rounding up makes 0.421 and 0.429 both 43, and the second call changes nothing. From 100 on,
    // the repeat test is bypassed: 0.991 already rounds to 100, and the final 1.0 would otherwise
    // leave the fill at 99.1 percent.
    const int percent = Engine::truncateToInt(std::ceil(fraction * 100.0f));
    if (percent == m_percent && percent < 100)
        return;
    m_percent = percent;
    if (!m_progressSprite)
        return;
    Engine::cRect rect = m_fullRect;
    rect.right = m_fullRect.right * fraction;
    m_progressSprite->setRect(rect);
}

void cProgressBar::showRandomTip()
{
    if (m_tips.empty())
        return;
    const int i = Engine::randomInt(0, static_cast<int>(m_tips.size()));
    setTipText(m_tips[static_cast<size_t>(i)]);
}

void cProgressBar::setTipText(const std::wstring& text)
{
    // A text set while the bar is hidden is dropped, so setVisible(true) has to come before a tip
    // is chosen.
    if (!m_shown)
        return;
    if (auto* tip = dynamic_cast<guiText*>(m_gui->getObject(kTipId)))
        tip->setText(text);
}

void cProgressBar::reload()
{
    m_gui->reloadAll();
    // These sprites are held outside the manager, so reloadAll does not reach them. They may still
    // be null when a reload comes before the first load.
    for (gfxSprite* sprite : {m_progressSprite, m_frameSprite, m_logoSprite})
        if (sprite)
            sprite->reload();
}

void cProgressBar::render()
{
    // The clear comes before the shown test because a hidden bar has to honour the request too.
    if (m_clearRequest)
    {
        m_clearRequest = false;
        gfxRenderer::getInstance()->clear(0.0f, 0.0f, 0.0f, 1.0f);
    }
    // Before its file is read the bar has nothing to draw.
    if (!m_shown || !m_loaded)
        return;
    m_gui->draw();
    // The order matters: the frame covers the fill's border, and the logo goes on top.
    for (gfxSprite* sprite : {m_progressSprite, m_frameSprite, m_logoSprite})
        sprite->render();
}

guiProgressBar::guiProgressBar(int id, Engine::iXML* node, const char* childName) : guiUnion(id)
{
    // Without a child of that name, the node itself is taken as the bar's element.
    Engine::iXML* element = node;
    if (node && childName)
    {
        Engine::iXML* child = nullptr;
        if (node->getChild(childName, child))
            element = child;
    }
    if (element)
        load(element);
    // The mask stays a child owned by the union; m_mask only points to it. It is hidden here so
    // that the normal drawing of the children leaves it out.
    m_mask = getChild("mask");
    if (m_mask)
    {
        m_mask->setVisible(false);
        m_mask->setEnabled(false);
    }
    if (auto* progress = dynamic_cast<guiImage*>(getChild("progress")); progress && progress->getSprite())
    {
        Engine::cRect rect;
        progress->getSprite()->getRect(rect);
        // Taken once from the layout, because setValue overwrites the sprite's right side.
        m_fullWidth = clipCoordinate(rect.right);
    }
}

void guiProgressBar::setValue(int percent)
{
    m_value = percent;
    // With a full width of 240, 35 percent gives a fill of 84; a sprite at x 10 then puts the edge
    // at x 94. Without a progress image the value is stored but nothing moves.
    auto* progress = dynamic_cast<guiImage*>(getChild("progress"));
    if (!progress || !progress->getSprite())
        return;
    gfxSprite* sprite = progress->getSprite();
    Engine::cRect rect;
    sprite->getRect(rect);
    // Worked out in floats: a wide fill at a full percentage would pass the int range.
    const float fill = static_cast<float>(m_fullWidth) * static_cast<float>(percent) / 100.0f;
    rect.right = fill;
    sprite->setRect(rect);
    // The edge keeps its height and sits at the end of the fill.
    if (guiObject* edge = getChild("edge"))
        edge->setPosition(Engine::cVector2(sprite->getPosition().x + rect.right, edge->getPosition().y));
    // A particle effect shown only inside its mask grows with the fill.
    if (auto* effect = dynamic_cast<cParticleEffect*>(getChild("effect")); effect && effect->getMask())
    {
        // The rectangle is read first so that only its right side changes.
        Engine::cRect maskRect;
        effect->getMask()->getRect(maskRect);
        maskRect.right = fill;
        effect->getMask()->setRect(maskRect);
    }
}

void guiProgressBar::draw()
{
    if (!m_mask)
    {
        guiUnion::draw();
        return;
    }
    sStencilMask stencil(1);
    stencil.clear();
    stencil.beginWrite(false);
    // The mask is shown just for the stencil pass and hidden again before guiUnion::draw, which
    // would otherwise paint it as an ordinary child. Everything the union draws after beginUse is
    // subject to the stencil.
    m_mask->setVisible(true);
    m_mask->setEnabled(true);
    m_mask->draw();
    m_mask->setVisible(false);
    m_mask->setEnabled(false);
    stencil.endWrite();
    stencil.beginUse();
    guiUnion::draw();
    stencil.end();
}

void guiProgressBar::reload()
{
    // The union's reload is empty, so the mask is the one child reloaded here.
    guiUnion::reload();
    if (m_mask)
        m_mask->reload();
}
