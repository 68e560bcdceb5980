// The desktop store: no shop behind it, so buying a registered feature completes at once and
// everything else is only traced.
#include "engine/store.h"

#include "debug.h"

namespace Engine
{
    cDummyInAppPurchase::cDummyInAppPurchase()
    {
        debugLog("(cDummyInAppPurchase::cDummyInAppPurchase) Instance of type 'cDummyInAppPurchase' was created.");
    }

    cDummyInAppPurchase::~cDummyInAppPurchase()
    {
        debugLog("(cDummyInAppPurchase::~cDummyInAppPurchase) Instance of type 'cDummyInAppPurchase' was removed.");
    }

    void cDummyInAppPurchase::requestProductData()
    {
        debugLog("(cDummyInAppPurchase::requestProductData)");
    }

    void cDummyInAppPurchase::restoreTransactions()
    {
        debugLog("(cDummyInAppPurchase::restoreTransactions)");
    }

    bool cDummyInAppPurchase::buyFeature(const std::string& name)
    {
        debugLog("(cDummyInAppPurchase::buyFeature)");
        // A purchase that reached no one (unknown feature, no listener) did not happen.
        return setStatusFeature(name, 1, 1, -1);
    }

    bool cDummyInAppPurchase::buyFeatureWithMultiplier(const std::string& name, int32_t)
    {
        debugLog("(cDummyInAppPurchase::buyFeatureWithMultiplier)");
        return setStatusFeature(name, 1, 1, -1);
    }

    bool cDummyInAppPurchase::isAvailable()
    {
        debugLog("(cDummyInAppPurchase::isAvailable)");
        return true;
    }
}
