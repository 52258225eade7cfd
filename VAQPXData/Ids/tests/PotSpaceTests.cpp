// Tests of the pot-id address space: pot provider ids in the registries of devices and of the project, the pot ids
// that resolve to them, their texts, acceptance, validation and stream form, under device doubles that are real
// allocation providers.
#include "Platform/Threads.h"
#include "TestSupport/FitConsoleDoubles.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/PXTestDoubles.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQData/Identifiers/ResultInfo.h"
#include "VAQPXData/Base/KindNames.h"
#include "VAQPXData/Base/NamedTypeDefs.h"
#include "VAQPXData/Base/PXParamPreparers.h"
#include "VAQPXData/Ids/AllocProvider.h"
#include "VAQPXData/Ids/Constants.h"
#include "VAQPXData/Ids/PotID.h"
#include "VAQPXData/Ids/PotProviderID.h"
#include "VAQPXData/Ids/ProviderIDTables.h"
#include "VAQUtil/VAQStringIniFile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace potspacetests {

using namespace pxtest;

// Undo records as (action, property).
class TPotUndo : public TUndoManager {
public:
    using TUndoManager::TUndoManager;
    void SaveObject(IBlockObject*, const UnicodeString& Action, const UnicodeString& Property,
                    const UnicodeString&) override {
        std::lock_guard<std::mutex> Guard(Lock);
        Records.push_back(Action + u"/" + Property);
    }
    std::mutex Lock;
    std::vector<UnicodeString> Records;
};

class TPotDevice;

// A project with the register of pot ids, its own allocation provider, devices by block ID and a
// record of the change notices.
class TPotProject : public TTestProject {
public:
    TPotProject() : Undo(this) { Alloc = std::make_unique<TAllocProvider>(this, 0, 0); }
    ~TPotProject() override;
    TValueRegister* GetValueRegister(uint32_t Number) override {
        return Number == 3 ? &PotIDs : TTestProject::GetValueRegister(Number);
    }
    IBaseDevice* GetDeviceByID(uint32_t ID) override;
    IAllocProvider* GetAllocProvider() override { return Alloc.get(); }
    IUndoManager* GetProjectUndoManager() override { return &Undo; }
    void NotifyChangeCtrl(int32_t Code, intptr_t) override {
        std::lock_guard<std::mutex> Guard(NoticeLock);
        Notices.push_back(Code);
    }
    size_t CountNotices(int32_t Code) {
        std::lock_guard<std::mutex> Guard(NoticeLock);
        return static_cast<size_t>(std::count(Notices.begin(), Notices.end(), Code));
    }
    template <class T>
    T* Own(T* Object) {
        Owned.push_back(Object);
        return Object;
    }

    TValueRegister PotIDs;
    TPotUndo Undo;
    std::unique_ptr<TAllocProvider> Alloc;
    std::map<uint32_t, TPotDevice*> Devices;
    std::vector<TPXObject*> Owned; // deleted before the register and the allocation provider go
    std::mutex NoticeLock;
    std::vector<int32_t> Notices;
};

// A pot of a device's pot list: an encoder with a label.
class TTestPot : public TPXObject, public IEncoder {
public:
    static constexpr TVAQClassID ClassID{0x5A0E1D11, 0x22AB, 0x4C3D, {0x9E, 0x11, 0x0B, 0x2A, 0x33, 0x44, 0x55, 0x66}};
    explicit TTestPot(IBlockObject* Parent) : TPXObject(Parent, 0, false, 0) {}
    static IVAQClass* Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
        auto* Made = new TTestPot(Parent);
        ClassInfo = Made->GetClassInfo();
        return static_cast<TPXObject*>(Made);
    }
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
    UnicodeString GetText(bool WithSide) override { return GetLabel() + (WithSide ? u"+" : u""); }
    IPXObject* GetEncoderObject() override { return this; }
};

// The audio section of a device: only its pot list.
class TPotAudio : public fittingtest::TFitAudio {
public:
    explicit TPotAudio(IBlockObject* Parent)
        : TFitAudio(Parent), Pots(std::make_unique<TPXObjectVec>(&TTestPot::ClassID, Parent, 50, u"Pot", 0)) {}
    IBOBaseVector* GetPots() override { return Pots.get(); }
    std::unique_ptr<TPXObjectVec> Pots;
};

// A device: a real allocation provider with the answers pot ids ask for.
class TPotDevice : public TAllocProvider, public IBaseDevice {
public:
    TPotDevice(TPotProject* Project, uint32_t ID) : TAllocProvider(Project, ID, 0), Audio(this) {
        Project->Devices[ID] = this;
        TVAQPropertyInfoTypesEx Props[] = {PropHeld(u"SendLogicControl", ttypUInt8)};
        AddProperties(Props, 1, FixedPropGroup);
    }
    int32_t GetDeviceKind() override { return Kind; }
    uint8_t GetDeviceID() override { return static_cast<uint8_t>(GetID()); }
    UnicodeString GetName() override { return Platform::Format(u"Dev%u", GetID()); }
    bool LookupOverride(uint32_t, int32_t&) override { return false; }
    IIOUnit* GetUnitForResource(std::u16string_view) override { return nullptr; }
    int32_t GetFittingState() override { return 4; }
    IHWFitter* GetCurrentFitter() override { return nullptr; }
    bool AllowsLogicExchange(bool) override { return false; }
    bool HasFaderListEntry(int32_t, uint32_t) override { return false; }
    IAudioIDProvider* GetDeviceAudioIDProvider(int32_t) override { return nullptr; }
    IVirtualMixer* GetVirtualMixer(uint8_t) override { return nullptr; }
    IAudio* GetDeviceAudio() override { return &Audio; }

    int32_t Kind = 7;
    TPotAudio Audio;
};

TPotProject::~TPotProject() {
    for (auto It = Owned.rbegin(); It != Owned.rend(); ++It)
        delete *It;
    for (auto& [ID, Device] : Devices)
        delete Device;
    Alloc.reset();
}

IBaseDevice* TPotProject::GetDeviceByID(uint32_t ID) {
    auto It = Devices.find(ID);
    return It != Devices.end() ? It->second : nullptr;
}

// A mixer of a device, shown by its label.
class TPotMixer : public TPXObject, public IVirtualMixer {
public:
    explicit TPotMixer(IBlockObject* Parent) : TPXObject(Parent, 0, false, 0) {}
    uint8_t GetMixerNumber() override { return 1; }
    IBlockObject* GetContainerNode(IBlockObject*) override { return nullptr; }
    IBlockObject* GetUnitNode() override { return nullptr; }
    IBlockObject* AsMixerBlockObject() override { return this; }
};

// An object that owns pot providers and pot ids; it may be a mixer member, a fader channel, a clean
// feed, a layer or an encoder of its own (the kinds 3, 4, 25 and 5 ask for those).
class TPotOwner : public TPXObject,
                  public IPotIDProviding,
                  public IVirtualMixerVirtualChild,
                  public IFaderCh,
                  public ICleanFeedBus,
                  public ILayer,
                  public IEncoder {
public:
    explicit TPotOwner(IBlockObject* Parent, uint32_t ID = 1) : TPXObject(Parent, ID, false, 0) {}
    uint32_t GetPotProviderCount(uint32_t) override { return static_cast<uint32_t>(Providers.size()); }
    IPotProviderID* GetPotProvider(uint32_t Index, uint32_t) override {
        return Index < Providers.size() ? Providers[Index].get() : nullptr;
    }
    TPotProviderID* Add(uint8_t Kind, uint16_t Count, bool Register = true) {
        Providers.push_back(std::make_unique<TPotProviderID>(this, Kind, Count, Register, GetAllocProvider()));
        return Providers.back().get();
    }
    TPotID* AddID(uint32_t Value, uint32_t Kinds = 0x3FFFFFF) {
        IDs.push_back(std::make_unique<TPotID>(this, GetProject()->GetValueRegister(3)));
        IDs.back()->SetAcceptedKinds(Kinds);
        IDs.back()->SetName(u"Pot");
        static_cast<THexNum<unsigned int>*>(IDs.back().get())->SetValue(Value);
        return IDs.back().get();
    }
    // ---- membership
    uint8_t GetMixerID() override { return Mixer != nullptr ? 1 : 255; }
    IVirtualMixer* GetVirtualMixer() override { return Mixer; }
    // ---- what the kinds ask
    uint8_t GetFaderMixerNumber() override { return 255; }
    IPXObject* GetFaderChPXObject() override { return this; }
    IPXObject* GetCleanFeedPXObject() override { return this; }
    bool IsCFSourceOf(IItemIDProvider*) override { return false; }
    bool IsCFSourceEmpty() override { return true; }
    void SetCFSource(IItemIDProvider*) override {}
    void SetCleanFeedBusType(int32_t) override {}
    void SetCleanFeedStereo(bool) override {}
    void SetCleanFeedLabel(const UnicodeString&) override {}
    IPXObject* AsPXObject() override { return this; }
    Vaqdspinfo_ns::TDSPPluginIDs* GetDSPPluginIDs() override { return nullptr; }
    UnicodeString GetDisplayName() override { return DisplayName.empty() ? TPXObject::GetDisplayName() : DisplayName; }
    UnicodeString GetText(bool WithSide) override { return EncoderText + (WithSide ? u" (side)" : u""); }
    IPXObject* GetEncoderObject() override { return this; }
    bool CanReferencePot(IPotID*, IPotID*, IBaseDevice*, IVirtualMixer*) override { return Referable; }

    std::vector<std::unique_ptr<TPotProviderID>> Providers;
    std::vector<std::unique_ptr<TPotID>> IDs;
    TPotMixer* Mixer = nullptr;
    UnicodeString DisplayName;
    UnicodeString EncoderText = u"Enc";
    bool Referable = true;
};

class PotSpace : public PXTest {
protected:
    void SetUp() override {
        PXTest::SetUp();
        Platform::SetMainThread();
        const std::string_view Text = TConstants::GetBuiltInText();
        Consts =
            std::make_unique<TConstants>(Vaqutil_ns::TStringIniFile(Text.data(), static_cast<int>(Text.size()), false));
        SetConstantsTable(Consts.get());
        if (!GetClassBroker()->IsRegistered(&TTestPot::ClassID))
            GetClassBroker()->Register(&TTestPot::ClassID, &TTestPot::Create, "potspacetests::TTestPot");
        Project = std::make_unique<TPotProject>();
        Device1 = new TPotDevice(Project.get(), 1);
        Device2 = new TPotDevice(Project.get(), 2);
    }
    void TearDown() override {
        Project.reset();
        SetConstantsTable(nullptr);
        Consts.reset();
        PXTest::TearDown();
    }
    TPotOwner* OwnerIn(IBlockObject* Parent, uint32_t ID = 1) { return Project->Own(new TPotOwner(Parent, ID)); }
    TPotProviderIDs* Alloc1() { return Device1->GetPotAllocIDs(); }
    TPotProviderIDs* Reg1() { return Device1->GetPotProviderIDs(); }

    std::unique_ptr<TConstants> Consts;
    std::unique_ptr<TPotProject> Project;
    TPotDevice* Device1 = nullptr;
    TPotDevice* Device2 = nullptr;
};

// A provider whose base, count, offset and kind the test sets.
class TPotBlock : public IPotProviderID {
public:
    TPotBlock(uint16_t Base, uint16_t Count, int32_t Kind = 0, uint16_t Offset = 0, uint8_t Flag = 1)
        : Base(Base), Count(Count), Kind(Kind), Offset(Offset), Flag(Flag) {}
    bool GetPotKind(int32_t& Out) override {
        Out = Kind;
        return true;
    }
    uint16_t GetPotBase() override { return Base; }
    uint16_t GetPotCount() override { return Count; }
    uint16_t GetOffset() override { return Offset; }
    uint8_t GetRegisterFlag() override { return Flag; }
    bool IsAllocated() override { return Allocated; }
    UnicodeString GetText(bool, bool) override { return Platform::Format(u"B%u", static_cast<uint32_t>(Base)); }
    uint16_t Base;
    uint16_t Count;
    int32_t Kind;
    uint16_t Offset;
    uint8_t Flag;
    bool Allocated = true;
};

// ---- first fit

TEST(PotProviderIDTable, FirstFit) {
    struct TCase {
        std::vector<std::pair<uint16_t, uint16_t>> Blocks;
        uint32_t Start;
        uint16_t Count;
        uint32_t Limit;
        std::vector<uint32_t> Excluded;
        bool Fits;
        uint32_t Found;
    };
    const TCase Cases[] = {
        {{}, 1, 4, 512, {}, true, 1},
        {{{1, 4}, {10, 2}}, 1, 5, 512, {}, true, 5},
        {{{1, 4}, {10, 2}}, 1, 6, 512, {}, true, 12},
        {{{0x2000, 4}}, 1, 3, 512, {}, true, 1},
        {{{1, 14}}, 1, 1, 16, {}, false, 15},
        {{{1, 4}}, 1, 1, 512, {5, 6}, true, 7},
        // An excluded start of a gap passes the gap.
        {{{1, 4}, {10, 2}}, 1, 2, 512, {5}, true, 12},
        // 32-bit sums: a block past 0xFFFF never wraps to the start, and does not fit.
        {{{0x1FFF, 0xFFFF}}, 0x1FFF, 1, 0x10000, {}, false, 0x11FFE},
        {{}, 0xFFFE, 4, 0x10000, {}, false, 0xFFFE},
    };
    for (const TCase& Case : Cases) {
        TPotProviderIDs Table(nullptr);
        // Entered and searched through the space's interface.
        IPotPoviderIDs& Space = Table;
        std::vector<std::unique_ptr<TPotBlock>> Blocks;
        for (auto [Base, Count] : Case.Blocks) {
            Blocks.push_back(std::make_unique<TPotBlock>(Base, Count));
            Space.RegisterAlloc(Blocks.back().get());
        }
        TAddressSet Excluded;
        for (uint32_t Address : Case.Excluded)
            Excluded.Insert(Address);
        uint32_t Start = Case.Start;
        EXPECT_EQ(Space.FindFreeAddr(Start, Case.Count, Case.Limit, Case.Excluded.empty() ? nullptr : &Excluded),
                  Case.Fits)
            << Case.Count;
        EXPECT_EQ(Start, Case.Found) << Case.Count;
        Table.clear();
    }
}

TEST_F(PotSpace, AllocationTakesTheProjectsLimitWhileTheCapacityTestKeepsItsOwn) {
    TPotOwner* Owner = OwnerIn(Device1);
    EXPECT_EQ(Project->Alloc->GetMaxLogicProviderIDs(), 4000u);
    EXPECT_FALSE(Device1->CanAllocPotProviderIDs(2, 256)); // 512 addresses less address 0 and the last
    // Blocks of 1000 fill the device's space up to the project's limit: 3999 is never handed out.
    TPotProviderID* A = Owner->Add(0, 1000);
    TPotProviderID* B = Owner->Add(0, 1000);
    TPotProviderID* C = Owner->Add(0, 1000);
    TPotProviderID* D = Owner->Add(0, 998);
    TPotProviderID* E = Owner->Add(0, 1);
    EXPECT_EQ(A->GetPotBase(), 1);
    EXPECT_EQ(B->GetPotBase(), 1001);
    EXPECT_EQ(C->GetPotBase(), 2001);
    EXPECT_EQ(D->GetPotBase(), 3001);
    EXPECT_EQ(E->GetPotBase(), 0) << "address 3999 is never handed out";
    EXPECT_FALSE(E->IsAllocated());
    EXPECT_EQ(Reg1()->GetPPIDByAddr(3999), nullptr);
}

// ---- the registry

TEST_F(PotSpace, RegistryEntersOnceNoticesAfterTheLockAndTracesAboveLevel4) {
    TPotOwner* Owner = OwnerIn(Device1);
    TPotProviderID* Pot = nullptr;
    {
        vaqtest::TLogCapture Quiet(0x2004);
        Pot = Owner->Add(3, 1);
        EXPECT_TRUE(Quiet.With(u"register at PPIDs").empty());
    }
    EXPECT_EQ(Project->CountNotices(13), 1u);
    EXPECT_TRUE(Reg1()->Holds(Pot));
    EXPECT_TRUE(Alloc1()->Holds(Pot));
    // Entering again changes nothing and tells nobody.
    EXPECT_TRUE(Reg1()->Register(Pot));
    Alloc1()->RegisterAlloc(Pot);
    EXPECT_EQ(Reg1()->size(), 1u);
    EXPECT_EQ(Alloc1()->size(), 1u);
    EXPECT_EQ(Project->CountNotices(13), 1u);

    vaqtest::TLogCapture Log(0x2005);
    TPotBlock Unallocated(7, 1);
    Unallocated.Allocated = false;
    TPotBlock NoBase(0, 1);
    EXPECT_FALSE(Reg1()->Register(&Unallocated));
    EXPECT_FALSE(Reg1()->Register(&NoBase));
    // Leaving a registry one is not in neither logs nor tells.
    Reg1()->Unregister(&Unallocated);
    Alloc1()->UnregisterAlloc(&Unallocated);
    EXPECT_EQ(Project->CountNotices(14), 0u);
    EXPECT_TRUE(Log.With(u"unregister from").empty());
    // Another provider at the same address: reported, both kept.
    TPotBlock Same(Pot->GetPotBase(), 1, 4);
    Alloc1()->RegisterAlloc(&Same);
    EXPECT_EQ(Log.With(u"Address conflict:\tExisting(").size(), 1u);
    EXPECT_EQ(Alloc1()->size(), 2u);
    Alloc1()->UnregisterAlloc(&Same);
    EXPECT_EQ(Log.With(u"PPIDs UNREG ALLOC").size(), 1u);

    Owner->Providers.clear();
    EXPECT_EQ(Project->CountNotices(14), 1u);
    EXPECT_EQ(Log.With(u"unregister from PPIDs(").size(), 1u);
    EXPECT_EQ(Reg1()->size(), 0u);
    EXPECT_EQ(Alloc1()->size(), 0u);
}

TEST_F(PotSpace, LookupsAndThePerUnitOperations) {
    TPotProviderIDs Unit(nullptr);
    TPotBlock Holder(0x10, 8, 0, 0, 0), M1(0x10, 0, 1, 2), M2(0x10, 0, 1, 5), Main(0x10, 0, 20, 1), Aci(0x10, 0, 2, 3);
    for (TPotBlock* Block : {&M2, &Main, &Holder, &Aci, &M1})
        Unit.RegisterAlloc(Block);
    // In address order, the holder (register flag 0) before an equal address.
    EXPECT_EQ(Unit.Snapshot(), (std::vector<IPotProviderID*>{&Holder, &Main, &M1, &Aci, &M2}));
    IPotPoviderIDs& Space = Unit;
    EXPECT_EQ(Space.GetPPIDByAddr(0x12), &M1);
    EXPECT_EQ(Space.GetPPIDByAddr(0x11), &Main);
    EXPECT_EQ(Space.GetPPIDByAddr(0x14), nullptr);
    EXPECT_EQ(Unit.GetPPIDByAddrOffset(3), &Aci);
    EXPECT_EQ(Unit.GetPPIDByAddrOffset(9), nullptr);
    TPotBlock Inside(0x17, 0), Past(0x18, 0);
    EXPECT_TRUE(Unit.IsAllocated(&Inside));
    EXPECT_FALSE(Unit.IsAllocated(&Past));
    EXPECT_EQ(Unit.CountKind(1), 2);
    EXPECT_EQ(Unit.CountKind(21), 0);
    EXPECT_EQ(Unit.IndexInKind(5, 1), 1);
    EXPECT_EQ(Unit.IndexInKind(2, 1), 0);
    EXPECT_EQ(Unit.IndexInKind(7, 1), 0);
    EXPECT_EQ(Unit.GetNthOfKind(1, 1), &M2);
    EXPECT_EQ(Unit.GetNthOfKind(1, 2), nullptr);
    Unit.clear();

    // DeleteAll destroys the providers it holds; they do not leave it again.
    TPotOwner* Owner = OwnerIn(Device1);
    auto* Own = new TPotProviderID(Owner, 1, 2, true, Device1);
    auto Registry = std::make_unique<TPotProviderIDs>(nullptr);
    Registry->RegisterAlloc(Own);
    const uint32_t Live = CountLivePotProviderIDs();
    Registry->DeleteAll();
    EXPECT_EQ(CountLivePotProviderIDs(), Live - 1);
    EXPECT_EQ(Registry->size(), 0u);
    EXPECT_EQ(Alloc1()->size(), 0u);
}

// ---- export

TEST_F(PotSpace, ExportListsTheProvidersInAddressOrder) {
    std::vector<UnicodeString> Lines;
    Reg1()->ExportIDs2(Lines, Device1);
    EXPECT_EQ(Lines, (std::vector<UnicodeString>{u"[Potentiometer.Dev1]", u";ID = Name;Type;IOUnit"}));
    TPotOwner* Owner = OwnerIn(Device1);
    Owner->EncoderText = u"Chan";
    TPotProviderID* Second = Owner->Add(3, 1);
    TPotProviderID* First = Owner->Add(16, 1);
    Second->SetBase(9, false);
    Second->GetOrInsertEncoder(u"Chan", false);
    First->GetOrInsertEncoder(u"Chan", false);
    Lines.clear();
    Reg1()->ExportIDs2(Lines, Device1);
    EXPECT_EQ(Lines, (std::vector<UnicodeString>{u"[Potentiometer.Dev1]", u";ID = Name;Type;IOUnit",
                                                 Platform::Format(u"0x%08x=Chan;", 0x01000000u | First->GetPotAddr()),
                                                 u"0x01000009=Chan;"}));
    Lines.clear();
    Reg1()->ExportIDs(Lines, nullptr);
    EXPECT_EQ(Lines, (std::vector<UnicodeString>{u"[Potentiometer.unknown]",
                                                 Platform::Format(u"0x%08x=Chan", 0x01000000u | First->GetPotAddr()),
                                                 u"0x01000009=Chan"}));
}

// ---- providers

TEST(PotProviderIDTable, KindNamesAndRanks) {
    const char16_t* const Names[] = {u"(None)",
                                     u"Module",
                                     u"ACI",
                                     u"Channel",
                                     u"Clean Feed",
                                     u"Global",
                                     u"Software",
                                     u"",
                                     u"",
                                     u"",
                                     u"",
                                     u"",
                                     u"",
                                     u"",
                                     u"",
                                     u"",
                                     u"Balance 1",
                                     u"Balance 2",
                                     u"Balance 1",
                                     u"Balance 2",
                                     u"Main Encoder",
                                     u"OB Encoder",
                                     u"Fader Encoder",
                                     u"TFT Up Down Element",
                                     u"Fader",
                                     u"Fader"};
    const int32_t Ranks[] = {0, 10, 11, 12, 13, 14, 45, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 16, 17, 18, 19, 20, 21};
    for (int32_t Kind = 0; Kind < 26; ++Kind) {
        EXPECT_EQ(std::u16string_view(GetPotKindName(Kind)), std::u16string_view(Names[Kind])) << Kind;
        EXPECT_EQ(GetKindRank(Kind), Ranks[Kind]) << Kind;
    }
    EXPECT_EQ(std::u16string_view(GetPotKindName(26)), u"(unknown)");
    EXPECT_EQ(std::u16string_view(GetPotKindName(-1)), u"(unknown)");
}

TEST_F(PotSpace, ConstructionForms) {
    TPotOwner* Owner = OwnerIn(Device1);
    // Allocating: a block first fit, registered with the flag.
    TPotProviderID* Block = Owner->Add(0, 4, false);
    EXPECT_EQ(Block->GetPotBase(), 1);
    EXPECT_TRUE(Alloc1()->Holds(Block));
    EXPECT_FALSE(Reg1()->Holds(Block));
    // Sharing: registered once its address lies in an allocated block.
    TPotProviderID Shared(Owner, 1, Block->GetBasePtr(), 2);
    EXPECT_EQ(Shared.GetPotAddr(), 3);
    EXPECT_EQ(Shared.GetPotCount(), 0);
    EXPECT_TRUE(Reg1()->Holds(&Shared));
    EXPECT_EQ(Reg1()->GetPPIDByAddr(3), &Shared);
    // Offset 0xFFFF: never registered, and clears no ids.
    TPotProviderID Unplaced(Owner, 1, Block->GetBasePtr(), TPotProviderID::Unplaced);
    EXPECT_FALSE(Reg1()->Holds(&Unplaced));
    TPotID* Naming = Owner->AddID(0x01000000u | Unplaced.GetPotAddr());
    Unplaced.RemoveFromPotIDs();
    EXPECT_NE(Naming->GetValue(), 0u);
    // The class broker's form: flag 1 takes the device's space, 0 the project's; one address.
    TVAQPotProviderIDDef Def(1, 23);
    auto* Info = new TVAQClassInfo(&ClassID_TPotProviderID); // the provider keeps it
    ASSERT_TRUE(PreparePotProviderIDParams(&Def, Owner, nullptr, Info));
    TPotProviderID Brokered(Owner, Info);
    EXPECT_EQ(Brokered.GetKind(), 23);
    EXPECT_EQ(Brokered.GetPotCount(), 1);
    EXPECT_TRUE(Reg1()->Holds(&Brokered));
    TVAQPotProviderIDDef ProjectDef(0, 6);
    auto* ProjectInfo = new TVAQClassInfo(&ClassID_TPotProviderID);
    ASSERT_TRUE(PreparePotProviderIDParams(&ProjectDef, Owner, nullptr, ProjectInfo));
    TPotProviderID InProject(Owner, ProjectInfo);
    EXPECT_TRUE(Project->Alloc->GetPotProviderIDs()->Holds(&InProject));
    EXPECT_EQ(InProject.GetDevice(), nullptr);
    EXPECT_EQ(InProject.GetPotID(), 0u) << "kind 6 without device has no address";
    // Kind 5 without device keeps its address in its pot id.
    auto* Global = OwnerIn(Project.get(), 9);
    TPotProviderID GlobalBlock(Global, 5, 20, false, nullptr);
    EXPECT_EQ(GlobalBlock.GetPotID(), GlobalBlock.GetPotAddr());
}

TEST_F(PotSpace, MovesOfCountBaseAndOffset) {
    TPotOwner* Owner = OwnerIn(Device1);
    TPotProviderID* Filler = Owner->Add(0, 2); // [1, 3)
    TPotProviderID* P = Owner->Add(1, 0);
    EXPECT_FALSE(P->SetAddrRange(0));
    // 0 -> 3 after SetBase(0x0010): the block stays at 0x0010.
    P->SetBase(0x0010, false);
    EXPECT_FALSE(Alloc1()->Holds(P));
    EXPECT_TRUE(P->SetAddrRange(3));
    EXPECT_EQ(P->GetPotBase(), 0x0010);
    EXPECT_TRUE(Alloc1()->Holds(P));
    EXPECT_TRUE(Reg1()->Holds(P));
    // 3 -> 4 clears the ids of the old address and allocates anew at the first free place.
    TPotID* Naming = Owner->AddID(0x01000010);
    EXPECT_TRUE(P->SetAddrRange(4));
    EXPECT_EQ(Naming->GetValue(), 0u);
    EXPECT_EQ(P->GetPotBase(), 3);
    EXPECT_TRUE(Alloc1()->Holds(P));
    // -> 0: no block, base 0.
    EXPECT_TRUE(P->SetAddrRange(0));
    EXPECT_EQ(P->GetPotBase(), 0);
    EXPECT_FALSE(Alloc1()->Holds(P));
    EXPECT_FALSE(Reg1()->Holds(P));

    // SetBase without clearing keeps the ids; with clearing clears them.
    TPotProviderID* Q = Owner->Add(3, 1);
    TPotID* OnQ = Owner->AddID(0x01000000u | Q->GetPotAddr());
    Q->SetBase(0x40, false);
    EXPECT_NE(OnQ->GetValue(), 0u);
    EXPECT_EQ(Reg1()->GetPPIDByAddr(0x40), Q);
    static_cast<THexNum<unsigned int>*>(OnQ)->SetValue(0x01000040);
    Q->SetBase(0x50, true);
    EXPECT_EQ(OnQ->GetValue(), 0u);
    EXPECT_EQ(Reg1()->GetPPIDByAddr(0x50), Q);
    EXPECT_TRUE(Alloc1()->Holds(Q));
    // SetOffset: the same offset is refused.
    TPotProviderID Shared(Owner, 1, Filler->GetBasePtr(), 0);
    EXPECT_FALSE(Shared.SetOffset(0));
    EXPECT_TRUE(Shared.SetOffset(1));
    EXPECT_EQ(Reg1()->GetPPIDByAddr(2), &Shared);
    // Reallocate keeps the list entry and the ids.
    TPotID* OnQ2 = Owner->AddID(0x01000050);
    EXPECT_TRUE(Q->Reallocate());
    EXPECT_TRUE(Reg1()->Holds(Q));
    EXPECT_EQ(OnQ2->GetValue(), 0x01000050u);
    EXPECT_FALSE(P->Reallocate()); // no count
}

TEST_F(PotSpace, ReadBasesWithAndWithoutTheReadOffset) {
    vaqtest::TLogCapture Log(0x2005);
    TPotOwner* Owner = OwnerIn(Device1);
    struct TCase {
        uint16_t Read;
        bool Offset;
        uint16_t Base;
        bool Allocated;
    };
    const TCase Cases[] = {
        {0x0012, false, 0x0012, true}, {0x0012, true, 0x2012, true},  {0x0000, true, 0x0000, false},
        {0x0001, false, 0x0001, true}, {0x01FF, true, 0x21FF, true},  {0x0200, false, 0x0200, true},
        {0x2000, true, 0x4000, true},  {0xE001, true, 0x0000, false}, {0xE001, false, 0xE001, true},
        {0xFFFF, false, 0xFFFF, true}, {0xFFFF, true, 0x0000, false},
    };
    for (const TCase& Case : Cases) {
        Device1->SetShiftPotIDsOnRead(Case.Offset);
        TPotProviderID* Provider = Owner->Add(3, 2);
        uint8_t Bytes[2] = {static_cast<uint8_t>(Case.Read >> 8), static_cast<uint8_t>(Case.Read & 0xFF)};
        Provider->UnlockIOBuffer(nullptr, false, 0, true, Bytes);
        EXPECT_EQ(Provider->GetPotBase(), Case.Base) << Case.Read << " " << Case.Offset;
        EXPECT_EQ(Alloc1()->Holds(Provider), Case.Allocated) << Case.Read << " " << Case.Offset;
        EXPECT_EQ(Reg1()->Holds(Provider), Case.Allocated) << Case.Read << " " << Case.Offset;
        // Stored as 2 bytes, most significant first; a reset keeps the base.
        uint8_t Scratch[4] = {};
        const uint8_t* Out = Provider->LockIOBuffer(nullptr, true, nullptr, Scratch, sizeof Scratch);
        EXPECT_EQ(Out[0] << 8 | Out[1], Case.Base);
        EXPECT_EQ(Provider->GetIOSize(nullptr, true), 2);
        Provider->Reset();
        EXPECT_EQ(Provider->GetPotBase(), Case.Base);
        Owner->Providers.pop_back();
    }
    Device1->SetShiftPotIDsOnRead(false);
    EXPECT_FALSE(Log.With(u"Read (0001) -> (2012)").empty());
    vaqtest::TLogCapture Warnings(0x2003);
    Device1->SetShiftPotIDsOnRead(true);
    TPotProviderID* Late = Owner->Add(3, 1);
    uint8_t Bytes[2] = {0xE0, 0x00};
    Late->UnlockIOBuffer(nullptr, false, 0, true, Bytes);
    EXPECT_EQ(Late->GetPotBase(), 0);
    EXPECT_EQ(Warnings.With(u"left unallocated").size(), 1u);
    Device1->SetShiftPotIDsOnRead(false);
}

// ---- the device's pot of an address

TEST_F(PotSpace, EncodersAreInsertedLabelledAndRemoved) {
    TPotOwner* Owner = OwnerIn(Device1);
    TPotProviderID* Channel = Owner->Add(3, 1);
    IBOBaseVector* Pots = Device1->Audio.GetPots();
    EXPECT_EQ(Channel->GetEncoder(), nullptr);
    Project->Undo.Records.clear();
    IEncoder* Made = Channel->GetOrInsertEncoder(u"Gain", false);
    ASSERT_NE(Made, nullptr);
    EXPECT_EQ(Pots->Size(), 1u);
    EXPECT_EQ(Pots->GetByIndex(0)->GetID(), Channel->GetPotAddr());
    EXPECT_EQ(Made->GetText(false), u"Gain");
    EXPECT_EQ(Channel->GetEncoder(), Made);
    // The pot's own label step follows.
    EXPECT_EQ(Project->Undo.Records, (std::vector<UnicodeString>{u"Insert Pot/", u"Updt Encoder/", u"Set/Label"}));
    // Keep label: the existing pot keeps its label.
    EXPECT_EQ(Channel->GetOrInsertEncoder(u"Other", true), Made);
    EXPECT_EQ(Made->GetText(false), u"Gain");
    EXPECT_EQ(Channel->GetOrInsertEncoder(u"Other", false), Made);
    EXPECT_EQ(Made->GetText(false), u"Other");
    EXPECT_EQ(Pots->Size(), 1u);
    // Kinds 5 and 23: the owner itself is the encoder; 23 still makes the device's pot.
    TPotProviderID* UpDown = Owner->Add(23, 1);
    EXPECT_EQ(UpDown->GetOrInsertEncoder(u"TFT", false), static_cast<IEncoder*>(Owner));
    EXPECT_EQ(UpDown->GetEncoder(), static_cast<IEncoder*>(Owner));
    EXPECT_EQ(Pots->Size(), 2u);
    TPotProviderID* Global = Owner->Add(5, 1);
    EXPECT_EQ(Global->GetOrInsertEncoder(u"G", false), static_cast<IEncoder*>(Owner));
    EXPECT_EQ(Pots->Size(), 2u);
    Global->RemoveEncoder();
    EXPECT_EQ(Pots->Size(), 2u);
    // RemoveEncoder deletes the pot ("Delete Pot"); with offset 0xFFFF RemoveFromPotIDs still does.
    Project->Undo.Records.clear();
    Channel->RemoveEncoder();
    EXPECT_EQ(Pots->Size(), 1u);
    EXPECT_EQ(Project->Undo.Records, (std::vector<UnicodeString>{u"Delete Pot/"}));
    // Offset 0xFFFF: the address is base + 0xFFFF (modulo 65536); its pot goes, its ids stay.
    TPotProviderID Unplaced(Owner, 6, UpDown->GetBasePtr(), TPotProviderID::Unplaced);
    ASSERT_NE(Unplaced.GetOrInsertEncoder(u"Soft", false), nullptr);
    EXPECT_EQ(Pots->Size(), 2u);
    TPotID* Naming = Owner->AddID(0x01000000u | Unplaced.GetPotAddr());
    Unplaced.RemoveFromPotIDs();
    EXPECT_EQ(Pots->Size(), 1u);
    EXPECT_NE(Naming->GetValue(), 0u);
}

// ---- pot ids

TEST_F(PotSpace, ValueDecodingHooksAndCopies) {
    TPotOwner* Owner = OwnerIn(Device1);
    TPotID* ID = Owner->AddID(0x0A000005);
    EXPECT_EQ(ID->GetDeviceID(), 10);
    EXPECT_EQ(ID->GetAddress(), 5);
    EXPECT_TRUE(ID->IsSet());
    EXPECT_TRUE(ID->SetDeviceID(7));
    EXPECT_FALSE(ID->SetDeviceID(7));
    EXPECT_EQ(ID->GetValue(), 0x07000005u);

    // Address 0 with device 7: not set, "(none)", kind 0; -4 without device 7, -2 with it.
    TPotID* Empty = Owner->AddID(0x07000000);
    EXPECT_FALSE(Empty->IsSet());
    EXPECT_EQ(Empty->GetText(true, true), u"(none)");
    EXPECT_EQ(Empty->GetKind(), 0);
    EXPECT_EQ(Empty->ValidateDataResult(), -4);
    new TPotDevice(Project.get(), 7);
    EXPECT_EQ(Empty->ValidateDataResult(), -2);

    // The same value: false, no hooks.
    vaqtest::TLogCapture Log(0x20000005 | 0xF);
    Project->Undo.Records.clear();
    EXPECT_FALSE(ID->SetValue(0x07000005));
    EXPECT_TRUE(Project->Undo.Records.empty());
    EXPECT_TRUE(Log.With(u"PotID '").empty());
    EXPECT_TRUE(ID->SetValue(0x07000006));
    EXPECT_EQ(Project->Undo.Records, (std::vector<UnicodeString>{u"PotID BeforeUpdate/Pot"}));
    EXPECT_EQ(Log.With(u"PotID '" + Owner->GetLabel() + u".Pot' changed to 07000006 (").size(), 1u);
    TPotID Free(0x01000002);
    Free.SetValue(0x01000003);
    EXPECT_EQ(Log.With(u"PotID '(TEMPVALUE).' changed to 01000003").size(), 1u);
    // Copies have no name and no kind.
    TPotID Copy(*ID);
    EXPECT_EQ(Copy.GetValue(), ID->GetValue());
    EXPECT_EQ(Copy.GetName(), u"");
    EXPECT_EQ(Copy.GetAcceptedKinds(), 0u);
    EXPECT_EQ(Copy.GetNamedDataKind(), 5);
    // Reset clears without a record; Clear through SetValue.
    Project->Undo.Records.clear();
    ID->Reset();
    EXPECT_EQ(ID->GetValue(), 0u);
    EXPECT_TRUE(Project->Undo.Records.empty());
}

// An object whose property "Master" holds a pot id of every kind, with an after-change callback.
class TPotHolder : public TPXObject {
public:
    TPotHolder(IBlockObject* Parent, TValueRegister* Register) : TPXObject(Parent, 3, false, 0) {
        TVAQPropertyInfoTypesEx Props[] = {
            PropHeld(u"Master",
                     ttyp(&ClassID_TPotID, TVAQVarParam(TVAQPropertyData(static_cast<void*>(Register)),
                                                        TVAQPropertyData(UnicodeString(u"MasterPot")),
                                                        TVAQPropertyData(static_cast<void*>(&Kinds)))),
                     tacc(tamDirect, tamDirect, TVAQPropEvent{}, PropEvent<&TPotHolder::MasterChanged>(this)))};
        AddProperties(Props);
    }
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
    TPotID* Master() { return dynamic_cast<TPotID*>(GetPropValue<IVAQClass*>(u"Master")); }
    void MasterChanged(IVAQProperty*, const TVAQPropertyData&, const TVAQPropertyData&, int32_t) { ++Changes; }
    uint32_t Kinds = 0x3FFFFFF;
    int Changes = 0;
};

TEST_F(PotSpace, ABoundIDChangesThroughItsPropertyOnce) {
    if (!GetClassBroker()->IsRegistered(&ClassID_TPotID))
        GetClassBroker()->Register(&ClassID_TPotID, &TPotID::Create, TPotID::ClassName);
    auto* Holder = Project->Own(new TPotHolder(Device1, &Project->PotIDs));
    TPotID* Pot = Holder->Master();
    ASSERT_NE(Pot, nullptr);
    EXPECT_TRUE(Pot->IsBound());
    EXPECT_EQ(Pot->GetName(), u"MasterPot");
    EXPECT_EQ(Pot->GetAcceptedKinds(), 0x3FFFFFFu);
    EXPECT_EQ(Holder->Changes, 0) << "binding runs no callback while the property is set up";

    vaqtest::TLogCapture Log(0x20000005 | 0xF);
    TUndoManager& Recording = Project->TTestProject::Undo;
    Recording.BeginEdit();
    Project->Undo.Records.clear();
    // Through the id: the property's record ("Set") and its callback, no record of the id's own.
    EXPECT_TRUE(Pot->SetValue(0x01000004));
    EXPECT_EQ(Holder->Changes, 1);
    EXPECT_TRUE(Project->Undo.Records.empty());
    auto* Step = static_cast<TUndoStep*>(Recording.GetLastStep());
    ASSERT_NE(Step, nullptr);
    EXPECT_EQ(Step->SavedObjects.size(), 1u);
    EXPECT_EQ(Log.With(u".MasterPot' changed to 01000004").size(), 1u);
    EXPECT_FALSE(Pot->SetValue(0x01000004));
    EXPECT_EQ(Holder->Changes, 1);
    // Through the property: its callback runs once, not once more from the id.
    EXPECT_EQ(Holder->SetPropValue(u"Master", uint32_t{0x01000005}), 1);
    EXPECT_EQ(Pot->GetValue(), 0x01000005u);
    EXPECT_EQ(Holder->Changes, 2);
    Recording.EndEdit(u"Pot");

    // Copies are working values: not bound, they record for themselves.
    TPotID Copy(*Pot);
    EXPECT_FALSE(Copy.IsBound());
    EXPECT_TRUE(Copy.SetValue(0x01000006));
    EXPECT_EQ(Holder->Changes, 2);
    EXPECT_EQ(Pot->GetValue(), 0x01000005u);
    EXPECT_EQ(Project->Undo.Records, (std::vector<UnicodeString>{u"PotID BeforeUpdate/"}));
    // A change off the main thread records nothing but still tells the property.
    std::thread Job([&] { Pot->SetValue(0x01000007); });
    Job.join();
    EXPECT_EQ(Pot->GetValue(), 0x01000007u);
    EXPECT_EQ(Holder->Changes, 3);
}

TEST_F(PotSpace, TextsByKind) {
    auto* Mixer = Project->Own(new TPotMixer(Device1));
    Mixer->SetLabel(u"MX");
    TPotOwner* Channel = OwnerIn(Device1, 12);
    Channel->SetLabel(u"12");
    Channel->EncoderText = u"Gain";
    TPotOwner* Feed = OwnerIn(Device1, 3);
    Feed->SetLabel(u"News");
    Feed->Mixer = Mixer;
    TPotOwner* Layer = OwnerIn(Device1, 4);
    Layer->DisplayName = u"Fader 3B";
    TPotOwner* Global = OwnerIn(Project.get(), 5);
    Global->EncoderText = u"Jog";
    TPotProviderID* Ch = Channel->Add(3, 1);
    TPotProviderID* CF = Feed->Add(4, 1);
    TPotProviderID* Fader = Layer->Add(25, 0);
    Fader->SetBase(CF->GetPotBase(), false); // a layer shares an address that is allocated
    TPotProviderID* Bal = Channel->Add(19, 1);
    TPotProviderID* GlobalBlock = Global->Add(5, 20, false);
    TPotProviderID GlobalPot(Global, 5, GlobalBlock->GetBasePtr(), 2);
    TPotOwner* Place = OwnerIn(Device1, 20);
    auto Text = [&](uint32_t Value, bool Side) {
        TPotID* ID = Place->AddID(Value);
        return ID->GetKindText(Side);
    };
    const uint32_t Dev = 0x01000000;
    EXPECT_EQ(Text(Dev | Ch->GetPotAddr(), false), u"Ch Pot. 12");
    EXPECT_EQ(Text(Dev | CF->GetPotAddr(), false), u"MX.CF Pot. News");
    EXPECT_EQ(Text(GlobalPot.GetPotAddr(), false), Platform::Format(u"Global Pot. %d", GlobalPot.GetPotAddr()));
    EXPECT_EQ(Text(Dev | Bal->GetPotAddr(), true), u"Balance 2 R");
    EXPECT_EQ(Text(Dev | Bal->GetPotAddr(), false), u"Balance 2");
    EXPECT_EQ(Text(Dev | 0x0999, false), u"(none)");
    // GetText: with a device the encoder's text, and the device's name in front with device.
    TPotID* OnChannel = Place->AddID(Dev | Ch->GetPotAddr());
    EXPECT_EQ(OnChannel->GetText(false, false), u"(unknown)") << "no pot in the device's list yet";
    Ch->GetOrInsertEncoder(u"Pot. 12", false);
    EXPECT_EQ(OnChannel->GetText(false, false), u"Pot. 12");
    EXPECT_EQ(OnChannel->GetText(true, true), u"Dev1.Pot. 12+");
    TPotID* OnGlobal = Place->AddID(GlobalPot.GetPotAddr());
    EXPECT_EQ(OnGlobal->GetText(true, false), u"Jog (side)");
    EXPECT_EQ(OnGlobal->GetSourceText(), u"Internal");
    EXPECT_EQ(OnChannel->GetSourceText(), Channel->GetDisplayName());
    EXPECT_EQ(Place->AddID(Dev | CF->GetPotAddr())->GetSourceText(), u"(unknown)");
    EXPECT_EQ(OnGlobal->GetDataText(), u"Jog (side)");
    EXPECT_EQ(Place->AddID(Dev | 0x0999)->GetDataText(), u"None");
    // The layer's display name (kind 25, its provider registered behind the clean feed's: the first
    // provider of the address answers).
    TPotOwner LayerOnly(Device2, 30);
    LayerOnly.DisplayName = u"Fader 3B";
    TPotProviderID* Block = LayerOnly.Add(0, 1, false);
    TPotProviderID LayerPot(&LayerOnly, 25, Block->GetBasePtr(), 0);
    TPotID* OnLayer = OwnerIn(Device2, 31)->AddID(0x02000000u | LayerPot.GetPotAddr());
    EXPECT_EQ(OnLayer->GetKindText(false), u"Fader 3B");
    // The level text.
    TPotID None(Place, static_cast<TValueRegister*>(nullptr));
    EXPECT_EQ(GetLevelText(None, -101), u"Off");
    EXPECT_EQ(GetLevelText(None, -6), u"-6 dB");
    EXPECT_EQ(GetLevelText(*OnChannel, -6), u"-6 dB + Pot. 12+");
}

TEST_F(PotSpace, Acceptance) {
    TPotOwner* Sources1 = OwnerIn(Device1, 10);
    TPotOwner* Sources2 = OwnerIn(Device2, 10);
    TPotProviderID* Ch1 = Sources1->Add(3, 1);
    TPotProviderID* Ch2 = Sources2->Add(3, 1);
    TPotProviderID* Glob2 = Sources2->Add(5, 1);
    TPotOwner* Place = OwnerIn(Device1, 11);
    TPotID* Holder = Place->AddID(0, PotKinds({0, 3, 5}));
    auto Candidate = [&](uint32_t Value) {
        TPotID* ID = Place->AddID(Value);
        return ID;
    };
    EXPECT_TRUE(Holder->IsAcceptedPotID(Candidate(0)));
    EXPECT_TRUE(Holder->IsAcceptedPotID(Candidate(0x01000000u | Ch1->GetPotAddr())));
    EXPECT_FALSE(Holder->IsAcceptedPotID(Candidate(0x02000000u | Ch2->GetPotAddr()))) << "another device";
    EXPECT_TRUE(Holder->IsAcceptedPotID(Candidate(0x02000000u | Glob2->GetPotAddr()))) << "kind 5 anywhere";
    // Step 5 reads as written: kind 5 is taken even when the owner refuses.
    Place->Referable = false;
    EXPECT_TRUE(Holder->IsAcceptedPotID(Candidate(0x02000000u | Glob2->GetPotAddr())));
    EXPECT_FALSE(Holder->IsAcceptedPotID(Candidate(0x01000000u | Ch1->GetPotAddr())));
    Place->Referable = true;
    // Kinds outside the set.
    TPotID* Narrow = Place->AddID(0, PotKinds({0, 6}));
    EXPECT_FALSE(Narrow->IsAcceptedPotID(Candidate(0x01000000u | Ch1->GetPotAddr())));
    // A project-wide holder takes a device's pot only with "SendLogicControl" not 0.
    TPotOwner* Wide = OwnerIn(Project.get(), 12);
    TPotID* WideHolder = Wide->AddID(0, PotKinds({3}));
    TPotID* OnDevice2 = Candidate(0x02000000u | Ch2->GetPotAddr());
    EXPECT_FALSE(WideHolder->IsAcceptedPotID(OnDevice2));
    Device2->SetPropValue<uint8_t>(u"SendLogicControl", 1);
    EXPECT_TRUE(WideHolder->IsAcceptedPotID(OnDevice2));
    // Validation of a refused id: -3.
    TPotID* Refused = Place->AddID(0x02000000u | Ch2->GetPotAddr(), PotKinds({3}));
    EXPECT_EQ(Refused->ValidateDataResult(), -3);
}

TEST_F(PotSpace, ValidationReportsAndClears) {
    vaqtest::TLogCapture Log(0x2002 | 0xF);
    TPotOwner* Sources = OwnerIn(Device1, 10);
    TPotProviderID* Ch = Sources->Add(3, 1);
    TPotOwner* Place = OwnerIn(Device1, 11);
    struct TCase {
        uint32_t Value;
        int32_t Code;
        int32_t Result;
        const char16_t* Message;
    };
    const TCase Cases[] = {
        {0, 1, 0, nullptr},
        {0x01000000u | Ch->GetPotAddr(), 1, 0, nullptr},
        {0x00000007, 1, 0, nullptr},
        {0x09000002, -4, 1, u"PotID (none) (09000002) refers to an unknown device with ID 9 (Cleared)"},
        {0x01000999, -2, 1, u"PotID (unknown) (01000999) does not exist (Cleared)"},
        {0x01000000u | Ch->GetPotAddr(), -3, 1, u") is not accepted here (Cleared)"},
    };
    for (const TCase& Case : Cases) {
        TPotID* ID = Place->AddID(Case.Value, Case.Code == -3 ? PotKinds({0}) : 0x3FFFFFF);
        EXPECT_EQ(ID->ValidateDataResult(), Case.Code) << std::hex << Case.Value;
        TVAQResultInfo Sink;
        Project->Undo.Records.clear();
        EXPECT_EQ(ID->ValidateData(&Sink, 0), Case.Result) << std::hex << Case.Value;
        if (Case.Message != nullptr) {
            EXPECT_EQ(ID->GetValue(), 0u);
            EXPECT_NE(Sink.GetText(nullptr).find(Case.Message), UnicodeString::npos) << Sink.GetText(nullptr).ToUtf8();
            EXPECT_FALSE(Log.With(Case.Message).empty());
            EXPECT_TRUE(Project->Undo.Records.empty()) << "cleared without a record";
        }
    }
    // An unsupported device: logged only, result 2.
    Device2->Kind = TPotID::UnsupportedDeviceKind;
    TPotID* OnUnsupported = Place->AddID(0x02000005);
    EXPECT_EQ(OnUnsupported->ValidateDataResult(), -1);
    TVAQResultInfo Sink;
    EXPECT_EQ(OnUnsupported->ValidateData(&Sink, 0), 2);
    EXPECT_EQ(OnUnsupported->GetValue(), 0u);
    EXPECT_EQ(Log.With(u"PotID (unknown) (02000005) was provided by Dev2 and is not longer valid (Cleared)").size(),
              1u);
}

TEST_F(PotSpace, StreamWidthsAndLocalisation) {
    TPotOwner* Sources = OwnerIn(Device2, 10);
    TPotProviderID* Bal = Sources->Add(17, 1);
    TPotProviderID* Ch = Sources->Add(3, 1);
    TPotOwner* Place = OwnerIn(Device1, 11);
    TPotID* ID = Place->AddID(0x0A0B0C0D);
    uint8_t Scratch[4] = {};
    EXPECT_EQ(ID->GetIOSize(nullptr, false), 4);
    const uint8_t* Out = ID->LockIOBuffer(nullptr, false, nullptr, Scratch, sizeof Scratch);
    EXPECT_EQ((std::vector<uint8_t>(Out, Out + 4)), (std::vector<uint8_t>{0x0A, 0x0B, 0x0C, 0x0D}));
    const uint8_t In[4] = {0x01, 0x00, 0x00, 0x22};
    ID->UnlockIOBuffer(nullptr, false, 0, true, const_cast<uint8_t*>(In));
    EXPECT_EQ(ID->GetValue(), 0x01000022u);
    // LocalizeID moves only kinds 16-19 to the owner's device.
    TPotID* Balance = Place->AddID(0x02000000u | Bal->GetPotAddr());
    EXPECT_TRUE(Balance->LocalizeID(nullptr));
    EXPECT_EQ(Balance->GetDeviceID(), 1);
    TPotID* Channel = Place->AddID(0x02000000u | Ch->GetPotAddr());
    EXPECT_FALSE(Channel->LocalizeID(nullptr));
    EXPECT_EQ(Channel->GetDeviceID(), 2);
    // An owner in no device changes nothing.
    TPotID* Wide = OwnerIn(Project.get(), 12)->AddID(0x02000000u | Bal->GetPotAddr());
    EXPECT_FALSE(Wide->LocalizeID(nullptr));
    EXPECT_EQ(Wide->GetDeviceID(), 2);
}

// A pasted balance pot moves to the device it is pasted into; the copy it is localised on is no step of its own.
TEST_F(PotSpace, APasteRecordsOnlyItsOwnStep) {
    TPotOwner* Sources = OwnerIn(Device2, 10);
    TPotProviderID* Bal = Sources->Add(17, 1);
    TPotID* Copied = Sources->AddID(0x02000000u | Bal->GetPotAddr());
    TPotOwner* Place = OwnerIn(Device1, 11);
    TPotID* Target = Place->AddID(0);
    vaqtest::TLogCapture Log(0x20000005 | 0xF);
    Project->Undo.Records.clear();
    EXPECT_EQ(Target->CopyPropertiesFrom(Copied), 1);
    EXPECT_EQ(Target->GetValue(), 0x01000000u | Bal->GetPotAddr());
    EXPECT_EQ(Project->Undo.Records, (std::vector<UnicodeString>{u"PotID BeforeUpdate/Pot"}));
    EXPECT_EQ(Log.With(u"PotID '").size(), 1u);
    EXPECT_EQ(Log.With(u"PotID '" + Place->GetLabel() + u".Pot' changed to ").size(), 1u);
}

TEST_F(PotSpace, RemoveFromPotIDsClearsEveryReferenceWithARecord) {
    TPotOwner* Sources = OwnerIn(Device1, 10);
    TPotProviderID* Ch = Sources->Add(3, 1);
    TPotOwner* Place = OwnerIn(Device1, 11);
    std::vector<TPotID*> Naming;
    for (int Index = 0; Index < 5000; ++Index)
        Naming.push_back(Place->AddID(0x01000000u | Ch->GetPotAddr()));
    TPotID* Other = Place->AddID(0x01000999);
    std::vector<IPotID*> Listed;
    Ch->ListPotIDs(Listed);
    EXPECT_EQ(Listed.size(), 5000u) << "no cap";
    Project->Undo.Records.clear();
    Ch->RemoveFromPotIDs();
    for (TPotID* ID : Naming)
        ASSERT_EQ(ID->GetValue(), 0u);
    EXPECT_EQ(Other->GetValue(), 0x01000999u);
    EXPECT_EQ(std::count(Project->Undo.Records.begin(), Project->Undo.Records.end(), u"Remove/PotID"), 5000);
}

// ---- threads

TEST_F(PotSpace, PotProviderIDTableThreads) {
    vaqtest::TWatchdog Watchdog;
    TPotOwner* Stable = OwnerIn(Device1, 10);
    TPotProviderID* Kept = Stable->Add(3, 1);
    TPotOwner* Place = OwnerIn(Device1, 11);
    TPotID* Resolving = Place->AddID(0x01000000u | Kept->GetPotAddr());
    std::vector<TPotOwner*> Churners;
    for (uint32_t Index = 0; Index < 4; ++Index)
        Churners.push_back(OwnerIn(Device1, 20 + Index));
    std::atomic<bool> Stop{false};
    std::atomic<int> Wrong{0};
    std::vector<std::thread> Threads;
    for (TPotOwner* Owner : Churners)
        Threads.emplace_back([Owner, this] {
            for (int Round = 0; Round < 300; ++Round) {
                std::vector<std::unique_ptr<TPotProviderID>> Made;
                for (uint16_t Count = 1; Count <= 4; ++Count)
                    Made.push_back(std::make_unique<TPotProviderID>(Owner, 3, Count, true, Device1));
            }
        });
    for (int Index = 0; Index < 2; ++Index)
        Threads.emplace_back([&] {
            while (!Stop.load()) {
                if (Resolving->GetProvider() != Kept || Resolving->GetKind() != 3)
                    ++Wrong;
                Reg1()->GetPPIDByAddr(static_cast<uint16_t>(Kept->GetPotAddr() + 3));
            }
        });
    Threads.emplace_back([&] {
        while (!Stop.load()) {
            std::vector<UnicodeString> Lines;
            Reg1()->ExportIDs2(Lines, Device1);
            if (Lines.size() < 3)
                ++Wrong;
        }
    });
    for (size_t Index = 0; Index < 4; ++Index)
        Threads[Index].join();
    Stop = true;
    for (size_t Index = 4; Index < Threads.size(); ++Index)
        Threads[Index].join();
    EXPECT_EQ(Wrong.load(), 0);
    EXPECT_EQ(Reg1()->size(), 1u);
    EXPECT_EQ(Alloc1()->size(), 1u);
}

} // namespace potspacetests
