// Writing the binary form of XML documents, the one that readBinary reads.
#include "xml/xml.h"

#include "debug.h"
#include "file/filemanager.h"
#include "file/ifile.h"
#include "textencoding.h"
#include "xmltext.h"

#include <memory>

namespace Engine
{
    namespace
    {
        // Writes the low byte first whatever the machine's own order, as readU32 expects:
        // 0x01020304 becomes 04 03 02 01. Only the low 32 bits of the value are kept.
        void appendU32(std::string& out, size_t value)
        {
            const auto v = static_cast<uint32_t>(value);
            const char bytes[4] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
                                   static_cast<char>((v >> 16) & 0xff), static_cast<char>(v >> 24)};
            out.append(bytes, 4);
        }

        // The length counts bytes and no terminator follows, so a name may hold any byte.
        void appendName(std::string& out, const std::string& name)
        {
            appendU32(out, name.size());
            out += name;
        }

        void appendWide(std::string& out, const std::wstring& text)
        {
            const std::string units = wideToUtf16le(text);
            // The length counts UTF-16 units, not bytes: "ab" is written as 2 followed by four
            // bytes, and a character outside the basic plane counts as two.
            appendU32(out, units.size() / 2);
            out += units;
        }

        // The order of attributes, children and then text is the one readElement follows. A
        // child's name is written by its parent in front of it, so the name of the outermost
        // element is not stored at all.
        void appendElement(std::string& out, const cXML& element)
        {
            const XMLAttributes& attributes = element.getAttributesTable();
            appendU32(out, attributes.size());
            for (const auto& [name, value] : attributes)
            {
                appendName(out, name);
                appendWide(out, value);
            }
            appendU32(out, element.getChildrenTable().size());
            for (const auto& [name, child] : element.getChildrenTable())
            {
                appendName(out, name);
                appendElement(out, child);
            }
            appendWide(out, documentTextToWide(element.getText().data(), element.getText().size()));
        }
    }

    // The whole document is built in memory before the first write. A false result can still leave
    // part of it in the file.
    bool cXML::writeBinary(iFile* file, bool marker)
    {
        if (!file)
            return false;
        std::string bytes;
        if (marker)
            bytes += '>';
        appendElement(bytes, *this);
        size_t done = 0;
        while (done < bytes.size())
        {
            // A write may take fewer bytes than offered, so the loop goes on from where it
            // stopped. Zero counts as failure, or the loop would never end.
            uint32_t n = file->write(bytes.data() + done, static_cast<uint32_t>(bytes.size() - done));
            if (n == 0)
                return false;
            done += n;
        }
        return true;
    }

    bool cXML::saveBinary(const std::string& name)
    {
        iFileManager* files = iFileManager::getInstance();
        // Without a file manager the pointer is null and the save fails like one whose file could
        // not be created.
        std::unique_ptr<iFile> file(files ? files->createFile(name, true) : nullptr);
        if (!file)
            return false;
        // The close reports a new file it could not put in place only through the last-error text.
        getErrorString().clear();
        // The marker is written because parseContent tells the binary form from text by it.
        bool written = writeBinary(file.get(), true);
        file->close();
        return written && getErrorString().empty();
    }
}
