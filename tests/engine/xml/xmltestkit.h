// Small helpers shared by the XML tests: a document from text, and a child by name.
#pragma once

#include "xml/xml.h"

#include <memory>
#include <string>

namespace xmltest
{
    inline std::unique_ptr<Engine::cXML> fromText(const std::string& text)
    {
        return std::make_unique<Engine::cXML>(text.data(), text.size());
    }

    inline Engine::cXML* child(Engine::iXML& parent, const std::string& name)
    {
        Engine::iXML* found = nullptr;
        return parent.getChild(name, found) ? static_cast<Engine::cXML*>(found) : nullptr;
    }
}
