// The fuzz target of the expression evaluator: the first byte picks the flags and the operation, the rest is a UTF-16LE
// text evaluated or expanded against a fixed context.
#include "HWDB/DataSet/HWInfoRoot.h"
#include "HWDB/DataSet/HWRecordClasses.h"
#include "HWDB/Database/HWInfoDB.h"
#include "HWDB/Expr/StringParser.h"
#include "HWDB/tests/StringParserSupport.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/VAQDataInit.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace Hwinfo_ns;

// A data set with defines, a record with properties as the context, and one more record that is
// found by its unique name "REC3".
struct TFixedContext {
    TFixedContext() {
        Bo_ns::InitVAQData();
        Bo_ns::InitPropertyInfo();
        RegisterHWInfoTypes();
        IHWInfoDB* Database = CreateHWDB(u"HWInfo.vhi");
        auto* Root = dynamic_cast<THWInfoRoot*>(Database->AddDataSet());
        THWInfoRootInfo Info;
        Info.Version = 0x07400000;
        Info.DataSource = hdsXMLImport;
        Root->SetRootInfo(Info);
        Root->AddDefine(u"RESOURCE", u"MAX_FADER_CHS", 64);
        Root->AddDefine(u"PARTTYPE", u"CORE", 100);
        Root->AddDefine(u"", u"PLAIN", 3);
        Root->GetConsts()->RebuildNamespaces();
        Database->SelectDataSet(0x07400000);
        Context = new parsertest::TEvalRecord(nullptr, 7);
        Named = new parsertest::TEvalRecord(nullptr, 3, Bo_ns::bofUniqueName);
        // Everything goes again when the run ends, so the leak check sees only the inputs' effects.
        std::atexit([] {
            delete Fixed().Named;
            delete Fixed().Context;
            DestroyHWDB();
            Bo_ns::DeinitPropertyInfo();
            Bo_ns::DeinitVAQData();
        });
    }
    static TFixedContext& Fixed() {
        static TFixedContext* Instance = new TFixedContext();
        return *Instance;
    }
    parsertest::TEvalRecord* Context = nullptr;
    parsertest::TEvalRecord* Named = nullptr;
};

constexpr uint32_t FlagBits[] = {spfNoFunctions, spfNoAssign, spfAssignContextOnly, spfImported};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size == 0)
        return 0;
    TFixedContext& Fixed = TFixedContext::Fixed();
    const uint8_t Pick = Data[0];
    uint32_t Flags = 0;
    for (size_t Bit = 0; Bit < 4; ++Bit)
        if ((Pick & (2u << Bit)) != 0)
            Flags |= FlagBits[Bit];
    UnicodeString Text;
    for (size_t I = 1; I + 1 < Size; I += 2)
        Text.push_back(static_cast<char16_t>(Data[I] | (Data[I + 1] << 8)));
    IVAQClass* Context = (Pick & 0x20) != 0 ? nullptr : Fixed.Context;
    const UnicodeString Namespace = (Pick & 0x40) != 0 ? UnicodeString(u"PartType") : UnicodeString();

    if ((Pick & 1) == 0) {
        const int32_t Value = TStringParser::Evaluate(Context, Text, Namespace, Flags);
        if (Text.size() > StringParserMaxTextLength && Value != HWUndefined) {
            std::fprintf(stderr, "a text over the length cap was evaluated\n");
            std::abort();
        }
    } else {
        const UnicodeString Expanded = TStringParser::ExpandVariables(Context, Text, Namespace, Flags);
        if (Text.find_first_of(u"$^[") == UnicodeString::npos && Expanded != Text) {
            std::fprintf(stderr, "a text without variables changed in the expansion\n");
            std::abort();
        }
    }
    return 0;
}
