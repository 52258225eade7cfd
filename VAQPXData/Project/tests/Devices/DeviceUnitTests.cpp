// Tests of a device's part units and their cache, its limits, the kinded value, and its I/O units with their
// insertion, deletion, ordinals, key carriers and input logics.
#include "VAQPXData/Project/tests/Devices/DeviceTestSupport.h"

#include "TestSupport/LogCapture.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQPXData/Ids/Constants.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQUtil/VAQStringIniFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace deviceunittests {

namespace {

using namespace devicetest;

// The part definitions shared by the part-unit and limit tests: three routers of priorities 3, 1
// and 1, one of 255, a controller of type 501 and the option lists on the first router.
std::string RouterParts() {
    return DevicePart(10, {{"ROUTER_PRIORITY", 3}, {"MAX_MIXERS", 2}}) +
           DevicePart(11,
                      {{"ROUTER_PRIORITY", 1},
                       {"MAX_MIXERS", 4},
                       {"ALLOW_TALKBACK_VAV", 1},
                       {"ALLOW_LOGIC_EXCHANGE_VAV", 1},
                       {"MAX_DEVICE_GLOBAL_LOGICS_VAV", 7},
                       {"MAX_DEVICE_SEND_GLOBAL_LOGICS_VAV", 3}},
                      {{"ALLOW_BUS_TYPES_ENH", "0,2"},
                       {"ALLOW_BUS_FORMATS_ENH", "1"},
                       {"ALLOW_FIXED_PROC_ENH", "4,5,6"},
                       {"ALLOW_FADER_PROC_ENH", "9"}}) +
           DevicePart(12, {{"ROUTER_PRIORITY", 1}}) + DevicePart(13, {{"ROUTER_PRIORITY", 255}}) +
           DevicePart(501, {{"CONTROLLER_PRIORITY", 1}});
}

class DeviceUnits : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        Hardware = std::make_unique<vaqtest::THWDBSandbox>();
    }
    void TearDown() override {
        SetHWDBPort(&HWDB);
        Hardware.reset();
        DeviceTest::TearDown();
    }
    void ImportParts(const std::string& Version, const std::string& Parts) {
        ASSERT_TRUE(Hardware->Import(DeviceParts(Version, Parts)));
        SetHWDBPort(GetProcessHWDBPort());
    }
    std::unique_ptr<vaqtest::THWDBSandbox> Hardware;
};

// ---- the kinded value

TEST(DeviceKindedValue, AddAndAssignKeepKindsApart) {
    struct TCase {
        TKindedValue Start, Other;
        bool Add;
        TKindedValue Result;
    } Cases[] = {
        {{3, 1}, {5, 1}, true, {8, 1}},  {{3, 1}, {5, 4}, true, {3, 1}},  {{0x7FFFFFFF, 0}, {5, 4}, true, {5, 4}},
        {{3, 4}, {5, 4}, true, {5, 4}},  {{3, 1}, {7, 0}, false, {7, 0}}, {{3, 1}, {7, 4}, false, {3, 1}},
        {{3, 0}, {7, 3}, false, {7, 3}},
    };
    for (const TCase& Case : Cases) {
        TKindedValue Value = Case.Start;
        if (Case.Add)
            Value.Add(Case.Other);
        else
            Value.Assign(Case.Other);
        EXPECT_EQ(Value.Value, Case.Result.Value);
        EXPECT_EQ(Value.Kind, Case.Result.Kind);
    }
    TKindedValue Minimum{TKindedValue::NoCapacity, 3};
    EXPECT_TRUE(Minimum.IsNoCapacity());
    EXPECT_FALSE(Minimum.IsValidMinimum());
    Minimum.Set(4, 3);
    EXPECT_TRUE(Minimum.IsValidMinimum());
    EXPECT_FALSE(Minimum.IsValid());
    TKindedValue Sum{2, 1};
    EXPECT_TRUE(Sum.IsSum() && Sum.IsValid() && !Sum.HasFixedValue());
    Sum.Init();
    EXPECT_TRUE(Sum.IsUnset() && !Sum.IsValid());
}

// ---- part units

TEST_F(DeviceUnits, LowestPriorityPlaysTheRoleAndTheCacheFollowsDeletion) {
    ImportParts("0x0A000000", RouterParts());
    TBaseDevice* Device = AddDevice();
    AddUnits(*Device, {{1, 10}, {2, 11}, {3, 12}, {4, 13}});
    EXPECT_EQ(Device->GetPartUnit(u"ROUTER"), Device->GetIOUnit(2));
    EXPECT_EQ(Device->GetPartUnit(u"router"), Device->GetIOUnit(2)); // the key is upper-cased
    EXPECT_EQ(Device->GetRouterType(), 11u);
    ASSERT_TRUE(Device->DeleteIOUnit(2));
    EXPECT_EQ(Device->GetPartUnit(u"ROUTER"), Device->GetIOUnit(3));
    ASSERT_TRUE(Device->DeleteIOUnit(3));
    ASSERT_TRUE(Device->DeleteIOUnit(1));
    EXPECT_EQ(Device->GetPartUnit(u"ROUTER"), nullptr); // 255 never plays a role
    EXPECT_EQ(Device->GetControllerType(), 0u);
    Device->ClearPartUnitCache();
    EXPECT_EQ(Device->GetPartUnit(u"ROUTER"), nullptr);
}

// A unit made or given another type after the look-up takes the role over or gives it up; on a tie the order of
// the units decides, as in a search of them all.
TEST_F(DeviceUnits, TheRoleFollowsUnitsMadeOrRetypedAfterTheLookUp) {
    ImportParts("0x0A000000", RouterParts());
    TBaseDevice* Device = AddDevice();
    IBaseDevice* Notices = Device;
    // What a unit tells its device when it has been made or has changed its type.
    auto Add = [&](uint32_t ID, uint32_t Part) {
        AddUnits(*Device, {{ID, Part}});
        Notices->RefreshAfterUnitInit(Device->GetIOUnit(ID));
    };
    auto Retype = [&](uint32_t ID, uint32_t Part) {
        auto* Unit = dynamic_cast<TTestUnit*>(Device->GetIOUnit(ID));
        ASSERT_NE(Unit, nullptr);
        Unit->PartType = Part;
        Notices->RefreshAfterUnitInit(Unit);
    };
    Add(1, 13);
    EXPECT_EQ(Device->GetPartUnit(u"ROUTER"), nullptr);
    const struct {
        bool Retyped;
        uint32_t ID, Part, Router;
    } Steps[] = {
        {false, 2, 10, 2}, // the first to play the role
        {false, 3, 11, 3}, // a lower priority takes it over
        {false, 4, 12, 3}, // the same priority: the first unit keeps it
        {true, 3, 13, 4},  // the unit that played it gives it up
        {true, 1, 11, 1},  // the same priority on a unit before it
        {true, 2, 13, 1},  // another unit's change leaves it
    };
    for (const auto& Step : Steps) {
        if (Step.Retyped)
            Retype(Step.ID, Step.Part);
        else
            Add(Step.ID, Step.Part);
        EXPECT_EQ(Device->GetPartUnit(u"ROUTER"), Device->GetIOUnit(Step.Router)) << Step.ID << " " << Step.Part;
        Device->ClearPartUnitCache();
        EXPECT_EQ(Device->GetPartUnit(u"ROUTER"), Device->GetIOUnit(Step.Router)) << "searched";
    }
}

// A unit's defines come from the function blocks of its current mode, also when the part's mode ids
// are not their function-block bits: mode 1 runs block 1 (bits 2), mode 2 block 0 (bits 1).
TEST_F(DeviceUnits, DefinesFollowTheModeOfTheUnitWhateverItsModeID) {
    const std::string Crossed =
        "<PART typeid=\"20\" name=\"P20\"><DEFAULTMODE> 1 </DEFAULTMODE>"
        "<PARTMODE ID=\"1\" NAME=\"Wide\" ACTIVEFCTBLOCKS=\"1\"/><PARTMODE ID=\"2\" NAME=\"Narrow\" "
        "ACTIVEFCTBLOCKS=\"0\"/>"
        "<FUNCTIONBLOCK ID=\"0\" NAME=\"B0\"><DEFINES><RESOURCE Name=\"ROUTER_PRIORITY\" Value=\"9\"/></DEFINES>"
        "</FUNCTIONBLOCK><FUNCTIONBLOCK ID=\"1\" NAME=\"B1\"><DEFINES><RESOURCE Name=\"ROUTER_PRIORITY\" Value=\"1\"/>"
        "</DEFINES></FUNCTIONBLOCK></PART>";
    ImportParts("0x0A000000", Crossed + DevicePart(21, {{"ROUTER_PRIORITY", 5}}));
    TBaseDevice* Device = AddDevice();
    AddUnits(*Device, {{1, 20}, {2, 21}});
    // The unit answers its mode word (its function-block bits) as a unit does.
    auto* Unit = dynamic_cast<TTestUnit*>(Device->GetIOUnit(1));
    ASSERT_NE(Unit, nullptr);
    const struct {
        uint32_t ModeBits;
        int32_t Priority;
        uint32_t RouterID;
    } Cases[] = {{2, 1, 1}, {1, 9, 2}};
    for (const auto& Case : Cases) {
        Unit->PartMode = Case.ModeBits;
        Device->ClearPartUnitCache();
        EXPECT_EQ(GetProcessHWDBPort()->GetPartDefine(20, Unit->GetPartMode(), u"RESOURCE.ROUTER_PRIORITY").Value,
                  Case.Priority)
            << Case.ModeBits;
        EXPECT_EQ(Device->GetPartUnit(u"ROUTER"), Device->GetIOUnit(Case.RouterID)) << Case.ModeBits;
    }
}

TEST_F(DeviceUnits, OlderDatabasesLetUnitOnePlayTheRole) {
    ImportParts("0x09620000", DevicePart(20, {}) + DevicePart(21, {}));
    TBaseDevice* Device = AddDevice();
    AddUnits(*Device, {{1, 20}, {2, 21}});
    EXPECT_EQ(Device->GetPartUnit(u"ROUTER"), Device->GetIOUnit(1));
    EXPECT_EQ(Device->GetPartUnit(u"CONTROLLER"), Device->GetIOUnit(1));
}

TEST_F(DeviceUnits, ControllerDecidesTheConstantsTableSection) {
    ImportParts("0x0A000000", RouterParts());
    const std::string Text = "[Default]\nMAX_FADERS=8\n[501]\nMAX_FADERS=24\n";
    TConstants Constants(Vaqutil_ns::TStringIniFile(Text.data(), static_cast<int>(Text.size()), false));
    IConstantsTable* Previous = GetConstantsTable();
    SetConstantsTable(&Constants);
    TBaseDevice* Device = AddDevice();
    EXPECT_EQ(Device->GetConst(u"RESOURCE.MAX_FADERS", nullptr, 0, 0), 8);
    AddUnits(*Device, {{1, 501}});
    EXPECT_EQ(Device->GetControllerType(), 501u);
    EXPECT_EQ(Device->GetConst(u"RESOURCE.MAX_FADERS", nullptr, 0, 0), 24);
    SetConstantsTable(Previous);
}

// ---- limits

TEST_F(DeviceUnits, LimitsReadTheRouterConstantsAndLists) {
    ImportParts("0x0A000000", RouterParts());
    TBaseDevice* Device = AddDevice();
    // Without a ROUTER: no bus types, formats or processing lists.
    EXPECT_FALSE(Device->IsBusTypeAllowed(0));
    EXPECT_FALSE(Device->IsBusFormatAllowed(1, 3));
    TObjectsList List;
    List.push_back(TListObject(1, u"stale", 1));
    EXPECT_EQ(Device->ListAllowedFixedProcessings(List), 0u);
    EXPECT_TRUE(List.empty());

    AddUnits(*Device, {{1, 11}});
    EXPECT_EQ(Device->GetMaxMixers(), 4);
    EXPECT_TRUE(Device->AllowTalkback());
    EXPECT_FALSE(Device->AllowTalkbackMatrix());
    EXPECT_FALSE(Device->AllowResource());
    EXPECT_EQ(Device->GetMaxDeviceGlobalLogics(false), 7);
    EXPECT_EQ(Device->GetMaxDeviceGlobalLogics(true), 3);
    EXPECT_TRUE(Device->AllowLogicExchange(false));
    EXPECT_FALSE(Device->AllowLogicExchange(true));
    // Switching it on needs a free logic sender in the project.
    Table.Values[u"MAX_LOGIC_SENDERS"] = 1;
    Device->SetPropValue(u"SendLogicControl", uint8_t{1});
    EXPECT_TRUE(Device->AllowLogicExchange(true));
    EXPECT_FALSE(Device->AllowAudioNetwork());

    EXPECT_TRUE(Device->IsBusTypeAllowed(2));
    EXPECT_FALSE(Device->IsBusTypeAllowed(1));
    EXPECT_TRUE(Device->IsBusFormatAllowed(1, 0));
    EXPECT_FALSE(Device->IsBusFormatAllowed(0, 0));
    EXPECT_TRUE(Device->IsBusFormatAllowed(0, 3));
    EXPECT_TRUE(Device->IsBusFormatAllowed(1, 3));
    EXPECT_FALSE(Device->IsBusFormatAllowed(2, 3));
    EXPECT_FALSE(Device->IsBusFormatAllowed(1, 4));
    EXPECT_EQ(Device->ListAllowedFixedProcessings(List), 3u);
    EXPECT_EQ(List[2].tag, 6u);
    EXPECT_EQ(Device->ListAllowedFaderProcessings(List), 1u);
}

TEST_F(DeviceUnits, LargeOptionListsAndUnknownPartsAreHandled) {
    std::string Terms;
    for (int I = 0; I < 10000; ++I)
        Terms += (I != 0 ? "," : "") + std::to_string(I);
    ImportParts("0x0A000000", DevicePart(30, {{"ROUTER_PRIORITY", 1}}, {{"ALLOW_FIXED_PROC_ENH", Terms.c_str()}}));
    TBaseDevice* Device = AddDevice();
    AddUnits(*Device, {{1, 30}, {2, 777}}); // the database lacks part 777
    TObjectsList List;
    EXPECT_EQ(Device->ListAllowedFixedProcessings(List), 10000u);
    EXPECT_EQ(Device->GetRouterType(), 30u);
}

// ---- units

TEST_F(DeviceUnits, InsertTakesTheLowestFreeIdAndRefusesTakenIds) {
    TBaseDevice* Device = AddDevice();
    AddUnits(*Device, {{1, 5}, {2, 5}, {4, 5}});
    IIOUnit* Made = Device->InsertIOUnit(5, 0, 0, 0, nullptr, nullptr, nullptr);
    ASSERT_NE(Made, nullptr);
    EXPECT_EQ(Made->GetUnitBlockID(), 3u);
    vaqtest::TLogCapture Log(0x2006);
    for (uint32_t Taken : {2u, 4u})
        EXPECT_EQ(Device->InsertIOUnit(5, Taken, 0, 0, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(Device->InsertIOUnit(5, 0x10000, 0, 0, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(Device->GetIOUnits()->Size(), 4u);
    EXPECT_NE(Device->InsertIOUnit(5, 65535, 0, 0, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(Device->GetWidescreenMarker(), TBaseDevice::WidescreenUnknown);
}

TEST_F(DeviceUnits, PackageMembersGetTheirIdsAndFailedTypesAreUndone) {
    TBaseDevice* Device = AddDevice();
    AddUnits(*Device, {{1, 5}});
    const uint16_t Package = 1, Component = 7, Child = 9;
    auto* AsComponent = dynamic_cast<TTestUnit*>(Device->InsertIOUnit(6, 0, 0, 0, &Component, nullptr, &Package));
    auto* AsChild = dynamic_cast<TTestUnit*>(Device->InsertIOUnit(6, 0, 0, 0, nullptr, &Child, &Package));
    ASSERT_NE(AsComponent, nullptr);
    ASSERT_NE(AsChild, nullptr);
    EXPECT_EQ(AsComponent->PackageID, 1);
    EXPECT_EQ(AsComponent->ComponentID, 7);
    EXPECT_EQ(AsChild->ChildID, 9);
    EXPECT_EQ(Unit(*Device, 1)->Components.size(), 1u);
    EXPECT_EQ(Unit(*Device, 1)->Children.size(), 1u);
    // Without component or child id the package id is not set.
    auto* Plain = dynamic_cast<TTestUnit*>(Device->InsertIOUnit(6, 0, 0, 0, nullptr, nullptr, &Package));
    ASSERT_NE(Plain, nullptr);
    EXPECT_EQ(Plain->PackageID, 0);

    vaqtest::TLogCapture Log(0x2006);
    EXPECT_EQ(Device->InsertIOUnit(TTestUnit::FailingPart, 0, 0, 0, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(Device->GetIOUnits()->Size(), 4u);
    EXPECT_EQ(Log.With(u"Deleting Unit (5) Ptr(").size(), 1u);
    EXPECT_EQ(Log.With(u"due to failed SetTypeID()").size(), 1u);
}

TEST_F(DeviceUnits, DeleteOfAMissingUnitLogsANullUnit) {
    TBaseDevice* Device = AddDevice();
    AddUnits(*Device, {{1, 5}});
    vaqtest::TLogCapture Log(0x2006);
    EXPECT_FALSE(Device->DeleteIOUnit(9));
    EXPECT_EQ(Log.With(u"Delete Unit (9) Ptr(").size(), 1u);
    EXPECT_TRUE(Device->DeleteIOUnit(1));
    EXPECT_EQ(Device->GetIOUnits()->Size(), 0u);
    EXPECT_FALSE(Device->DeleteIOUnit(0u));
    EXPECT_FALSE(Device->DeleteIOUnit(65535));
}

TEST_F(DeviceUnits, UndoCaptionsOfUnitChanges) {
    TBaseDevice* Device = AddDevice();
    IUndoManager* Undo = Root->GetUndoManager();
    auto Captions = [Undo] {
        std::u16string Text;
        if (auto* Step = static_cast<TUndoStep*>(Undo->GetLastStep()))
            for (const auto& Saved : Step->SavedObjects)
                Text += std::u16string(Saved->Description) + u"|";
        return Text;
    };
    Undo->BeginEdit();
    AddUnits(*Device, {{1, 5}});
    EXPECT_NE(Captions().find(u"Insert IOUnit"), std::u16string::npos) << UnicodeString(Captions()).ToUtf8();
    Undo->EndEdit(u"Insert");
    Undo->BeginEdit();
    Device->DeleteIOUnit(1);
    EXPECT_NE(Captions().find(u"Delete IOUnit"), std::u16string::npos) << UnicodeString(Captions()).ToUtf8();
    Undo->EndEdit(u"Delete");
}

TEST_F(DeviceUnits, DelUnitsKeepsMountedUnits) {
    TBaseDevice* Device = AddDevice();
    AddUnits(*Device, {{1, 5}, {2, 5}, {3, 5}, {4, 5}});
    Unit(*Device, 2)->Mounted = true;
    Unit(*Device, 4)->Mounted = true;
    Device->DelUnits();
    EXPECT_EQ(Device->GetIOUnits()->Size(), 2u);
    EXPECT_NE(Device->GetIOUnit(2), nullptr);
    EXPECT_NE(Device->GetIOUnit(4), nullptr);
}

TEST_F(DeviceUnits, OrdinalsAndCountsByTypeAndMixer) {
    TBaseDevice* Device = AddDevice();
    AddUnits(*Device, {{1, 5}, {2, 6}, {3, 5}, {4, 5}, {5, 5}});
    Unit(*Device, 1)->Mixer = 0;
    Unit(*Device, 3)->Mixer = 1;
    Unit(*Device, 4)->Mixer = 1;
    Unit(*Device, 5)->Reserved = true;
    uint32_t Count = 0;
    EXPECT_EQ(Device->GetUnitOrdinal(Device->GetIOUnit(4), 255, Count), 3u);
    EXPECT_EQ(Count, 3u); // the reserved unit is left out
    EXPECT_EQ(Device->GetUnitOrdinal(Device->GetIOUnit(4), 1, Count), 2u);
    EXPECT_EQ(Count, 2u);
    EXPECT_EQ(Device->GetUnitOrdinal(nullptr, 255, Count), 0u);
    EXPECT_EQ(Count, 0u);
    EXPECT_EQ(Device->CountUnitsOfType(5, 255), 4u);
    EXPECT_EQ(Device->CountUnitsOfType(5, 1), 2u);
    EXPECT_EQ(Device->CountUnitsOfType(7, 255), 0u);
}

// A unit whose part gives it a controller domain.
class TDomainUnit : public TTestUnit {
public:
    using TTestUnit::TTestUnit;
    static IVAQClass* Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
        auto* Made = new TDomainUnit(Parent);
        ClassInfo = Made->GetClassInfo();
        return static_cast<TPXObject*>(Made);
    }
    int32_t GetConst(std::u16string_view Key, IVAQClass*, int32_t Default, uint32_t) override {
        return Key == u"RESOURCE.CONTROLLER_DOMAIN" ? Domain : Default;
    }
    int32_t Domain = 0;
};

TEST_F(DeviceUnits, DomainUnitsShareThePartUnitsDomain) {
    GetClassBroker()->Unregister(UnitClass);
    GetClassBroker()->Register(UnitClass, &TDomainUnit::Create, "deviceunittests::TDomainUnit");
    TBaseDevice* Device = AddDevice();
    AddUnits(*Device, {{1, 5}, {2, 6}, {3, 6}, {4, 6}, {5, 6}, {6, 7}});
    const int32_t Domains[] = {2, 2, 0, 3, 2, 0x7FFFFFFA};
    for (uint16_t ID = 1; ID <= 6; ++ID)
        dynamic_cast<TDomainUnit*>(Device->GetIOUnit(ID))->Domain = Domains[ID - 1];
    Unit(*Device, 5)->Reserved = true;
    const auto Listed = [&](uint16_t ID) {
        std::vector<uint32_t> IDs;
        std::vector<IIOUnit*> Units;
        EXPECT_TRUE(Device->ListDomainUnits(Device->GetIOUnit(ID), u"RESOURCE.CONTROLLER_DOMAIN", Units));
        for (IIOUnit* Member : Units)
            IDs.push_back(Member->GetUnitBlockID());
        return IDs;
    };
    EXPECT_EQ(Listed(1), (std::vector<uint32_t>{1, 2})); // the reserved unit is left out
    EXPECT_EQ(Listed(4), (std::vector<uint32_t>{4}));
    // Without a domain (none, or the not-found marker) the part unit is a domain of its own.
    EXPECT_EQ(Listed(3), (std::vector<uint32_t>{3}));
    EXPECT_EQ(Listed(6), (std::vector<uint32_t>{6}));
    std::vector<IIOUnit*> Units;
    EXPECT_FALSE(Device->ListDomainUnits(nullptr, u"RESOURCE.CONTROLLER_DOMAIN", Units));
    EXPECT_TRUE(Units.empty());
}

// ---- key carriers and input logics

class TKeyMixer : public TPXObject, public IVirtualMixer {
public:
    explicit TKeyMixer(IBlockObject* Parent) : TPXObject(Parent, 0, false, 0) {}
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
    uint8_t GetMixerNumber() override { return static_cast<uint8_t>(GetID()); }
    IBlockObject* GetContainerNode(IBlockObject*) override { return nullptr; }
    IBlockObject* GetUnitNode() override { return nullptr; }
    IBlockObject* AsMixerBlockObject() override { return this; }
    IKeyCarrier* GetMixerKeyCarrier() override { return &Carrier; }
    TTestKeyCarrier Carrier;
};

TEST_F(DeviceUnits, KeyCarriersOfUnitsAndMixersInOrder) {
    TBaseDevice* Device = AddDevice();
    AddUnits(*Device, {{1, 5}, {2, 5}, {3, 5}, {4, 5}});
    TTestKeyCarrier Carriers[4];
    const uint32_t Types[] = {1, 3, 2, 1};
    for (uint32_t I = 0; I < 4; ++I) {
        Unit(*Device, I + 1)->CarrierType = Types[I];
        Unit(*Device, I + 1)->Carrier = &Carriers[I];
        Unit(*Device, I + 1)->Mixer = I == 3 ? 2 : 0;
    }
    auto* Mixer = new TKeyMixer(Device->GetVirtualMixers());
    Device->GetVirtualMixers()->InsertElem(InvalidIndex, Mixer, false);
    Mixer->SetID(0, sidNotify);

    EXPECT_EQ(Device->CountKeyCarriers(255), 4u); // three unit carriers and mixer 0's
    EXPECT_EQ(Device->GetKeyCarrier(0, 255), &Carriers[0]);
    EXPECT_EQ(Device->GetKeyCarrier(1, 255), &Carriers[1]);
    EXPECT_EQ(Device->GetKeyCarrier(2, 255), &Carriers[3]);
    EXPECT_EQ(Device->GetKeyCarrier(3, 255), &Mixer->Carrier);
    EXPECT_EQ(Device->GetKeyCarrier(4, 255), nullptr);
    EXPECT_EQ(Device->CountKeyCarriers(2), 1u); // no mixer 2, no views
    EXPECT_EQ(Device->GetKeyCarrier(0, 2), &Carriers[3]);
    EXPECT_EQ(Device->GetKeyCarrier(1, 2), nullptr);
    EXPECT_EQ(Device->CountKeyCarriers(0), 3u);
}

TEST_F(DeviceUnits, InputLogicsAreRebuiltFromTheUnits) {
    TBaseDevice* Device = AddDevice();
    AddUnits(*Device, {{1, 5}, {2, 5}});
    TCat First(nullptr, 1), Second(nullptr, 2), Third(nullptr, 3);
    Unit(*Device, 1)->InputSources = {&First, &Second};
    Unit(*Device, 2)->InputSources = {&Third};
    EXPECT_EQ(Device->ListInputLogics(), 3u);
    EXPECT_EQ(Device->GetInputLogic(2), static_cast<IPXObject*>(&Third));
    EXPECT_EQ(Device->GetInputLogic(3), nullptr);
    Unit(*Device, 1)->InputSources.clear();
    EXPECT_EQ(Device->ListInputLogics(), 1u);
}

// ---- locks

// A unit whose part test asks its device for the ROUTER while the device walks its units.
class TAskingUnit : public TTestUnit {
public:
    using TTestUnit::TTestUnit;
    static IVAQClass* Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
        auto* Made = new TAskingUnit(Parent);
        ClassInfo = Made->GetClassInfo();
        return static_cast<TPXObject*>(Made);
    }
    bool IsReservedNumber() override {
        // Once per walk: the constant's own search for the ROUTER asks the units again.
        auto* Device = dynamic_cast<TBaseDevice*>(GetDevice());
        if (Device != nullptr && !Asking) {
            Asking = true;
            Device->ClearPartUnitCache();
            Asked = Device->GetConst(u"RESOURCE.MAX_MIXERS", nullptr, 0, 0);
            Asking = false;
        }
        return false;
    }
    int32_t Asked = -1;
    static inline bool Asking = false;
};

TEST_F(DeviceUnits, LookupsDuringAUnitWalkDoNotTakeTheLockAgain) {
    ImportParts("0x0A000000", RouterParts());
    GetClassBroker()->Unregister(UnitClass);
    GetClassBroker()->Register(UnitClass, &TAskingUnit::Create, "deviceunittests::TAskingUnit");
    TBaseDevice* Device = AddDevice();
    AddUnits(*Device, {{1, 10}, {2, 11}});
    // Each unit's test reaches GetConst, which searches the ROUTER while the walk holds the lock.
    uint32_t Count = 0;
    EXPECT_NO_THROW(Device->GetUnitOrdinal(Device->GetIOUnit(2), 255, Count));
    EXPECT_EQ(dynamic_cast<TAskingUnit*>(Device->GetIOUnit(2))->Asked, 4);
    EXPECT_NO_THROW(EXPECT_EQ(Device->GetPartUnit(u"ROUTER"), Device->GetIOUnit(2)));
}

} // namespace

} // namespace deviceunittests
