// One supply kind in the shop's supplies column: its icon (grayed while the kind is not opened),
// price, owned count and buy button.
#pragma once

#include "ui/guiunion.h"

#include <string>

struct sPrice;

class cSupplyWidget : public guiUnion
{
public:
    // Loaded from the node; the kind from "type" (10 for an unknown name).
    cSupplyWidget(int id, Engine::iXML* node);
    ~cSupplyWidget() override;

    int update(float dt) override;
    // Pays the price and adds one supply; false when the price was refused.
    virtual bool buy();

    int getKind() const { return m_kind; }
    // The kind's price when opened, else the default (0 coins, which no purchase accepts).
    sPrice getCurrentPrice() const;

private:
    int m_kind = 10;
    std::string m_unlockEffect;
};
