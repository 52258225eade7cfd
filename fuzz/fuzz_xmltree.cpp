// The fuzz target of the XML tree's parse: any text (UTF-16 units of the bytes after the first, which chooses the
// prefix list) is prepared for undeclared prefixes and parsed; what parses must read back as text that parses to the
// same text again.
#include "Components/Controls/Qt/VAQTree/XMLTree.h"
#include "Platform/Exception.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size == 0 || Size > (1u << 20))
        return 0;
    static const std::vector<UnicodeString> Lists[4] = {{}, {u"vaq"}, {u"vaq", u" p ", u""}, {u"xmlns", u"a:b"}};
    const std::vector<UnicodeString>& Prefixes = Lists[Data[0] & 3];
    std::u16string Text((Size - 1) / 2, u'\0');
    if (!Text.empty())
        std::memcpy(Text.data(), Data + 1, Text.size() * 2);
    Platform::TPoint Pos;
    int32_t Code = 0;
    std::shared_ptr<Platform::TXmlDocument> Doc;
    try {
        Doc = Vaqtree_ns::TXMLTree::ParseXmlText(UnicodeString(Text), Prefixes, Pos, Code);
    } catch (const Platform::Exception&) {
        if (Code == 0 || Pos.x < 0 || Pos.y < 0) {
            std::fprintf(stderr, "a parse error without its code or with a negative position\n");
            std::abort();
        }
        return 0;
    }
    if (!Doc)
        return 0;
    const UnicodeString Once = Vaqtree_ns::TXMLTree::DocumentXml(*Doc, Prefixes);
    try {
        const auto Again = Vaqtree_ns::TXMLTree::ParseXmlText(Once, Prefixes, Pos, Code);
        if (!Again || Vaqtree_ns::TXMLTree::DocumentXml(*Again, Prefixes) != Once) {
            std::fprintf(stderr, "the text read back does not read back the same\n");
            std::abort();
        }
    } catch (const Platform::Exception& E) {
        std::fprintf(stderr, "the text read back does not parse: %s\n", E.what());
        std::abort();
    }
    return 0;
}
