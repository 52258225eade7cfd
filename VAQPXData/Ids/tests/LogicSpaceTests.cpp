// Tests of the logic address space: logic provider ids in the registries of devices and of the project, and the logic
// ids that resolve to them, under device doubles that are real allocation providers.
#include "Platform/Threads.h"
#include "Shared/Services/VAQAppBase.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/PXTestDoubles.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQData/Identifiers/ResultInfo.h"
#include "VAQPXData/Base/NamedTypeDefs.h"
#include "VAQPXData/Ids/AllocProvider.h"
#include "VAQPXData/Ids/Constants.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Ids/LogicProviderID.h"
#include "VAQPXData/Ids/ProviderIDTables.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Intf/TFTIntf.h"
#include "VAQUtil/VAQStringIniFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace logicspacetests {

using namespace pxtest;

// Undo records as (action, property, value).
class TRecordingUndo : public TUndoManager {
public:
    using TUndoManager::TUndoManager;
    void SaveObject(IBlockObject* Object, const UnicodeString& Action, const UnicodeString& Property,
                    const UnicodeString& Value) override {
        std::lock_guard<std::mutex> Guard(Lock);
        Records.push_back({Action, Property, Value});
    }
    std::mutex Lock;
    std::vector<std::vector<UnicodeString>> Records;
};

class TDevice;

// A project with the register of logic ids, its own allocation provider, devices by block ID, a
// global container and a record of the id-change notices.
class TLogicProject : public TTestProject {
public:
    TLogicProject() : RecordingUndo(this) { Alloc = std::make_unique<TAllocProvider>(this, 0, 0); }
    ~TLogicProject() override;
    TValueRegister* GetValueRegister(uint32_t Number) override {
        return Number == 1 ? &LogicIDs : TTestProject::GetValueRegister(Number);
    }
    IBaseDevice* GetDeviceByID(uint32_t ID) override;
    IAllocProvider* GetAllocProvider() override { return Alloc.get(); }
    IUndoManager* GetProjectUndoManager() override { return &RecordingUndo; }
    void NotifyIDChange(int32_t Code, void* Object) override {
        if (OnNotice)
            OnNotice(Code);
        std::lock_guard<std::mutex> Guard(NoticeLock);
        Notices.emplace_back(Code, Object);
    }
    void GetGlobalContainers(IBlockObject*& First, IBlockObject*& Second) override {
        First = Global;
        Second = nullptr;
    }
    template <class T>
    T* Own(T* Object) {
        Owned.push_back(Object);
        return Object;
    }
    // Notices of the code (for the object, when one is given).
    size_t CountNotices(int32_t Code, void* Object = nullptr) {
        std::lock_guard<std::mutex> Guard(NoticeLock);
        size_t Count = 0;
        for (const auto& [C, O] : Notices)
            Count += C == Code && (Object == nullptr || O == Object) ? 1 : 0;
        return Count;
    }

    TValueRegister LogicIDs;
    TRecordingUndo RecordingUndo;
    std::unique_ptr<TAllocProvider> Alloc;
    std::map<uint32_t, TDevice*> Devices;
    std::vector<TPXObject*> Owned; // deleted before the register and the allocation provider go
    IBlockObject* Global = nullptr;
    std::mutex NoticeLock;
    std::vector<std::pair<int32_t, void*>> Notices;
    std::function<void(int32_t)> OnNotice;
};

// A mixer whose logic block is a provider of its own.
class TMixer : public TPXObject, public IVirtualMixer {
public:
    TMixer(IBlockObject* Parent, uint32_t ID, uint8_t Number) : TPXObject(Parent, ID, false, 0), Number(Number) {
        Block = std::make_unique<TLogicProviderID>(this, 10, 20, 0, nullptr);
    }
    uint8_t GetMixerNumber() override { return Number; }
    IBlockObject* GetContainerNode(IBlockObject*) override { return nullptr; }
    IBlockObject* GetUnitNode() override { return nullptr; }
    IBlockObject* AsMixerBlockObject() override { return this; }
    ILogicProviderID* GetFirstLogicProvider() override { return Block.get(); }
    uint8_t Number;
    std::unique_ptr<TLogicProviderID> Block;
};

// A device: a real allocation provider with the device's answers the logic ids ask for.
class TDevice : public TAllocProvider, public IBaseDevice {
public:
    TDevice(TLogicProject* Project, uint32_t ID) : TAllocProvider(Project, ID, 0) { Project->Devices[ID] = this; }
    int32_t GetDeviceKind() override { return Kind; }
    bool LookupOverride(uint32_t, int32_t&) override { return false; }
    IIOUnit* GetUnitForResource(std::u16string_view) override { return nullptr; }
    int32_t GetFittingState() override { return 4; }
    IHWFitter* GetCurrentFitter() override { return nullptr; }
    bool AllowsLogicExchange(bool) override {
        return GetConst(u"RESOURCE.ALLOW_LOGIC_EXCHANGE_VAV", nullptr, 0, 0) != 0;
    }
    bool HasFaderListEntry(int32_t, uint32_t) override { return false; }
    IAudioIDProvider* GetDeviceAudioIDProvider(int32_t) override { return nullptr; }
    IVirtualMixer* GetVirtualMixer(uint8_t Number) override {
        auto It = Mixers.find(Number);
        return It != Mixers.end() ? It->second : nullptr;
    }
    bool IsLogicFree(uint32_t Number) override { return Barred.count(Number) == 0; }
    bool AcceptsTFTEntry(uint32_t Number) override { return TFTEntries.empty() || TFTEntries.count(Number) != 0; }
    bool IsWizType1() override { return WizType1; }
    uint16_t GetSystemLogicAddress(uint32_t Number) override {
        return SystemBase != 0 ? static_cast<uint16_t>(SystemBase + Number) : 0;
    }

    int32_t Kind = 7;
    bool WizType1 = false;
    std::set<uint32_t> Barred;
    std::set<uint32_t> TFTEntries;
    uint16_t SystemBase = 0;
    std::map<uint8_t, IVirtualMixer*> Mixers;
};

TLogicProject::~TLogicProject() {
    for (auto It = Owned.rbegin(); It != Owned.rend(); ++It)
        delete *It;
    for (auto& [ID, Device] : Devices)
        delete Device;
    Alloc.reset();
}

IBaseDevice* TLogicProject::GetDeviceByID(uint32_t ID) {
    auto It = Devices.find(ID);
    return It != Devices.end() ? It->second : nullptr;
}

// An object that offers logic sources; its first provider is what an own-logic id takes.
class TOwner : public TPXObject, public ILogicIDProviding {
public:
    explicit TOwner(IBlockObject* Parent, uint32_t ID = 1) : TPXObject(Parent, ID, false, 0) {}
    uint32_t GetLogicProviderCount(uint32_t) override { return static_cast<uint32_t>(Providers.size()); }
    ILogicProviderID* GetLogicProvider(uint32_t Index, uint32_t) override {
        return Index < Providers.size() ? Providers[Index].get() : nullptr;
    }
    // A provider of the owner allocating in its device's space.
    TLogicProviderID* Add(uint8_t Kind, uint16_t Count, uint8_t Register = 1) {
        Providers.push_back(std::make_unique<TLogicProviderID>(this, Kind, Count, Register, GetAllocProvider()));
        return Providers.back().get();
    }
    // A logic id of the owner in the project's register.
    TLogicID* AddID(uint32_t Value, const UnicodeString& Name = u"Src", uint32_t Flags = 0) {
        IDs.push_back(std::make_unique<TLogicID>(this, GetProject()->GetValueRegister(1), Name, Flags));
        static_cast<THexNum<unsigned int>*>(IDs.back().get())->SetValue(Value);
        return IDs.back().get();
    }
    std::vector<std::unique_ptr<TLogicProviderID>> Providers;
    std::vector<std::unique_ptr<TLogicID>> IDs;
};

class TFTKeyOwner : public TOwner, public ITFTControl {
public:
    using TOwner::TOwner;
    uint16_t GetElemType() override { return static_cast<uint16_t>(19); }
    bool HasEntryList() override { return true; }
    uint32_t GetEntryNumber() override { return Entry; }
    uint32_t Entry = 0;
};

class TKeyOwner : public TOwner, public IKey {
public:
    using TOwner::TOwner;
    uint32_t GetKeyType() override { return CarrierType; }
    uint16_t GetFunctionID() override { return 0; }
    int32_t GetUnitType() override { return 0; }
    UnicodeString GetPanelKeyTypeName() override { return {}; }
    IPXObject* GetCarrierTFTControl() override { return Carrier; }
    uint32_t CarrierType = 0;
    IPXObject* Carrier = nullptr;
};

class LogicSpace : public PXTest {
protected:
    void SetUp() override {
        PXTest::SetUp();
        const std::string_view Text = TConstants::GetBuiltInText();
        Consts =
            std::make_unique<TConstants>(Vaqutil_ns::TStringIniFile(Text.data(), static_cast<int>(Text.size()), false));
        SetConstantsTable(Consts.get());
        HWDB.Defines[u"RESOURCE.MAX_DEVICE_GLOBAL_LOGICS_VAV"] = TKindedValue{8, 4};
        HWDB.Defines[u"RESOURCE.ALLOW_LOGIC_EXCHANGE_VAV"] = TKindedValue{1, 4};
        Project = std::make_unique<TLogicProject>();
        Device1 = new TDevice(Project.get(), 1);
        Device2 = new TDevice(Project.get(), 2);
    }
    void TearDown() override {
        Project.reset();
        SetConstantsTable(nullptr);
        Consts.reset();
        PXTest::TearDown();
    }
    TOwner* OwnerIn(IBlockObject* Parent, uint32_t ID = 1) { return Project->Own(new TOwner(Parent, ID)); }
    TLogicProviderIDs* Alloc1() { return Device1->GetLogicAllocIDs(); }
    TLogicProviderIDs* Reg1() { return Device1->GetLogicProviderIDs(); }

    std::unique_ptr<TConstants> Consts;
    std::unique_ptr<TLogicProject> Project;
    TDevice* Device1 = nullptr;
    TDevice* Device2 = nullptr;
};

// ---- providers in the registries

TEST_F(LogicSpace, FirstFitWithRealProviders) {
    TOwner* Owner = OwnerIn(Device1);
    TLogicProviderID* Three = Owner->Add(6, 3);
    TLogicProviderID* Two = Owner->Add(6, 2);
    EXPECT_EQ(Three->GetLogicBase(), 1);
    EXPECT_EQ(Two->GetLogicBase(), 4);
    EXPECT_EQ(Three->GetLogicID(), 0x01000001u);
    EXPECT_EQ(Reg1()->GetLPIDByAddr(4), Two);

    // The space ends at 4000: a block ending at 4000 does not fit (the last address is never
    // taken), one ending at 3999 does.
    TLogicProviderID* TooLong = Owner->Add(6, 3994);
    EXPECT_EQ(TooLong->GetLogicBase(), 0);
    EXPECT_FALSE(Reg1()->Holds(TooLong));
    EXPECT_TRUE(TooLong->SetCount(3993, true, false));
    EXPECT_EQ(TooLong->GetLogicBase(), 6);
    TooLong->SetCount(0, true, false);

    // A block based at 0x2000 or above takes no room from the search.
    TLogicProviderID* Shifted = Owner->Add(6, 4);
    Shifted->SetBase(0x2000, false, false);
    EXPECT_TRUE(Alloc1()->Holds(Shifted));
    EXPECT_EQ(Owner->Add(6, 1)->GetLogicBase(), 6);
    EXPECT_EQ(Alloc1()->CountAddr(), 3u + 2u + 4u + 1u);
}

// In a space that reaches past 0x2000, a run found there steps over the blocks read into that range
// as over any other block.
TEST_F(LogicSpace, RunsPastTheShiftedRangeNeverOverlapItsBlocks) {
    HWDB.Defines[u"RESOURCE.MAX_LOGIC_PROVIDER_IDS_PER_DEVICE"] = TKindedValue{0x3000, 4};
    auto* Wide = new TDevice(Project.get(), 3);
    ASSERT_EQ(Wide->GetMaxLogicProviderIDs(), 0x3000u);
    TOwner* Owner = OwnerIn(Wide);
    TLogicProviderID* Below = Owner->Add(6, 0x1FFF); // [1, 0x2000)
    ASSERT_EQ(Below->GetLogicBase(), 1);
    TLogicProviderID* Shifted = Owner->Add(6, 4);
    ASSERT_EQ(Shifted->GetLogicBase(), 0x2000); // the first run past the full range below
    Shifted->SetBase(0x2002, false, false);     // a block read with the import shift: [0x2002, 0x2006)
    const struct {
        uint16_t Count;
        uint32_t Base;
    } Cases[] = {{2, 0x2000}, {3, 0x2006}, {1, 0x2009}};
    for (const auto& Case : Cases)
        EXPECT_EQ(Owner->Add(6, Case.Count)->GetLogicBase(), Case.Base) << Case.Count;
    uint32_t Start = 1;
    EXPECT_TRUE(Wide->GetLogicAllocIDs()->FindFreeAddr(Start, 4, 0x3000, nullptr));
    EXPECT_EQ(Start, 0x200Au);
}

// Allocations on several threads at once each get a run of their own.
TEST_F(LogicSpace, AllocationsAtOnceNeverShareARun) {
    vaqtest::TWatchdog Watchdog(std::chrono::seconds(120));
    TOwner* Owner = OwnerIn(Device1);
    constexpr int Threads = 8, Rounds = 40;
    std::vector<std::vector<std::unique_ptr<TLogicProviderID>>> Made(Threads);
    std::atomic<int> Ready{0};
    std::vector<std::thread> Workers;
    for (int Index = 0; Index < Threads; ++Index)
        Workers.emplace_back([&, Index] {
            ++Ready;
            while (Ready < Threads) {
            }
            for (int Round = 0; Round < Rounds; ++Round)
                Made[static_cast<size_t>(Index)].push_back(
                    std::make_unique<TLogicProviderID>(Owner, 6, static_cast<uint16_t>(1 + Round % 3), 1, Device1));
        });
    for (std::thread& Worker : Workers)
        Worker.join();
    std::vector<std::pair<uint32_t, uint32_t>> Blocks;
    for (auto& Mine : Made)
        for (auto& Provider : Mine) {
            ASSERT_NE(Provider->GetLogicBase(), 0);
            Blocks.emplace_back(Provider->GetLogicBase(), Provider->GetLogicCount());
        }
    std::sort(Blocks.begin(), Blocks.end());
    for (size_t Index = 1; Index < Blocks.size(); ++Index)
        EXPECT_LE(Blocks[Index - 1].first + Blocks[Index - 1].second, Blocks[Index].first) << Index;
    for (auto& Mine : Made)
        Mine.clear(); // before the owner goes
}

TEST_F(LogicSpace, RegistrationNoticesAndConflicts) {
    vaqtest::TLogCapture Log(0x2005);
    TOwner* Owner = OwnerIn(Device1);
    // The notice comes after the registry's lock is released: the registry answers from it.
    std::vector<ILogicProviderID*> SeenInNotice;
    Project->OnNotice = [&](int32_t Code) {
        if (Code == 2)
            SeenInNotice.push_back(Reg1()->GetLPIDByAddr(1));
    };
    TLogicProviderID* Block = Owner->Add(6, 3);
    Project->OnNotice = nullptr;
    EXPECT_EQ(SeenInNotice, (std::vector<ILogicProviderID*>{Block}));
    EXPECT_EQ(Project->CountNotices(2, static_cast<ILogicProviderID*>(Block)), 1u);

    // External bases: entered only inside an allocated block, and not before they are placed.
    uint16_t Base = 1;
    TLogicProviderID Inside(Owner, 9, &Base, 2);
    uint16_t FarBase = 100;
    TLogicProviderID Outside(Owner, 9, &FarBase, 0);
    TLogicProviderID Unplaced(Owner, 9, &Base, TLogicProviderID::Unplaced);
    EXPECT_TRUE(Reg1()->Holds(&Inside));
    EXPECT_FALSE(Reg1()->Holds(&Outside));
    EXPECT_FALSE(Reg1()->Holds(&Unplaced));
    EXPECT_EQ(Reg1()->GetLPIDByAddr(3), &Inside);
    EXPECT_EQ(Reg1()->GetLPIDByAddr(50), nullptr);
    EXPECT_TRUE(Unplaced.SetOffset(1, false));
    EXPECT_TRUE(Reg1()->Holds(&Unplaced));
    EXPECT_FALSE(Unplaced.SetOffset(1, false));
    // Two at one address: the first in list order answers; entering again changes nothing.
    uint16_t Same = 1;
    TLogicProviderID Twin(Owner, 9, &Same, 2);
    EXPECT_EQ(Reg1()->GetLPIDByAddr(3), &Inside);
    const uint32_t Held = Reg1()->size();
    Inside.Reregister();
    EXPECT_EQ(Reg1()->size(), Held);

    // A provider leaves on its end, with notice 3.
    auto* Address = static_cast<ILogicProviderID*>(&Twin);
    {
        TLogicProviderID Gone(Owner, 9, &Same, 1);
        Address = &Gone;
        EXPECT_TRUE(Reg1()->Holds(&Gone));
    }
    EXPECT_EQ(Project->CountNotices(3, Address), 1u);

    // An allocation at an address someone holds is a logged conflict; both stay.
    TLogicProviderID* Other = Owner->Add(6, 1);
    Other->SetBase(1, false, false);
    EXPECT_EQ(
        Log.With(u"Address conflict:\tExisting(" + Block->GetText(true) + u") vs. new(" + Other->GetText(true) + u")")
            .size(),
        1u);
    EXPECT_TRUE(Alloc1()->Holds(Block));
    EXPECT_TRUE(Alloc1()->Holds(Other));
}

TEST_F(LogicSpace, RegistryOrderAndCounts) {
    class TBlock : public ILogicProviderID {
    public:
        TBlock(uint16_t Base, uint16_t Count, bool Registers) : Base(Base), Count(Count), Registers(Registers) {}
        IPXObject* GetOwner() override { return nullptr; }
        UnicodeString GetProviderText() override { return {}; }
        uint16_t GetLogicBase() override { return Base; }
        uint16_t GetLogicCount() override { return Count; }
        bool GetLogicRegisterFlag() override { return Registers; }
        bool IsAllocated() override { return true; }
        uint16_t Base, Count;
        bool Registers;
    };
    TLogicProviderIDs Registry(nullptr);
    TBlock Registered(5, 0, true), Unregistered(5, 2, false), Low(2, 1, true);
    Registry.RegisterAlloc(&Registered);
    Registry.RegisterAlloc(&Unregistered);
    Registry.RegisterAlloc(&Low);
    Registry.RegisterAlloc(&Low);
    EXPECT_EQ(Registry.size(), 3u);
    EXPECT_EQ(Registry.at(0), &Low);
    EXPECT_EQ(Registry.at(1), &Unregistered); // same address: the unregistered one first
    EXPECT_EQ(Registry.GetLPIDByAddr(5), &Unregistered);
    EXPECT_EQ(Registry.CountAddr(), 1u + 1u + 2u); // a count of 0 counts as 1
    TBlock Zero(0, 1, true);
    EXPECT_FALSE(Registry.Register(&Zero)); // base 0 never enters
    Registry.UnregisterAlloc(&Unregistered);
    Registry.UnregisterAlloc(&Registered);
    Registry.UnregisterAlloc(&Low);
    EXPECT_EQ(Registry.size(), 0u);
}

TEST_F(LogicSpace, ConstructionFormsAndTheKeyType) {
    TOwner* Owner = OwnerIn(Device1);
    // The class broker's form with the definition of "PX5_LOGICIDPROVIDER_KEY": allocated, never
    // registered.
    TVAQLogicProviderIDDef Key(1, 1, 1, 0);
    EXPECT_TRUE(IsSameClassID(*Key.GetClassID(), ClassID_TLogicProviderID));
    EXPECT_EQ(Key.GetKind(), 29);
    TLogicProviderID Made(
        Owner, new TVAQClassInfo(&ClassID_TLogicProviderID, TVAQVarParam(TVAQPropertyData(static_cast<void*>(&Key)))));
    EXPECT_EQ(Made.GetLogicKind(), 1);
    EXPECT_EQ(Made.GetLogicBase(), 1);
    EXPECT_TRUE(Alloc1()->Holds(&Made));
    EXPECT_FALSE(Reg1()->Holds(&Made));
    EXPECT_EQ(Made.GetAllocProvider(), static_cast<IAllocProvider*>(Device1));
    // Without a definition it holds nothing.
    TLogicProviderID Empty(Owner, nullptr);
    EXPECT_EQ(Empty.GetLogicCount(), 0);
    EXPECT_EQ(Alloc1()->size(), 1u);

    TVAQLogicIDDef LogicType(0);
    EXPECT_TRUE(IsSameClassID(*LogicType.GetClassID(), ClassID_TLogicID));
    EXPECT_EQ(LogicType.GetKind(), 29);

    // A global logic takes the project's space and has device number 0.
    TOwner* Global = OwnerIn(Project.get(), 5);
    TLogicProviderID* GL = Global->Add(24, 1);
    EXPECT_TRUE(Project->Alloc->GetLogicProviderIDs()->Holds(GL));
    EXPECT_EQ(GL->GetLogicID(), 0x00000001u);
    // Another kind without a device: no address in its id.
    TLogicProviderID NoDevice(Global, 6, 1, 1, Project->Alloc.get());
    EXPECT_EQ(NoDevice.GetLogicID(), 0u);
}

TEST_F(LogicSpace, MovesOfBaseCountAndOffset) {
    TOwner* Owner = OwnerIn(Device1);
    TLogicProviderID* A = Owner->Add(6, 3);
    TLogicProviderID* B = Owner->Add(6, 2);
    TLogicProviderID* C = Owner->Add(6, 2); // 6 and 7
    TOwner* User = OwnerIn(Device1, 2);
    TLogicID* At6 = User->AddID(0x01800006);
    TLogicID* At7 = User->AddID(0x01C00007);
    TLogicID* Elsewhere = User->AddID(0x02000006); // another device
    A->SetCount(0, true, false);
    EXPECT_FALSE(Alloc1()->Holds(A));

    // The same count, clearing and relocating: a new block at the first free run, the ids follow.
    EXPECT_TRUE(C->SetCount(2, true, true));
    EXPECT_EQ(C->GetLogicBase(), 1);
    EXPECT_EQ(At6->GetValue(), 0x01800001u);
    EXPECT_EQ(At7->GetValue(), 0x01C00002u);
    EXPECT_EQ(Elsewhere->GetValue(), 0x02000006u);
    EXPECT_EQ(Reg1()->GetLPIDByAddr(1), C);
    EXPECT_FALSE(C->SetCount(2, false, false));

    // A re-allocation that finds no room moves nothing and leaves the block unallocated.
    EXPECT_TRUE(B->SetCount(3998, true, true));
    EXPECT_EQ(B->GetLogicBase(), 0);
    EXPECT_EQ(At6->GetValue(), 0x01800001u);

    // SetBase without clearing, with relocation.
    C->SetBase(10, false, true);
    EXPECT_EQ(At6->GetValue(), 0x0180000Au);
    EXPECT_EQ(Reg1()->GetLPIDByAddr(10), C);
    // With clearing: the references of the provider's address go.
    C->SetBase(20, true, false);
    EXPECT_EQ(At6->GetValue(), 0u);
    EXPECT_EQ(At7->GetValue(), 0x01C0000Bu);
    EXPECT_EQ(Reg1()->GetLPIDByAddr(20), C);

    // Offsets: unchanged is false; with clearing the ids of the old address go.
    TLogicID* AtOffset = User->AddID(0x01000014);
    EXPECT_FALSE(C->SetOffset(0, true));
    EXPECT_TRUE(C->SetOffset(1, true));
    EXPECT_EQ(AtOffset->GetValue(), 0u);
    EXPECT_EQ(Reg1()->GetLPIDByAddr(21), C);

    // Deduplication: an external base refuses; an own block is allocated anew and registered there.
    uint16_t Base = 20;
    TLogicProviderID External(Owner, 9, &Base, 0);
    EXPECT_FALSE(External.Deduplicate());
    TLogicProviderID* D = Owner->Add(6, 1);
    D->SetBase(20, false, false);
    EXPECT_TRUE(D->Deduplicate());
    EXPECT_NE(D->GetLogicBase(), 20);
    EXPECT_EQ(Reg1()->GetLPIDByAddr(D->GetAddress()), D);
}

// The lookup by address searches the addresses the entries had when they entered: after every entry, leave, move,
// renumbering and re-sort that list matches the providers' addresses in list order, and each address answers the
// first provider in list order that holds it (what a walk of the providers finds).
TEST_F(LogicSpace, TheLookupListStaysInStepWithTheProviders) {
    TOwner* Owner = OwnerIn(Device1);
    const auto AddressOf = [](ILogicProviderID* Provider) {
        return static_cast<uint16_t>(Provider->GetLogicBase() + Provider->GetLogicOffset());
    };
    const auto InStep = [&](TLogicProviderIDs* Registry, const char* Step) {
        std::vector<uint16_t> Walked;
        for (uint32_t Index = 0; Index < Registry->size(); ++Index)
            Walked.push_back(AddressOf(Registry->at(Index)));
        EXPECT_EQ(Registry->EnteredAddresses(), Walked) << Step;
        for (uint16_t Address = 0; Address < 48; ++Address) {
            ILogicProviderID* First = nullptr;
            for (uint32_t Index = 0; Index < Registry->size() && First == nullptr; ++Index)
                if (AddressOf(Registry->at(Index)) == Address)
                    First = Registry->at(Index);
            EXPECT_EQ(Registry->GetLPIDByAddr(Address), First) << Step << " at " << Address;
        }
    };
    const auto BothInStep = [&](const char* Step) {
        InStep(Alloc1(), Step);
        InStep(Reg1(), Step);
    };
    // Adjacent blocks: 1-3, 4-5, 6, 7-10.
    Owner->Add(6, 3);
    TLogicProviderID* B = Owner->Add(6, 2);
    TLogicProviderID* C = Owner->Add(6, 1);
    TLogicProviderID* D = Owner->Add(6, 4);
    TLogicProviderID* Hidden = Owner->Add(6, 2, 0); // allocated, never registered: 11-12
    ASSERT_EQ(D->GetLogicBase(), 7);
    BothInStep("entered");
    // Equal addresses: a second block at C's address, and an unregistered one at D's (it goes before D).
    TLogicProviderID* Twin = Owner->Add(6, 1);
    Twin->SetBase(6, false, false);
    Hidden->SetBase(7, false, false);
    ASSERT_EQ(Reg1()->GetLPIDByAddr(6), C);
    BothInStep("equal addresses");
    // Leaves: a block given back, and one destroyed.
    B->SetCount(0, true, false);
    Owner->Providers.erase(Owner->Providers.begin()); // the block at 1-3
    BothInStep("left");
    // Moves, with and without references kept.
    C->SetBase(20, false, true);
    Twin->SetBase(21, true, false);
    D->SetBase(24, false, false);
    BothInStep("moved");
    // An external base at the address of another provider (it enters after it), then changed behind
    // the registry's back: the old address answers the other one, the new address still finds it.
    uint16_t Base = 20;
    TLogicProviderID External(Owner, 9, &Base, 1);
    ASSERT_TRUE(Reg1()->Holds(&External));
    EXPECT_EQ(Reg1()->GetLPIDByAddr(21), Twin);
    Base = 6;
    EXPECT_EQ(Reg1()->GetLPIDByAddr(21), Twin);
    EXPECT_EQ(Reg1()->GetLPIDByAddr(7), &External);
    External.SetOffset(2, false); // back in step, at 8 (in the unregistered block)
    ASSERT_TRUE(Reg1()->Holds(&External));
    BothInStep("external base");
    // Renumbering closes the gaps between the blocks; the export sorts the registry.
    EXPECT_GE(Alloc1()->CompressLogicIDs(4000, 1), 1);
    BothInStep("renumbered");
    Reg1()->DoSort(&TLogicProviderIDs::Before);
    Alloc1()->DoSort(&TLogicProviderIDs::Before);
    BothInStep("sorted");
    // The table's own changes keep it in step too.
    Reg1()->erase(0);
    InStep(Reg1(), "erased");
    ILogicProviderID* Last = Reg1()->at(Reg1()->size() - 1);
    Reg1()->erase(Reg1()->size() - 1);
    Reg1()->push_back(Last);
    InStep(Reg1(), "appended");
    Reg1()->clear();
    InStep(Reg1(), "cleared");
    // Emptied, the allocation registry forgets how far its run without gaps reached.
    Alloc1()->clear();
    uint32_t Start = 1;
    EXPECT_TRUE(Alloc1()->FindFreeAddr(Start, 2, 4000, nullptr));
    EXPECT_EQ(Start, 1u);
}

TEST_F(LogicSpace, ChangeAllocProviderRepointsIDsAndLeavesTheOldRegistries) {
    TOwner* Owner = OwnerIn(Device1);
    Owner->Add(6, 4);
    TLogicProviderID* Moving = Owner->Add(6, 1); // address 5 in device 1
    TOwner* User = OwnerIn(Project.get(), 3);
    TLogicID* Raising = User->AddID(0x01800005);
    TLogicID* Falling = User->AddID(0x01C00005);
    EXPECT_EQ(Moving->ChangeAllocProvider(Device2), 1);
    EXPECT_EQ(Moving->GetLogicID(), 0x02000001u);
    EXPECT_EQ(Raising->GetValue(), 0x02800001u);
    EXPECT_EQ(Falling->GetValue(), 0x02C00001u);
    EXPECT_FALSE(Alloc1()->Holds(Moving));
    EXPECT_FALSE(Reg1()->Holds(Moving));
    EXPECT_TRUE(Device2->GetLogicProviderIDs()->Holds(Moving));
    EXPECT_EQ(Moving->GetEnteredRegIDs(), Device2->GetLogicProviderIDs());
}

TEST_F(LogicSpace, ReadBasesWithAndWithoutTheImportFlag) {
    vaqtest::TLogCapture Log(0x2005);
    TOwner* Owner = OwnerIn(Device1);
    struct TCase {
        uint16_t Read;
        bool Import;
        uint16_t Base;
        bool Allocated;
    };
    const TCase Cases[] = {
        {0x0010, false, 0x0010, true},  {0x0010, true, 0x2010, true},  {0x0000, true, 0x0000, false},
        {0x0000, false, 0x0000, false}, {0xFFFF, false, 0xFFFF, true}, {0x2000, true, 0x4000, true},
        {0x2000, false, 0x2000, true},  {0xE001, true, 0x0000, false}, {0xE001, false, 0xE001, true},
    };
    for (const TCase& Case : Cases) {
        Device1->SetShiftLogicIDsOnRead(Case.Import);
        TLogicProviderID* Provider = Owner->Add(6, 2);
        uint8_t Bytes[2] = {static_cast<uint8_t>(Case.Read >> 8), static_cast<uint8_t>(Case.Read & 0xFF)};
        Provider->UnlockIOBuffer(nullptr, false, 0, true, Bytes);
        EXPECT_EQ(Provider->GetLogicBase(), Case.Base) << Case.Read << " " << Case.Import;
        EXPECT_EQ(Alloc1()->Holds(Provider), Case.Allocated) << Case.Read << " " << Case.Import;
        EXPECT_EQ(Reg1()->Holds(Provider), Case.Allocated) << Case.Read << " " << Case.Import;
        // Writing gives the 16-bit number, most significant byte first.
        uint8_t Scratch[4] = {};
        const uint8_t* Out = Provider->LockIOBuffer(nullptr, true, nullptr, Scratch, sizeof Scratch);
        EXPECT_EQ(Out[0] << 8 | Out[1], Case.Base);
        EXPECT_EQ(Provider->GetIOSize(nullptr, true), 2);
        Owner->Providers.pop_back();
    }
    Device1->SetShiftLogicIDsOnRead(false);
    EXPECT_FALSE(Log.With(u"Read (0001) -> (2010)").empty());
}

TEST_F(LogicSpace, AllOfFiveThousandReferencesAreFound) {
    TOwner* Owner = OwnerIn(Device1);
    TLogicProviderID* Provider = Owner->Add(6, 1);
    TOwner* User = OwnerIn(Device1, 2);
    for (int Index = 0; Index < 5000; ++Index)
        User->AddID(0x01000001 | (Index % 4) << 22);
    std::vector<ILogicID*> Listed;
    Provider->ListReferences(Listed);
    EXPECT_EQ(Listed.size(), 5000u);
    EXPECT_TRUE(Provider->IsReferenced());
    Provider->Relocate(1, 9);
    size_t Moved = 0;
    for (auto& ID : User->IDs)
        Moved += ID->GetAddress() == 10 ? 1 : 0;
    EXPECT_EQ(Moved, 5000u);
    Provider->Relocate(10, -9);
    Provider->ClearReferences();
    size_t Left = 0;
    for (auto& ID : User->IDs)
        Left += ID->GetValue() != 0 ? 1 : 0;
    EXPECT_EQ(Left, 0u);
    EXPECT_FALSE(Provider->IsReferenced());
}

// ---- logic ids

TEST_F(LogicSpace, ValueFlankRuleAndUndoRecords) {
    vaqtest::TLogCapture Log(0x20000005 | 0xF);
    TOwner* User = OwnerIn(Device1, 4);
    TLogicID* ID = User->AddID(0x01000005, u"ReadySignal");
    EXPECT_EQ(ID->GetDeviceNumber(), 1);
    EXPECT_EQ(ID->GetAddress(), 5);
    struct TCase {
        uint32_t New;
        uint32_t Stored;
    };
    for (const TCase& Case : {TCase{0x01800007, 0x01000007}, TCase{0x01800005, 0x01800005}, TCase{0x01800000, 0}}) {
        static_cast<THexNum<unsigned int>*>(ID)->SetValue(0x01000005);
        ID->SetValue(Case.New);
        EXPECT_EQ(ID->GetValue(), Case.Stored) << std::hex << Case.New;
    }
    static_cast<THexNum<unsigned int>*>(ID)->SetValue(0x01000005);
    Project->RecordingUndo.Records.clear();
    EXPECT_TRUE(ID->SetFlank(2));
    EXPECT_EQ(ID->GetValue(), 0x01800005u);
    EXPECT_FALSE(ID->SetFlank(2));
    ASSERT_EQ(Project->RecordingUndo.Records.size(), 1u);
    EXPECT_EQ(Project->RecordingUndo.Records[0], (std::vector<UnicodeString>{u"Set", u"FLank Type", u"Raising"}));
    EXPECT_TRUE(ID->SetDeviceNumber(2));
    EXPECT_FALSE(ID->SetDeviceNumber(2));
    EXPECT_EQ(ID->GetValue(), 0x02800005u);

    // The change record and the debug line.
    Project->RecordingUndo.Records.clear();
    ID->SetValue(0x02000006);
    ASSERT_EQ(Project->RecordingUndo.Records.size(), 1u);
    EXPECT_EQ(Project->RecordingUndo.Records[0],
              (std::vector<UnicodeString>{u"LogicID BeforeUpdate", u"ReadySignal", u"02800005"}));
    EXPECT_EQ(Log.With(u".ReadySignal' changed to 02800006 (" + ID->GetText(false, false, nullptr) + u")").size(), 1u);
    TLogicID Free(0x01000001, 0x10);
    Free.SetValue(0x01000002);
    EXPECT_EQ(Log.With(u"LogicID '(TEMPVALUE).' changed to 01000002").size(), 1u);

    // A job records nothing; the change is made.
    Project->RecordingUndo.Records.clear();
    std::thread([&] { ID->Remove(); }).join();
    EXPECT_EQ(ID->GetValue(), 0u);
    EXPECT_TRUE(Project->RecordingUndo.Records.empty());

    // Equality counts the own-logic bit; a raw value matches flank aside.
    TLogicID A(0x01000005, 0x10), B(0x01000005, 0x30), C(0x01000005, 0x11);
    EXPECT_FALSE(A == B);
    EXPECT_TRUE(A == C);
    EXPECT_TRUE(A.Matches(0x01C00005));
    EXPECT_FALSE(A.Matches(0x01010005));
}

TEST_F(LogicSpace, FormsFlagsAndTheEndNotice) {
    TOwner* User = OwnerIn(Device1, 4);
    // The class broker's form without parameters: no register, no name, flag word 0.
    TLogicID Broker(User, new TVAQClassInfo(&ClassID_TLogicID));
    EXPECT_EQ(Broker.GetRegister(), nullptr);
    EXPECT_EQ(Broker.GetName(), u"");
    EXPECT_EQ(Broker.GetFlags(), 0u);
    TLogicID* Named = User->AddID(0x01000001, u"Name", 0x05);
    TLogicID Copy(*Named);
    EXPECT_EQ(Copy.GetName(), u"");
    EXPECT_EQ(Copy.GetValue(), 0x01000001u);
    EXPECT_EQ(Copy.GetFlags(), 0x05u);
    EXPECT_EQ(Copy.GetRegister(), Named->GetRegister());

    // Without an application object nothing is reported.
    ASSERT_EQ(GetProcessVAQApp(), nullptr);
    delete new TLogicID(User, &Project->LogicIDs, u"a", 0);
    EXPECT_EQ(Project->CountNotices(1), 0u);
    {
        Vaqapp::TVAQAppBase App(0);
        ASSERT_NE(GetProcessVAQApp(), nullptr);
        auto* Ending = new TLogicID(User, &Project->LogicIDs, u"a", 0);
        auto* Temporary = new TLogicID(User, &Project->LogicIDs, u"b", 0x10);
        void* Reported = static_cast<ILogicID*>(Ending);
        delete Ending;
        delete Temporary;
        EXPECT_EQ(Project->CountNotices(1), 1u);
        EXPECT_EQ(Project->CountNotices(1, Reported), 1u);
    }

    // HasFlag: the plain bits, logic exchange of the owner device, logic-function and
    // global-logic owners.
    TLogicID Plain(User, nullptr, u"p", 0x21);
    EXPECT_TRUE(Plain.HasFlag(0x01));
    EXPECT_TRUE(Plain.HasFlag(0x20));
    EXPECT_FALSE(Plain.HasFlag(0x10));
    EXPECT_TRUE(Plain.HasFlag(0x02));
    HWDB.Defines[u"RESOURCE.ALLOW_LOGIC_EXCHANGE_VAV"] = TKindedValue{0, 4};
    EXPECT_FALSE(Plain.HasFlag(0x02));
    EXPECT_FALSE(Plain.HasFlag(0x04));
    EXPECT_FALSE(Plain.HasFlag(0x08));
    EXPECT_FALSE(Plain.HasFlag(0x40));
    TLogicID Marked(User, nullptr, u"m", 0x0C);
    EXPECT_TRUE(Marked.HasFlag(0x04));
    EXPECT_TRUE(Marked.HasFlag(0x08));
    EXPECT_TRUE(Plain.SetFlags(0x04));
    EXPECT_FALSE(Plain.SetFlags(0x04));
    TLogicID Free(0, 0x02);
    EXPECT_FALSE(Free.HasFlag(0x02)); // no owner device

    // Own logic: the first id the receiving owner provides; none provided is false.
    TLogicID Own(0, 0x30);
    TLogicID* Receiver = User->AddID(0);
    EXPECT_FALSE(Receiver->AssignFrom(&Own));
    User->Add(6, 1);
    EXPECT_TRUE(Receiver->AssignFrom(&Own));
    EXPECT_EQ(Receiver->GetValue(), User->Providers[0]->GetLogicID());
}

TEST_F(LogicSpace, KindAndAcceptance) {
    Device1->SystemBase = 100;
    TOwner* Sources = OwnerIn(Device1, 10);
    Sources->Add(6, 99); // 1-99
    uint16_t SystemBase = 100;
    std::vector<std::unique_ptr<TLogicProviderID>> System;
    // The system block's own base, then functions as offsets.
    TLogicProviderID* SystemBlock = Sources->Add(9, 40, 0);
    ASSERT_EQ(SystemBlock->GetLogicBase(), 100);
    for (uint16_t Function : {5, 10, 12, 16, 22, 28})
        System.push_back(std::make_unique<TLogicProviderID>(Sources, 9, &SystemBase, Function));
    auto* Mixer = Project->Own(new TMixer(Device1, 30, 1));
    Device1->Mixers[1] = Mixer;
    const uint16_t MixerBase = Mixer->Block->GetLogicBase();
    std::vector<std::unique_ptr<TLogicProviderID>> MixerFunctions;
    for (uint16_t Function : {3, 12})
        MixerFunctions.push_back(
            std::make_unique<TLogicProviderID>(Mixer, 10, const_cast<uint16_t*>(&MixerBase), Function));
    uint16_t KindBase = 1;
    std::map<uint8_t, std::unique_ptr<TLogicProviderID>> ByKind;
    for (uint8_t Kind : {1, 4, 8, 23, 25})
        ByKind[Kind] = std::make_unique<TLogicProviderID>(Sources, Kind, &KindBase, static_cast<uint16_t>(Kind));
    TOwner* GlobalOwner = OwnerIn(Project.get(), 12);
    std::vector<TLogicProviderID*> Globals;
    for (int Index = 0; Index < 9; ++Index)
        Globals.push_back(GlobalOwner->Add(24, 1));
    ASSERT_EQ(Globals[8]->GetLogicBase(), 9);

    TOwner* Place = OwnerIn(Device1, 11);
    TLogicID* Here = Place->AddID(0);
    const auto Accepts = [&](uint32_t Value, bool Flag = false) {
        TLogicID Candidate(Place, nullptr, u"c", 0);
        static_cast<THexNum<unsigned int>&>(Candidate).SetValue(Value);
        return Here->IsAccepted(&Candidate, Flag);
    };
    const auto KindOf = [&](uint32_t Value) {
        TLogicID Candidate(Place, nullptr, u"c", 0);
        static_cast<THexNum<unsigned int>&>(Candidate).SetValue(Value);
        return Candidate.GetKind();
    };
    EXPECT_EQ(KindOf(0), 0);
    EXPECT_EQ(KindOf(0x01000001), 6);
    EXPECT_EQ(KindOf(0x01000005), 4);
    EXPECT_EQ(KindOf(0x01000200), 31);
    EXPECT_EQ(KindOf(0x00000009), 24);

    struct TCase {
        uint32_t Value;
        bool Accepted;
        const char* What;
    };
    const TCase Cases[] = {
        {0x01000001, true, "a logic function"},
        {0x00000008, true, "global logic 8 within the device's limit"},
        {0x00000009, false, "global logic 9 past the limit"},
        {0x01000069, true, "system function 5"},
        {0x0100007A, false, "system function 22 (power fail)"},
        {0x0100006E, false, "system function 10"},
        {0x01000070, false, "system function 12"},
        {0x01000074, false, "system function 16"},
        {0x01000080, true, "system function 28"},
        {0x01000000u | static_cast<uint32_t>(MixerBase + 3), true, "mixer function 3"},
        {0x0100001A, false, "fader channel off outside its channel"},
        {0x01000009, true, "fader function 8"},
        {0x01000018, true, "fader function 23"},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(Accepts(Case.Value), Case.Accepted) << Case.What;

    // Barred mixer functions; wizard type 1 bars mixer functions 12-13 and fader functions 8, 23
    // unless the flag is set.
    Device1->Barred.insert(3);
    EXPECT_FALSE(Accepts(0x01000000u | (MixerBase + 3)));
    Device1->Barred.clear();
    Device1->WizType1 = true;
    EXPECT_FALSE(Accepts(0x01000000u | (MixerBase + 12)));
    EXPECT_TRUE(Accepts(0x01000000u | (MixerBase + 3)));
    EXPECT_FALSE(Accepts(0x01000009));
    EXPECT_TRUE(Accepts(0x01000009, true));
    EXPECT_FALSE(Accepts(0x01000018));
    Device1->WizType1 = false;

    // A TFT control may take system functions 10 to 16, never 22.
    auto* Control = Project->Own(new TFTKeyOwner(Device1, 13));
    TLogicID* OnControl = Control->AddID(0);
    TLogicID Ten(Place, nullptr, u"c", 0);
    static_cast<THexNum<unsigned int>&>(Ten).SetValue(0x0100006E);
    EXPECT_TRUE(OnControl->IsAccepted(&Ten, false));
    TLogicID PowerFail(Place, nullptr, u"c", 0);
    static_cast<THexNum<unsigned int>&>(PowerFail).SetValue(0x0100007A);
    EXPECT_FALSE(OnControl->IsAccepted(&PowerFail, false));

    // Global places take every global logic; no place accepts anything.
    Project->Global = GlobalOwner;
    TLogicID* InGlobal = GlobalOwner->AddID(0);
    TLogicID Nine(Place, nullptr, u"c", 0);
    static_cast<THexNum<unsigned int>&>(Nine).SetValue(0x00000009);
    EXPECT_TRUE(InGlobal->IsAccepted(&Nine, false));
    TLogicID Nowhere(0, 0x10);
    EXPECT_TRUE(Nowhere.IsAccepted(&PowerFail, false));

    // Kind 4 needs an owner device unless the flag is set.
    uint16_t Base4 = 1;
    TLogicProviderID FaderFct(Sources, 4, &Base4, 40);
    TLogicID* Project4 = OwnerIn(Project.get(), 14)->AddID(0);
    TLogicID Four(Place, nullptr, u"c", 0);
    static_cast<THexNum<unsigned int>&>(Four).SetValue(0x01000029);
    EXPECT_FALSE(Project4->IsAccepted(&Four, false));
    EXPECT_TRUE(Project4->IsAccepted(&Four, true));

    // A key on a TFT carrier under wizard type 1: by the device's entry check.
    auto* Carrier = Project->Own(new TFTKeyOwner(Device1, 15));
    auto* KeyOwner = Project->Own(new TKeyOwner(Device1, 16));
    KeyOwner->CarrierType = 8;
    KeyOwner->Carrier = Carrier;
    TLogicProviderID* KeyProvider = KeyOwner->Add(1, 1);
    Carrier->Entry = 7;
    Device1->WizType1 = true;
    Device1->TFTEntries = {3};
    TLogicID KeyID(Place, nullptr, u"c", 0);
    static_cast<THexNum<unsigned int>&>(KeyID).SetValue(KeyProvider->GetLogicID());
    EXPECT_FALSE(Here->IsAccepted(&KeyID, false));
    EXPECT_TRUE(Here->IsAccepted(&KeyID, true));
    Device1->TFTEntries = {7};
    EXPECT_TRUE(Here->IsAccepted(&KeyID, false));
    Device1->WizType1 = false;
    (void)SystemBlock;
}

TEST_F(LogicSpace, ValidationReportsAndClears) {
    vaqtest::TLogCapture Log(0x2002 | 0xF);
    TOwner* Sources = OwnerIn(Device1, 10);
    Sources->Add(6, 3);
    TOwner* Place = OwnerIn(Device1, 11);
    struct TCase {
        uint32_t Value;
        int32_t Status;
        int32_t Result;
        const char16_t* Message;
    };
    const TCase Cases[] = {
        {0, 1, 0, nullptr},
        {0x01000001, 1, 0, nullptr},
        {0x00000007, 1, 0, nullptr}, // device 0 is never unknown
        {0x09000002, -4, 1, u"LogicID  (unknown) (09000002) refers to an unknown device with ID 9 (Cleared)"},
        {0x01000009, -2, 1, u"LogicID  (unknown) (01000009) does not exist (Cleared)"},
        {0x00800000, 1, 0, nullptr}, // no address, only flank bits: not assigned
    };
    for (const TCase& Case : Cases) {
        TLogicID* ID = Place->AddID(Case.Value);
        EXPECT_EQ(ID->GetStatus(), Case.Status) << std::hex << Case.Value;
        TVAQResultInfo Sink;
        EXPECT_EQ(ID->Validate(&Sink, 0), Case.Result) << std::hex << Case.Value;
        if (Case.Message != nullptr) {
            EXPECT_EQ(ID->GetValue(), 0u);
            EXPECT_EQ(Sink.GetSeverity(), 3);
            EXPECT_EQ(Sink.GetText(nullptr), Case.Message);
            EXPECT_FALSE(Log.With(Case.Message).empty());
        }
    }
    // Not accepted: a fader-channel-off source outside its channel.
    uint16_t Base = 1;
    TLogicProviderID Off(Sources, 25, &Base, 2);
    TLogicID* Refused = Place->AddID(0x01000003);
    EXPECT_EQ(Refused->GetStatus(), -3);
    TVAQResultInfo Sink;
    EXPECT_EQ(Refused->Fix(&Sink, Refused->Validate()), 1);
    EXPECT_EQ(Sink.GetText(nullptr), u"LogicID Channel OFF (01000003) is not accepted here (Cleared)");
    // ... unless it is the channel's own ready signal.
    TLogicID* Ready = Place->AddID(0x01000003, u"ReadySignal");
    (void)Ready;

    // An unsupported device: only logged.
    Device2->Kind = 11;
    TLogicID* Unsupported = Place->AddID(0x02000001);
    EXPECT_EQ(Unsupported->GetStatus(), -1);
    TVAQResultInfo Untouched;
    EXPECT_EQ(Unsupported->Validate(&Untouched, 0), 2);
    EXPECT_EQ(Unsupported->GetValue(), 0u);
    EXPECT_NE(Untouched.GetSeverity(), 3);
    EXPECT_EQ(Log.With(u"(02000001) was provided by").size(), 1u);
}

TEST_F(LogicSpace, EditObjectPasteCloneAndNames) {
    TOwner* Sources = OwnerIn(Device1, 10);
    Sources->Add(6, 3);
    TOwner* Place = OwnerIn(Device1, 11);
    TLogicID* Target = Place->AddID(0x01000001);
    EXPECT_FALSE(Target->SetLabel(u"x"));
    EXPECT_EQ(Target->GetLabel(), Target->GetText(false, false, nullptr));
    TLogicID* Source = Place->AddID(0x01400002);
    EXPECT_EQ(Target->CopyPropertiesFrom(Source), 1);
    EXPECT_EQ(Target->GetValue(), 0x01000002u); // the flank stays the place's
    // A refused paste changes nothing.
    uint16_t Base = 1;
    TLogicProviderID Off(Sources, 25, &Base, 2);
    TLogicID* OffID = Place->AddID(0x01000003);
    EXPECT_EQ(Target->CopyPropertiesFrom(OffID), 0);
    EXPECT_EQ(Target->GetValue(), 0x01000002u);

    std::unique_ptr<IVAQClass> Clone(Target->Clone());
    auto* Cloned = dynamic_cast<TLogicID*>(Clone.get());
    ASSERT_NE(Cloned, nullptr);
    EXPECT_EQ(Cloned->GetValue(), 0x01000002u);
    EXPECT_EQ(Cloned->GetParent(), Target->GetParent());

    TLogicID A(0, 0x10), B(0, 0x10), C(0, 0x10);
    EXPECT_EQ(TLogicID::NameLogicIDs({&A, &B, &C}, u"Input", {u"One", u"Two"}), 3u);
    EXPECT_EQ(A.GetName(), u"One");
    EXPECT_EQ(C.GetName(), u"Input");
}

// Providers come and go in one space while ids resolve and references are listed.
TEST(LogicProviderIDTable, ThreadsAllocateResolveAndList) {
    vaqtest::TWatchdog Watchdog(std::chrono::seconds(120));
    class TSpace : public LogicSpace {
    public:
        void TestBody() override {}
        using LogicSpace::Device1;
        using LogicSpace::OwnerIn;
        using LogicSpace::Project;
        using LogicSpace::SetUp;
        using LogicSpace::TearDown;
    } Space;
    Space.SetUp();
    TOwner* Owner = Space.OwnerIn(Space.Device1, 1);
    TOwner* User = Space.OwnerIn(Space.Device1, 2);
    // The readers resolve the ids of providers that stay (and of an address nobody holds): a provider
    // that goes while a reader holds its pointer is its owner's business, not the registries'.
    std::vector<TLogicProviderID*> Staying;
    for (int Index = 0; Index < 10; ++Index)
        Staying.push_back(Owner->Add(6, 2));
    TLogicProviderID* Fixed = Staying.front();
    for (int Index = 0; Index < 200; ++Index)
        User->AddID(Index % 11 == 10 ? 0x0100F000u : Staying[static_cast<size_t>(Index % 11)]->GetLogicID());
    std::atomic<bool> Done{false};
    std::vector<std::thread> Threads;
    for (int Writer = 0; Writer < 4; ++Writer)
        Threads.emplace_back([&, Writer] {
            std::vector<std::unique_ptr<TLogicProviderID>> Mine;
            for (int Round = 0; Round < 300; ++Round) {
                Mine.push_back(std::make_unique<TLogicProviderID>(Owner, 6, static_cast<uint16_t>(1 + Round % 4), 1,
                                                                  Space.Device1));
                if (Mine.size() > 8)
                    Mine.erase(Mine.begin() + (Round + Writer) % 8);
            }
        });
    std::atomic<size_t> Resolved{0};
    for (int Reader = 0; Reader < 2; ++Reader)
        Threads.emplace_back([&] {
            // At least one pass, also when the writers end before the reader starts.
            do {
                for (auto& ID : User->IDs)
                    Resolved += ID->GetKind() == 6 ? 1 : 0;
            } while (!Done);
        });
    Threads.emplace_back([&] {
        while (!Done) {
            std::vector<ILogicID*> Listed;
            Fixed->ListReferences(Listed);
        }
    });
    for (int Writer = 0; Writer < 4; ++Writer)
        Threads[static_cast<size_t>(Writer)].join();
    Done = true;
    for (size_t Index = 4; Index < Threads.size(); ++Index)
        Threads[Index].join();
    EXPECT_GT(Resolved.load(), 0u);
    EXPECT_EQ(Space.Device1->GetLogicAllocIDs()->size(), 10u);
    EXPECT_EQ(Space.Device1->GetLogicProviderIDs()->size(), 10u);
    Space.TearDown();
}

} // namespace logicspacetests
