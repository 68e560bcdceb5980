// Documents in the registry: getXML, and the parses kept by their bytes so that a file read again
// (or another file with the same bytes) is copied instead of parsed.
#include "resource/resourcemanager.h"

#include "clock.h"
#include "debug.h"
#include "enginestring.h"
#include "file/wholefile.h"
#include "xml/xml.h"

#include <cstring>

namespace Engine
{
    namespace
    {
        const cString<char> s_wrongType("Wrong resource type.");
    }

    iXML* cResourceManager::getXML(const std::string& name)
    {
        const std::string key = makeKey(name);
        auto it = m_resources.find(key);
        if (it != m_resources.end())
        {
            if (it->second->getType() != kResourceXML)
                throw s_wrongType;
            it->second->addRef();
            return dynamic_cast<iXML*>(it->second);
        }
        const uint64_t start = monotonicMilliseconds();
        cXML* document = readDocument(key);
        // A copy path inside the file may have registered the same name while it was read.
        auto again = m_resources.find(key);
        if (again != m_resources.end())
        {
            delete document;
            return getXML(name);
        }
        registerResource(key, document);
        ++s_xmlCreated;
        s_xmlMilliseconds += static_cast<uint32_t>(monotonicMilliseconds() - start);
        return document;
    }

    cXML* cResourceManager::readDocument(const std::string& key)
    {
        std::vector<uint8_t> bytes;
        try
        {
            if (!readWholeFile(key, bytes))
                bytes.clear();
        }
        catch (const cString<char>&)
        {
            bytes.clear();
        }
        // A file that is missing or does not read whole goes the file constructor's way, which
        // reports it; so does an empty one, which holds nothing to keep.
        if (bytes.empty())
            return new cXML(key);

        for (auto kept = m_parsedDocuments.begin(); kept != m_parsedDocuments.end(); ++kept)
        {
            if (kept->bytes.size() != bytes.size() || std::memcmp(kept->bytes.data(), bytes.data(), bytes.size()) != 0)
                continue;
            m_parsedDocuments.splice(m_parsedDocuments.begin(), m_parsedDocuments, kept);
            auto* document = new cXML(key, nullptr, 0);
            document->cloneFrom(*kept->tree);
            std::string& error = getErrorString();
            error.clear();
            if (kept->failed)
            {
                error = kept->error + ", filename: " + key;
                debugLog("(EE) XML error: %s.", error.c_str());
            }
            return document;
        }

        auto* document = new cXML(key, bytes.data(), bytes.size());
        if (document->copiesFromOtherDocuments() || bytes.size() > kParsedBytesMax)
            return document;
        sParsedDocument parsed;
        const std::string& error = getErrorString();
        parsed.failed = !error.empty();
        const std::string suffix = ", filename: " + key;
        parsed.error = error.size() >= suffix.size() && error.compare(error.size() - suffix.size(), suffix.size(), suffix) == 0
                           ? error.substr(0, error.size() - suffix.size())
                           : error;
        parsed.tree = std::make_unique<cXML>();
        parsed.tree->cloneFrom(*document);
        parsed.bytes = std::move(bytes);
        m_parsedBytes += parsed.bytes.size();
        m_parsedDocuments.push_front(std::move(parsed));
        while (m_parsedDocuments.size() > kParsedDocumentsMax || m_parsedBytes > kParsedBytesMax)
        {
            m_parsedBytes -= m_parsedDocuments.back().bytes.size();
            m_parsedDocuments.pop_back();
        }
        return document;
    }
}
