// What the printout tests share: the recorded calls of a kind, project global data that answers only what a test
// gives it, and a unit's port manager that reports only its part type.
#pragma once

#include "Components/Controls/Core/Printers/VAQRecordingPrinter.h"
#include "HWDB/Core/HWUnitPortManager.h"
#include "TestSupport/PXTestDoubles.h"
#include "VAQPXData/Intf/GlobalIntf.h"

#include <vector>

namespace printtest {

using namespace pxtest;

// The recorded calls of a kind on a page, in order.
inline std::vector<Vaqprint_ns::TPrintCall> CallsOf(const std::vector<Vaqprint_ns::TPrintCall>& Page,
                                                    Vaqprint_ns::TPrintCallKind Kind) {
    std::vector<Vaqprint_ns::TPrintCall> Found;
    for (const Vaqprint_ns::TPrintCall& Call : Page)
        if (Call.Kind == Kind)
            Found.push_back(Call);
    return Found;
}

// The project's global data with nothing in it; a test adds what it asks.
class TGlobalDataStub : public TPXObject, public IGlobalData {
public:
    explicit TGlobalDataStub(IBlockObject* Parent) : TPXObject(Parent, 90, false, 0) {}
    void InitSnapshotTypes() override {}
    IBOBaseVector* GetSnapshotTypes() override { return nullptr; }
    ILogicProviderID* GetGlobalLogicProvider() override { return nullptr; }
    IPotProviderID* GetGlobalPotProvider() override { return nullptr; }
    IBOBaseVector* GetDeviceLinks() override { return nullptr; }
    IBOBaseVector* GetGlobalResources() override { return nullptr; }
    IBOBaseVector* GetGlobalLogics() override { return nullptr; }
    IBOBaseVector* GetGlobalPots() override { return nullptr; }
    IBOBaseVector* GetGlobalLabels() override { return nullptr; }
    IColorPalettes* GetColorPalettes() override { return nullptr; }
    IBOBaseVector* GetFonts() override { return nullptr; }
    IBOBaseVector* GetCategories() override { return nullptr; }
    IAdministration* GetAdministration() override { return nullptr; }
    IPXDataHWInfo* GetDataHWInfo() override { return nullptr; }
    void ImportGlobalLogics(IGlobalData*, int32_t) override {}
    void InitAfterLoad() override {}
    uint32_t GetHWInfoVersion() override { return 0; }
    void SetHWInfoVersion(uint32_t) override {}
    uint32_t GetDeclinedHWInfoVersion() override { return 0; }
    void SetDefaults() override {}
    IGlobalLogic* GetOrAddGlobalLogic(uint32_t) override { return nullptr; }
    bool CanDeleteGlobalLogic(uint32_t) override { return false; }
    bool DeleteGlobalLogic(uint32_t) override { return false; }
    IEncoder* GetOrAddGlobalPot(uint32_t) override { return nullptr; }
    bool CanDeleteGlobalPot(uint32_t) override { return false; }
    bool DeleteGlobalPot(uint32_t) override { return false; }
    IGlobalLabel* GetOrAddGlobalLabel(uint32_t) override { return nullptr; }
    bool DeleteGlobalLabel(uint32_t) override { return false; }
    bool CanDeleteGlobalLabel(uint32_t) override { return false; }
    uint32_t FindFreeSubscriberID(uint32_t, uint32_t) override { return 0; }
    void ImportGlobalLogics(IGlobalData*, UnicodeString&) override {}
};

// A unit's port manager that reports its part type and nothing else.
class TPortManagerStub : public Hwinfo_ns::IUnitPortManager {
public:
    explicit TPortManagerStub(int32_t PartType) : Type(PartType) {}
    UnicodeString GetPortIFType(uint32_t) override { return {}; }
    UnicodeString GetConnectedIFType(uint32_t) override { return {}; }
    bool HasGaps() override { return false; }
    int32_t GetConstValue(const UnicodeString&, uint32_t) override { return 0; }
    int32_t GetUnitTypeID() override { return Type; }
    uint32_t GetUnitModeBits() override { return 0; }
    int32_t GetModeID() override { return 0; }
    Hwinfo_ns::IHWInterface* MapInterface(Hwinfo_ns::IHWInterface* I) override { return I; }
    Hwinfo_ns::IUnitPortManager* GetSubUnitPortManager(int32_t) override { return nullptr; }
    int64_t ListInterfacesOfType(const UnicodeString&, int32_t, int32_t) override { return 0; }
    const void* GetDeviceUnit() override { return nullptr; }
    bool CheckSpecialRule(const UnicodeString&, IUnitPortManager*, uint32_t) override { return true; }
    int32_t Type;
};

} // namespace printtest
