// The shop's column page base.
#include "shop/shopcolumnpage.h"

#include "common/shellaccess.h"
#include "effects/emitters/emitter.h"
#include "effects/emitters/explodingmanager.h"

// Gives a shop tab page an owned glow emitter, renewed on each load and deleted with the page.
cShopColumnPage::cShopColumnPage(int id, cTabbedControlBase* owner, const std::string& name)
    : cTabbedControlPageBase(id, owner, name)
{
}

cShopColumnPage::~cShopColumnPage()
{
    delete m_glowEmitter;
}

void cShopColumnPage::load(Engine::iXML* node)
{
    cTabbedControlPageBase::load(node);
    cExplodingManager* exploding = getExplodingManager();
    // Without the manager an earlier emitter stays and the page is not enabled here.
    if (!exploding)
        return;
    delete m_glowEmitter;
    m_glowEmitter = exploding->createEmitter("glow_armory", nullptr, false);
    setEnabled(true);
}
