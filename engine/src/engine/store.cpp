// The store's feature table and status reports, the engine's one store, and the billing hooks,
// which answer neutrally: the online-services client starts without its billing client (that
// service is not part of this game) and nothing in the game calls them.
#include "engine/store.h"

#include "debug.h"

namespace Engine
{
    namespace
    {
        // Sole owner of the store. getStore lends a plain pointer that is good only until the next
        // setStore, so callers fetch it afresh and test it for null, as iEngine::run does.
        std::unique_ptr<cInAppPurchase> s_store;
    }

    // A name that is already there keeps its record untouched and the caller gets that one.
    // Records sit behind unique_ptr, so a returned pointer stays good while other features are
    // added.
    sFeature* cInAppPurchase::addFeature(const std::string& name)
    {
        auto found = m_features.find(name);
        if (found != m_features.end())
        {
            debugLog("[InAppPurchase] Not added feature %s, because there", name.c_str());
            return found->second.get();
        }
        debugLog("[InAppPurchase] Add feature %s", name.c_str());
        return m_features.emplace(name, std::make_unique<sFeature>()).first->second.get();
    }

    sFeature* cInAppPurchase::getFeature(const std::string& name)
    {
        auto found = m_features.find(name);
        return found == m_features.end() ? nullptr : found->second.get();
    }

    bool cInAppPurchase::modifyFeature(const std::string& name, const sFeature& record)
    {
        sFeature* feature = getFeature(name);
        if (!feature)
        {
            debugLog("[InAppPurchase] Not modified feature %s, because not exist", name.c_str());
            return false;
        }
        // The stored amount outlives the overwrite: with 3 stored, a record carrying 9 replaces
        // the other fields but leaves 3.
        const int32_t amount = feature->amount;
        *feature = record;
        feature->amount = amount;
        return true;
    }

    // Needs m_callback set, which setStatusFeature checks first. The value is stored before the
    // listener is asked, so it stays even when the listener answers false.
    bool cInAppPurchase::notifyWithAmount(const std::string& name, sFeature& feature, int32_t value, int32_t amount,
                                          bool (iInAppPurchaseListener::*operation)(const std::string&))
    {
        feature.amount = value;
        if (!(m_callback->*operation)(name))
            return false;
        // A negative amount (the desktop store's) tells nobody.
        if (amount >= 0 && m_onAmount)
            m_onAmount(amount);
        return true;
    }

    bool cInAppPurchase::setStatusFeature(const std::string& name, int32_t status, int32_t value, int32_t amount)
    {
        sFeature* feature = getFeature(name);
        if (!feature)
        {
            debugLog("[InAppPurchase] Not set status feature %s, because not exist", name.c_str());
            return false;
        }
        // Stored before the checks below, so a false result does not mean the status is unchanged.
        feature->status = status;
        if (!m_callback)
        {
            debugLog("[InAppPurchase] setStatusFeature, ERROR: m_callback == NULL");
            return false;
        }
        switch (status)
        {
        case 0: return true;
        // With value 5 and amount -1, the record's amount becomes 5 and an accepting listener
        // gives true, while m_onAmount is not called.
        case 1: return notifyWithAmount(name, *feature, value, amount, &iInAppPurchaseListener::onPurchased);
        case 2: return m_callback->onStatus2(name);
        case 3: return m_callback->onStatus3(name);
        case 4: return m_callback->onStatus4(name);
        case 5: return m_callback->onStatus5(name);
        case 6: return notifyWithAmount(name, *feature, value, amount, &iInAppPurchaseListener::onStatus6);
        default: return false;
        }
    }

    void setStore(cInAppPurchase* store)
    {
        // Takes ownership and deletes the previous store; null just removes it. The argument must
        // come from new and not be the store already held.
        s_store.reset(store);
    }

    cInAppPurchase* getStore()
    {
        return s_store.get();
    }

    bool canPurchase()
    {
        return true;
    }

    bool verifyPurchase(const std::string&, const std::string&)
    {
        return false;
    }

    void connectBilling()
    {
    }
}
