// The roulette dialog.
#include "shop/roulette/rouletteview.h"

#include "common/xmldocuments.h"
#include "debug.h"
#include "shop/roulette/roulettemodel.h"
#include "xml/xml.h"

namespace
{
    // Passes chest choice, drawing and time on to the wheel model it owns, inside a dialog built
    // from its own layout document. While the dialog is disabled the model gets no time, so a
    // running spin stands still. The layout outlives the model, which is loaded from its nodes.
    const char* const kLayoutFile = "shop/roulette/roulette.xml";
}

cRouletteView::cRouletteView() : m_model(std::make_unique<cRouletteModel>())
{
    if (dataFileExists(kLayoutFile))
        m_layout = std::make_unique<Engine::cXML>(kLayoutFile);
    if (!m_layout)
    {
        Engine::debugLog("(WW:cRouletteView) %s is missing: the roulette stays empty", kLayoutFile);
        return;
    }
    // In a constructor this virtual call runs this class's load, not an override further down.
    load(m_layout.get());
}

cRouletteView::~cRouletteView()
{
    // The wheel's button and pictures go before the layout they were read from.
    m_model.reset();
}

void cRouletteView::load(Engine::iXML* node)
{
    Engine::iXML* back = nullptr;
    if (!node || !node->getChild("roulette_back", back))
        return;
    cTemplateDialog::load(back);
    Engine::iXML* wheel = nullptr;
    if (node->getChild("roulette", wheel))
        m_model->load(wheel);
}

void cRouletteView::setChest(const std::string& name)
{
    m_model->setChest(name);
}

void cRouletteView::draw()
{
    cTemplateDialog::draw();
    m_model->draw();
}

int cRouletteView::update(float dt)
{
    const int id = cTemplateDialog::update(dt);
    // A click anywhere in the dialog answers the dialog itself.
    const int answer = id != 0 ? getId() : 0;
    if (!isEnabled())
        return answer;
    // The reset comes before the model's update, so a spin cut short by closing cannot pay out in
    // this frame.
    if (id != 0 && id == getChildId("close"))
    {
        m_model->reset();
        hide();
    }
    m_model->update(dt);
    return answer;
}
