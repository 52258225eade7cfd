// THWKeyInfo, THWLogic and THWPartCombi: values, texts and streaming.
#include "HWDB/Records/HWKeyLogic.h"

#include "Platform/Format.h"
#include "VAQData/Properties/VAQPropertyDecl.h"

namespace Hwinfo_ns {

using namespace Bo_ns;

namespace {
constexpr std::initializer_list<std::u16string_view> KeyValues = {
    u"Type",       u"X",     u"Y",          u"DefaultText",  u"KeyFctListLink", u"Name",
    u"StripMapID", u"Flags", u"DefaultFct", u"ConfigLocked", u"ConfigStr"};
constexpr std::initializer_list<std::u16string_view> PartCombiValues = {
    u"TypeID", u"PortID",  u"Unit2ID",  u"Port2ID",  u"KeyOffset", u"EncoderOffset", u"DisplayOffset",
    u"ModeID", u"PortIDB", u"Unit2IDB", u"Port2IDB", u"Label",     u"Options"};
} // namespace

THWKeyInfo::THWKeyInfo(IBlockObject* Parent) : THWInfo(Parent) {
    static THeldDeclaration<11> Declaration([] {
        return std::array<TVAQPropertyInfoTypesEx, 11>{
            PropHeld(u"Type", ttypUInt32),
            PropHeld(u"X", ttypInt32),
            PropHeld(u"Y", ttypInt32),
            PropHeld(u"DefaultText", ttypText127),
            PropHeld(u"KeyFctListLink", ttypText127),
            PropHeld(u"Name", ttypText127),
            PropHeld(u"StripMapID", ttypUInt32),
            PropHeld(u"Flags", ttypUInt32),
            PropHeld(u"DefaultFct", ttypUInt32),
            PropHeld(u"ConfigLocked", ttypUInt32),
            PropHeld(u"ConfigStr", ttypText4096),
        };
    });
    Declaration.DeclareOn(*this);
}

UnicodeString THWKeyInfo::GetDisplayName() {
    return Platform::Format(u"Key %d Type=%d, Text=%s", static_cast<int32_t>(GetID()), GetPropValue<int32_t>(u"Type"),
                            GetPropText(u"DefaultText", nullptr, u""));
}

int16_t THWKeyInfo::DoIOObject(TBlockFilter* Filter) {
    return StreamNamedValues(Filter, KeyValues, "THWKeyInfo::DoIOObject");
}

THWLogic::THWLogic(IBlockObject* Parent) : THWInfo(Parent) {
    const TVAQPropEvent TypeChange = PropEvent<&THWLogic::OnTypeChange>(this);
    TVAQPropertyInfoTypesEx Props[] = {
        PropHeld(u"Label", ttypText127),
        PropBits<0, 16>(u"Assoc", FWord, ttypUInt32),
        PropBits<22, 1>(u"FixedLabel", FWord, ttypUInt32),
        PropBits<23, 1>(u"Direction", FWord, ttypUInt32),
        PropBits<24, 8>(u"Type", FWord, ttypUInt32, tacc(TypeChange, TVAQPropEvent{})),
    };
    AddProperties(Props);
}

bool THWLogic::OnTypeChange(IVAQProperty*, const TVAQPropertyData&, const TVAQPropertyData& New, int32_t Event) {
    if (Event != tevBeforeChange)
        return true;
    const uint32_t Type = New.AsUInt32();
    const uint32_t Direction = (Type == 0 || Type == 128) ? 1u : 0u;
    const uint32_t FixedLabel = Type == 29 ? 1u : 0u;
    FWord = (FWord & ~((1u << 22) | (1u << 23))) | (FixedLabel << 22) | (Direction << 23);
    return true;
}

UnicodeString THWLogic::GetDisplayName() {
    return GetPropText(u"Label", nullptr, u"");
}

int16_t THWLogic::DoIOObject(TBlockFilter* Filter) {
    return StreamNamedValues(Filter, {u"Label", u"Assoc", u"FixedLabel", u"Direction", u"Type"},
                             "THWLogic::DoIOObject");
}

THWPartCombi::THWPartCombi(IBlockObject* Parent) : THWInfo(Parent) {
    static THeldDeclaration<13> Declaration([] {
        return std::array<TVAQPropertyInfoTypesEx, 13>{
            PropHeld(u"TypeID", ttypUInt32),        PropHeld(u"PortID", ttypUInt32),
            PropHeld(u"Unit2ID", ttypUInt32),       PropHeld(u"Port2ID", ttypUInt32),
            PropHeld(u"KeyOffset", ttypUInt32),     PropHeld(u"EncoderOffset", ttypUInt32),
            PropHeld(u"DisplayOffset", ttypUInt32), PropHeld(u"ModeID", ttypUInt32),
            PropHeld(u"PortIDB", ttypUInt32),       PropHeld(u"Unit2IDB", ttypUInt32),
            PropHeld(u"Port2IDB", ttypUInt32),      PropHeld(u"Label", ttypText127),
            PropHeld(u"Options", ttypUInt32),
        };
    });
    Declaration.DeclareOn(*this);
}

UnicodeString THWPartCombi::GetDisplayName() {
    return Platform::Format(u"SubPart %d (ID=%d)", GetPropValue<int32_t>(u"TypeID"), static_cast<int32_t>(GetID()));
}

int16_t THWPartCombi::DoIOObject(TBlockFilter* Filter) {
    return StreamNamedValues(Filter, PartCombiValues, "THWPartCombi::DoIOObject");
}

} // namespace Hwinfo_ns
