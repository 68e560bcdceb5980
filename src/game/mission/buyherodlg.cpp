// The buy-hero dialog.
#include "game/mission/buyherodlg.h"

#include "common/gamestate.h"
#include "common/placeholders.h"
#include "gui/guimanager.h"
#include "gui/guitext.h"
#include "textencoding.h"
#include "ui/guibuttonex.h"
#include "xml/xml.h"

namespace
{
    // The constructor creates only the widgets whose elements the layout has, so each widget
    // pointer can stay null and is checked before use. The loaded texts are kept as UTF-8 formats,
    // and show(true) fills them with the current numbers, so setPrice has to come before show.
    // There the player's stars are compared with the price to choose between two sets of widgets:
    // the description with the dialog's left and right buttons, or the shortage text with the
    // right-center button.
    bool hasChild(Engine::iXML* node, const char* name)
    {
        Engine::iXML* element = nullptr;
        return node && node->getChild(name, element) && element;
    }
}

cBuyHeroDlg::cBuyHeroDlg() = default;

cBuyHeroDlg::cBuyHeroDlg(Engine::iXML* layout)
{
    if (!layout)
        return;
    load(layout);
    if (hasChild(layout, "description"))
    {
        m_description = new guiText(kDescription, layout, "description");
        // Saved because show overwrites the widget's text; a second show could not find the
        // placeholders in text already filled in.
        m_descriptionFormat = Engine::wideToUtf8(m_description->getText());
        m_gui->add(m_description);
    }
    if (hasChild(layout, "insufficient"))
    {
        m_insufficient = new guiText(kInsufficient, layout, "insufficient");
        m_insufficientFormat = Engine::wideToUtf8(m_insufficient->getText());
        m_gui->add(m_insufficient);
    }
    if (hasChild(layout, "btnclose"))
        m_gui->add(m_close = new guiButtonEx(2, layout, "btnclose"));
    if (hasChild(layout, "btncenter"))
        m_gui->add(m_center = new guiButtonEx(1, layout, "btncenter"));
    if (hasChild(layout, "btnrightcenter"))
        m_gui->add(m_rightCenter = new guiButtonEx(2, layout, "btnrightcenter"));
    m_gui->setOffset(m_position);
}

cBuyHeroDlg::~cBuyHeroDlg() = default;

void cBuyHeroDlg::show(bool shown)
{
    cDialog::show(shown);
    if (!shown)
        return;
    const cGameState* state = getGameState();
    // Without a game state the player counts as having 0 stars.
    const int stars = state ? state->getStars() : 0;
    // An exact match is enough: at a price of 50, 50 stars offer the purchase and 49 show the
    // shortage.
    const bool enough = stars >= m_price;
    if (!enough && m_insufficient)
        m_insufficient->setText(Engine::utf8ToWide(fillTextPlaceholders(m_insufficientFormat, {std::to_string(m_price)})));
    if (enough && m_description)
        m_description->setText(Engine::utf8ToWide(fillTextPlaceholders(m_descriptionFormat, {std::to_string(m_price), std::to_string(stars)})));
    auto visible = [](guiObject* widget, bool on) {
        if (widget)
            widget->setVisible(on);
    };
    visible(m_description, enough);
    visible(m_leftButton, enough);
    visible(m_rightButton, enough);
    visible(m_insufficient, !enough);
    visible(m_rightCenter, !enough);
    // These two stay hidden in both cases, even when the layout has them.
    visible(m_center, false);
    visible(m_close, false);
}
