// TPXLogicMonitorSet: a named set of logic ids of the project's logic monitor, whose live states the logic view shows.
#pragma once

#include "VAQData/Values/BVVector.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Intf/LogicIntf.h"

#include <cstdint>

namespace Pxd_ns {

// The ids (child id 2, "MonitoredLogicID") are of the project's register and may name logic sources
// of any device. The set declares no property; its label streams as "ObjectLabel".
class TPXLogicMonitorSet : public TPXObject, public IPXLogicMonitorSet {
public:
    static constexpr const char* ClassName = "Pxd_ns::TPXLogicMonitorSet";
    static constexpr uint32_t IDsChildID = 2;
    // The name every id of a set carries in messages.
    static constexpr const char16_t* IDName = u"Monitored LogicSource";

    explicit TPXLogicMonitorSet(Bo_ns::IBlockObject* Parent);
    ~TPXLogicMonitorSet() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // "Values" with "ObjectLabel", then "&LogicIDs" unless the filter streams values only; every id
    // is then named IDName.
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetTypeTag() override { return u"Logic Monitor Set"; }
    bool ListSearchProps(Bo_ns::TObjectsList& List) override;
    // A set may hold ids of every device of the project.
    bool CanReference(ILogicID*, ILogicID*) override { return true; }

    // ---- IPXLogicMonitorSet
    IPXObject* AsPXObject() override { return this; }
    Bo_ns::IBVBaseVector* GetLogicIDs() override { return FIDs; }

    Bo_ns::TBVIVector<TLogicID>& IDs() noexcept { return *FIDs; }

private:
    Bo_ns::TBVIVector<TLogicID>* FIDs; // owned child
};

} // namespace Pxd_ns
