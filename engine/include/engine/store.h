// The store interface: the goods the game sells as named features with a status, the listener
// that hears each status change, and the desktop store, which has no shop behind it and reports
// every purchase as completed at once. Also the hooks into the online-services billing client,
// which this program never runs.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Engine
{
    // One registered good.
    struct sFeature
    {
        // The last status set.
        int32_t status = 0;
        // Two texts and a number that the caller keeps with the feature (modifyFeature copies
        // them); the store gives them no meaning.
        std::string callerTexts[2];
        int64_t callerValue = 0;
        std::wstring description = L"unknow";
        // Set together with the statuses 1 and 6.
        int32_t amount = 0;
    };

    // Hears the status changes of features, one operation per status (1 to 6; 0 is not told).
    // Only status 1 has a known meaning; the others are named by their number. They are declared
    // in the listener's slot order, in which status 4's operation comes before status 3's. Each
    // returns whether it accepted the news.
    class iInAppPurchaseListener
    {
    public:
        virtual ~iInAppPurchaseListener() = default;

        // Status 1: a completed purchase (the feature's amount is set first).
        virtual bool onPurchased(const std::string& feature) = 0;
        virtual bool onStatus2(const std::string& feature) = 0;
        virtual bool onStatus4(const std::string& feature) = 0;
        virtual bool onStatus3(const std::string& feature) = 0;
        virtual bool onStatus5(const std::string& feature) = 0;
        // Status 6: set with an amount, as status 1 is.
        virtual bool onStatus6(const std::string& feature) = 0;
    };

    // Told the amount given with a status 1 or 6 when it is 0 or more.
    using AmountCallback = void (*)(int32_t amount);

    class cInAppPurchase
    {
    public:
        cInAppPurchase() = default;
        // Deletes every feature.
        virtual ~cInAppPurchase() = default;

        cInAppPurchase(const cInAppPurchase&) = delete;
        cInAppPurchase& operator=(const cInAppPurchase&) = delete;

        // Asks the shop for its products.
        virtual void requestProductData() = 0;
        // Asks the shop to deliver earlier purchases again.
        virtual void restoreTransactions() = 0;
        // The per-frame step; nothing here.
        virtual void update() {}
        // Starts a purchase; false when it did not start.
        virtual bool buyFeature(const std::string& name) = 0;
        // Starts a purchase of several at once; false when it did not start.
        virtual bool buyFeatureWithMultiplier(const std::string& name, int32_t multiplier) = 0;
        // True when buying is possible.
        virtual bool isAvailable() { return m_available; }
        // Registers a feature with its start values; an existing one is kept. Returns the entry.
        virtual sFeature* addFeature(const std::string& name);
        // The registered feature, or null.
        virtual sFeature* getFeature(const std::string& name);
        // Stores the status and tells the listener; false for an unknown feature, without a
        // listener, for an unknown status, or when the listener refuses.
        virtual bool setStatusFeature(const std::string& name, int32_t status, int32_t value, int32_t amount);
        // Copies all but the amount over a registered feature; false for an unknown one.
        virtual bool modifyFeature(const std::string& name, const sFeature& record);
        // The billing server verified a purchase.
        virtual void onPurchaseVerified(const std::string& purchaseId, const std::string& information) = 0;
        // The billing server rejected a purchase.
        virtual void onPurchaseRejected(const std::string& purchaseId) = 0;
        // The billing server failed to answer about a purchase.
        virtual void onPurchaseError(const std::string& purchaseId) = 0;

        // Installs the listener (not owned; null removes it).
        void setListener(iInAppPurchaseListener* listener) { m_callback = listener; }
        // Installs the amount callback (null removes it).
        void setAmountCallback(AmountCallback callback) { m_onAmount = callback; }

    protected:
        std::map<std::string, std::unique_ptr<sFeature>> m_features;
        iInAppPurchaseListener* m_callback = nullptr;
        AmountCallback m_onAmount = nullptr;
        bool m_available = false;

    private:
        bool notifyWithAmount(const std::string& name, sFeature& feature, int32_t value, int32_t amount,
                              bool (iInAppPurchaseListener::*operation)(const std::string&));
    };

    // The desktop store: no shop behind it; a purchase of a registered feature completes at once.
    class cDummyInAppPurchase : public cInAppPurchase
    {
    public:
        cDummyInAppPurchase();
        ~cDummyInAppPurchase() override;

        // Only traced.
        void requestProductData() override;
        // Only traced.
        void restoreTransactions() override;
        // Completes the purchase at once (status 1, value 1); false for an unregistered feature,
        // without a listener, or when the listener refuses.
        bool buyFeature(const std::string& name) override;
        // The same as buyFeature; the multiplier is ignored.
        bool buyFeatureWithMultiplier(const std::string& name, int32_t multiplier) override;
        // Always true.
        bool isAvailable() override;
        // Nothing on the desktop.
        void onPurchaseVerified(const std::string&, const std::string&) override {}
        // Nothing on the desktop.
        void onPurchaseRejected(const std::string&) override {}
        // Nothing on the desktop.
        void onPurchaseError(const std::string&) override {}
    };

    // The engine's store: the setter deletes the previous one and keeps the new one (null clears
    // it); the getter gives it, or null.
    void setStore(cInAppPurchase* store);
    cInAppPurchase* getStore();

    // The hooks into the online-services billing client. The online-services client runs when
    // the settings configure it, but never with its billing part, so each gives its neutral
    // answer.
    // True unless a login service knows that nobody is logged in: here always true.
    bool canPurchase();
    // Hands a purchase to the billing server for verification; false when it was not sent,
    // which here is always. The purchase information is never traced.
    bool verifyPurchase(const std::string& purchaseId, const std::string& information);
    // Subscribes the store to the billing client's results; nothing without a client.
    void connectBilling();
}
