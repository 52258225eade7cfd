// TBaseDSPPlugin: plug-in type and index, default words, parameter reads and writes through the catalogue, texts,
// stream.
#include "VAQDSPData/BaseDSPPlugin.h"

#include "Platform/Format.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQUtil/VAQSync.h"

namespace Vaqdspinfo_ns {

namespace {

constexpr uint32_t ZeroParmWord = 0;
constexpr uint32_t ProgramBusType = 3;

} // namespace

TBaseDSPPlugin::TBaseDSPPlugin(Bo_ns::IBlockObject* Parent)
    : TBlockObject(Parent, 0, false, 2),
      FWords(new Bo_ns::TBVVector<unsigned int>(this, WordsChildID, WordElemName, 0)) {}

TBaseDSPPlugin::~TBaseDSPPlugin() {
    delete FWords;
}

UnicodeString TBaseDSPPlugin::GetText() {
    const TDSPPluginInfo* Info = GetPluginInfo();
    if (Info == nullptr)
        return u"(Unknown)";
    return Platform::Format(u"%s %d", Info->Name, static_cast<int>(GetIndex()));
}

uint16_t TBaseDSPPlugin::GetPluginType() {
    return static_cast<uint16_t>(GetID() >> 8);
}

uint8_t TBaseDSPPlugin::GetIndex() {
    return static_cast<uint8_t>(GetID());
}

bool TBaseDSPPlugin::SetPluginType(uint16_t Type, uint8_t Index) {
    const uint32_t OldID = GetID();
    const uint32_t NewID = (uint32_t{Type} << 8) + Index;
    SetID(NewID, 0);
    bool Changed = OldID != NewID;
    const TDSPPluginInfo* Info = GetPluginInfo();
    if (Info == nullptr)
        return Changed;
    if (FWords->Size() != Info->WordCount) {
        FWords->Resize(Info->WordCount, 0);
        Changed = true;
    }
    for (uint32_t I = 0; I < Info->ParamCount; ++I) {
        if (SetParm(I, Info->Params[I].Default, false))
            Changed = true;
    }
    return Changed;
}

const uint32_t* TBaseDSPPlugin::GetParmWord(uint32_t WordIndex) {
    return &static_cast<const Bo_ns::TBVVector<unsigned int>*>(FWords)->Get(WordIndex, ZeroParmWord);
}

const uint32_t* TBaseDSPPlugin::GetParmWord(uint32_t WordIndex) const {
    return &static_cast<const Bo_ns::TBVVector<unsigned int>*>(FWords)->Get(WordIndex, ZeroParmWord);
}

bool TBaseDSPPlugin::SetParmWord(uint32_t WordIndex, uint32_t Value) {
    return FWords->Update(WordIndex, Value);
}

uint32_t TBaseDSPPlugin::WordNoLock(uint32_t WordIndex) const {
    return WordIndex < FWords->SizeNoLock() ? FWords->Begin()[WordIndex] : 0;
}

bool TBaseDSPPlugin::SetParm(uint32_t Index, int32_t Value, bool AllWords) {
    TDSPParamInfo Info{};
    if (!GetParmInfo(Index, Info))
        return false;
    const uint32_t Mask = DSPParamMask(Info);
    const uint32_t Encoded = DSPParamEncode(Info, Value) & Mask;
    uint32_t First = static_cast<uint32_t>(Info.Word);
    uint32_t Last = First;
    if (AllWords) {
        const TDSPPluginInfo* Row = GetPluginInfo();
        if (Row == nullptr || Row->WordCount == 0)
            return false;
        First = 0;
        Last = Row->WordCount - 1;
    } else if (Info.Word < 0) {
        return false;
    }
    bool Changed = false;
    for (uint32_t Word = First; Word <= Last; ++Word) {
        uint32_t Current = 0;
        {
            Vaqutil_ns::TBAutoLock Lock(FWords, 0, "VAQDSPData/BaseDSPPlugin SetParm");
            Current = WordNoLock(Word);
        }
        if ((Current & Mask) != Encoded && SetParmWord(Word, (Current & ~Mask) | Encoded))
            Changed = true;
    }
    return Changed;
}

int32_t TBaseDSPPlugin::GetParm(uint32_t Index) {
    TDSPParamInfo Info{};
    if (!GetParmInfo(Index, Info) || Info.Word < 0)
        return 0;
    Vaqutil_ns::TBAutoLock Lock(FWords, 0, "VAQDSPData/BaseDSPPlugin GetParm");
    return DSPParamDecode(Info, WordNoLock(static_cast<uint32_t>(Info.Word)));
}

bool TBaseDSPPlugin::GetParmInfo(uint32_t Index, TDSPParamInfo& Info) {
    const TDSPPluginInfo* Row = GetPluginInfo();
    if (Row == nullptr || Index >= Row->ParamCount)
        return false;
    Info = Row->Params[Index];
    return true;
}

uint32_t TBaseDSPPlugin::GetParamCount() {
    const TDSPPluginInfo* Row = GetPluginInfo();
    return Row != nullptr ? Row->ParamCount : 0;
}

UnicodeString TBaseDSPPlugin::GetParmText(uint32_t Index, bool WithName) {
    const int32_t Value = GetParm(Index);
    TDSPParamInfo Info{};
    if (GetParmInfo(Index, Info) && Info.Formatted)
        return FormatDSPParamValue(Info, Value, WithName, false);
    return Platform::Format(u"%d", Value);
}

UnicodeString TBaseDSPPlugin::GetBusMaskText(uint32_t Index) {
    const uint32_t Mask = static_cast<uint32_t>(GetParm(Index));
    const int32_t Group = static_cast<int32_t>(GetIndex()) - 1;
    UnicodeString Text;
    for (int32_t Column = 0; Column < 4; ++Column) {
        const int32_t First = Group * 32 + Column * 8 + 1;
        if (First > 48)
            break;
        Text += Platform::Format(u"Bus %d - %d: ", First, First + 7);
        for (int32_t Bit = 0; Bit < 8; ++Bit)
            Text += ((Mask >> (Column * 8 + Bit)) & 1) != 0 ? u'1' : u'0';
        Text += u' ';
    }
    return Text;
}

UnicodeString TBaseDSPPlugin::GetParmsText() {
    const uint32_t Count = GetParamCount();
    const bool BusMask = GetPluginType() == ProgramBusType;
    UnicodeString Text;
    for (uint32_t I = 0; I < Count; ++I) {
        if (I > 0)
            Text += u", ";
        Text += BusMask ? GetBusMaskText(I) : GetParmText(I, true);
    }
    return Text;
}

const TDSPPluginInfo* TBaseDSPPlugin::GetPluginInfo() {
    return GetDSPPluginInfo(GetPluginType());
}

int16_t TBaseDSPPlugin::DoIOObject(Bo_ns::TBlockFilter* Filter) {
    AttachIOJob(Filter, GetValuesName(), 1, 0, static_cast<uint16_t>(-1), false);
    FinishIOJob(Filter);
    if ((Filter->GetFlags() & Bo_ns::bffValuesOnly) == 0) {
        Bo_ns::IBlockObject* Words = FWords;
        Filter->DoIONamedBO(u"&Parameters", Words, 2);
    }
    return Filter->GetResult();
}

} // namespace Vaqdspinfo_ns
