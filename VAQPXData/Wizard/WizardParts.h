// The parts the wizard configuration helper's operations share: the key scheme's lookups, the wiring of units, the
// fit the wizard asks for and the one undoable edit around a change of the console.
#pragma once

#include "HWDB/Core/HWDBQueriesIntf.h"
#include "VAQData/Core/VAQPropertyData.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Intf/TFTIntf.h"
#include "VAQPXData/Wizard/WizardData.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <memory>
#include <vector>

namespace Pxd_ns::wizard_parts {

using namespace Bo_ns;

inline constexpr uint32_t LogProgress = TWizardData::LogProgress;
inline constexpr uint32_t LogResult = TWizardData::LogResult;
inline constexpr uint32_t LogWarning = TWizardData::LogWarning;

inline UnicodeString Prefix(uint32_t Mode) {
    return Platform::Format(u"WizMode%u_", Mode);
}

inline IVAQPropertyManager* PropsOf(IIOUnit* Unit) {
    IPXObject* Object = Unit != nullptr ? Unit->GetUnitPXObject() : nullptr;
    return Object != nullptr ? Object->AsPropertyManager() : nullptr;
}

inline uint32_t ReadUInt(IVAQPropertyManager* Manager, std::u16string_view Name) {
    TVAQPropertyData Value;
    if (Manager == nullptr || !Manager->GetPropData(Name, Value) || Value.GetKind() == pdkEmpty)
        return 0x7FFFFFFF;
    return Value.AsUInt32();
}

// The mode of the wizard data's property "WizMode" (255 without one).
inline uint8_t PropertyMode(TWizardData& Data) {
    return static_cast<uint8_t>(ReadUInt(&Data, u"WizMode") & 0xFF);
}

inline uint32_t TypeOf(IIOUnit* Unit) {
    return Unit != nullptr ? Unit->GetPartNumber() : 0;
}

inline uint16_t CorePort(const UnicodeString& Key) {
    return static_cast<uint16_t>(TWizardData::WizardConstant(Key + u"_Port"));
}

inline IIOUnit* UnitOfKey(IBaseDevice* Device, const UnicodeString& Key) {
    const int32_t ID = TWizardData::WizardConstant(Key + u"_ID");
    return Device != nullptr && ID > 0 ? Device->GetIOUnitByID(static_cast<uint32_t>(ID)) : nullptr;
}

inline IIOUnit* UnitAtCorePort(TWizardData& Data, const UnicodeString& Key) {
    const uint16_t Port = CorePort(Key);
    return Data.GetKACoreUnit() != nullptr && Port != 0 ? Data.GetKACoreUnit()->GetConnectedUnit(Port) : nullptr;
}

inline std::vector<uint16_t> InterfacesOf(IIOUnit* Unit) {
    std::vector<uint16_t> Ports;
    if (IPXHWDBPort* Port = GetHWDBPort())
        Port->ListPartInterfaces(Unit->GetPartNumber(), Unit->GetPartMode(), u"", Ports);
    return Ports;
}

// The unit's first free interface that may be wired to the target's port.
inline bool ConnectAt(IIOUnit* Unit, IIOUnit* Target, uint16_t Port) {
    if (Unit == nullptr || Target == nullptr || Port == 0)
        return false;
    for (uint16_t Own : InterfacesOf(Unit))
        if (Unit->GetConnectedUnit(Own) == nullptr && Unit->CanConnectPortTo(Own, Target, Port))
            return Unit->ConnectPort(Own, Target, Port, false);
    return false;
}

// The first free interface of P that the other unit has a fitting free interface for.
inline bool ConnectAny(IIOUnit* P, IIOUnit* Q) {
    if (P == nullptr || Q == nullptr)
        return false;
    for (uint16_t Own : InterfacesOf(P)) {
        if (P->GetConnectedUnit(Own) != nullptr)
            continue;
        const uint16_t Fitting =
            Q->FindCompatibleInterface(TUnitItemAddr(static_cast<uint16_t>(P->GetUnitBlockID()), Own));
        if (Fitting != 0)
            return P->ConnectPort(Own, Q, Fitting, false);
    }
    return false;
}

// The TFT view that the unit's "DefaultView" names, and the element of a view with the id; null when missing.
inline IPXObject* DefaultViewOf(IBaseDevice* Device, IIOUnit* Unit) {
    const uint32_t ID = ReadUInt(PropsOf(Unit), u"DefaultView");
    return Device != nullptr && ID != 0 && ID != 0x7FFFFFFF ? Device->GetTFTView(ID) : nullptr;
}
// The element of the view with the id: among a TFT view's controls (a view read from a file holds them there
// alone), else among the object's children.
inline IPXObject* ViewElement(IPXObject* View, int32_t ElementID) {
    if (auto* TFTView = View != nullptr && ElementID > 0 ? dynamic_cast<ITFTView*>(View) : nullptr)
        if (ITFTControl* Control = TFTView->GetControlByID(static_cast<uint32_t>(ElementID)))
            return Control->AsPXObject();
    IBlockObject* Object = View != nullptr && ElementID > 0 ? View->AsBlockObject() : nullptr;
    TBlockObjectList* Children = Object != nullptr ? Object->GetChildList() : nullptr;
    if (Children == nullptr)
        return nullptr;
    for (IBlockObject* Child : *Children)
        if (Child != nullptr && Child->GetID() == static_cast<uint32_t>(ElementID))
            return dynamic_cast<IPXObject*>(Child);
    return nullptr;
}

inline void RefreshDSPFitting(IBaseDevice* Device) {
    if (IFittingProcessor* Fitting = Device != nullptr ? Device->GetDSPFitter() : nullptr)
        Fitting->UpdateFitting();
}

// The fit the wizard asks for: the held state first, so that the run does not answer it stale.
inline void FitDevice(IBaseDevice* Device) {
    if (Device == nullptr)
        return;
    Device->ResetFittingState();
    Device->DoUpdateHWFitting(0);
}

// One edit of the project around a change of the wizard: undone as a whole, with the wizard data put back, unless it
// is committed.
class TWizardEdit {
public:
    // SaveUnits: the edit changes units, and the device's unit list is recorded before; otherwise only what the
    // project records itself is undone, and an edit that recorded nothing leaves no undo step. Without Recorded the
    // edit opens no undo operation (a failure puts back only the wizard data): what it writes is recorded only by an
    // operation already open around it.
    TWizardEdit(TWizardData& Data, const char16_t* Name, bool SaveUnits = true, bool Recorded = true)
        : FData(Data), FName(Name), FSaveUnits(SaveUnits) {
        FWasConfiguring = Data.IsConfiguring();
        FIDs = Data.SaveUnitIDs();
        FCopy = std::make_unique<TWizardData>(Data);
        FData.SetConfiguring(FWasConfiguring);
        IPXObject* Device =
            Data.GetWizardDevice() != nullptr ? dynamic_cast<IPXObject*>(Data.GetWizardDevice()) : nullptr;
        IPXProject* Project = Device != nullptr ? Device->GetProject() : nullptr;
        FUndo = Project != nullptr && Recorded ? Project->GetProjectUndoManager() : nullptr;
        if (FUndo != nullptr)
            FUndo->BeginEdit();
        if (FUndo != nullptr && SaveUnits) {
            // The device's unit list holds the units with their wiring and types; the device records its own
            // inserts and deletes besides.
            IIOUnit* Core = Data.GetKACoreUnit();
            IPXObject* CoreObject = Core != nullptr ? Core->GetUnitPXObject() : nullptr;
            IBlockObject* Units = CoreObject != nullptr ? CoreObject->AsBlockObject()->GetParent() : nullptr;
            FUndo->SaveObject(Units != nullptr ? Units : Device->AsBlockObject(), FName, UnicodeString(),
                              UnicodeString());
        }
    }
    ~TWizardEdit() {
        if (!FDone)
            Fail();
    }
    TWizardEdit(const TWizardEdit&) = delete;
    TWizardEdit& operator=(const TWizardEdit&) = delete;

    // The units changed: the device's held fitting state is dropped, so that its next read fits them.
    void Commit() {
        FDone = true;
        if (FUndo != nullptr)
            FUndo->EndEdit(FName);
        if (FSaveUnits && FData.GetWizardDevice() != nullptr)
            FData.GetWizardDevice()->ResetFittingState();
    }
    void Fail() noexcept {
        FDone = true;
        try {
            if (FUndo != nullptr)
                FUndo->UndoCurrent(FName);
            // The rolled-back units are objects of their own again: the copy finds them by their ids before its
            // properties, some of which read the units, are copied back.
            FCopy->RebindUnits(FIDs);
            FData.AssignFrom(*FCopy);
        } catch (...) {
            VAQLog(LogWarning, u"Wizard: %s could not be undone.", FName);
        }
        FData.SetConfiguring(FWasConfiguring);
        if (FSaveUnits && FData.GetWizardDevice() != nullptr)
            FData.GetWizardDevice()->ResetFittingState();
    }

private:
    TWizardData& FData;
    UnicodeString FName;
    bool FSaveUnits = true;
    bool FWasConfiguring = false;
    bool FDone = false;
    TWizardData::TUnitIDs FIDs;
    std::unique_ptr<TWizardData> FCopy;
    IUndoManager* FUndo = nullptr;
};

// The configuring state for the length of a scope.
class TConfiguring {
public:
    explicit TConfiguring(TWizardData& Data) : FData(Data) { FData.SetConfiguring(true); }
    ~TConfiguring() { FData.SetConfiguring(false); }
    TConfiguring(const TConfiguring&) = delete;
    TConfiguring& operator=(const TConfiguring&) = delete;

private:
    TWizardData& FData;
};

} // namespace Pxd_ns::wizard_parts
