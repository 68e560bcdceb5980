// The numbers of the stars dialog, its button adjustments, and the payment-method dialog.
#include "controls/starsdialog.h"

#include "common/xmlrelease.h"
#include "gui/guimanager.h"
#include "gui/guitext.h"
#include "ui/guibuttonex.h"
#include "xml/xml.h"

namespace
{
    constexpr int kTextId = 100;
    constexpr int kBuyStarsId = 101;
    constexpr int kSmsId = 100;
    constexpr int kCardId = 101;
}

std::wstring cStarsDialog::replaceFirstNumberField(const std::wstring& text, int number)
{
    // Put in as text: the layout's text is never used as a format.
    const size_t at = text.find(L"%d");
    if (at == std::wstring::npos)
        return text;
    return text.substr(0, at) + std::to_wstring(number) + text.substr(at + 2);
}

cStarsDialog::cStarsDialog(const char* layoutFile, int needed, int owned) : m_needed(needed), m_owned(owned)
{
    Engine::iXML* document = findLayout(layoutFile);
    if (!document)
        return;
    load(document);
    releaseXml(document);
}

cStarsDialog::~cStarsDialog() = default;

void cStarsDialog::load(Engine::iXML* node)
{
    cDialog::load(node);
    m_text = new guiText(kTextId, node, "text");
    m_gui->add(m_text);
    m_text->setText(replaceFirstNumberField(replaceFirstNumberField(m_text->getText(), m_owned), m_needed));

    Engine::iXML* child = nullptr;
    if (node->getChild("btnbuystars", child))
    {
        const bool enough = m_needed <= m_owned;
        auto* buyStars = new guiButtonEx(kBuyStarsId, node, "btnbuystars");
        m_gui->add(buyStars);
        if (m_leftButton)
            m_leftButton->setVisible(enough);
        // The buy-stars button is built for the layout's sake but never offered.
        buyStars->setVisible(false);
        if (!enough)
        {
            // One centred button takes the right button's place (and its id, so the back key
            // still gives 2); the dialog's pointer follows it.
            m_gui->deleteObject(2);
            m_rightButton = new guiButtonEx(2, node, "btnrightcenter");
            m_gui->add(m_rightButton);
        }
    }
    m_gui->setOffset(m_position);
}

bool cStarsDialog::processInput(float dt)
{
    if (!cDialog::processInput(dt))
        return false;
    if (m_result == kBuyStarsId && m_leftCallback)
        m_leftCallback(m_leftData);
    return true;
}

cSelectPaymentMethod::cSelectPaymentMethod()
{
    // The document stays with the resource manager, which may hand it out again.
    Engine::iXML* document = findLayout("game/payment_method.xml");
    if (!document)
        return;
    cDialog::load(document);
    m_smsButton = new guiButtonEx(kSmsId, document, "btn_pay_by_SMS");
    addObject(m_smsButton);
    m_cardButton = new guiButtonEx(kCardId, document, "btn_pay_by_CARD");
    addObject(m_cardButton);
}

cSelectPaymentMethod::~cSelectPaymentMethod() = default;

bool cSelectPaymentMethod::processInput(float dt)
{
    return cDialog::processInput(dt);
}
