// The roulette dialog: its own layout ("roulette_back" of "shop/roulette/roulette.xml") around
// the wheel of the roulette model ("roulette"). Closing it removes the placed prizes.
#pragma once

#include "ui/templatedialog.h"

#include <memory>
#include <string>

class cRouletteModel;

namespace Engine
{
    class cXML;
    class iXML;
}

class cRouletteView : public cTemplateDialog
{
public:
    // Reads "shop/roulette/roulette.xml" and loads the dialog and its wheel from it.
    cRouletteView();
    ~cRouletteView() override;

    void draw() override;
    // The dialog ("close" takes the prizes off and hides it), then the wheel. The dialog's own id
    // in a frame where a child was clicked, else 0.
    int update(float dt) override;
    // The dialog from "roulette_back", then the wheel from "roulette"; a document without the
    // first leaves both unloaded.
    void load(Engine::iXML* node) override;
    // Puts that chest's prizes on the wheel.
    virtual void setChest(const std::string& name);

    cRouletteModel* getModel() const { return m_model.get(); }

private:
    // Read on its own, not shared through the resource manager.
    std::unique_ptr<Engine::cXML> m_layout;
    std::unique_ptr<cRouletteModel> m_model;
};
