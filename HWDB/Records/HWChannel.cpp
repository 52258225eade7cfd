// THWChannel and THWEncoder: property declarations, display names, streaming; the I/O-type sets.
#include "HWDB/Records/HWChannel.h"

#include "Platform/Format.h"
#include "VAQData/Core/VAQDataTypes.h"
#include "VAQData/Properties/VAQPropertyDecl.h"

#include <initializer_list>

namespace Hwinfo_ns {

using namespace Bo_ns;

namespace {
THWIOTypeSet MakeSet(std::initializer_list<uint32_t> Members) {
    THWIOTypeSet Set;
    for (uint32_t Member : Members)
        Set.set(Member);
    return Set;
}
} // namespace

const THWIOTypeSet HWIOTypesDigital =
    MakeSet({1, 2, 12, 13, 14, 15, 16, 18, 19, 20, 21, 22, 23, 26, 36, 37, 47, 48, 49, 50, 51});
const THWIOTypeSet HWIOTypesAnalog = MakeSet({3, 4, 5, 6, 7, 24, 25, 27, 28, 38});
const THWIOTypeSet HWIOTypesMaxLevelIn = MakeSet({17});

// ---------------------------------------------------------------------------------------------
// THWChannel

THWChannel::THWChannel(IBlockObject* Parent) : THWInfo(Parent) {
    const ttyp Label(&ClassID_TBVarString2,
                     TVAQVarParam(TVAQPropertyData(u"IOChannel"), TVAQPropertyData(int32_t{255})));
    const ttyp Offset(dtkUInt16, uint16_t{0}, uint16_t{0}, uint16_t{32767});
    const ttyp Upto7(dtkUInt8, uint8_t{0}, uint8_t{0}, uint8_t{7});
    const ttyp Headroom(dtkInt8, int8_t{-9}, -127, 127);
    const ttyp MaxLevel(dtkInt8, int8_t{18}, -127, 127);
    TVAQPropertyInfoTypesEx Props[] = {
        PropHeld(u"Label", Label),
        PropBits<0, 15>(u"Offset", FWords[0], Offset),
        PropBits<15, 1>(u"IOFlag", FWords[0], ttypBits1),
        PropBits<16, 2>(u"Format", FWords[0], Upto7),
        PropBits<18, 6>(u"IOType", FWords[0], ttypBits6),
        PropBits<24, 2>(u"Dither", FWords[0], Upto7),
        PropBits<26, 1>(u"AES", FWords[0], ttypBits1),
        PropBits<28, 1>(u"OutputMode", FWords[0], ttypBits1),
        PropBits<29, 1>(u"SRC", FWords[0], ttypBits1),
        PropBits<0, 16>(u"Assoc", FWords[1], ttypUInt16),
        PropBits<16, 16>(u"Range", FWords[1], ttypUInt16),
        PropBits<0, 8>(u"Headroom", FWords[2], Headroom),
        PropBits<8, 8>(u"MaxLevel", FWords[2], MaxLevel),
        PropBits<16, 1>(u"Audiogroup", FWords[2], ttypBits1),
        PropBits<17, 1>(u"VAQHidden", FWords[2], ttypBits1),
        PropBits<24, 8>(u"ChGroup", FWords[2], ttypUInt8),
        PropBits<0, 16>(u"DisplayOrder", FWords[3], ttypUInt16),
    };
    AddProperties(Props);
}

UnicodeString THWChannel::GetDisplayName() {
    return GetPropText(u"Label", nullptr, u"");
}

int16_t THWChannel::DoIOObject(TBlockFilter* Filter) {
    AttachIOJob(Filter, GetValuesName(), 1, 0, 0, false);
    IOProperties(Filter, pgFixed, true);
    FinishIOJob(Filter);
    return Filter->GetResult();
}

// ---------------------------------------------------------------------------------------------
// THWEncoder

THWEncoder::THWEncoder(IBlockObject* Parent) : THWInfo(Parent) {
    TVAQPropertyInfoTypesEx Props[] = {
        PropHeld(u"Type", ttypUInt32),      PropHeld(u"Style", ttypUInt32),    PropHeld(u"X", ttypInt32),
        PropHeld(u"Y", ttypInt32),          PropHeld(u"IDOfType", ttypUInt32), PropHeld(u"Label", ttypText127),
        PropHeld(u"FixLabel", ttypText127), PropHeld(u"Assoc", ttypUInt32),
    };
    AddProperties(Props);
}

UnicodeString THWEncoder::GetDisplayName() {
    return Platform::Format(u"Encoder %d (Type=%d)", static_cast<int32_t>(GetID()), GetPropValue<int32_t>(u"Type"));
}

int16_t THWEncoder::DoIOObject(TBlockFilter* Filter) {
    return StreamNamedValues(Filter, {u"Type", u"Style", u"X", u"Y", u"IDOfType", u"Label", u"FixLabel", u"Assoc"},
                             "THWEncoder::DoIOObject");
}

} // namespace Hwinfo_ns
