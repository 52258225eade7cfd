// THWProperty: values, streaming, the value's place in the configuration words and the "Blocks" list.
#include "HWDB/Records/HWProperty.h"

#include "HWDB/Expr/HWXMLAttr.h"
#include "VAQData/Properties/VAQPropertyDecl.h"

namespace Hwinfo_ns {

using namespace Bo_ns;

namespace {
// "BitSize" written by name keeps the record's own rule (SetBitSize): 32 is stored as 0, a wider
// value keeps its low five bits and answers that it did not fit.
int32_t WriteBitSize(void*, IVAQProperty* Property, const TVAQPropertyData& Value) {
    auto* Record = dynamic_cast<THWProperty*>(Property->GetOwner());
    if (Record == nullptr)
        return prUnsupported;
    return Record->SetBitSize(Value.AsUInt32()) == 0 ? prTaken : prNoFit;
}

// Shared by every record and never freed: descriptions may refer to it until the process ends.
tacc* BitSizeAccess() {
    static tacc* const Access = new tacc(tacc::WithWriteHook({&WriteBitSize, nullptr}));
    return Access;
}
} // namespace

THWProperty::THWProperty(IBlockObject* Parent) : THWInfo(Parent) {
    TVAQPropertyInfoTypesEx Props[] = {
        PropBits<0, 5>(u"DWIndex", FWord, ttypUInt32),
        PropBits<10, 5>(u"BitOfs", FWord, ttypUInt32),
        PropBits<15, 5>(u"BitSize", FWord, ttypUInt32, BitSizeAccess()),
        PropBits<21, 5>(u"Type", FWord, ttypUInt32),
        PropBits<27, 5>(u"DWCount", FWord, ttypUInt32),
        PropHeld(u"PropDefault", ttypUInt32),
        PropHeld(u"DataSource", ttypText127),
        PropHeld(u"PropText", ttypText127),
        PropHeld(u"GroupName", ttypText127),
        PropHeld(u"GroupText", ttypText127),
        PropHeld(u"FctBits", ttypUInt32),
        PropHeld(u"LinkCaName", ttypText127),
    };
    AddProperties(Props);
}

UnicodeString THWProperty::GetDisplayName() {
    return GetPropText(u"PropText", nullptr, u"");
}

int16_t THWProperty::DoIOObject(TBlockFilter* Filter) {
    return StreamNamedValues(Filter,
                             {u"DWIndex", u"BitOfs", u"BitSize", u"Type", u"DWCount", u"PropDefault", u"DataSource",
                              u"PropText", u"GroupName", u"GroupText", u"FctBits", u"LinkCaName"},
                             "THWProperty::DoIOObject");
}

int32_t THWProperty::GetBitSize() {
    const uint32_t Size = (FWord >> 15) & 31u;
    return Size != 0 ? static_cast<int32_t>(Size) : 32;
}

int32_t THWProperty::SetBitSize(uint32_t Size) noexcept {
    FWord = (FWord & ~(31u << 15)) | ((Size & 31u) << 15);
    return Size > 31u ? -2 : 0;
}

namespace {
uint32_t MaskOf(int32_t Width) {
    return Width >= 32 ? 0xFFFFFFFFu : ((1u << Width) - 1u);
}
} // namespace

uint32_t THWProperty::GetConfigValue(const uint32_t* Words, size_t Count) {
    const uint32_t Index = FWord & 31u;
    if (Words == nullptr || Index >= Count)
        return 0;
    const uint32_t Offset = (FWord >> 10) & 31u;
    return (Words[Index] >> Offset) & MaskOf(GetBitSize());
}

bool THWProperty::SetConfigValue(uint32_t* Words, size_t Count, uint32_t Value) {
    const uint32_t Index = FWord & 31u;
    if (Words == nullptr || Index >= Count)
        return false;
    const uint32_t Offset = (FWord >> 10) & 31u;
    const uint32_t Mask = MaskOf(GetBitSize()) << Offset;
    Words[Index] = (Words[Index] & ~Mask) | ((Value << Offset) & Mask);
    return true;
}

void THWProperty::ReadBlocks(const Platform::TXmlNode& Node) {
    const UnicodeString List = ReadXMLTextAttribute(Node, u"Blocks", UnicodeString());
    uint32_t Mask = 0;
    size_t Start = 0;
    while (Start <= List.size() && !List.empty()) {
        size_t End = List.find(u',', Start);
        if (End == UnicodeString::npos)
            End = List.size();
        std::u16string_view Item(List.data() + Start, End - Start);
        while (!Item.empty() && Item.front() == u' ')
            Item.remove_prefix(1);
        while (!Item.empty() && Item.back() == u' ')
            Item.remove_suffix(1);
        int32_t Number = 0;
        if (!Item.empty() && ParseXMLInteger(Item, Number))
            Mask |= FctBlockBit(Number);
        Start = End + 1;
    }
    SetPropValue(u"FctBits", Mask != 0 ? Mask : 1u);
}

} // namespace Hwinfo_ns
