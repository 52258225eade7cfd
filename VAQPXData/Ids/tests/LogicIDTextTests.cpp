// Tests of the display texts of logic ids, of logic-id lists, and of the duplicate report, the compression and the
// text exports of a logic address space, under device and source doubles.
#include "Platform/FileIO.h"
#include "TestSupport/BlockTreeFixture.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/PXTestDoubles.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Ids/AllocProvider.h"
#include "VAQPXData/Ids/Constants.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Ids/LogicProviderID.h"
#include "VAQPXData/Ids/ProjectContainers.h"
#include "VAQPXData/Ids/ProviderIDTables.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQUtil/VAQStringIniFile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

namespace logicidtexttests {

using namespace pxtest;

// A project with the register of logic ids, its allocation provider (global logics), devices by
// block ID and a "ProjectID".
class TTextProject : public TTestProject {
public:
    TTextProject() { Alloc = std::make_unique<TAllocProvider>(this, 0, 0); }
    ~TTextProject() override {
        for (auto It = Owned.rbegin(); It != Owned.rend(); ++It)
            delete *It;
        for (auto& [ID, Device] : Devices)
            delete Device;
        Alloc.reset();
    }
    TValueRegister* GetValueRegister(uint32_t Number) override {
        return Number == 1 ? &LogicIDs : TTestProject::GetValueRegister(Number);
    }
    IBaseDevice* GetDeviceByID(uint32_t ID) override {
        auto It = Devices.find(ID);
        return It != Devices.end() ? dynamic_cast<IBaseDevice*>(It->second) : nullptr;
    }
    IAllocProvider* GetAllocProvider() override { return Alloc.get(); }
    bool GetPropData(std::u16string_view Name, TVAQPropertyData& Value) override {
        if (Name != u"ProjectID")
            return TTestProject::GetPropData(Name, Value);
        Value = TVAQPropertyData(UnicodeString(u"ABCD"));
        return true;
    }
    template <class T>
    T* Own(T* Object) {
        Owned.push_back(Object);
        return Object;
    }

    TValueRegister LogicIDs;
    std::unique_ptr<TAllocProvider> Alloc;
    std::map<uint32_t, TPXObject*> Devices;
    std::vector<TPXObject*> Owned;
};

// A device: a real allocation provider with its label, name and mixers.
class TTextDevice : public TAllocProvider, public IBaseDevice {
public:
    TTextDevice(TTextProject* Project, uint32_t ID) : TAllocProvider(Project, ID, 0) { Project->Devices[ID] = this; }
    int32_t GetDeviceKind() override { return 7; }
    bool LookupOverride(uint32_t, int32_t&) override { return false; }
    IIOUnit* GetUnitForResource(std::u16string_view) override { return nullptr; }
    int32_t GetFittingState() override { return 4; }
    IHWFitter* GetCurrentFitter() override { return nullptr; }
    bool AllowsLogicExchange(bool) override { return false; }
    bool HasFaderListEntry(int32_t, uint32_t) override { return false; }
    IAudioIDProvider* GetDeviceAudioIDProvider(int32_t) override { return nullptr; }
    IVirtualMixer* GetVirtualMixer(uint8_t Number) override {
        auto It = Mixers.find(Number);
        return It != Mixers.end() ? It->second : nullptr;
    }
    uint32_t GetVirtualMixerCount() override { return MixerCount; }
    UnicodeString GetName() override { return Name; }
    UnicodeString GetTypeTag() override { return u"Dev"; }

    std::map<uint8_t, IVirtualMixer*> Mixers;
    uint32_t MixerCount = 1;
    UnicodeString Name = u"Studio A";
};

// A plain source object ("Src <id> <label>") that owns its providers.
class TSource : public TPXObject {
public:
    TSource(IBlockObject* Parent, uint32_t ID, const UnicodeString& Label = {}) : TPXObject(Parent, ID, false, 0) {
        if (!Label.empty())
            GetLabelObject()->SetText(Label);
    }
    // Providers on an external base go before the block that holds the base.
    ~TSource() override {
        while (!Providers.empty())
            Providers.pop_back();
    }
    UnicodeString GetTypeTag() override { return u"Src"; }
    TLogicProviderID* Block(uint8_t Kind, uint16_t Count) {
        Providers.push_back(std::make_unique<TLogicProviderID>(this, Kind, Count, 1, GetAllocProvider()));
        return Providers.back().get();
    }
    TLogicProviderID* At(uint8_t Kind, uint16_t* Base, uint16_t Offset) {
        Providers.push_back(std::make_unique<TLogicProviderID>(this, Kind, Base, Offset));
        return Providers.back().get();
    }
    // A logic id of the source in the project's register.
    TLogicID* ID(uint32_t Value, const UnicodeString& Name = {}) {
        IDs.push_back(std::make_unique<TLogicID>(this, GetProject()->GetValueRegister(1), Name, 0));
        static_cast<THexNum<unsigned int>*>(IDs.back().get())->SetValue(Value);
        return IDs.back().get();
    }
    std::vector<std::unique_ptr<TLogicID>> IDs;
    std::vector<std::unique_ptr<TLogicProviderID>> Providers;
};

class TMixer : public TSource, public IVirtualMixer {
public:
    TMixer(IBlockObject* Parent, uint32_t ID, const UnicodeString& Label) : TSource(Parent, ID, Label) {
        Functions = Block(10, 20);
    }
    uint8_t GetMixerNumber() override { return 1; }
    IBlockObject* GetContainerNode(IBlockObject*) override { return nullptr; }
    IBlockObject* GetUnitNode() override { return nullptr; }
    IBlockObject* AsMixerBlockObject() override { return this; }
    IPXObject* GetCombinedLogic(uint32_t Number) override { return Number == 1 ? Combined : nullptr; }
    TLogicProviderID* Functions = nullptr;
    IPXObject* Combined = nullptr;
};

class TFaderChannel : public TSource, public IFaderCh {
public:
    using TSource::TSource;
    uint8_t GetFaderMixerNumber() override { return 1; }
};

class TGlobalLogic : public TSource {
public:
    TGlobalLogic(IBlockObject* Parent, uint32_t ID, const UnicodeString& Label) : TSource(Parent, ID, Label) {
        SetClassInfo(FindPXClassID("TGlobalLogic"));
    }
};

class TSubscriber : public TSource, public ISubscriber {
public:
    using TSource::TSource;
    IGlobalResource* GetGlobalResource() override { return nullptr; }
    UnicodeString GetName() override { return u"Sub"; }
};

class TNamed : public TSource {
public:
    TNamed(IBlockObject* Parent, uint32_t ID, const UnicodeString& Name) : TSource(Parent, ID), Name(Name) {}
    UnicodeString GetName() override { return Name; }
    UnicodeString Name;
};

class TTalkbackMember : public TSource, public ITalkbackMember {
public:
    using TSource::TSource;
    bool GetPropData(std::u16string_view Name, TVAQPropertyData& Value) override {
        if (Name != u"Label")
            return TSource::GetPropData(Name, Value);
        Value = TVAQPropertyData(Label);
        return true;
    }
    UnicodeString Label;
};

class TFader : public TSource, public IFader {
public:
    using TSource::TSource;
    int32_t GetIndexInParent() override { return 1; }
    IPXObject* AsPXObject() override { return this; }
    IItemIDProviding* AsItemIDProviding() override { return nullptr; }
    IVirtualMixerVirtualChild* AsVirtualMixerChild() override { return nullptr; }
    ISignalProvidingObject* AsSignalProvidingObject() override { return nullptr; }
    IBOBaseVector* GetLayers() override { return nullptr; }
    IFaderCh* GetLayerFaderChannel(uint32_t) override { return nullptr; }
    bool SetLayerFaderChannel(uint32_t, IFaderCh*, IBlockObject*) override { return false; }
    IItemIDProvider* GetItemIDProvider() override { return nullptr; }
};

class TLayer : public TSource, public ILayer {
public:
    using TSource::TSource;
    IPXObject* AsPXObject() override { return this; }
    Vaqdspinfo_ns::TDSPPluginIDs* GetDSPPluginIDs() override { return nullptr; }
};

class TSelectorSource : public TSource, public ISelectorSource {
public:
    using TSource::TSource;
};

class TBus : public TSource, public ISumBus {
public:
    using TSource::TSource;
    int32_t GetBusType() override { return 3; }
    UnicodeString GetDisplayName() override { return u"Bus 1"; }
};

class TUnit : public TNamed, public IIOUnit {
public:
    using TNamed::TNamed;
    uint32_t GetUnitBlockID() override { return GetID(); }
    uint32_t GetPartNumber() override { return 0; }
    uint32_t GetPartMode() override { return 0; }
    bool IsInitialising() override { return false; }
    IPXObject* GetUnitPXObject() override { return this; }
};

class TInput : public TSource, public IInputLogic {
public:
    using TSource::TSource;
    IIOLogic* AsIOLogic() override { return nullptr; }
    IPXObject* AsPXObject() override { return this; }
    ILogicIDProviding* AsLogicIDProviding() override { return nullptr; }
    UnicodeString GetLogicText(bool LongForm) override { return LongForm ? u"GPI In 1 (long)" : u"GPI 1"; }
    UnicodeString GetInputName(bool WithDevice) override { return WithDevice ? u"Dev.Door" : u"Door"; }
    IIOUnit* GetIOUnit() override { return Unit; }
    IIOUnit* Unit = nullptr;
};

class LogicText : public PXTest {
protected:
    void SetUp() override {
        PXTest::SetUp();
        const std::string_view Text = TConstants::GetBuiltInText();
        Consts =
            std::make_unique<TConstants>(Vaqutil_ns::TStringIniFile(Text.data(), static_cast<int>(Text.size()), false));
        SetConstantsTable(Consts.get());
        Project = std::make_unique<TTextProject>();
        Device = new TTextDevice(Project.get(), 1);
        Device->GetLabelObject()->SetText(u"Dev");
    }
    void TearDown() override {
        Project.reset();
        SetConstantsTable(nullptr);
        Consts.reset();
        PXTest::TearDown();
    }
    template <class T, class... A>
    T* Make(A&&... Args) {
        return Project->Own(new T(std::forward<A>(Args)...));
    }
    // The display text of the provider's logic id, as a user of it would see it.
    UnicodeString TextOf(ILogicProviderID* Provider, bool WithDevice = false, bool WithMixer = false) {
        TSource* User = Make<TSource>(Device, 99);
        return User->ID(Provider->GetLogicID())->GetText(WithDevice, WithMixer, nullptr);
    }
    TLogicProviderIDs* Alloc() { return Device->GetLogicAllocIDs(); }
    TLogicProviderIDs* Reg() { return Device->GetLogicProviderIDs(); }

    std::unique_ptr<TConstants> Consts;
    std::unique_ptr<TTextProject> Project;
    TTextDevice* Device = nullptr;
};

// ---- display texts

TEST_F(LogicText, DisplayTextsByKind) {
    TSource* User = Make<TSource>(Device, 90);
    EXPECT_EQ(User->ID(0)->GetText(true, true, nullptr), u"(not assigned)");
    // No provider at the address (kind 31): the device prefix only with the flag.
    TLogicID* Lost = User->ID(0x01000999);
    EXPECT_EQ(Lost->GetKind(), 31);
    EXPECT_EQ(Lost->GetText(true, false, nullptr), u"Dev. (unknown)");
    EXPECT_EQ(Lost->GetText(false, false, nullptr), u" (unknown)");

    TMixer* Mixer = Make<TMixer>(Device, 50, u"Mixer 1");
    Device->Mixers[1] = Mixer;
    TLogicProviderID* PFL = Mixer->At(10, Mixer->Functions->GetBaseStorage(), 0);
    EXPECT_EQ(TextOf(PFL), u"PFL1 On");
    EXPECT_EQ(TextOf(PFL, false, true), u"Mixer 1.PFL1 On");
    EXPECT_EQ(TextOf(PFL, true, false), u"Dev.PFL1 On");
    // Combined logics: the mixer's object's label, else "CBL n".
    TSource* Combined = Make<TSource>(Mixer, 7, u"Cmb Two");
    Mixer->Combined = Combined;
    EXPECT_EQ(TextOf(Mixer->At(10, Mixer->Functions->GetBaseStorage(), 10)), u"CBL 1");
    EXPECT_EQ(TextOf(Mixer->At(10, Mixer->Functions->GetBaseStorage(), 11)), u"Cmb Two");
    EXPECT_EQ(TextOf(Mixer->At(10, Mixer->Functions->GetBaseStorage(), 13)), u"CBL 4");
    // System functions: no mixer prefix, even under a mixer of a device with two.
    Device->MixerCount = 2;
    TLogicProviderID* System = Mixer->Block(6, 30);
    EXPECT_EQ(TextOf(Mixer->At(9, System->GetBaseStorage(), 22)), u"Power Fail Slave");
    EXPECT_EQ(TextOf(PFL), u"Mixer 1.PFL1 On");
    Device->MixerCount = 1;

    TFaderChannel* Channel = Make<TFaderChannel>(Device, 3, u"Mic");
    EXPECT_EQ(TextOf(Channel->Block(3, 1)), u"FS (Ch) Ch 3: Mic");
    TFaderChannel* Unlabelled = Make<TFaderChannel>(Device, 4);
    EXPECT_EQ(TextOf(Unlabelled->Block(5, 1)), u"PFL (Ch) Ch 4");
    // A fader-channel kind whose source is no fader channel adds nothing.
    EXPECT_EQ(TextOf(User->Block(23, 1), true), u"Dev. (unknown)");

    TFader* Fader = Make<TFader>(Device, 8);
    TSource* Layers = Make<TSource>(Fader, 1);
    TLayer* Layer = Make<TLayer>(Layers, 2);
    EXPECT_EQ(TextOf(Layer->Block(7, 1)), u"PFL (Fader) Fader 2 C");

    EXPECT_EQ(TextOf(User->Block(25, 1)), u"Channel OFF");
    EXPECT_EQ(TextOf(Make<TSource>(Device, 12, u"Gate")->Block(6, 1)), u"Src 13 Gate");

    TNamed* Resource = Make<TNamed>(Device, 1, u"Res");
    TSource* Subscribers = Make<TSource>(Resource, 1);
    EXPECT_EQ(TextOf(Make<TSubscriber>(Subscribers, 1)->Block(22, 1)), u"GR Sub Res.Sub");

    TSource* List = Make<TSource>(Device, 2, u"List");
    TSource* Sources = Make<TSource>(List, 1);
    EXPECT_EQ(TextOf(Make<TSelectorSource>(Sources, 3, u"Source")->Block(18, 1)), u"List.Source");
    EXPECT_EQ(TextOf(Make<TBus>(Device, 1)->Block(14, 1)), u"Bus 1 CFPrep");

    TTalkbackMember* Member = Make<TTalkbackMember>(Device, 6);
    TLogicProviderID* Talk = Member->Block(20, 1);
    EXPECT_EQ(TextOf(Talk), u"TB Src 6");
    Member->Label = u"Host";
    EXPECT_EQ(TextOf(Talk), u"TB Src 6: Host");
    EXPECT_EQ(TextOf(User->Block(21, 1)), u" (unknown)");

    TInput* Input = Make<TInput>(Device, 5);
    TLogicProviderID* GPI = Input->Block(2, 1);
    EXPECT_EQ(TextOf(GPI), u"GPI 1");
    Input->GetLabelObject()->SetText(u"Door");
    EXPECT_EQ(TextOf(GPI, true), u"Dev.GPI 1: Dev.Door");
    EXPECT_EQ(TextOf(Input->Block(29, 1)), u"GPI In 1 (long)");
    EXPECT_EQ(TextOf(User->Block(0, 1)), u" (unknown)");
    EXPECT_EQ(TextOf(User->Block(27, 1), true), u"Dev. (unknown)");
}

TEST_F(LogicText, GlobalLogicTextsIgnoreTheDevicePrefix) {
    TSource* Global = Make<TSource>(Project.get(), 30);
    TGlobalLogic* Studio = Make<TGlobalLogic>(Global, 5, u"Studio");
    TLogicProviderID* Own = Studio->Block(24, 1);
    TSource* Other = Make<TSource>(Global, 31);
    TLogicProviderID* Foreign = Other->Block(24, 1);
    ASSERT_NE(Own->GetLogicBase(), 0);
    TSource* User = Make<TSource>(Device, 90);
    EXPECT_EQ(User->ID(Own->GetLogicID())->GetText(true, true, nullptr), u"GL 5: Studio");
    EXPECT_EQ(User->ID(Foreign->GetLogicID())->GetText(true, false, nullptr),
              Platform::Format(u"GL %d", static_cast<int32_t>(Foreign->GetAddress())));
}

TEST_F(LogicText, OwnerProviderAndUnitTexts) {
    TSource* Owner = Make<TSource>(Device, 4, u"Key");
    TLogicID* Named = Owner->ID(0, u"ReadySignal");
    // Display names show the block ID + 1.
    EXPECT_EQ(Named->GetOwnerText(), u"Src 5 Key.ReadySignal");
    EXPECT_EQ(Owner->ID(0)->GetOwnerText(), u"Src 5 Key");
    TLogicID Free(0x01000001, TLogicID::FlagTemporary);
    EXPECT_EQ(Free.GetOwnerText(), u"");
    EXPECT_EQ(Named->GetProviderText(), u"None");

    TInput* Input = Make<TInput>(Device, 5);
    Input->Unit = Make<TUnit>(Device, 9, u"Rack 1");
    TLogicProviderID* GPI = Input->Block(2, 1);
    TLogicID* ID = Owner->ID(GPI->GetLogicID());
    EXPECT_EQ(ID->GetIOUnitText(), u"Rack 1");
    EXPECT_EQ(ID->GetProviderText(), u"Dev.GPI 1");
    EXPECT_EQ(Owner->ID(Input->Block(6, 1)->GetLogicID())->GetIOUnitText(), u"");
}

// Labels are never formats; line breaks stay in display texts and become blanks in exports.
TEST_F(LogicText, HostileLabelsAreTakenAsText) {
    TFaderChannel* Channel = Make<TFaderChannel>(Device, 3, u"%s%n%d");
    EXPECT_EQ(TextOf(Channel->Block(3, 1)), u"FS (Ch) Ch 3: %s%n%d");
    TNamed* Long = Make<TNamed>(Device, 4, UnicodeString(4096, u'x') + u"\n%s");
    Device->Name = u"Line\nBreak";
    Long->Block(6, 1);
    std::vector<UnicodeString> Lines;
    Reg()->ExportIDs(Lines, Device);
    ASSERT_EQ(Lines.size(), 3u);
    EXPECT_EQ(Lines[0], u"[Logic.Line Break]");
    for (const UnicodeString& Line : Lines)
        EXPECT_EQ(Line.find(u'\n'), UnicodeString::npos);
}

// ---- logic-id lists

class LogicList : public LogicText {
protected:
    using TList = TBVIVector<TLogicID>;
    std::unique_ptr<TList> ListIn(TPXObject* Owner) {
        return std::make_unique<TList>(Owner, &Project->LogicIDs, 2, u"LogicSrcID");
    }
    static std::vector<uint32_t> Values(TList& List) {
        std::vector<uint32_t> Result;
        for (uint32_t I = 0; I < List.Size(); ++I)
            Result.push_back(List.GetNumber(I));
        return Result;
    }
    static void Fill(TList& List, std::initializer_list<uint32_t> Values) {
        for (uint32_t Value : Values)
            static_cast<THexNum<unsigned int>&>(*static_cast<TLogicID*>(List.AddNew(InvalidIndex))).SetValue(Value);
    }
};

TEST_F(LogicList, MovesAndDeletes) {
    struct TMove {
        uint32_t From, To, Count;
        bool Result;
        std::vector<uint32_t> After;
    };
    const std::vector<TMove> Moves = {{3, 0, 2, true, {0xD, 0xE, 0xA, 0xB, 0xC}},
                                      {0, 3, 2, true, {0xC, 0xD, 0xA, 0xB, 0xE}},
                                      {2, 2, 1, false, {0xA, 0xB, 0xC, 0xD, 0xE}},
                                      {4, 9, 1, false, {0xA, 0xB, 0xC, 0xD, 0xE}}};
    TSource* Owner = Make<TSource>(Device, 1);
    for (const TMove& Move : Moves) {
        auto List = ListIn(Owner);
        Fill(*List, {0xA, 0xB, 0xC, 0xD, 0xE});
        EXPECT_EQ(List->Move(Move.From, Move.To, Move.Count), Move.Result) << Move.From << "->" << Move.To;
        EXPECT_EQ(Values(*List), Move.After) << Move.From << "->" << Move.To;
    }
    auto List = ListIn(Owner);
    Fill(*List, {1, 2, 3});
    List->Delete(InvalidIndex);
    EXPECT_EQ(Values(*List), (std::vector<uint32_t>{1, 2}));
    // An equal value that is not an element is not deleted.
    TLogicID Equal(1, TLogicID::FlagTemporary);
    EXPECT_FALSE(List->DeleteValue(&Equal));
    EXPECT_TRUE(List->DeleteValue(&(*List)[0]));
    EXPECT_EQ(Values(*List), (std::vector<uint32_t>{2}));
    EXPECT_EQ(List->GetByID(0), nullptr);
    TSource NotAVector(nullptr, 1);
    EXPECT_FALSE(List->Assign(&NotAVector));
    List->Clear();
    List->Delete(InvalidIndex); // logs, changes nothing
    EXPECT_EQ(List->Size(), 0u);
}

TEST_F(LogicList, OutOfRangeLogsAndThrows) {
    vaqtest::TLogCapture Log(0x2001);
    TSource* Owner = Make<TSource>(Device, 1);
    auto List = ListIn(Owner);
    Fill(*List, {1, 2});
    EXPECT_EQ(List->GetClassName(), u"TBVVector<Pxd_ns::TLogicID/LogicSrcID>");
    EXPECT_THROW((*List)[5], std::out_of_range);
    EXPECT_EQ(Log.With(u"Index out of range while accessing").size(), 1u);
    EXPECT_THROW(List->GetValueAt(5), std::out_of_range);
    EXPECT_THROW(List->GetNumber(5), std::out_of_range);
    EXPECT_EQ(List->InsertValue(7, &(*List)[0]), nullptr);
    EXPECT_EQ(List->AddNew(7), nullptr);
    EXPECT_EQ(Values(*List), (std::vector<uint32_t>{1, 2}));
    // InsertNew appends a value 0 that the list owns.
    auto* New = static_cast<TLogicID*>(List->AddNew(InvalidIndex));
    EXPECT_EQ(New->GetValue(), 0u);
    EXPECT_EQ(New->GetParent(), static_cast<IBlockObject*>(List.get()));
}

// Copies inserted from another device's list belong to the receiving list: they localise to its
// device and show its owner.
TEST_F(LogicList, CopiesBelongToTheReceivingList) {
    TTextDevice* Other = new TTextDevice(Project.get(), 2);
    TSource* Here = Make<TSource>(Device, 1, u"Here");
    TSource* There = Make<TSource>(Other, 1, u"There");
    // A system function at address 4 of the source device.
    TSource* Functions = Make<TSource>(Other, 40);
    Functions->At(9, Functions->Block(6, 30)->GetBaseStorage(), 3);
    auto Source = ListIn(There);
    auto Target = ListIn(Here);
    Fill(*Source, {0x02000004});
    (*Source)[0].SetFlags(0x04);
    (*Source)[0].SetName(u"Src");

    struct TCopy {
        const char* How;
        std::function<void()> Do;
    };
    const std::vector<TCopy> Copies = {
        {"Assign", [&] { EXPECT_TRUE(Target->Assign(Source.get())); }},
        {"InsertValue", [&] { Target->InsertValue(InvalidIndex, &(*Source)[0]); }},
        {"Insert", [&] { Target->Insert(InvalidIndex, (*Source)[0]); }},
        {"Resize", [&] { Target->Resize(1, (*Source)[0]); }},
    };
    for (const TCopy& Copy : Copies) {
        Target->Clear();
        Copy.Do();
        ASSERT_EQ(Target->Size(), 1u) << Copy.How;
        TLogicID& ID = (*Target)[0];
        EXPECT_EQ(ID.GetParent(), static_cast<IBlockObject*>(Target.get())) << Copy.How;
        EXPECT_EQ(ID.GetFlags(), 0x04u) << Copy.How;
        EXPECT_EQ(ID.GetName(), u"") << Copy.How;
        EXPECT_EQ(ID.GetRegister(), &Project->LogicIDs) << Copy.How;
        EXPECT_EQ(ID.GetOwnerText(), u"Src 2 Here") << Copy.How;
        EXPECT_TRUE(ID.LocalizeID(nullptr)) << Copy.How;
        EXPECT_EQ(ID.GetValue(), 0x01000004u) << Copy.How;
    }
    EXPECT_EQ((*Source)[0].GetValue(), 0x02000004u);
}

TEST_F(LogicList, StreamsFourBytesPerElement) {
    TSource* Owner = Make<TSource>(Device, 1);
    auto List = ListIn(Owner);
    Fill(*List, {0x01000003, 0x01C00004, 0xFFFFFFFF});
    int16_t Code = 0;
    const std::vector<uint8_t> Bytes = blocktree::WriteTree<TBinaryFilter32>(*List, 0, &Code);
    ASSERT_LT(Code, bfrWarning);
    const std::vector<uint8_t> Tail(Bytes.end() - 12, Bytes.end());
    EXPECT_EQ(Tail, (std::vector<uint8_t>{1, 0, 0, 3, 1, 0xC0, 0, 4, 0xFF, 0xFF, 0xFF, 0xFF}));

    auto Copy = ListIn(Owner);
    const blocktree::TReadResult Read = blocktree::ReadTree<TBinaryFilter32>(Bytes, *Copy, 0);
    EXPECT_LT(Read.Code, bfrWarning);
    EXPECT_EQ(Values(*Copy), (std::vector<uint32_t>{0x01000003, 0x01C00004, 0xFFFFFFFF}));
    for (uint32_t I = 0; I < Copy->Size(); ++I) {
        EXPECT_EQ((*Copy)[I].GetParent(), static_cast<IBlockObject*>(Copy.get()));
        EXPECT_EQ((*Copy)[I].GetRegister(), &Project->LogicIDs);
        EXPECT_EQ((*Copy)[I].GetFlags(), 0u);
        EXPECT_EQ((*Copy)[I].GetName(), u"");
    }
    // Truncated anywhere: no crash, and never more elements than whole values.
    for (size_t Cut = 0; Cut < Bytes.size(); ++Cut) {
        auto Part = ListIn(Owner);
        const std::vector<uint8_t> Short(Bytes.begin(), Bytes.begin() + static_cast<std::ptrdiff_t>(Cut));
        blocktree::ReadTree<TBinaryFilter32>(Short, *Part, 0);
        EXPECT_LE(Part->Size(), 3u) << Cut;
    }
}

// A list's block as stored without a stream header: ID 2, option 0, the size, then the bytes.
std::vector<uint8_t> ListBlock(const std::vector<uint8_t>& Data, uint32_t Size) {
    std::vector<uint8_t> Bytes = {0,
                                  0,
                                  0,
                                  2,
                                  0,
                                  0,
                                  0,
                                  0,
                                  static_cast<uint8_t>(Size >> 24),
                                  static_cast<uint8_t>(Size >> 16),
                                  static_cast<uint8_t>(Size >> 8),
                                  static_cast<uint8_t>(Size)};
    Bytes.insert(Bytes.end(), Data.begin(), Data.end());
    return Bytes;
}

TEST_F(LogicList, BadBlocksFromFiles) {
    TSource* Owner = Make<TSource>(Device, 1);
    // A size that is no multiple of four: the whole values only, whatever the filter says.
    auto Odd = ListIn(Owner);
    blocktree::ReadTree<TBinaryFilter32>(ListBlock({1, 0, 0, 3, 1, 0}, 6), *Odd, bffNoStreamHeader);
    EXPECT_LE(Odd->Size(), 1u);
    // A size beyond the data.
    auto Short = ListIn(Owner);
    blocktree::ReadTree<TBinaryFilter32>(ListBlock({1, 0, 0, 3}, 400), *Short, bffNoStreamHeader);
    EXPECT_LE(Short->Size(), 1u);
    // 1,000,000 values with any bits.
    std::vector<uint8_t> Data;
    Data.reserve(4000000);
    for (uint32_t Index = 0; Index < 1000000; ++Index) {
        const uint32_t Value = Index * 0x9E3779B9u;
        for (int Shift = 24; Shift >= 0; Shift -= 8)
            Data.push_back(static_cast<uint8_t>(Value >> Shift));
    }
    auto Large = ListIn(Owner);
    const blocktree::TReadResult Read =
        blocktree::ReadTree<TBinaryFilter32>(ListBlock(Data, 4000000), *Large, bffNoStreamHeader);
    EXPECT_LT(Read.Code, bfrWarning);
    ASSERT_EQ(Large->Size(), 1000000u);
    EXPECT_EQ(Large->GetNumber(999999), 999999u * 0x9E3779B9u);
    EXPECT_EQ(Large->GetNumber(12345), 12345u * 0x9E3779B9u);
}

// ---- duplicate report

class LogicReport : public LogicText {
protected:
    void SetUp() override {
        LogicText::SetUp();
        Dir =
            std::filesystem::temp_directory_path() / ("logicreport-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(Dir);
    }
    void TearDown() override {
        std::filesystem::remove_all(Dir);
        LogicText::TearDown();
    }
    static std::string Read(const std::filesystem::path& Path) {
        std::ifstream In(Path, std::ios::binary);
        std::stringstream Text;
        Text << In.rdbuf();
        return Text.str();
    }
    std::filesystem::path Dir;
};

TEST_F(LogicReport, DuplicatesAreReportedAndFixed) {
    TSource* First = Make<TSource>(Device, 1, u"One");
    TSource* Second = Make<TSource>(Device, 2, u"Two");
    TLogicProviderID* A = First->Block(6, 2);
    TLogicProviderID* B = Second->Block(6, 2);
    B->SetBase(A->GetLogicBase(), false, false); // B now shares A's block
    TSource* User = Make<TSource>(Device, 3, u"User");
    User->ID(0x01000001, u"Start");
    const auto File = Dir / "report.txt";

    EXPECT_EQ(Reg()->ListDoubleLogics(false, UnicodeString::FromUtf8(File.string())), 1);
    const std::string Report = Read(File);
    EXPECT_EQ(Report.rfind("\xEF\xBB\xBF------------------------------------\n", 0), 0u) << Report;
    EXPECT_NE(Report.find(" - Address 01000001 is not Unique\n"), std::string::npos) << Report;
    EXPECT_NE(Report.find("used in:Dev.Src 4 User.Start\n"), std::string::npos) << Report;
    EXPECT_EQ(Report.find("Could not fix"), std::string::npos);
    EXPECT_EQ(Report.find('\r'), std::string::npos);

    // With fix the later provider moves its own block; the walk restarts and finds nothing more.
    const auto Fixed = Dir / "fixed.txt";
    EXPECT_EQ(Reg()->ListDoubleLogics(true, UnicodeString::FromUtf8(Fixed.string())), 1);
    EXPECT_NE(A->GetLogicBase(), B->GetLogicBase());
    const std::string FixedReport = Read(Fixed);
    EXPECT_EQ(std::count(FixedReport.begin(), FixedReport.end(), '-'), 36 + 1) << FixedReport; // and "LPID"-free
    const auto None = Dir / "none.txt";
    EXPECT_EQ(Reg()->ListDoubleLogics(true, UnicodeString::FromUtf8(None.string())), 0);
    EXPECT_FALSE(std::filesystem::exists(None));
}

TEST_F(LogicReport, UnfixableDuplicatesAndFailedWrites) {
    vaqtest::TLogCapture Log(0x2004);
    TSource* Owner = Make<TSource>(Device, 1);
    TLogicProviderID* Block = Owner->Block(6, 3);
    // Two providers on one external base: neither owns a block to move.
    Owner->At(9, Block->GetBaseStorage(), 1);
    Owner->At(9, Block->GetBaseStorage(), 1);
    const auto File = Dir / "unfixable.txt";
    EXPECT_EQ(Reg()->ListDoubleLogics(true, UnicodeString::FromUtf8(File.string())), 1);
    EXPECT_NE(Read(File).find("Could not fix automatically\n"), std::string::npos);

    // A report that cannot be written claims nothing and says why.
    const auto Missing = Dir / "no-such-dir" / "report.txt";
    EXPECT_EQ(Reg()->ListDoubleLogics(false, UnicodeString::FromUtf8(Missing.string())), 0);
    EXPECT_EQ(Log.With(u"Could not write the report").size(), 1u);
    // A symbolic link in the target's place is replaced, its target left alone.
    const auto Target = Dir / "target.txt";
    std::ofstream(Target) << "keep";
    const auto Link = Dir / "link.txt";
    std::filesystem::create_symlink(Target, Link);
    EXPECT_EQ(Reg()->ListDoubleLogics(false, UnicodeString::FromUtf8(Link.string())), 1);
    EXPECT_EQ(Read(Target), "keep");
    EXPECT_FALSE(std::filesystem::is_symlink(Link));
}

// The report with fixing and the compression walk while another thread allocates and frees blocks in
// the same space: neither waits on a lock it holds, nor takes the two registries' locks in opposite
// orders, nor reads a provider that the other thread is entering or has freed.
TEST_F(LogicReport, ThreadsAllocateAndFreeWhileTheWalksRun) {
    vaqtest::TWatchdog Watchdog(std::chrono::seconds(120));
    TSource* Owner = Make<TSource>(Device, 1);
    TSource* Churn = Make<TSource>(Device, 2);
    std::atomic<bool> Done{false};
    std::thread Allocating([&] {
        // A window of live blocks: each round makes one and frees the oldest, some of them at the
        // addresses the walks move.
        std::deque<std::unique_ptr<TLogicProviderID>> Live;
        for (int Round = 0; !Done && Round < 4000; ++Round) {
            Live.push_back(
                std::make_unique<TLogicProviderID>(Churn, 6, static_cast<uint16_t>(1 + Round % 4), 1, Device));
            if (Round % 3 == 0)
                Live.back()->SetBase(1, false, false);
            if (Live.size() > 16)
                Live.pop_front();
        }
    });
    for (int Round = 0; Round < 20; ++Round) {
        TLogicProviderID* A = Owner->Block(6, 2);
        TLogicProviderID* B = Owner->Block(6, 2);
        B->SetBase(A->GetLogicBase(), false, false);
        const auto File = Dir / ("threads-" + std::to_string(Round) + ".txt");
        EXPECT_EQ(Reg()->ListDoubleLogics(true, UnicodeString::FromUtf8(File.string())), 1);
        EXPECT_NE(A->GetLogicBase(), B->GetLogicBase());
        TLogicProviderID* High = Owner->Block(6, 3);
        High->SetBase(3500, false, false);
        EXPECT_GE(Alloc()->CompressLogicIDs(3000, 0), 1);
        EXPECT_LT(High->GetLogicBase(), 3000);
    }
    Done = true;
    Allocating.join();
}

// ---- compression

TEST_F(LogicText, GeneralCompressionClosesGaps) {
    vaqtest::TLogCapture Log(0x2004);
    TSource* Owner = Make<TSource>(Device, 1);
    TLogicProviderID* First = Owner->Block(6, 3);
    TLogicProviderID* Second = Owner->Block(6, 2);
    Second->SetBase(10, false, false);
    ASSERT_EQ(First->GetLogicBase(), 1);
    TLogicID* Ref = Make<TSource>(Device, 2)->ID(0x01000000 | 11);
    EXPECT_EQ(Alloc()->CompressLogicIDs(4000, 1), 3);
    EXPECT_EQ(Second->GetLogicBase(), 4);
    EXPECT_EQ(Ref->GetAddress(), 5);
    EXPECT_EQ(
        Log.With(u"Relocated 2 LogicIDs OldBase = 10 NewBase = 4(Move Reason: General LogicID compression)").size(),
        1u);
    EXPECT_EQ(Log.With(u"failed to relocate on first try. 3 LogicIDs OldBase = 1 NewBase = 1").size(), 2u);
}

TEST_F(LogicText, CompressionBelowALimit) {
    vaqtest::TLogCapture Log(0x2004);
    TSource* Owner = Make<TSource>(Device, 1);
    TLogicProviderID* Low = Owner->Block(6, 3);
    TLogicProviderID* High = Owner->Block(6, 2);
    High->SetBase(20, false, false);
    TLogicProviderID* Across = Owner->Block(6, 4);
    Across->SetBase(8, false, false);
    EXPECT_EQ(Alloc()->CompressLogicIDs(10, 0), 2);
    EXPECT_EQ(Low->GetLogicBase(), 1);
    EXPECT_LT(High->GetLogicBase() + High->GetLogicCount(), 10 + 1);
    EXPECT_LT(Across->GetLogicBase() + Across->GetLogicCount(), 10 + 1);
    EXPECT_EQ(Log.With(u"Logic Address range BaseAddr is above MAX_LOGIC_PROVIDER_IDS_PER_DEVICE").size(), 1u);
    EXPECT_EQ(Log.With(u"Associated Logic is above MAX_LOGIC_PROVIDER_IDS_PER_DEVICE").size(), 1u);
}

TEST_F(LogicText, CompressionAbortsOnASecondFailure) {
    vaqtest::TLogCapture Log(0x2004);
    TSource* Owner = Make<TSource>(Device, 1);
    // A one-address gap at 1, then blocks up to 3005: the block of five that passes the limit finds
    // no room and stays; the one-address block after it moves into the gap, which restarts the walk,
    // so the block of five fails a second time.
    TLogicProviderID* Gap = Owner->Block(6, 1);
    TLogicProviderID* Filler = Owner->Block(6, 2997);
    TLogicProviderID* Stuck = Owner->Block(6, 5);
    TLogicProviderID* Mover = Owner->Block(6, 1);
    ASSERT_EQ(Stuck->GetLogicBase(), 2999);
    ASSERT_EQ(Mover->GetLogicBase(), 3004);
    Gap->SetCount(0, true, false);
    EXPECT_EQ(Alloc()->CompressLogicIDs(3000, 0), -1);
    EXPECT_EQ(Mover->GetLogicBase(), 1); // the move made before stays
    EXPECT_EQ(Filler->GetLogicBase(), 2);
    EXPECT_EQ(Log.With(u"failed to relocate on first try. 5 LogicIDs OldBase = 2999").size(), 2u);
    EXPECT_EQ(Log.With(u"Abort move of 5 LogicIDs OldBase = 2999(Abort Reason: The LogicAddr could not be moved in "
                       u"second try. Maybe there is no space left in the Address space.)")
                  .size(),
              1u);
}

// A block that no free run below the device's limit can take keeps its place in a mode-0 compression,
// so the ids at its addresses go on naming it: a block allocated later cannot land on them.
TEST_F(LogicText, CompressionKeepsABlockThatFindsNoRoomWhereItWas) {
    vaqtest::TLogCapture Log(0x2004);
    const uint32_t Max = Device->GetMaxLogicProviderIDs();
    ASSERT_GT(Max, 16u);
    TSource* Old = Make<TSource>(Device, 2, u"Old");
    TLogicProviderID* Filler = Old->Block(6, static_cast<uint16_t>(Max - 4)); // [1, Max - 3)
    ASSERT_EQ(Filler->GetLogicBase(), 1);
    // A block read past the limit: [Max - 3, Max + 1).
    TLogicProviderID* Stuck = Old->Block(6, 4);
    Stuck->SetBase(static_cast<uint16_t>(Max - 3), false, false);
    ASSERT_EQ(Device->GetLPIDByAddr(static_cast<uint16_t>(Max - 3)), Stuck);
    TLogicID* Ref = Make<TSource>(Device, 3)->ID(0x01000000 | (Max - 3));

    EXPECT_EQ(Alloc()->CompressLogicIDs(Max, 0), 1);
    EXPECT_EQ(Stuck->GetLogicBase(), Max - 3);
    EXPECT_EQ(Stuck->GetLogicCount(), 4);
    EXPECT_EQ(Ref->GetAddress(), Max - 3);
    EXPECT_EQ(Device->GetLPIDByAddr(static_cast<uint16_t>(Max - 3)), Stuck);
    EXPECT_EQ(Log.With(u"failed to relocate on first try. 4 LogicIDs").size(), 1u);

    // The newcomer finds no room either, and takes nothing of the old block's.
    TLogicProviderID* Newcomer = Make<TSource>(Device, 4, u"Newcomer")->Block(6, 2);
    EXPECT_EQ(Newcomer->GetLogicBase(), 0);
    EXPECT_EQ(Device->GetLPIDByAddr(static_cast<uint16_t>(Max - 3)), Stuck);
    const UnicodeString Text = Ref->GetText(false, false, nullptr);
    EXPECT_NE(Text.find(u"Old"), UnicodeString::npos) << Text.ToUtf8();
    EXPECT_EQ(Text.find(u"Newcomer"), UnicodeString::npos) << Text.ToUtf8();
}

// ---- exports

TEST_F(LogicText, ExportsOfProjectAndDevice) {
    TSource* Global = Make<TSource>(Project.get(), 30);
    Make<TGlobalLogic>(Global, 2, u"Two")->Block(24, 1);
    Make<TGlobalLogic>(Global, 1, u"One")->Block(24, 1);
    TLogicProviderIDs* Globals = Project->Alloc->GetLogicProviderIDs();
    std::vector<UnicodeString> Lines;
    Globals->ExportIDs(Lines, nullptr);
    EXPECT_EQ(Lines, (std::vector<UnicodeString>{u"[Project]", u"ID=ABCD", u"\n\n[GlobalLogics]", u";ID = Name",
                                                 u"0x00000001=GL 2: Two", u"0x00000002=GL 1: One"}));

    TInput* Input = Make<TInput>(Device, 5);
    Input->Unit = Make<TUnit>(Device, 9, u"Rack 1");
    Input->Block(2, 1);
    Make<TSource>(Device, 6, u"Gate")->Block(6, 1);
    Lines.clear();
    Reg()->ExportIDs2(Lines, Device);
    EXPECT_EQ(Lines, (std::vector<UnicodeString>{u"[Logic.Studio A]", u";ID = Name;Type;IOUnit",
                                                 u"0x01000001=GPI 1;GPI;Rack 1", u"0x01000002=Src 7 Gate;LF;"}));
    // Without a project the second export writes nothing.
    TLogicProviderIDs Loose(nullptr);
    Lines.clear();
    Loose.ExportIDs2(Lines, nullptr);
    EXPECT_TRUE(Lines.empty());
}

} // namespace logicidtexttests
