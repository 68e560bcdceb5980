// Times loading a large generated XML document through cXML against a plain expat parse of the
// same bytes with empty handlers; prints both (best of several runs) and their ratio.
#include "xml/xml.h"

#include <expat.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace
{
    // About 4 MB: nested groups of elements with attributes, text and some non-ASCII letters.
    std::string makeDocument()
    {
        std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<world name=\"bench\">\n";
        for (int group = 0; group < 5000; ++group)
        {
            text += "  <group id=\"" + std::to_string(group) + "\" kind=\"wave\">\n";
            for (int unit = 0; unit < 10; ++unit)
            {
                text += "    <unit type=\"tank_" + std::to_string(unit) + "\" speed=\"1.25\" health=\"" +
                        std::to_string(100 + unit) + "\" path=\"p" + std::to_string(group % 7) + "\">";
                text += unit % 3 == 0 ? "Caf\xC3\xA9 convoy &amp; escort" : "plain text";
                text += "</unit>\n";
            }
            text += "    <reward coins=\"50\" stars=\"1\"/>\n  </group>\n";
        }
        text += "</world>\n";
        return text;
    }

    void XMLCALL emptyStart(void*, const XML_Char*, const XML_Char**) {}
    void XMLCALL emptyEnd(void*, const XML_Char*) {}
    void XMLCALL emptyText(void*, const XML_Char*, int) {}

    double seconds(std::chrono::steady_clock::duration d)
    {
        return std::chrono::duration<double>(d).count();
    }
}

int main()
{
    const std::string text = makeDocument();

    // The tree's memory: what the heap hands out for the first document (the node pools are
    // still empty, so their blocks count too), against the input's size.
    size_t treeBytes = 0;
    {
        const size_t before = mallinfo2().uordblks;
        auto document = std::make_unique<Engine::cXML>(text.data(), text.size());
        treeBytes = mallinfo2().uordblks - before;
    }
    const int rounds = 40;
    int children = 0;
    double expatTime = 1e30;
    double cxmlTime = 1e30;
    double freeTime = 1e30;

    // The two loads alternate so that both meet the same machine load; each keeps its best.
    for (int round = 0; round < rounds; ++round)
    {
        auto start = std::chrono::steady_clock::now();
        XML_Parser parser = XML_ParserCreate(nullptr);
        XML_SetElementHandler(parser, emptyStart, emptyEnd);
        XML_SetCharacterDataHandler(parser, emptyText);
        if (XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1) != XML_STATUS_OK)
            std::fprintf(stderr, "expat failed\n");
        XML_ParserFree(parser);
        expatTime = std::min(expatTime, seconds(std::chrono::steady_clock::now() - start));

        start = std::chrono::steady_clock::now();
        auto document = std::make_unique<Engine::cXML>(text.data(), text.size());
        cxmlTime = std::min(cxmlTime, seconds(std::chrono::steady_clock::now() - start));

        // Freeing the tree is not part of loading; glibc merges the freed blocks at the next
        // large request, so that happens here too.
        children = document->getChildCount();
        start = std::chrono::steady_clock::now();
        document.reset();
        std::free(std::malloc(256 * 1024 - 64));
        freeTime = std::min(freeTime, seconds(std::chrono::steady_clock::now() - start));
    }

    std::printf("document: %.2f MB, %d groups, best of %d rounds\n",
                static_cast<double>(text.size()) / (1024.0 * 1024.0), children, rounds);
    std::printf("plain expat: %.2f ms\n", expatTime * 1000.0);
    std::printf("cXML:        %.2f ms\n", cxmlTime * 1000.0);
    std::printf("ratio expat_time / cxml_time: %.2f\n", expatTime / cxmlTime);
    std::printf("tree memory: %.2f MB, %.2fx the input (goal at most 3)\n", treeBytes / (1024.0 * 1024.0),
                double(treeBytes) / double(text.size()));
    std::printf("(freeing the cXML tree, not timed above: %.2f ms)\n", freeTime * 1000.0);
    return 0;
}
