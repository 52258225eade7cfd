// Test support of the expression evaluator: a record with properties of every kind the evaluator reads and writes.
#pragma once

#include "HWDB/Core/HWInfoObject.h"
#include "VAQData/Properties/VAQPropertyDecl.h"

#include <cstdint>

namespace parsertest {

using namespace Hwinfo_ns;

// A hardware record with integer, text, read-only and 4-bit properties. Named "Rec<id>" among the
// unique names when made with the unique-name flag.
class TEvalRecord : public THWInfo {
public:
    explicit TEvalRecord(IBlockObject* Parent = nullptr, uint32_t ID = 0, uint16_t BlockFlags = 0)
        : THWInfo(Parent, ID, BlockFlags) {
        using namespace Bo_ns;
        TVAQPropertyInfoTypesEx Props[] = {
            PropHeld(u"X", ttypInt32),       PropHeld(u"A", ttypInt32),
            PropHeld(u"B", ttypInt32),       PropHeld(u"MODE", ttypInt32),
            PropHeld(u"CH1MAX", ttypInt32),  PropBits<0, 4>(u"Small", FBits, ttypBits4),
            PropHeld(u"Label", ttypText127), PropMember(u"Fixed", FFixed, ttypInt32, tacc(tamDirect, tamNone)),
        };
        AddProperties(Props);
        SetElemName(u"Rec");
        SetID(ID, Bo_ns::sidQuiet); // inside a vector the element name comes without a unique name
    }
    int32_t Int(const char16_t* Name) { return GetPropValue<int32_t>(Name); }

    uint32_t FBits = 0;
    uint32_t FFixed = 42; // read-only
};

} // namespace parsertest
