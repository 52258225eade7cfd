// TWebUnitConfig and TWebConsoleConfig: how one I/O unit of a console is offered on the device's web interface, as a
// web view or as a web console with the console's description.
#pragma once

#include "VAQData/Values/BVarString2.h"
#include "VAQPXData/Base/PXXMLObject.h"
#include "VAQPXData/Intf/DeviceIntf.h"

#include <cstdint>

namespace Pxd_ns {

class IWebExportSource;

// The common part: the switches in the flag word and the unit found by the block id.
class TWebConfigBase : public TPXXMLObject {
public:
    TWebConfigBase(Bo_ns::IBlockObject* Parent, const UnicodeString& ClassKey);

    // The device's unit of this object's block id, or null.
    IIOUnit* GetIOUnit() override;
    bool ListSearchProps(Bo_ns::TObjectsList& List) override;

protected:
    // Streams the named properties, in order, inside "Values" (with the writer's extra values).
    template <class F>
    int16_t StreamValues(Bo_ns::TBlockFilter* Filter, std::initializer_list<const char16_t*> Names, F&& Extra);

    uint32_t FFlags = 0;
};

class TWebUnitConfig : public TWebConfigBase, public IWebUnitConfig {
public:
    static constexpr const char* ClassName = "Pxd_ns::TWebUnitConfig";
    static constexpr const char16_t XMLClassKey[] = u"TWebUnitConfig";

    explicit TWebUnitConfig(Bo_ns::IBlockObject* Parent);
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // "Values": the properties; written with the unit's mixer number as "MixerID" when the unit exists.
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;

    IPXObject* AsPXObject() override { return this; }
    IIOUnit* GetIOUnit() override { return TWebConfigBase::GetIOUnit(); }
};

class TWebConsoleConfig : public TWebConfigBase, public IWebConsoleConfig {
public:
    static constexpr const char* ClassName = "Pxd_ns::TWebConsoleConfig";
    static constexpr const char16_t XMLClassKey[] = u"TWebConsoleConfig";

    explicit TWebConsoleConfig(Bo_ns::IBlockObject* Parent);
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    // Before it is written the description is rebuilt.
    void BeforeIO(Bo_ns::TBlockFilter* Filter) override;

    // Rebuilds "Export" from the console unit and the hardware database's lists. Without the unit,
    // or when the text would be longer than "Export" holds, the previous text stays; the latter is
    // reported as a warning. True when the text was rebuilt.
    bool BuildExport();
    // The same over another view of the units (tests).
    bool BuildExport(IWebExportSource& Source);

    IPXObject* AsPXObject() override { return this; }
    IIOUnit* GetIOUnit() override { return TWebConfigBase::GetIOUnit(); }

private:
    // Derived data: rebuilt without a change record (the rebuild runs while the object is written,
    // also for an undo image).
    Bo_ns::TBVarString2 FExport;
};

} // namespace Pxd_ns
