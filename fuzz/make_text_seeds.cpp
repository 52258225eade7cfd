// Writes the seed files of the XML and JSON fuzz targets: round-trip documents of the test tree and bad inputs. Run by
// hand only: fuzz_text_seeds <corpus folder>.
#include "VAQData/Filters/JSON/JSONFilter.h"
#include "VAQData/Filters/XML/XMLFilter.h"
#include "fuzz/FuzzTree.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

using namespace fuzztree;

namespace {

void Save(const std::filesystem::path& Path, uint8_t Selector, const std::string& Bytes) {
    std::ofstream Out(Path, std::ios::binary);
    Out.put(static_cast<char>(Selector));
    Out << Bytes;
}

template <class TFilter>
std::string Document(uint32_t Flags) {
    TNode Root(nullptr, 0x1234, vaqtest::TNodeShape{true});
    Root.Fill();
    Platform::TMemoryStream Stream;
    TFilter Filter(&Stream, Flags | bffKeepWriteTime, &FuzzVersion);
    Filter.Write(u"TST", &Root);
    return std::string(static_cast<const char*>(Stream.Memory()), static_cast<size_t>(Stream.Size()));
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path Xml = std::filesystem::path(argv[1]) / "xml";
    const std::filesystem::path Json = std::filesystem::path(argv[1]) / "json";
    std::filesystem::create_directories(Xml);
    std::filesystem::create_directories(Json);
    const std::string XmlFull = Document<Bo_ns::TXMLFilter>(0);
    Save(Xml / "valid-header", 0, XmlFull);
    Save(Xml / "valid-noheader", 1, Document<Bo_ns::TXMLFilter>(bffNoStreamHeader));
    Save(Xml / "bad-truncated", 0, XmlFull.substr(0, XmlFull.size() / 2));
    Save(Xml / "bad-empty", 0, "");
    Save(Xml / "bad-two-roots", 1, "<VAQ/><VAQ/>");
    Save(Xml / "bad-entity", 1, "<!DOCTYPE VAQ [<!ENTITY e \"x\">]><VAQ><TST>&e;</TST></VAQ>");
    Save(Xml / "bad-numbers", 1,
         "<VAQ><TST><BlockInfo><ID>abc</ID></BlockInfo><U8>300</U8><U32>0x</U32><I64>-0x5</I64>"
         "<Real>x</Real></TST></VAQ>");
    const std::string JsonFull = Document<Bo_ns::TJSONFilter>(0);
    Save(Json / "valid-header", 0, JsonFull);
    Save(Json / "valid-noheader", 1, Document<Bo_ns::TJSONFilter>(bffNoStreamHeader));
    Save(Json / "bad-truncated", 0, JsonFull.substr(0, JsonFull.size() / 2));
    Save(Json / "bad-empty", 0, "");
    Save(Json / "bad-trailing", 1, "{ \"TST\" : {} } x");
    Save(Json / "bad-types", 1,
         "{ \"TST\" : { \"BlockInfo\" : \"x\", \"U8\" : \"5\", \"U32\" : -1, \"I64\" : 7, \"Real\" : [], "
         "\"Values\" : { \"Value\" : 1 }, \"Leaves\" : [ 1, 2 ] } }");
    Save(Json / "valid-duplicates", 1, "{ \"TST\" : { \"U8\" : 1, \"U8\" : 2 } }");
    return 0;
}
