// Writes the seed inputs of the binary32 data-set fuzz target (an empty set, a set with parts and every kind of record,
// its values-only form) into a folder.
#include "HWDB/DataSet/HWInfoRoot.h"
#include "HWDB/DataSet/HWRecordClasses.h"
#include "HWDB/Records/HWFctBlock.h"
#include "HWDB/Records/HWInterface.h"
#include "HWDB/Records/HWKeyLogic.h"
#include "HWDB/Records/HWPartInfo.h"
#include "HWDB/Records/HWPartMode.h"
#include "HWDB/Records/HWPatchRouting.h"
#include "HWDB/Records/HWRelations.h"
#include "HWDB/Records/HWResource.h"
#include "HWDB/Records/HWSignal.h"
#include "Platform/Streams.h"
#include "Platform/XmlDocument.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/StreamHeader.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/VAQDataInit.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace Hwinfo_ns;

namespace {

void Save(THWInfoRoot& Root, uint32_t Flags, const std::filesystem::path& File) {
    Platform::TMemoryStream Stream;
    {
        Bo_ns::TBinaryFilter32 Writer(&Stream, Flags, &Bo_ns::HWInfoFileVersion);
        Writer.Write(u"BO", &Root);
    }
    std::ofstream Out(File, std::ios::binary);
    Out.write(static_cast<const char*>(Stream.Memory()), Stream.Size());
}

template <class T>
T* Append(THWDBObjectVector* Vector, uint32_t ID) {
    auto* Record = dynamic_cast<T*>(Vector->Add(Bo_ns::InvalidIndex));
    Record->SetID(ID, Bo_ns::sidNotify);
    return Record;
}

void Fill(THWInfoRoot& Root) {
    THWInfoRootInfo Info;
    Info.Version = 0x07400102;
    Info.DataSource = hdsXMLImport;
    Info.Comment.SetText(u"seed");
    Root.SetRootInfo(Info);
    Root.AddDefine(u"PartType", u"FADER", 7);
    Root.GetRelations()->AddTerms(u"DATATYPES_FALLBACK", u"", u"FITTERREF");
    Root.GetRelations()->AddTerms(u"A", u"NS", u"B, C~2");
    for (int32_t Type : {7, 9}) {
        auto* Part = Append<THWPartInfo>(Root.GetParts(), static_cast<uint32_t>(Type));
        Part->SetTypeID(Type);
        Part->SetName(u"Part");
        Part->SetClass(14);
        for (uint32_t BlockID : {0u, 1u}) {
            THWFctBlock* Block =
                BlockID == 0 ? Part->GetDefaultFctBlock(0) : Append<THWFctBlock>(Part->GetFctBlocks(), 1);
            Block->SetConstValue(u"MAX", 8);
            Block->SetResourceValue(u"DSP", -2);
            Block->AddResourceRecord(hfcRules);
            for (uint32_t K = 1; K <= 3; ++K)
                Append<THWKeyInfo>(Block->GetContainer(hfcKeyInfo), K)->SetPropValue(u"Type", K);
            Append<THWLogic>(Block->GetContainer(hfcLogic), 1)->SetPropValue(u"Type", 29u);
            Append<THWPartCombi>(Block->GetContainer(hfcSubPart), 4)->SetPropValue(u"TypeID", 12u);
            Append<THWRouting>(Block->GetContainer(hfcRoutingTable), THWRouting::RoutingID(1, 2));
            auto* Signal = Append<THWSignal>(Block->GetContainer(hfcSignal), 1);
            Signal->SetPropValue(u"Type", 3u);
            Platform::TXmlDocument Channels;
            Channels.LoadXml(
                u"<SIGNAL><CHANNEL Name=\"L\" Offset=\"0\"/><CHANNEL Name=\"R\" Offset=\"1\" Range=\"1\"/></SIGNAL>");
            for (Platform::TXmlNode Channel = Channels.DocumentElement().FirstChild(); Channel;
                 Channel = Channel.NextSibling())
                Signal->AddChannel(Channel);
            auto* Port = Append<THWInterface>(Block->GetContainer(hfcInterface), 5);
            Port->SetPropValue(u"Name", UnicodeString(u"IN1"));
            Port->SetIFType(u"CAGEDOWN");
            Port->AddParam(4);
            Port->AddParam(6);
            Platform::TXmlDocument Resource;
            Resource.LoadXml(u"<RESOURCE Name=\"vcc\" Value=\"5\"/>");
            Port->AddResource(Resource.DocumentElement());
            Port->GetKeyValues()->AddTerms(u"OPTIONS", u"", u"A,B");
            Block->GetAutoConnects()->AddTerms(u"5", u"", u"7");
        }
        Append<THWPartMode>(Part->GetPartModes(), 1)->SetPropValue(u"ActiveFctBlockBits", 3u);
        Append<THWPatch>(Part->GetPatches(), 1);
        Part->CalcKeyAddressRange();
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path Folder = std::filesystem::absolute(argv[1]);
    std::filesystem::create_directories(Folder);
    Bo_ns::InitVAQData();
    Bo_ns::InitPropertyInfo();
    RegisterHWInfoTypes();
    {
        THWInfoRoot Empty(nullptr);
        Save(Empty, 0, Folder / "empty.bin");
        THWInfoRoot Full(nullptr);
        Fill(Full);
        Save(Full, 0, Folder / "dataset.bin");
        Save(Full, Bo_ns::bffValuesOnly, Folder / "values_only.bin");
    }
    UnregisterHWInfoTypes();
    Bo_ns::DeinitPropertyInfo();
    Bo_ns::DeinitVAQData();
    return 0;
}
