// The web configuration of a console: properties, the configurations of its units and the stream form.
#include "VAQPXData/Devices/WebConfig.h"

#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXSharedTypes.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Devices/WebUnitConfig.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr const char16_t* WebConfigStreamOrder[] = {u"Enabled",           u"SnapMgr",
                                                    u"LabelsApp",         u"Password",
                                                    u"AuthSnapMgrBasic",  u"AuthSnapMgrBackup",
                                                    u"AuthLabelsFaderCh", u"AuthLabelsGlobal",
                                                    u"RESTAPI_On",        u"AuthFlexPNG",
                                                    u"RemoteApp",         u"AuthAppMaintenance",
                                                    u"AuthAppManagment",  u"AuthAppUserManagment"};

TVAQPropertyInfoTypesEx WebConfigGroups(TPXObject* Owner, const char16_t* Name) {
    if (GetClassBroker()->FindClassByName(UnicodeString(u"PX5_AUTHBITS")) != nullptr)
        return PropHeld(Name, ttyp(UnicodeString(u"PX5_AUTHBITS"), Owner, static_cast<IVAQPropertyManager*>(Owner)));
    return PropHeld(Name, ttypUInt32);
}

} // namespace

TWebConfig::TWebConfig(IBlockObject* Parent, uint32_t ID)
    : TPXXMLObject(Parent, ID, XMLClassKey, false, ClassKeyElemNameFlag),
      FUnitConfigs(FindPXClassID("TWebUnitConfig"), this, UnitConfigsID, u"WebUnitConfig", 0),
      FConsoleConfigs(FindPXClassID("TWebConsoleConfig"), this, ConsoleConfigsID, u"WebConsoleConfig", 0) {
    SetClassInfo(FindPXClassID("TWebConfig"));
    SetElemName(u"WEBCONFIG");
    TVAQPropertyInfoTypesEx Props[] = {
        PropBits<31, 1>(u"Enabled", FFlags, ttypUInt8),    PropBits<30, 1>(u"SnapMgr", FFlags, ttypUInt8),
        PropBits<29, 1>(u"LabelsApp", FFlags, ttypUInt8),  PropObject(u"Password", &FPassword),
        WebConfigGroups(this, u"AuthSnapMgrBasic"),        WebConfigGroups(this, u"AuthSnapMgrBackup"),
        WebConfigGroups(this, u"AuthLabelsFaderCh"),       WebConfigGroups(this, u"AuthLabelsGlobal"),
        PropBits<28, 1>(u"RESTAPI_On", FFlags, ttypUInt8), WebConfigGroups(this, u"AuthFlexPNG"),
        PropBits<27, 1>(u"RemoteApp", FFlags, ttypUInt8),  WebConfigGroups(this, u"AuthAppMaintenance"),
        WebConfigGroups(this, u"AuthAppManagment"),        WebConfigGroups(this, u"AuthAppUserManagment"),
    };
    static_assert(std::size(Props) == std::size(WebConfigStreamOrder));
    AddProperties(Props, std::size(Props), FixedPropGroup);
}

TWebConfig::~TWebConfig() {
    FConsoleConfigs.DeleteAll();
    FUnitConfigs.DeleteAll();
}

IVAQClass* TWebConfig::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TWebConfig(Parent, 0);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

bool TWebConfig::ListSearchProps(TObjectsList& List) {
    List.Clear();
    List.FromCommaText(u"Enabled");
    return true;
}

void TWebConfig::RecordUndo(TPXObjectVec& List, const char16_t* Caption) {
    if (IPXProject* Project = GetProject())
        if (IUndoManager* Undo = Project->GetProjectUndoManager())
            Undo->SaveObject(&List, Caption, u"", u"");
}

IBlockObject* TWebConfig::GetOrAdd(TPXObjectVec& List, uint32_t UnitID, bool WithViewSize) {
    IBlockObject* Found = List.GetByIDFast(UnitID);
    IBaseDevice* Device = GetDevice();
    IIOUnit* Unit = Device != nullptr ? Device->GetIOUnitByID(UnitID) : nullptr;
    if (Unit != nullptr && Found == nullptr) {
        RecordUndo(List, u"Add Web Unit");
        Found = List.Add(InvalidIndex);
        auto* Config = dynamic_cast<TPXObject*>(Found);
        IPXObject* UnitObject = Unit->GetUnitPXObject();
        if (Config != nullptr && UnitObject != nullptr) {
            // The unit's long name (a sub-unit's name follows its meta unit's).
            auto* IOUnit = dynamic_cast<TIOUnit*>(UnitObject);
            Config->SetPropValue(u"Caption", IOUnit != nullptr ? IOUnit->GetName(true) : UnitObject->GetName());
            if (WithViewSize) {
                auto* Context = UnitObject->AsClass();
                Config->SetPropValue(u"ViewWidth", static_cast<uint16_t>(UnitObject->GetConst(
                                                       u"RESOURCE.OPTIMAL_VIEW_WIDTH", Context, DefaultViewWidth, 0)));
                Config->SetPropValue(u"ViewHeight",
                                     static_cast<uint16_t>(UnitObject->GetConst(u"RESOURCE.OPTIMAL_VIEW_HEIGHT",
                                                                                Context, DefaultViewHeight, 0)));
            }
        }
    }
    if (Found != nullptr)
        Found->SetID(UnitID, sidNotify);
    return Found;
}

IWebUnitConfig* TWebConfig::GetWebUnitConfig(uint32_t UnitID) {
    return dynamic_cast<IWebUnitConfig*>(GetOrAdd(FUnitConfigs, UnitID, true));
}

IWebConsoleConfig* TWebConfig::GetWebConsoleConfig(uint32_t UnitID) {
    return dynamic_cast<IWebConsoleConfig*>(GetOrAdd(FConsoleConfigs, UnitID, false));
}

bool TWebConfig::DeleteWebConfigs(uint32_t UnitID) {
    bool Deleted = false;
    for (TPXObjectVec* List : {&FUnitConfigs, &FConsoleConfigs}) {
        IBlockObject* Found = List->GetByIDFast(UnitID);
        if (Found == nullptr)
            continue;
        RecordUndo(*List, u"Delete Web Unit");
        List->Delete(Found);
        Deleted = true;
    }
    return Deleted;
}

bool TWebConfig::RenumberWebUnitConfig(uint32_t OldID, uint32_t NewID) {
    IBlockObject* Found = FUnitConfigs.GetByIDFast(OldID);
    if (Found == nullptr || OldID == NewID)
        return true;
    if (FUnitConfigs.GetByIDFast(NewID) != nullptr)
        return false;
    Found->SetID(NewID, sidNotify);
    return true;
}

int16_t TWebConfig::DoIOObject(TBlockFilter* Filter) {
    StreamValuesBlock(Filter, [this](TBlockFilter* Sub) {
        IPropertyIOFilter* IO = Sub->GetPropertyIO();
        if (IO == nullptr)
            return;
        for (const char16_t* Name : WebConfigStreamOrder) {
            TVAQPropertyRef Ref = FindProperty(Name, false);
            if (Ref.IsValid() && IO->DoIOProperty(Ref.Get()) >= bfrFirstError)
                return;
        }
    });
    if ((Filter->GetFlags() & bffValuesOnly) != 0)
        return Filter->GetResult();
    IBlockObject* Units = &FUnitConfigs;
    Filter->DoIONamedBO(u"&WebUnitConfigs", Units, static_cast<int32_t>(UnitConfigsID));
    IBlockObject* Consoles = &FConsoleConfigs;
    return Filter->DoIONamedBO(u"&WebConsoleConfigs", Consoles, static_cast<int32_t>(ConsoleConfigsID));
}

} // namespace Pxd_ns
