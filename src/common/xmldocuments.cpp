// Opening and releasing the data-folder documents read once.
#include "common/xmldocuments.h"

#include "convert.h"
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
    return resources->getXML(name);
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

Engine::cVector2 readXmlPoint(Engine::iXML* node, const char* name)
{
    float xy[2] = {0.0f, 0.0f};
    if (node)
        wstringToFloat2(xy, node->getAttribute(name));
    return Engine::cVector2(xy[0], xy[1]);
}
