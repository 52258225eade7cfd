// TWebConfig: the web configuration of a console: the switches of its web functions, the web password, the user
// groups of each function, and the web unit and web console configurations of its units.
#pragma once

#include "VAQData/Values/Password.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Base/PXXMLObject.h"
#include "VAQPXData/Intf/DeviceIntf.h"

#include <cstdint>

namespace Pxd_ns {

// Each configuration carries the id of its unit as block id, so a unit has at most one of each
// kind. Without a device the configuration offers none; without a project it records no undo.
class TWebConfig : public TPXXMLObject, public IWebConfig {
public:
    static constexpr const char* ClassName = "Pxd_ns::TWebConfig";
    static constexpr const char16_t XMLClassKey[] = u"TDeviceWebConfig";
    static constexpr uint32_t UnitConfigsID = 2;
    static constexpr uint32_t ConsoleConfigsID = 3;
    static constexpr int32_t DefaultViewWidth = 213;
    static constexpr int32_t DefaultViewHeight = 135;

    TWebConfig(Bo_ns::IBlockObject* Parent, uint32_t ID);
    ~TWebConfig() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetTypeTag() override { return u"Web Config"; }
    bool ListSearchProps(Bo_ns::TObjectsList& List) override;

    // ---- IWebConfig
    IPXObject* AsPXObject() override { return this; }
    IWebUnitConfig* GetWebUnitConfig(uint32_t UnitID) override;
    IWebConsoleConfig* GetWebConsoleConfig(uint32_t UnitID) override;
    bool DeleteWebConfigs(uint32_t UnitID) override;
    Bo_ns::IBOBaseVector* GetWebUnitConfigs() override { return &FUnitConfigs; }
    Bo_ns::IBOBaseVector* GetWebConsoleConfigs() override { return &FConsoleConfigs; }
    bool RenumberWebUnitConfig(uint32_t OldID, uint32_t NewID) override;

private:
    // The configuration of the unit in the list, made when the device has the unit; null otherwise.
    Bo_ns::IBlockObject* GetOrAdd(TPXObjectVec& List, uint32_t UnitID, bool WithViewSize);
    void RecordUndo(TPXObjectVec& List, const char16_t* Caption);

    uint32_t FFlags = 0;
    // The web password: the derived number only, never the text.
    Bo_ns::TPassword FPassword;
    TPXObjectVec FUnitConfigs;
    TPXObjectVec FConsoleConfigs;
};

} // namespace Pxd_ns
