// The bases of the shop's pages: cShopColumnPage, one column of the shop's tab control that
// owns a "glow_armory" emitter, and cShopPage, the interface of the content a column shows for
// one selected item.
#pragma once

#include "ui/tabbedcontrol.h"

class cEmitter;

class cShopColumnPage : public cTabbedControlPageBase
{
public:
    cShopColumnPage(int id, cTabbedControlBase* owner, const std::string& name);
    ~cShopColumnPage() override;

    // The page from the node, then a fresh "glow_armory" emitter (the earlier one is deleted)
    // and the page enabled, when the explosion manager exists.
    void load(Engine::iXML* node) override;

    cEmitter* getGlowEmitter() const { return m_glowEmitter; }

protected:
    cEmitter* m_glowEmitter = nullptr;
};

class cShopPage
{
public:
    cShopPage() = default;
    virtual ~cShopPage() = default;
    virtual void emptyHook() {}
    virtual void draw() = 0;
    // True when the page has something for its column to act on.
    virtual bool update(float dt) = 0;
};
