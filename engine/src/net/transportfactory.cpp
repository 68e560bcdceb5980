// The factory every owner of an HTTP transport uses.
#include "curlhttptransport.h"

namespace Engine
{
    iHttpTransport* createHttpTransport()
    {
        return new cCurlHttpTransport();
    }
}
