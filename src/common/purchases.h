// cPurchases: the catalogue of what the player can buy, read once from "common/purchases.xml":
// each purchase by its key with a price text, currency, amount and bonus, and named groups that
// map one purchase key to its counterpart.
#pragma once

#include <list>
#include <map>
#include <string>
#include <utility>

struct sPurchaseInfo
{
    // "default_price", shown where no store price is known.
    std::wstring m_priceText;
    // A copy of the price text while a bonus action runs.
    std::wstring m_basePriceText;
    // 1 stars, 2 coins.
    int m_currency = 2;
    int m_amount = 1;
    // Extra quantity from an active bonus action.
    int m_bonusAmount = 0;
};

class cPurchases
{
public:
    // Reads the file through the resource manager; without it the catalogue stays empty.
    cPurchases();

    // A copy of the purchase of that key; an unknown key is added with the defaults first.
    sPurchaseInfo getPurchase(const std::string& key);
    // The group's destination of a key, or the key itself when the group or mapping is missing.
    std::string getGroupTarget(const std::string& key, const std::string& group) const;
    // Adds a purchase under a new key; an existing entry stays.
    void addPurchase(const std::string& key, const sPurchaseInfo& info);
    // Replaces the list with every purchase in key order; returns the count.
    size_t listPurchases(std::list<std::pair<std::string, sPurchaseInfo>>& out) const;

private:
    std::map<std::string, sPurchaseInfo> m_payments;
    std::map<std::string, std::map<std::string, std::string>> m_groups;
};

// The purchases catalogue the shell created, or null.
cPurchases* getPurchases();
// Installs the catalogue (null when it is deleted); the shell owns it.
void setPurchases(cPurchases* purchases);
