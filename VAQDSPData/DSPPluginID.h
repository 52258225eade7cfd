// TDSPPluginID: the id of a DSP plug-in type, an 8-bit number value with a class identity and an edit-object part.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQData/Core/VAQClassInfo.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQData/Values/HexNum.h"

#include <cstdint>

namespace Vaqdspinfo_ns {

inline constexpr Bo_ns::TVAQClassID ClassID_TDSPPluginID{
    0x391E3859, 0x69D6, 0x4231, {0xB1, 0xDD, 0x39, 0x3E, 0x42, 0xF7, 0xF1, 0xA6}};

// The 8-bit plug-in type of a DSP plug-in, stored like a hexadecimal byte and shown by the type's
// catalogue name. Its edit-object part is what a listing of a vector of plug-in ids hands on; it is
// labelled with the number's text form.
class TDSPPluginID : public Bo_ns::THexNum<unsigned char>, public Bo_ns::IVAQClass, public Bo_ns::TVAQEditObject {
public:
    // Number 0.
    TDSPPluginID();
    explicit TDSPPluginID(unsigned char Number);
    TDSPPluginID(const TDSPPluginID& Other);
    // The class broker's form: number 0; parent and class info are not used.
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);
    static constexpr const char* ClassName = "Vaqdspinfo_ns::TDSPPluginID";
    TDSPPluginID& operator=(const TDSPPluginID& Other);
    ~TDSPPluginID() override;

    // The Name of the catalogue row of the plug-in type, else "(Unknown DSP Plugin: ID=" and the
    // number in decimal.
    virtual UnicodeString GetText();
    // A plug-in id is not set from a text: the value stays and the answer is false.
    virtual bool SetText(const UnicodeString&) { return false; }
    virtual void PluginIDHook() {}

    UnicodeString GetLabel() override;
    bool SetLabel(const UnicodeString&) override { return false; }
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject*) override { return 0; }
};

} // namespace Vaqdspinfo_ns
