// The purchases catalogue: reading the file and the lookups.
#include "common/purchases.h"

#include "common/bonusactionsaccess.h"
#include "common/xmldocuments.h"
#include "common/readranges.h"

#include "boundedconvert.h"
#include "convert.h"
#include "debug.h"
#include "mathutil.h"
#include "xml/xml.h"

#include <algorithm>

namespace
{
    // Turns the purchases file into two maps, one of purchases by key and one of key-to-key
    // groups, and answers lookups from them. The constructor fills both maps, and addPurchase can
    // add further entries later. Promotions are not stored: getPurchase works them out on a copy
    // at each call. This pointer only shares the catalogue and does not own it, so it has to be
    // reset when the object is deleted.
    cPurchases* s_purchases = nullptr;

    // A promotion's extra percent of a purchase's amount: ten times the amount at most.
    constexpr float kMostBonusPercent = 1000.0f;

    std::string readWord(Engine::iXML* node, const char* key)
    {
        std::string word;
        wstringToString(word, node->getAttribute(key));
        return word;
    }
}

cPurchases* getPurchases()
{
    return s_purchases;
}

void setPurchases(cPurchases* purchases)
{
    s_purchases = purchases;
}

cPurchases::cPurchases()
{
    Engine::iXML* document = openDataXml("common/purchases.xml");
    if (!document)
    {
        Engine::debugLog("(EE) Not found purchases.xml");
        return;
    }
    Engine::iXML* payments = nullptr;
    Engine::iXML* node = nullptr;
    // The loop ends when getChildAt finds no child at the index; a null node is skipped without
    // ending it.
    if (document->getChild("payments", payments) && payments)
        for (unsigned i = 0; payments->getChildAt(i, node, nullptr); ++i)
        {
            if (!node)
                continue;
            // Made anew for each node, so a missing price or an unknown currency leaves the
            // defaults and not the previous purchase's values.
            sPurchaseInfo info;
            const std::wstring& price = node->getAttribute("default_price");
            if (!price.empty())
                info.m_priceText = price;
            wstringToIntWithin(info.m_amount, node->getAttribute("amount"), 0, readRanges::kMostAmount);
            const std::string currency = readWord(node, "currency");
            if (currency == "coins")
                info.m_currency = 2;
            else if (currency == "stars")
                info.m_currency = 1;
            // When a key occurs twice in the file, the first entry stays.
            m_payments.emplace(readWord(node, "purchase_key"), info);
        }
    Engine::iXML* groups = nullptr;
    if (document->getChild("groups", groups) && groups)
        for (unsigned i = 0; groups->getChildAt(i, node, nullptr); ++i)
        {
            if (!node)
                continue;
            std::map<std::string, std::string> mapping;
            Engine::iXML* pair = nullptr;
            for (unsigned j = 0; node->getChildAt(j, pair, nullptr); ++j)
                if (pair)
                    mapping[readWord(pair, "src")] = readWord(pair, "dst");
            // A second group of the same name replaces the whole earlier mapping; the two are not
            // merged.
            m_groups[readWord(node, "group")] = std::move(mapping);
        }
    releaseXml(document);
}

sPurchaseInfo cPurchases::getPurchase(const std::string& key)
{
    // The lookup inserts an unknown key, so the method cannot be const, the key then shows up in
    // listPurchases, and a later addPurchase for it changes nothing.
    sPurchaseInfo info = m_payments[key];
    if (!hasBonusActions())
        return info;
    // The larger of the two promotions' percents (the bonus action's, the New Year's).
    const float bonus = std::max(getActiveBonusPercent(1), 0.0f);
    // Percents of 20 and 50 give 50, not 70.
    const float percent = std::clamp(std::max(getActiveBonusPercent(3), bonus), 0.0f, kMostBonusPercent);
    // The fraction is dropped: 400 at 50 percent gives 200, but 5 at 30 percent gives 1. At the
    // limits, 1000000 with 1000 percent gives 10000000, which an int holds easily.
    info.m_bonusAmount = Engine::truncateToInt(static_cast<float>(info.m_amount) * percent * 0.01f);
    info.m_basePriceText = info.m_priceText;
    return info;
}

// Uses find in both maps, so a missing group or key adds nothing to them.
std::string cPurchases::getGroupTarget(const std::string& key, const std::string& group) const
{
    auto mapping = m_groups.find(group);
    if (mapping == m_groups.end())
        return key;
    auto target = mapping->second.find(key);
    return target != mapping->second.end() ? target->second : key;
}

void cPurchases::addPurchase(const std::string& key, const sPurchaseInfo& info)
{
    m_payments.emplace(key, info);
}

// Copies the entries as stored, without the promotion amounts that getPurchase works out.
size_t cPurchases::listPurchases(std::list<std::pair<std::string, sPurchaseInfo>>& out) const
{
    out.clear();
    for (const auto& entry : m_payments)
        out.push_back(entry);
    return out.size();
}
