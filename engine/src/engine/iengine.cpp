// The engine interface's own operations: the callbacks' defaults, and the internet checks that
// tell the game's no-network handler through noInternetSignal.
#include "engine/engine.h"

#include "engine/store.h"
#include "platform/platform.h"

namespace Engine
{
    int iEngine::run()
    {
        if (cInAppPurchase* store = getStore())
            store->update();
        return 0;
    }

    void iEngine::toggleFullscreen()
    {
        if (fullscreenToggledCallback)
            fullscreenToggledCallback();
    }

    bool iEngine::onStart()
    {
        return onInit ? onInit(userData) : true;
    }

    bool iEngine::onFinish()
    {
        return onDeinit ? onDeinit(userData) : true;
    }

    bool iEngine::openUrl(const std::string& url, bool)
    {
        if (!requireInternet())
            return false;
        platform::openUrlInBrowser(url);
        return true;
    }

    bool iEngine::requireInternet()
    {
        if (isInternetConnected())
            return true;
        noInternetSignal.emit();
        return false;
    }
}
