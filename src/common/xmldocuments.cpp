// Opening and releasing the data-folder documents read once.
#include "common/xmldocuments.h"

#include "boundedconvert.h"
#include "convert.h"
#include "debug.h"
#include "file/filemanager.h"
#include "resource/resourcemanager.h"
#include "xml/xml.h"

bool dataFileExists(const std::string& name)
{
    Engine::iFileManager* files = Engine::iFileManager::getInstance();
    return files && files->fileExists(name);
}

Engine::iXML* openDataXml(const std::string& name)
{
    Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
    if (!resources || !dataFileExists(name))
        return nullptr;
    try
    {
        return resources->getXML(name);
    }
    catch (const Engine::cString<char>& error)
    {
        // The name is cached as another kind of resource (a picture named like this document):
        // the document is missing for its reader rather than a crash.
        Engine::debugLog("(EE) %s cannot be read as a document: %s", name.c_str(), error.c_str());
        return nullptr;
    }
}

Engine::iXML* findXmlChild(Engine::iXML* node, const char* name)
{
    Engine::iXML* out = nullptr;
    if (!node || !node->getChild(name, out))
        return nullptr;
    return out;
}

bool xmlChildAt(Engine::iXML* node, unsigned index, Engine::iXML*& item)
{
    item = nullptr;
    return node && node->getChildAt(index, item, nullptr);
}

namespace
{
    constexpr float kMostPointUnits = 1.0e6f;
}

Engine::cVector2 readXmlPoint(Engine::iXML* node, const char* name)
{
    float xy[2] = {0.0f, 0.0f};
    if (node)
        wstringToFloat2Within(xy, node->getAttribute(name), -kMostPointUnits, kMostPointUnits);
    return Engine::cVector2(xy[0], xy[1]);
}
