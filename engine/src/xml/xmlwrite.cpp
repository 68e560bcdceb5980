// Writing XML documents in the text form: writeNode and saveToFile. Values and text are
// escaped so that what is written reads back unchanged.
#include "xml/xml.h"

#include "debug.h"
#include "file/filemanager.h"
#include "file/ifile.h"
#include "file/resourceregistry.h"
#include "textencoding.h"

#include <memory>

namespace Engine
{
    namespace
    {
        // The five entity references, plus the characters a reader would otherwise normalise
        // away (tab and line ends in attribute values, carriage returns anywhere).
        void appendEscaped(std::string& out, const std::string& utf8, bool attribute)
        {
            for (char c : escapeXml(utf8))
            {
                if (c == '\r')
                    out += "&#13;";
                else if (attribute && c == '\n')
                    out += "&#10;";
                else if (attribute && c == '\t')
                    out += "&#9;";
                else
                    out += c;
            }
        }

        void appendIndent(std::string& out, int depth)
        {
            out.append(static_cast<size_t>(depth) * 4, ' ');
        }

        void appendNode(std::string& out, const cXML& element, int depth, const std::string& name)
        {
            if (depth == 0)
                out += "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<" + name;
            for (const auto& [key, value] : element.getAttributesTable())
            {
                out += ' ';
                out += key;
                out += "=\"";
                appendEscaped(out, wideToUtf8(value), true);
                out += '"';
            }
            const XMLChildren& children = element.getChildrenTable();
            if (children.empty())
            {
                // Text is kept only where it cannot be confused with layout: a leaf's own text.
                if (element.getText().empty())
                    out += "/>\n";
                else
                {
                    out += '>';
                    appendEscaped(out, std::string(element.getText()), false);
                    out += "</" + name + ">\n";
                }
                return;
            }
            out += ">\n";
            for (const auto& [childName, child] : children)
            {
                appendIndent(out, depth + 1);
                out += '<';
                out += childName;
                appendNode(out, child, depth + 1, childName);
            }
            appendIndent(out, depth);
            out += "</" + name + ">\n";
        }

        // True when every byte went to the file.
        bool writeAll(iFile& file, const std::string& bytes)
        {
            size_t done = 0;
            while (done < bytes.size())
            {
                uint32_t n = file.write(bytes.data() + done, static_cast<uint32_t>(bytes.size() - done));
                if (n == 0)
                    return false;
                done += n;
            }
            return true;
        }

        void forget(const std::string& name)
        {
            if (iResourceRegistry* resources = iResourceRegistry::getInstance())
                resources->forgetResource(name);
        }
    }

    void cXML::writeNode(iFile* file, int depth, const std::string& name)
    {
        ENGINE_ASSERT(depth >= 0);
        if (!file || depth < 0)
            return;
        std::string text;
        appendNode(text, *this, depth, name);
        writeAll(*file, text);
    }

    bool cXML::saveToFile(const std::string& name, bool create)
    {
        // Either way the file is replaced whole: rewriting in place left the old tail behind.
        (void)create;
        forget(name);
        iFileManager* files = iFileManager::getInstance();
        std::unique_ptr<iFile> file(files ? files->createFile(name, true) : nullptr);
        if (!file)
            return false;
        std::string text;
        appendNode(text, *this, 0, "root");
        // The close reports a new file it could not put in place only through the last-error text.
        getErrorString().clear();
        bool written = writeAll(*file, text);
        file->close();
        forget(name);
        return written && getErrorString().empty();
    }
}
