// Tests of the value filters: the common tests, mixers, faders, buses, palettes, colour codes, the cached key-term
// lists and their hardware-database registration.
#include "TestSupport/PXTestDoubles.h"

#include "TestSupport/ItemRegisterFakes.h"
#include "VAQData/Identifiers/ItemID.h"
#include "VAQPXData/Base/ValueFilters.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Intf/TFTIntf.h"
#include "VAQPXData/Intf/XMLDefinedIntf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <thread>

// This file's own names, apart from those of the other test files built with it.
namespace valuefiltertests {

namespace {

using namespace pxtest;

// A candidate id; its providing object may be absent.
class TCandidate : public idregtest::TFakeProvider {
public:
    TCandidate(const TObjectIDSchema* Schema, uint32_t ID, IBlockObject* Owner = nullptr)
        : TFakeProvider(Schema, ID), Owner(Owner) {}
    IBlockObject* GetOwner() const override { return Owner; }
    IBlockObject* Owner;
};

// A project object with a "FunctionID" and a "Mode" property and settable constants.
class TOwner : public TPXObject {
public:
    TOwner(IBlockObject* Parent, uint32_t ID) : TPXObject(Parent, ID, false, 0) {
        TVAQPropertyInfoTypesEx Props[] = {PropMember(u"FunctionID", FunctionID, ttypInt32),
                                           PropMember(u"Mode", Mode, ttypInt32)};
        AddProperties(Props);
    }
    int32_t GetConst(std::u16string_view Key, IVAQClass*, int32_t Default, uint32_t) override {
        auto It = Consts.find(std::u16string(Key));
        return It != Consts.end() ? It->second : Default;
    }
    int32_t FunctionID = 0;
    int32_t Mode = 0;
    std::map<std::u16string, int32_t> Consts;
};
class TKeyOwner : public TOwner, public IKey {
public:
    using TOwner::TOwner;
    uint16_t GetFunctionID() override { return 0; }
    int32_t GetUnitType() override { return 0; }
    uint32_t GetKeyType() override { return static_cast<uint32_t>(KeyKind); }
    UnicodeString GetPanelKeyTypeName() override { return TypeName; }
    UnicodeString TypeName;
    int32_t KeyKind = 0;
};
class TTFTOwner : public TOwner, public ITFTControl {
public:
    using TOwner::TOwner;
    uint16_t GetElemType() override { return static_cast<uint16_t>(Type); }
    int32_t Type = 0;
};
class TBusOwner : public TOwner, public ISumBus {
public:
    using TOwner::TOwner;
    int32_t GetBusType() override { return BusType; }
    int32_t BusType = 0;
};
class TUnitOwner : public TOwner, public IIOUnit {
public:
    using TOwner::TOwner;
    uint32_t GetUnitBlockID() override { return GetID(); }
    uint32_t GetPartNumber() override { return Part; }
    uint32_t GetPartMode() override { return 0; }
    bool IsInitialising() override { return false; }
    uint32_t Part = 0;
};
class TMixerChild : public TOwner, public IVirtualMixerVirtualChild {
public:
    TMixerChild(IBlockObject* Parent, uint32_t ID, uint8_t Number) : TOwner(Parent, ID), Number(Number) {}
    uint8_t GetMixerID() override { return Number; }
    uint8_t Number;
};
class TMixer : public TOwner, public IVirtualMixer {
public:
    TMixer(IBlockObject* Parent, uint32_t ID, uint8_t Number) : TOwner(Parent, ID), Number(Number) {}
    uint8_t GetMixerNumber() override { return Number; }
    IBlockObject* GetContainerNode(IBlockObject*) override { return nullptr; }
    IBlockObject* GetUnitNode() override { return nullptr; }
    IBlockObject* AsMixerBlockObject() override { return this; }
    uint8_t Number;
};
class TColorRefOwner : public TOwner, public IColorRef {
public:
    TColorRefOwner(IBlockObject* Parent, uint32_t ID, IPXObject* Target) : TOwner(Parent, ID), Target(Target) {}
    IPXObject* GetColorParent() override { return Target; }
    IPXObject* Target;
};

class TVersionProject : public TTestProject {
public:
    uint32_t GetFileVersion() override { return FileVersion; }
    IPXObject* GetGlobalData() override { return Global; }
    uint32_t FileVersion = 0;
    IPXObject* Global = nullptr;
};

// The hardware database with key-term lists, part and key-info properties and expressions.
class TFilterHWDB : public TFakeHWDB {
public:
    bool GetKeyTerms(std::u16string_view Name, std::vector<uint32_t>& IDs) override {
        ++TermCalls[std::u16string(Name)];
        auto It = Terms.find(std::u16string(Name));
        if (It == Terms.end())
            return false;
        IDs = It->second;
        return true;
    }
    bool GetPartProperty(uint32_t Part, uint32_t, std::u16string_view Name, bool& Value) override {
        if (Name != u"HasFader" || !FaderParts.count(Part))
            return false;
        Value = FaderParts[Part];
        return true;
    }
    bool GetKeyInfoProperty(std::u16string_view TypeName, std::u16string_view Name, bool& Value) override {
        if (Name != u"AllowUserdefColors" || !UserColours.count(std::u16string(TypeName)))
            return false;
        Value = UserColours[std::u16string(TypeName)];
        return true;
    }
    bool Evaluate(std::u16string_view Expression, IPXObject*, int32_t& Value) override {
        if (Expression != u"$KeyColorCode.kcYellow")
            return false;
        Value = 17;
        return true;
    }
    void AddClient(IHWDBClient* C) override { Log.push_back({true, C}); }
    void RemoveClient(IHWDBClient* C) override { Log.push_back({false, C}); }

    std::map<std::u16string, std::vector<uint32_t>> Terms;
    std::map<std::u16string, int> TermCalls;
    std::map<uint32_t, bool> FaderParts;
    std::map<std::u16string, bool> UserColours;
    std::vector<std::pair<bool, IHWDBClient*>> Log;
};

struct TWorld {
    TVersionProject Project;
    TFakeDevice DeviceA{&Project, 3};
    TFakeDevice DeviceB{&Project, 4};
    TMixer Mixer1{&DeviceA, 10, 1};
    TMixerChild Child1{&DeviceA, 11, 1};
    TMixerChild Child2{&DeviceA, 12, 2};
    TOwner InMixer1{&Mixer1, 20};
    TOwner InChild1{&Child1, 21};
    TOwner InChild2{&Child2, 22};
    TOwner OnA{&DeviceA, 23};
    TOwner OnB{&DeviceB, 24};
    TKeyOwner Key{&Child1, 25};
    TTFTOwner TFT{&Child1, 26};
    TBusOwner Bus{&DeviceA, 27};
    TUnitOwner Unit{&DeviceA, 28};
};

class ValueFilters : public PXTest {
protected:
    void SetUp() override {
        PXTest::SetUp();
        SetHWDBPort(&DB);
        W = std::make_unique<TWorld>();
        ColorCodeFilter().Reset();
        DSPMenuFaderFilter().Reset();
    }
    void TearDown() override {
        W.reset();
        ColorCodeFilter().Reset();
        DSPMenuFaderFilter().Reset();
        PXTest::TearDown();
    }
    TObjectIDSchema Schema{u"Test", 700, 0, 0xFFFF, 0, u"(None)", 0, 0, &WordIDConverter(), nullptr};
    TFilterHWDB DB;
    std::unique_ptr<TWorld> W;
};

TEST_F(ValueFilters, CommonTests) {
    TCandidate Default(&Schema, 0), StaticOther(&Schema, 5), OwnedDefault(&Schema, 0, &W->OnA);
    EXPECT_TRUE(IsDefaultEntry(&Default, &Schema));
    EXPECT_FALSE(IsDefaultEntry(&StaticOther, &Schema));
    EXPECT_FALSE(IsDefaultEntry(&OwnedDefault, &Schema));
    EXPECT_FALSE(IsDefaultEntry(nullptr, &Schema));
    struct TCase {
        IBlockObject* Owner;
        IBlockObject* Provider;
        bool Device, Mixer;
    } Cases[] = {
        {&W->InChild1, &W->OnA, true, false},      // same device, no mixer on the provider side
        {&W->InChild1, &W->OnB, false, false},     // other device
        {&W->InChild1, &W->Key, true, true},       // both under children of mixer 1
        {&W->InChild1, &W->InChild2, true, false}, // children of mixers 1 and 2
        {&W->InMixer1, &W->InChild1, true, true},  // mixer 1 and a child of mixer 1
        {&W->InChild2, &W->InMixer1, true, false}, // child of 2 and mixer 1
        {&W->InMixer1, &W->Mixer1, true, true},    // the same virtual mixer
        {nullptr, &W->OnA, false, false},          {&W->OnA, nullptr, false, false},
    };
    for (const TCase& C : Cases) {
        TCandidate Candidate(&Schema, 7, C.Provider);
        EXPECT_EQ(IsSameDevice(C.Owner, &Candidate), C.Device);
        EXPECT_EQ(IsSameMixer(C.Owner, &Candidate), C.Mixer);
        EXPECT_EQ(DeviceObjFilter().Accept(C.Owner, &Candidate, &Schema, nullptr), C.Device);
    }
    EXPECT_TRUE(DeviceObjFilter().Accept(nullptr, &Default, &Schema, nullptr));
    EXPECT_FALSE(DeviceObjFilter().Accept(&W->OnA, nullptr, nullptr, nullptr));
}

TEST_F(ValueFilters, MixerFilters) {
    TCandidate Self(&Schema, 250, &W->InChild1), Default(&Schema, 0), Same(&Schema, 3, &W->InChild1);
    W->Key.FunctionID = 2310;
    EXPECT_TRUE(MixerObjFilter().Accept(&W->Key, &Self, &Schema, nullptr));
    EXPECT_TRUE(MixerSelectFilter().Accept(&W->Key, &Self, &Schema, nullptr));
    W->Key.FunctionID = 2311;
    EXPECT_FALSE(MixerObjFilter().Accept(&W->Key, &Self, &Schema, nullptr));
    EXPECT_FALSE(MixerSelectFilter().Accept(&W->Key, &Self, &Schema, nullptr));
    W->TFT.Type = 31;
    EXPECT_TRUE(MixerSelectFilter().Accept(&W->TFT, &Self, &Schema, nullptr));
    EXPECT_FALSE(MixerObjFilter().Accept(&W->TFT, &Self, &Schema, nullptr));
    W->TFT.Type = 30;
    EXPECT_FALSE(MixerSelectFilter().Accept(&W->TFT, &Self, &Schema, nullptr));
    EXPECT_TRUE(MixerObjFilter().Accept(&W->Key, &Default, &Schema, nullptr));
    EXPECT_FALSE(AMXGroupFilter().Accept(&W->Key, &Default, &Schema, nullptr));
    EXPECT_TRUE(AMXGroupFilter().Accept(&W->Key, &Same, &Schema, nullptr));
    EXPECT_EQ(MixerSelectFilter().Describe(), u"Filtering mixer IDs");
    EXPECT_EQ(AMXGroupFilter().Describe(), u"Filtering Automix Groups");
    EXPECT_EQ(MixerObjFilter().Describe(), u"Filtering objects of different mixers.");
}

TEST_F(ValueFilters, FaderFiltersAndOldProjectCode) {
    for (uint32_t ID : {0u, 251u, 252u, 255u}) {
        TCandidate C(&Schema, ID, &W->OnA);
        EXPECT_EQ(FaderSelectFilter().Accept(&W->OnA, &C, &Schema, nullptr), ID < 252) << ID;
    }
    TCandidate Control(&Schema, 255), Other(&Schema, 5, &W->OnB);
    DB.FaderParts[0x10] = false;
    DB.FaderParts[0x11] = true;
    W->Unit.Part = 0x10;
    EXPECT_TRUE(UnitPFaderSelectFilter().Accept(&W->Unit, &Control, &Schema, nullptr));
    W->Unit.Part = 0x11;
    EXPECT_FALSE(UnitPFaderSelectFilter().Accept(&W->Unit, &Control, &Schema, nullptr));
    EXPECT_FALSE(UnitPFaderSelectFilter().Accept(&W->OnA, &Control, &Schema, nullptr));
    // -5 only for a plain check of a project read from data before 8.99.0.0.
    struct TCase {
        uint32_t Version;
        int32_t Mode;
        int32_t Status;
    } Cases[] = {{0x08620000, 0, -5}, {0x08630040, 0, 1}, {0x08620000, 1, 1}, {0, 0, 1}};
    for (const TCase& C : Cases) {
        W->Project.FileVersion = C.Version;
        TIDFilterResult Result;
        Result.Mode = C.Mode;
        EXPECT_FALSE(FaderSelectFilter().Accept(&W->OnA, &Other, &Schema, &Result));
        EXPECT_EQ(Result.Status, C.Status) << std::hex << C.Version;
        TIDFilterResult UnitResult;
        UnitResult.Mode = C.Mode;
        EXPECT_FALSE(UnitPFaderSelectFilter().Accept(&W->Unit, &Control, &Schema, &UnitResult));
        EXPECT_EQ(UnitResult.Status, C.Status);
    }
}

TEST_F(ValueFilters, BusFilters) {
    TFilterBusNr BusNr;
    TFilterBusType BusType;
    TFilterBusTypeNoPGM NoPGM;
    W->Bus.Consts = {{u"RESOURCE.MAX_CLEANFEEDS", 4}, {u"RESOURCE.MAX_BUSES", 8}};
    W->Key.Consts = W->Bus.Consts;
    auto Accepts = [&](const TObjectIDFilter& F, IBlockObject* Owner, uint32_t ID) {
        TCandidate C(&Schema, ID);
        return F.Accept(Owner, &C, &Schema, nullptr);
    };
    W->Bus.BusType = 3;
    EXPECT_TRUE(Accepts(BusNr, &W->Bus, 3));
    EXPECT_FALSE(Accepts(BusNr, &W->Bus, 4));
    W->Bus.BusType = 1;
    EXPECT_TRUE(Accepts(BusNr, &W->Bus, 7));
    EXPECT_FALSE(Accepts(BusNr, &W->Bus, 8));
    EXPECT_TRUE(Accepts(BusNr, &W->Key, 7));
    EXPECT_FALSE(Accepts(BusNr, &W->OnA, 0));
    W->Bus.BusType = 5;
    EXPECT_FALSE(Accepts(BusNr, &W->Bus, 0));
    W->Bus.BusType = 3;
    for (uint32_t T : {0u, 1u, 2u, 3u, 99u})
        EXPECT_EQ(Accepts(BusType, &W->Bus, T), T == 3) << T;
    W->Bus.BusType = 0;
    for (uint32_t T : {0u, 1u, 2u, 3u, 4u, 99u}) {
        EXPECT_EQ(Accepts(BusType, &W->Bus, T), T != 3 && T != 99) << T;
        EXPECT_EQ(Accepts(NoPGM, &W->Bus, T), T != 0 && T != 3 && T != 99) << T;
    }
    EXPECT_FALSE(Accepts(BusType, &W->OnA, 1));
}

TEST_F(ValueFilters, PaletteCodes) {
    TCandidate Default(&Schema, 0), Other(&Schema, 4);
    TIDFilterResult R1, R2;
    EXPECT_TRUE(PaletteFilter().Accept(&W->OnA, &Other, &Schema, &R1));
    EXPECT_EQ(R1.Status, 1);
    EXPECT_FALSE(PaletteFilter().Accept(&W->OnA, &Default, &Schema, &R2));
    EXPECT_EQ(R2.Status, -6);
    EXPECT_FALSE(PaletteFilter().Accept(&W->OnA, &Other, nullptr, nullptr));
}

TEST_F(ValueFilters, ColorCodes) {
    TColorCodeFilter& F = ColorCodeFilter();
    DB.Terms[u"KEY_COLORS"] = {1, 2};
    DB.Terms[u"Big.SupportedColors"] = {3};
    DB.Terms[u"COLOR_CODES"] = {4};
    auto Accepts = [&](IBlockObject* Owner, uint32_t ID) {
        TCandidate C(&Schema, ID);
        return F.Accept(Owner, &C, &Schema, nullptr);
    };
    // Owners that take every code.
    EXPECT_TRUE(Accepts(&W->TFT, 99));
    TColorRefOwner Ref(&W->DeviceA, 40, &W->TFT);
    EXPECT_TRUE(Accepts(&Ref, 99));
    TColorRefOwner Dangling(&W->DeviceA, 41, nullptr);
    EXPECT_FALSE(Accepts(&Dangling, 1));
    // Keys: the type's list, "KEY_COLORS" without type name, unrestricted with user colours.
    EXPECT_TRUE(Accepts(&W->Key, 2));
    EXPECT_FALSE(Accepts(&W->Key, 3));
    W->Key.TypeName = u"Big";
    EXPECT_TRUE(Accepts(&W->Key, 3));
    EXPECT_FALSE(Accepts(&W->Key, 2));
    DB.UserColours[u"Big"] = true;
    EXPECT_TRUE(Accepts(&W->Key, 99));
    // Other project objects: only the global data.
    EXPECT_FALSE(Accepts(&W->OnA, 1));
    W->Project.Global = &W->OnA;
    EXPECT_TRUE(Accepts(&W->OnA, 1));
    // Non-project owners use "COLOR_CODES".
    EXPECT_TRUE(Accepts(nullptr, 4));
    EXPECT_FALSE(Accepts(nullptr, 1));
    EXPECT_EQ(F.Describe(), u"Filtering color codes by config element.");
}

TEST_F(ValueFilters, ColorCodeDefaultOfTFTControlsIsYellow) {
    if (!GetClassBroker()->IsRegistered(&ClassID_TItemID))
        GetClassBroker()->Register(&ClassID_TItemID, &TItemID::Create, "Bo_ns::TItemID");
    TObjectIDSchema Colours(u"Color Code", 940, 0, 0xFF, 3, u"(None)", 0xFF, iamKeep, &ByteIDConverter(), nullptr);
    TVAQItemIDDef Def(&Colours, &ColorCodeFilter(), 0, nullptr);
    TItemID OnTFT(&W->TFT, &W->Project.Register, nullptr, &Def);
    TItemID OnKey(&W->Key, &W->Project.Register, nullptr, &Def);
    EXPECT_EQ(ColorCodeFilter().GetDefaultID(&OnTFT), 17u);
    EXPECT_EQ(ColorCodeFilter().GetDefaultID(&OnKey), 3u);
    SetHWDBPort(nullptr);
    EXPECT_EQ(ColorCodeFilter().GetDefaultID(&OnTFT), 3u);
    EXPECT_EQ(ColorCodeFilter().GetDefaultID(nullptr), 0u);
}

TEST_F(ValueFilters, CachedListsLoadOnceAndReloadAfterANotification) {
    DB.Terms[u"DSP_MENUS_FADER"] = {5, 6};
    DB.Terms[u"KEY_COLORS"] = {1};
    TCandidate Five(&Schema, 5), Seven(&Schema, 7), One(&Schema, 1);
    for (int I = 0; I < 3; ++I) {
        EXPECT_TRUE(DSPMenuFaderFilter().Accept(&W->OnA, &Five, &Schema, nullptr));
        EXPECT_TRUE(ColorCodeFilter().Accept(&W->Key, &One, &Schema, nullptr));
    }
    EXPECT_EQ(DB.TermCalls[u"DSP_MENUS_FADER"], 1);
    EXPECT_EQ(DB.TermCalls[u"KEY_COLORS"], 1);
    DB.Terms[u"DSP_MENUS_FADER"] = {7};
    DB.Terms[u"KEY_COLORS"] = {7};
    EXPECT_TRUE(DSPMenuFaderFilter().Accept(&W->OnA, &Five, &Schema, nullptr));
    DSPMenuFaderFilter().HWDBChanging();
    ColorCodeFilter().HWDBChanged();
    EXPECT_FALSE(DSPMenuFaderFilter().Accept(&W->OnA, &Five, &Schema, nullptr));
    EXPECT_TRUE(DSPMenuFaderFilter().Accept(&W->OnA, &Seven, &Schema, nullptr));
    EXPECT_FALSE(ColorCodeFilter().Accept(&W->Key, &One, &Schema, nullptr));
    EXPECT_EQ(DB.TermCalls[u"DSP_MENUS_FADER"], 2);
    // A missing or huge list.
    EXPECT_FALSE(DSPMenuAuxFilter().Accept(&W->OnA, &Five, &Schema, nullptr));
    std::vector<uint32_t> Many(100000);
    for (uint32_t I = 0; I < Many.size(); ++I)
        Many[I] = I % 50000;
    DB.Terms[u"DSP_MENUS_FADER"] = Many;
    DSPMenuFaderFilter().HWDBChanged();
    EXPECT_TRUE(DSPMenuFaderFilter().Accept(&W->OnA, &Seven, &Schema, nullptr));
    DSPMenuAuxFilter().Reset();
}

TEST_F(ValueFilters, ConnectAndDisconnectInOrder) {
    struct TClient : IHWDBClient {
        void HWDBChanging() override {}
        void HWDBChanged() override {}
    } Wiz[3], Views;
    static int Resets;
    Resets = 0;
    TFilterClients Further;
    for (int I = 0; I < 3; ++I)
        Further.WizardParts[I] = &Wiz[I];
    Further.ViewLists = &Views;
    Further.ResetViewFilters = [] { ++Resets; };
    SetFurtherFilterClients(Further);
    ConnectFiltersToHWDB();
    DisconnectFiltersFromHWDB();
    std::vector<std::pair<bool, IHWDBClient*>> Expected{
        {true, &ColorCodeFilter()},
        {true, &DSPMenuFaderFilter()},
        {true, &DSPMenuFaderPanelFilter()},
        {true, &DSPMenuAuxFilter()},
        {true, &Wiz[0]},
        {true, &Wiz[1]},
        {true, &Wiz[2]},
        {true, &Views},
        {false, &Wiz[0]},
        {false, &Wiz[1]},
        {false, &Wiz[2]},
        {false, &ColorCodeFilter()},
        {false, &DSPMenuFaderFilter()},
        {false, &DSPMenuFaderPanelFilter()},
        {false, &DSPMenuAuxFilter()},
        {false, &Views},
    };
    EXPECT_EQ(DB.Log, Expected);
    EXPECT_EQ(Resets, 1);
    SetHWDBPort(nullptr);
    DisconnectFiltersFromHWDB();
    EXPECT_EQ(Resets, 2);
    SetFurtherFilterClients(TFilterClients());
}

TEST_F(ValueFilters, SimpleFiltersAndTexts) {
    auto Accepts = [&](const TObjectIDFilter& F, IBlockObject* Owner, uint32_t ID) {
        TCandidate C(&Schema, ID);
        return F.Accept(Owner, &C, &Schema, nullptr);
    };
    TFilterDSPDeviceNr DSPDevice;
    TFilterDSPEQNr EQ;
    TFilterVCAAll VCA;
    TFilterPNGResource PNG;
    EXPECT_TRUE(Accepts(DSPDevice, nullptr, 0));
    EXPECT_FALSE(Accepts(DSPDevice, nullptr, 1));
    EXPECT_TRUE(Accepts(EQ, nullptr, 3));
    EXPECT_FALSE(Accepts(EQ, nullptr, 4));
    EXPECT_TRUE(Accepts(VCA, &W->OnA, 255));
    EXPECT_FALSE(Accepts(VCA, &W->Key, 255));
    W->Key.FunctionID = 8973;
    EXPECT_TRUE(Accepts(VCA, &W->Key, 255));
    EXPECT_FALSE(Accepts(PNG, nullptr, 1000));
    EXPECT_TRUE(Accepts(PNG, nullptr, 999));
    EXPECT_EQ(TFaderChsOfDevice().Describe(),
              u"Filtering fader channels for those of being member of the same device as the context object.");
    EXPECT_EQ(TLevelDetectFilter().Describe(), u"Filtering objects of different devices.");
    EXPECT_TRUE(TFilterLVFormat().Describe().IsEmpty());
    EXPECT_EQ(FaderSelectFilter().Describe(), u"Filtering PFader Values for those of specifiing a real PFader");
    EXPECT_EQ(DSPMenuAuxFilter().Describe(),
              u"Filtering DSP menus for those of being listet in constructor provided 'ListName'");
    EXPECT_EQ(TFilterBusNr().Describe(), u"Filtering for valid bus numbers.");
}

TEST_F(ValueFilters, FontsAndCombinedLogics) {
    TFilterFontTypes Fonts;
    TOwner FaderFont(&W->DeviceA, 60), CentralFont(&W->DeviceA, 61);
    TCat NoIntention(&W->DeviceA, 62);
    FaderFont.Consts[u"MAX_COMBINED_LOGICS"] = 4;
    struct TFont : TPXObject {
        TFont(IBlockObject* Parent, uint32_t ID, int32_t Value) : TPXObject(Parent, ID, false, 0) {
            TVAQPropertyInfoTypesEx Props[] = {PropMember(u"Intention", Intention, ttypInt32)};
            AddProperties(Props);
            Intention = Value;
        }
        int32_t Intention = 0;
    } Fader(&W->DeviceA, 63, 0), Central(&W->DeviceA, 64, 1);
    auto Accepts = [&](const TObjectIDFilter& F, IBlockObject* Owner, IBlockObject* Provider, uint32_t ID = 5) {
        TCandidate C(&Schema, ID, Provider);
        return F.Accept(Owner, &C, &Schema, nullptr);
    };
    EXPECT_TRUE(Accepts(Fonts, &W->TFT, &Fader));
    EXPECT_FALSE(Accepts(Fonts, &W->TFT, &Central));
    EXPECT_TRUE(Accepts(Fonts, &W->OnA, &Central));
    EXPECT_FALSE(Accepts(Fonts, &W->OnA, &Fader));
    W->Key.KeyKind = 8;
    EXPECT_TRUE(Accepts(Fonts, &W->Key, &Fader));
    EXPECT_FALSE(Accepts(Fonts, &W->OnA, &NoIntention));
    W->Key.KeyKind = 11;
    EXPECT_TRUE(Accepts(Fonts, &W->Key, &NoIntention));
    EXPECT_TRUE(Accepts(Fonts, &W->OnA, nullptr, 0));

    TFilterCombinedLogicNr Logic;
    EXPECT_TRUE(Accepts(Logic, &FaderFont, &FaderFont, 3));
    EXPECT_FALSE(Accepts(Logic, &FaderFont, &FaderFont, 4));
    EXPECT_FALSE(Accepts(Logic, &FaderFont, nullptr, 3));
    EXPECT_TRUE(Accepts(Logic, &W->OnA, nullptr, 0));
    EXPECT_FALSE(Accepts(Logic, &W->Key, nullptr, 0));
    W->Key.FunctionID = 8970;
    EXPECT_TRUE(Accepts(Logic, &W->Key, nullptr, 0));
    EXPECT_EQ(TFilterAssistantTFTEncControls().Describe(),
              u"Filtering tft controls for those usable as TFT assistant encoder control");
}

TEST_F(ValueFilters, CloneDraftDevicesAndFaderStrips) {
    TDevicesCloneDraftCapable Clone;
    TCandidate Local(&Schema, 254), Default(&Schema, 0), A(&Schema, 3, &W->DeviceA), NotDevice(&Schema, 3, &W->OnA);
    W->DeviceB.Kind = 4;
    TCandidate B(&Schema, 4, &W->DeviceB);
    EXPECT_TRUE(Clone.Accept(&W->OnA, &Default, &Schema, nullptr));
    EXPECT_FALSE(Clone.Accept(&W->OnA, &Local, &Schema, nullptr));
    EXPECT_TRUE(Clone.Accept(&W->OnA, &A, &Schema, nullptr));
    EXPECT_FALSE(Clone.Accept(&W->OnA, &B, &Schema, nullptr));
    EXPECT_FALSE(Clone.Accept(&W->OnA, &NotDevice, &Schema, nullptr));

    TFilterTFTViewStrips Strips;
    TUnitOwner Controller(&W->DeviceA, 70);
    W->DeviceA.RouterUnit = &Controller;
    TCandidate Four(&Schema, 4), Six(&Schema, 6);
    EXPECT_TRUE(Strips.Accept(&W->OnA, &Four, &Schema, nullptr));
    EXPECT_FALSE(Strips.Accept(&W->Unit, &Six, &Schema, nullptr));
    Controller.Consts[u"RESOURCE.ENABLE_VARIABLE_TFT_FADER_STRIPS"] = 1;
    EXPECT_TRUE(Strips.Accept(&W->Unit, &Six, &Schema, nullptr));
    EXPECT_FALSE(Strips.Accept(&W->OnA, &Six, &Schema, nullptr));
    W->DeviceA.RouterUnit = nullptr;
}

TEST_F(ValueFilters, ActOnChoicesFollowTheDevicesBuses) {
    struct TBusDevice : TFakeDevice {
        using TFakeDevice::TFakeDevice;
        int32_t CountSumBuses(int32_t Type) override { return Type == 0 ? PGM : CF; }
        int32_t PGM = 0, CF = 0;
    } Device(&W->Project, 5);
    TKeyOwner Key(&Device, 80);
    TFilterActOn ActOn;
    auto Accepts = [&](IBlockObject* Owner, uint32_t ID, TIDFilterResult* R = nullptr) {
        TCandidate C(&Schema, ID);
        return ActOn.Accept(Owner, &C, &Schema, R);
    };
    EXPECT_TRUE(Accepts(&Key, 1));
    EXPECT_TRUE(Accepts(&Key, 3));
    EXPECT_FALSE(Accepts(&Key, 0));
    EXPECT_FALSE(Accepts(&Key, 2));
    Device.PGM = 1;
    EXPECT_TRUE(Accepts(&Key, 0));
    EXPECT_FALSE(Accepts(&Key, 2));
    Device.CF = 2;
    EXPECT_TRUE(Accepts(&Key, 2));
    EXPECT_TRUE(Accepts(&W->OnA, 0));
    Device.CF = 0;
    W->Project.FileVersion = 0x08000000;
    TIDFilterResult R;
    EXPECT_FALSE(Accepts(&Key, 2, &R));
    EXPECT_EQ(R.Status, -5);
}

// The colour lists (a bit per low id, a set for the others, the fixed names without a lock) against plain
// sets, through random lists, owners and database changes.
TEST_F(ValueFilters, ColorCodeListsAgreeWithPlainSets) {
    std::mt19937 Rng(7);
    const std::u16string Names[] = {u"KEY_COLORS", u"Big.SupportedColors", u"COLOR_CODES"};
    auto NewDatabase = [&] {
        for (const std::u16string& Name : Names) {
            std::vector<uint32_t> IDs(Rng() % 20);
            for (uint32_t& ID : IDs)
                ID = Rng() % 600;
            DB.Terms[Name] = IDs;
        }
        ColorCodeFilter().HWDBChanged();
    };
    NewDatabase();
    int Wrong = 0;
    for (int Step = 0; Step < 3000; ++Step) {
        if (Rng() % 50 == 0)
            NewDatabase();
        const size_t Which = Rng() % 3;
        IBlockObject* Owner = Which == 2 ? nullptr : &W->Key;
        W->Key.TypeName = Which == 1 ? u"Big" : u"";
        const uint32_t ID = Rng() % 600;
        const std::vector<uint32_t>& List = DB.Terms[Names[Which]];
        const bool Expected = std::find(List.begin(), List.end(), ID) != List.end();
        TCandidate C(&Schema, ID);
        if (ColorCodeFilter().Accept(Owner, &C, &Schema, nullptr) != Expected)
            ++Wrong;
    }
    EXPECT_EQ(Wrong, 0);
}

TEST_F(ValueFilters, ColorCodeCheckFromManyThreads) {
    DB.Terms[u"KEY_COLORS"] = {1, 2, 3};
    std::atomic<int> Wrong{0};
    std::vector<std::thread> Threads;
    for (int T = 0; T < 8; ++T)
        Threads.emplace_back([&] {
            for (uint32_t I = 0; I < 500; ++I) {
                TCandidate C(&Schema, I % 5);
                if (ColorCodeFilter().Accept(&W->Key, &C, &Schema, nullptr) != (I % 5 >= 1 && I % 5 <= 3))
                    ++Wrong;
            }
        });
    for (auto& T : Threads)
        T.join();
    EXPECT_EQ(Wrong.load(), 0);
    EXPECT_EQ(DB.TermCalls[u"KEY_COLORS"], 1);
}

// A device with the capabilities and constants the device filters ask for.
class TCapDevice : public TFakeDevice {
public:
    using TFakeDevice::TFakeDevice;
    int32_t GetConst(std::u16string_view Key, IVAQClass*, int32_t Default, uint32_t) override {
        auto It = Consts.find(std::u16string(Key));
        return It != Consts.end() ? It->second : Default;
    }
    bool AllowTalkbackMatrix() override { return NetMatrix; }
    bool AllowResource() override { return NetResource; }
    bool IsInConsoleNetwork() override { return InNetwork; }
    bool IsBusTypeAllowed(int32_t Type) override { return SignalTypes.count(Type) != 0; }
    bool IsBusFormatAllowed(int32_t Format, int32_t BusType) override { return Formats.count({Format, BusType}) != 0; }
    int32_t CountGlobalLabels() override { return Labels; }
    int32_t CountUnitsOfType(uint32_t Type) override { return Type == 0x1F3F ? MixerUnits : 0; }
    std::map<std::u16string, int32_t> Consts;
    bool NetMatrix = false, NetResource = false, InNetwork = false;
    std::set<int32_t> SignalTypes;
    std::set<std::pair<int32_t, int32_t>> Formats;
    int32_t Labels = 0, MixerUnits = 0;
};

TEST_F(ValueFilters, DeviceCapabilities) {
    TCapDevice Device(&W->Project, 6);
    TDevicesTalkMatrixCapable Matrix;
    TDevicesGlobalResMasterCapable Resource;
    TDevicesGlobalLabelEmberSrc Ember;
    TDevicesGlobalLabelCapable Labels;
    TCandidate Default(&Schema, 0), Local(&Schema, 254), Dev(&Schema, 6, &Device), NotDevice(&Schema, 6, &W->OnA);
    auto Row = [&](const TObjectIDFilter& F) {
        std::string R;
        for (TCandidate* C : {&Default, &Local, &Dev, &NotDevice})
            R += F.Accept(&W->OnA, C, &Schema, nullptr) ? '1' : '0';
        return R;
    };
    // Nothing allowed yet: the default entry only; the global-label filter also offers "(Local)".
    EXPECT_EQ(Row(Matrix), "1000");
    EXPECT_EQ(Row(Resource), "1000");
    EXPECT_EQ(Row(Ember), "1000");
    Device.Consts[u"Resource.MAX_DEVICE_GLOBAL_LABELS"] = 2;
    Device.Labels = 1;
    EXPECT_EQ(Row(Labels), "1110");
    Device.Labels = 2;
    EXPECT_EQ(Row(Labels), "1100");
    // The plain constants count outside a console network, the "_VAV" forms inside one.
    Device.Consts[u"RESOURCE.ALLOW_TALKBACK_MATRIX"] = 1;
    Device.NetResource = true;
    EXPECT_EQ(Row(Matrix), "1010");
    EXPECT_EQ(Row(Resource), "1000");
    Device.InNetwork = true;
    EXPECT_EQ(Row(Matrix), "1000");
    EXPECT_EQ(Row(Resource), "1010");
    Device.MixerUnits = 1;
    EXPECT_EQ(Row(Ember), "1010");
    // A device of kind 4 never.
    Device.Kind = 4;
    EXPECT_EQ(Row(Resource), "1000");
    EXPECT_EQ(Row(Ember), "1000");
    EXPECT_EQ(Matrix.Describe(), u"Filtering devices which are capable to act as Talkback Matrix Controller.");
    EXPECT_EQ(Resource.Describe(), u"Filtering devices which are capable to act as Global resource controller.");
    EXPECT_EQ(Ember.Describe(),
              u"Filtering devices which are capable to act as controller for Global labels with Ember-source.");
    EXPECT_TRUE(Labels.Describe().IsEmpty());
}

TEST_F(ValueFilters, SubscribersOfTheOwnersResource) {
    struct TResource : TOwner, IGlobalResource {
        TResource(IBlockObject* Parent, uint32_t ID, uint32_t Res) : TOwner(Parent, ID), Res(Res) {}
        uint32_t GetGlobalResourceID() override { return Res; }
        uint32_t Res;
    } Five(&W->Project, 90, 5), Six(&W->Project, 91, 6), None(&W->Project, 92, 0);
    struct TSub : TOwner, ISubscriber {
        TSub(IBlockObject* Parent, uint32_t ID, IGlobalResource* Res) : TOwner(Parent, ID), Res(Res) {}
        IGlobalResource* GetGlobalResource() override { return Res; }
        IGlobalResource* Res;
    } OfFive(&Five, 93, &Five), OfSix(&Six, 94, &Six), Orphan(&W->Project, 95, nullptr);
    struct TResKey : TKeyOwner {
        TResKey(IBlockObject* Parent, uint32_t ID) : TKeyOwner(Parent, ID) {
            TVAQPropertyInfoTypesEx Props[] = {PropMember(u"GlobalResID", Res, ttypInt32)};
            AddProperties(Props);
        }
        int32_t Res = 0;
    } Key(&W->DeviceA, 96);
    TFilterSubscriberOwner F;
    TCandidate Default(&Schema, 0), A(&Schema, 1, &OfFive), B(&Schema, 2, &OfSix), C(&Schema, 3, &Orphan),
        NotSub(&Schema, 4, &W->OnA);
    struct TCase {
        IBlockObject* Owner;
        std::string Expected; // default, of five, of six, orphan, not a subscriber
    } Cases[] = {{&Five, "11000"},   {&Six, "10100"},    {&None, "10000"},
                 {&W->Key, "10000"}, {&W->OnA, "10000"}, {nullptr, "10000"}};
    for (const TCase& Case : Cases) {
        std::string Row;
        for (TCandidate* Cand : {&Default, &A, &B, &C, &NotSub})
            Row += F.Accept(Case.Owner, Cand, &Schema, nullptr) ? '1' : '0';
        EXPECT_EQ(Row, Case.Expected);
    }
    Key.Res = 6;
    EXPECT_TRUE(F.Accept(&Key, &B, &Schema, nullptr));
    EXPECT_FALSE(F.Accept(&Key, &A, &Schema, nullptr));
}

TEST_F(ValueFilters, BusCapabilities) {
    TCapDevice Device(&W->Project, 6);
    struct TMixerCF : TMixer {
        using TMixer::TMixer;
        bool AdmitsCleanFeedSource(IPXObject* Fader) override { return Admitted.count(Fader) != 0; }
        std::set<IPXObject*> Admitted;
    } Mixer(&Device, 30, 2);
    struct TBus : TBusOwner {
        TBus(IBlockObject* Parent, uint32_t ID, IVirtualMixer* Mixer) : TBusOwner(Parent, ID), Mixer(Mixer) {
            TVAQPropertyInfoTypesEx Props[] = {PropMember(u"CFSource", CFSource, ttypInt32),
                                               PropMember(u"SignalType", SignalType, ttypInt32)};
            AddProperties(Props);
        }
        IVirtualMixer* GetBusMixer() override { return Mixer; }
        IVirtualMixer* Mixer;
        int32_t CFSource = 0, SignalType = 0;
    } Bus(&Mixer, 31, &Mixer);
    struct TFader : TOwner, IFaderCh {
        TFader(IBlockObject* Parent, uint32_t ID, uint8_t Number) : TOwner(Parent, ID), Number(Number) {}
        uint8_t GetFaderMixerNumber() override { return Number; }
        uint8_t Number;
    } Admitted(&Mixer, 32, 2), Refused(&Mixer, 33, 2), OtherMixer(&Mixer, 34, 3), Elsewhere(&W->DeviceA, 35, 2);
    Mixer.Admitted = {&Admitted, &OtherMixer, &Elsewhere};
    TFaderChsCFCapable CF;
    auto Fader = [&](IBlockObject* Owner, TFader& F, uint32_t ID) {
        TCandidate C(&Schema, ID, &F);
        return CF.Accept(Owner, &C, &Schema, nullptr);
    };
    EXPECT_TRUE(Fader(&Bus, Admitted, 1));
    EXPECT_FALSE(Fader(&Bus, Refused, 2));
    EXPECT_FALSE(Fader(&Bus, OtherMixer, 3));
    EXPECT_FALSE(Fader(&Bus, Elsewhere, 4));
    Bus.CFSource = 2;
    EXPECT_TRUE(Fader(&Bus, Refused, 2)); // the bus's current source stays
    EXPECT_FALSE(Fader(&W->OnA, Admitted, 1));
    TCandidate Default(&Schema, 0);
    EXPECT_TRUE(CF.Accept(&Bus, &Default, &Schema, nullptr));

    TBusSignalTypesAllowed Signals;
    TFilterBusFormat Formats;
    Device.SignalTypes = {1, 8};
    Device.Formats = {{0, 3}, {1, 3}, {2, 1}};
    Bus.BusType = 3;
    Bus.SignalType = 4;
    auto Accepts = [&](const TObjectIDFilter& F, IBlockObject* Owner, uint32_t ID) {
        TCandidate C(&Schema, ID);
        return F.Accept(Owner, &C, &Schema, nullptr);
    };
    std::string SignalRow, FormatRow;
    for (uint32_t ID = 0; ID < 9; ++ID) {
        SignalRow += Accepts(Signals, &Bus, ID) ? '1' : '0';
        FormatRow += Accepts(Formats, &Bus, ID) ? '1' : '0';
    }
    EXPECT_EQ(SignalRow, "010010001");
    EXPECT_EQ(FormatRow, "110000000");
    EXPECT_FALSE(Accepts(Signals, &W->OnA, 1));
    EXPECT_FALSE(Accepts(Formats, &W->OnA, 0));

    TFilterPgmBusNr Pgm;
    struct TRouter : TUnitOwner {
        using TUnitOwner::TUnitOwner;
        int32_t GetPGMBusCount() override { return 3; }
    } CountingRouter(&W->DeviceA, 37);
    W->DeviceA.RouterUnit = &CountingRouter;
    EXPECT_TRUE(Accepts(Pgm, &W->Key, 2)); // the router's count stands in for the constant
    EXPECT_FALSE(Accepts(Pgm, &W->Key, 3));
    W->Key.Consts[u"RESOURCE.MAX_PGM_BUSES"] = 5;
    EXPECT_TRUE(Accepts(Pgm, &W->Key, 4));
    EXPECT_FALSE(Accepts(Pgm, &W->Key, 5));
    EXPECT_FALSE(Accepts(Pgm, &W->OnA, 0));
    W->DeviceA.RouterUnit = nullptr;
    EXPECT_EQ(Signals.Describe(),
              u"Filtering bus signal types for those of being allowed for the device and the bus type.");
    EXPECT_EQ(CF.Describe(), u"Filtering fader channels for those of being capable to act as cleanfeed.");
    EXPECT_EQ(Formats.Describe(), u"Filtering bus format types.");
    EXPECT_EQ(Pgm.Describe(), u"Filtering for valid bus numbers.");
}

TEST_F(ValueFilters, DSPVariableNumbersOfXMLObjects) {
    struct TXMLOwner : TOwner, IPXXMLObject {
        TXMLOwner(IBlockObject* Parent, uint32_t ID, const char16_t* Class) : TOwner(Parent, ID), Class(Class) {}
        UnicodeString GetXMLObjectClassName() override { return Class; }
        UnicodeString Class;
    } VarLPHP(&W->DeviceA, 40, u"KEYFUNCTION.OOVARLPHP"), Other(&W->DeviceA, 41, u"KeyFunction.Other");
    TFilterDSPVarNr F;
    struct TCase {
        IBlockObject* Owner;
        std::string Expected; // ids 0, 1, 2, 255
    } Cases[] = {{&VarLPHP, "1101"}, {&Other, "1100"}, {&W->OnA, "0000"}, {nullptr, "0000"}};
    for (const TCase& Case : Cases) {
        std::string Row;
        for (uint32_t ID : {0u, 1u, 2u, 255u}) {
            TCandidate C(&Schema, ID);
            Row += F.Accept(Case.Owner, &C, &Schema, nullptr) ? '1' : '0';
        }
        EXPECT_EQ(Row, Case.Expected);
    }
    EXPECT_EQ(F.Describe(), u"Filtering DSP VarFilter number.");
}

} // namespace

} // namespace valuefiltertests
