// The bank's conversion page: fixed trades between the player's currencies, coins into stars,
// stars into lives, stars into battle money. Each trade is an item of the page's slider with a
// button showing what is given and what is received; the trades into lives and battle money
// work only while a mission is played.
#pragma once

#include "bank/bankpage.h"

#include <memory>
#include <string>

// One trade of a given amount; true when it took place.
class cConverter
{
public:
    virtual ~cConverter() = default;
    virtual bool convert(int amount) = 0;
};

// Coins into stars at the mission's rate; without enough coins the bank turns to its buy page.
class cCoinsToStars : public cConverter
{
public:
    bool convert(int amount) override;
};

// Stars into 100 lives, whatever the amount.
class cStarsToLives : public cConverter
{
public:
    bool convert(int amount) override;
};

// Stars into battle money at the mission's rate.
class cStarsToMoney : public cConverter
{
public:
    bool convert(int amount) override;
};

// A trade item: its "convertion_button" runs the converter with the item's amount.
class cConversionUnion : public guiUnion
{
public:
    cConversionUnion(int id, Engine::iXML* node, cConverter* converter, bool battleOnly);
    ~cConversionUnion() override;

    // The item's id in the frame of a click (the trade runs then), else 0. A battle-only item is
    // active only while a mission runs outside its ending states.
    int update(float dt) override;
    guiObject* createChild(Engine::iXML* node, const std::string& type) override;

    int getAmount() const { return m_from; }
    const std::string& getType() const { return m_type; }

private:
    std::unique_ptr<cConverter> m_converter;
    int m_from = 0;
    bool m_battleOnly = false;
    std::string m_type;
};

class cConvertionPage : public cBankPage
{
public:
    cConvertionPage(int id, Engine::iXML* node);

    // A "conversion" item of a known "type"; null for anything else.
    guiObject* createExtraChild(Engine::iXML* node, const std::string& type) override;
};
