// TConsoleNet and TConsoleNets: the consoles of a device, one per console unit, with the units mounted on them.
#pragma once

#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQPXData/Audio/SignalProvidingObject.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Intf/DeviceIntf.h"

#include <cstdint>
#include <memory>

namespace Bo_ns {
class TObjectsList;
}

namespace Pxd_ns {

class TBaseDevice;

// One console: the unit of the console category it stands for (not owned) and the part types of the console's
// configurable sub-parts. Its block id is the console unit's; it stores nothing but its block header.
class TConsoleNet : public TPXObject, public TVirtualMixerVirtualChild, public IConsoleNet {
public:
    static constexpr const char* ClassName = "Pxd_ns::TConsoleNet";
    // The part category of console units.
    static constexpr int32_t ConsoleCategory = 5;

    explicit TConsoleNet(Bo_ns::IBlockObject* Parent);
    ~TConsoleNet() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    const Bo_ns::TBBaseStringIntf* GetLabelObjectConst() override;
    Bo_ns::TBBaseStringIntf* GetLabelObject() override;
    UnicodeString GetTypeTag() override { return u"Console"; }
    UnicodeString GetLabel() override { return GetName(false); }
    // Renames the console unit; false without one.
    bool SetLabel(const UnicodeString& Text) override;
    UnicodeString GetDisplayName() override { return GetName(true); }
    bool BeforeHWInfoUpdate(int32_t OldVersion, int32_t NewVersion) override;
    // The console unit's name (short or long) when it has one, else "Console <id>".
    UnicodeString GetName(bool Long);
    using TPXObject::GetName;

    // ---- IConsoleNet
    // Null when the unit is not set or the device no longer holds it.
    IIOUnit* GetConsoleUnit() override;
    uint32_t CollectMountedUnits(IIOUnit* Unit, Bo_ns::TObjectsList& List, bool Include) override;
    IPXObject* AsProjectObject() override { return this; }
    IVirtualMixerVirtualChild* GetMixerChild() override { return this; }
    // Also the IVirtualMixerVirtualChild operation of the same name.
    bool SetMixerID(uint8_t Mixer) override;
    // A net brought back by an undo step takes its unit, and with it its mixer, first.
    uint8_t GetMixerID() override {
        if (FConsoleUnit == nullptr)
            GetConsoleUnit();
        return FMixerNumber;
    }

    void SetConsoleUnit(IIOUnit* Unit);
    // The console unit was renumbered: the net takes its new id.
    void ChangeUnitID(uint32_t NewID);
    // Fills the sub-part list anew from the hardware database's list "CONSOLESUBPART_CONFIGURABLE".
    void RefreshSubParts();
    Bo_ns::TObjectsList* GetSubParts() noexcept { return FSubParts.get(); }

private:
    bool IsConfigurableSubPart(uint32_t PartType);
    // Whether another net of the list is bound to the unit.
    bool IsUnitHeldElsewhere(IIOUnit* Unit);

    IIOUnit* FConsoleUnit = nullptr;
    // The console unit's block id when it was set: a unit that the device no longer holds under it is gone.
    uint32_t FConsoleUnitID = 0;
    std::unique_ptr<Bo_ns::TObjectsList> FSubParts;
};

// The device's list of console nets (block id 26, element name "ConsoleNet"). It is built from the device's units
// on the first walk; it streams its elements unless the filter carries flag 0x800.
class TConsoleNets : public TPXObjectVec, public IConsoleNets {
public:
    static constexpr uint32_t ValuesOnlyFlag = Bo_ns::bffValuesOnly;

    TConsoleNets(Bo_ns::IBlockObject* Parent, uint32_t ID);

    // Builds the list first when it is not built.
    Bo_ns::TBOIterator GetBegin() override;
    Bo_ns::TBOConstIterator GetCBegin() override;
    // Adds a console: a unit of the part type the constant "PartType.PT_CONSOLE_DUMMY" names, and answers its
    // net; null when the constant is undefined or the unit could not be made. The index is not used.
    Bo_ns::IBlockObject* Add(uint32_t Index) override;
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;

    // ---- IConsoleNets
    Bo_ns::IBOBaseVector* AsObjectVector() override { return this; }
    IConsoleNet* FindNetOfUnit(IIOUnit* Unit) override;
    void BuildNets(IIOUnit* Unit) override;
    void RemoveNetWithMountedUnits(IIOUnit* Unit) override;
    void RemoveNetOfUnit(IIOUnit* Unit) override;
    void UnitCategoryChanged(IIOUnit* Unit, int32_t New, int32_t Old) override;
    void SetUnitMixer(IIOUnit* Unit, uint8_t Mixer) override;
    bool ChangeNetID(uint32_t OldID, uint32_t NewID) override;

    bool IsBuilt() const noexcept { return FBuilt; }
    // Builds the list when it is not built yet.
    void EnsureBuilt();
    // The net at the index, or null.
    TConsoleNet* NetAt(uint32_t Index);

private:
    TBaseDevice* DeviceOf();
    TConsoleNet* AddNetFor(IIOUnit* Unit);

    TBaseDevice* FDevice = nullptr; // found on first use
    bool FBuilt = false;
    bool FBuilding = false;
};

// The part category of the unit (its hardware part's class); 0 when it has none.
int32_t UnitPartCategory(IIOUnit* Unit);

} // namespace Pxd_ns
