// Logic source patterns: the pattern of each kind of source, what each kind of place accepts, and
// the match of the two.
#include "LogicTestSupport.h"

#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Intf/TFTIntf.h"
#include "VAQPXData/Logic/LogicSourcePattern.h"

#include <set>

namespace logicsourcepatterntests {

using namespace logictest;

// A console whose barred logics, refused TFT entries and wizard type the test sets.
class TPatternDevice : public TBaseDevice {
public:
    using TBaseDevice::TBaseDevice;
    bool IsLogicFree(uint32_t Number) override { return Barred.count(Number) == 0; }
    bool AcceptsTFTEntry(uint32_t Number) override { return Refused.count(Number) == 0; }
    bool IsWizType1() override { return WizType1; }
    std::set<uint32_t> Barred;
    std::set<uint32_t> Refused;
    bool WizType1 = false;
};

// A provider of a given offset and address.
class TPatternProvider : public ILogicProviderID {
public:
    IPXObject* GetOwner() override { return nullptr; }
    UnicodeString GetProviderText() override { return u"provider"; }
    uint16_t GetLogicOffset() override { return Offset; }
    uint16_t GetAddress() override { return Address; }
    uint16_t Offset = 0;
    uint16_t Address = 0;
};

// A logic source id of a given kind, device, provider and source object.
class TPatternSource : public ILogicID {
public:
    bool RefersToAnything() override { return Value != 0; }
    IBaseDevice* GetOwnerDevice() override { return nullptr; }
    IBaseDevice* GetTargetDevice() override { return Device; }
    bool IsSelfCompatible() override { return false; }
    bool ReachLogicFor(IBaseDevice*, uint8_t&) override { return false; }
    uint8_t GetProviderNumber() override { return 0; }
    IBaseDevice* GetDevice() override { return Device; }
    unsigned int GetValue() const override { return Value; }
    uint16_t GetAddress() const override { return static_cast<uint16_t>(Value); }
    ILogicProviderID* GetProvider() override { return &Provider; }
    IPXObject* GetSourceObject(ILogicProviderID*) override { return Object; }
    uint8_t GetKind() override { return Kind; }

    uint8_t Kind = 0;
    IBaseDevice* Device = nullptr;
    uint32_t Value = 0x03000005;
    TPatternProvider Provider;
    IPXObject* Object = nullptr;
};

// A TFT control with its two logic-id properties.
class TPatternTFTControl : public TPXObject, public ITFTControl {
public:
    TPatternTFTControl(IBlockObject* Parent, TValueRegister* Register)
        : TPXObject(Parent, 4, false, 0), Logic1(this, Register, u"LOGIC1"), Show(this, Register, u"Show") {
        TVAQPropertyInfoTypesEx Props[] = {PropObject(u"LOGIC1", &Logic1), PropObject(u"ShowCondition", &Show)};
        AddProperties(Props);
    }
    uint16_t GetElemType() override { return static_cast<uint16_t>(19); }
    int32_t GetControlKind() override { return Kind; }
    bool HasEntryList() override { return true; }
    uint32_t GetEntryNumber() override { return Entry; }
    TLogicID Logic1;
    TLogicID Show;
    TLogicID Other{this, nullptr, u"Other"};
    int32_t Kind = 1;
    uint32_t Entry = 6;
};

class TPatternKey : public TPXObject, public IKey {
public:
    explicit TPatternKey(IBlockObject* Parent) : TPXObject(Parent, 5, false, 0), Place(this, nullptr, u"Key") {}
    uint32_t GetKeyType() override { return CarrierType; }
    uint16_t GetFunctionID() override { return 0; }
    int32_t GetUnitType() override { return 0; }
    UnicodeString GetPanelKeyTypeName() override { return {}; }
    IPXObject* GetCarrierTFTControl() override { return Carrier; }
    bool HasFunction(std::u16string_view Name) override { return UserDefined && Name == u"UserDefined"; }
    uint32_t CarrierType = 8;
    IPXObject* Carrier = nullptr;
    bool UserDefined = false;
    TLogicID Place;
};

class TPatternFaderCh : public TPXObject, public IFaderCh {
public:
    TPatternFaderCh(IBlockObject* Parent, TValueRegister* Register)
        : TPXObject(Parent, 6, false, 0), Ready(this, Register, u"Ready"), Source(this, Register, u"Source") {
        TVAQPropertyInfoTypesEx Props[] = {PropObject(u"ReadySignal", &Ready)};
        AddProperties(Props);
    }
    uint8_t GetFaderMixerNumber() override { return 0; }
    TLogicID Ready;
    TLogicID Source;
};

// Owners told apart by their class.
template <class TKind>
class TPatternOwner : public TPXObject, public TKind {
public:
    TPatternOwner(IBlockObject* Parent, uint32_t ID)
        : TPXObject(Parent, ID, false, 0), Place(this, nullptr, u"Place") {}
    TLogicID Place;
};
class TPatternPlain {};
class TPatternSnapshotLogic : public ISnapshotLogic {
public:
    IPXObject* AsPXObject() override { return nullptr; }
};
class TPatternGlobalLogic : public IGlobalLogic {
public:
    IPXObject* AsPXObject() override { return nullptr; }
    ILogicIDProviding* AsLogicIDProviding() override { return nullptr; }
};

class LogicSourcePattern : public LogicTest {
protected:
    void SetUp() override {
        LogicTest::SetUp();
        Table.Values[u"RESOURCE.MAX_DEVICE_SEND_GLOBAL_LOGICS_VAV"] = 12;
        Table.Values[u"RESOURCE.MAX_DEVICE_GLOBAL_LOGICS_VAV"] = 8;
        Table.Values[u"RESOURCE.ALLOW_LOGIC_EXCHANGE_VAV"] = 1;
        // Switching "SendLogicControl" on needs a free logic sender in the project.
        Table.Values[u"MAX_LOGIC_SENDERS"] = 1;
    }
    TPatternDevice& AddPatternDevice(uint32_t ID) {
        TPXObjectVec* List = Root->GetNetDevices();
        auto* Device = new TPatternDevice(List);
        List->InsertElem(InvalidIndex, Device, false);
        Device->SetID(ID, sidNotify);
        Root->GetAllDevices()->InsertElem(InvalidIndex, Device, false);
        return *Device;
    }
    TValueRegister* Register() { return Root->GetValueRegister(1); }
};

struct TPatternCase {
    uint8_t Kind;
    uint16_t Offset;
    const char16_t* Text;
    uint32_t Flags;
    uint32_t Number;
};

TEST_F(LogicSourcePattern, PatternOfEachKind) {
    TPatternDevice& Device = AddPatternDevice(3);
    const TPatternCase Cases[] = {
        {9, 22, u"T09_!", 0x01, 22},
        {9, 10, u"T09_3_O000a_GENERIC_LOGICS", 0x02, 10},
        {9, 6, u"T09_3_O0006_GENERIC_LOGICS", 0x02, 6},
        {9, 16, u"T09_3_O0010_GENERIC_LOGICS", 0x02, 16},
        {9, 28, u"T09_3_O001c_GENERIC_LOGICS", 0x02, 28},
        {9, 1, u"T09_3_O0001_PULSE", 0x40, 1},
        {9, 17, u"T09_", 0x00, 17},
        {10, 3, u"T10_O0003_MXFCT", 0x08, 3},
        {8, 0, u"T08_SL", 0x20, 0},
        {4, 0, u"T04_SL", 0x20, 0},
        {23, 0, u"T23_", 0x20, 0},
        {25, 0, u"T25_3_ChOff", 0x100, 0},
        {6, 0, u"T06_", 0x00, 0},
    };
    for (const auto& Case : Cases) {
        TPatternSource Source;
        Source.Kind = Case.Kind;
        Source.Device = &Device;
        Source.Provider.Offset = Case.Offset;
        const TLogicSourcePattern Pattern(&Source);
        EXPECT_EQ(Pattern.Pattern, UnicodeString(Case.Text)) << int(Case.Kind) << " " << Case.Offset;
        EXPECT_EQ(Pattern.Flags, Case.Flags) << int(Case.Kind) << " " << Case.Offset;
        EXPECT_EQ(Pattern.Number, Case.Number) << int(Case.Kind) << " " << Case.Offset;
        EXPECT_EQ(Pattern.Kind, Case.Kind);
        EXPECT_EQ(Pattern.Device, 3u);
        EXPECT_EQ(Pattern.SendLimit, 12);
    }
    // Under wizard type 1 the snapshot sources 8 and 23 are not offered.
    Device.WizType1 = true;
    for (const auto& [Kind, Text] : {std::pair<uint8_t, const char16_t*>{8, u"T08_SL!"}, {23, u"T23_!"}}) {
        TPatternSource Source;
        Source.Kind = Kind;
        Source.Device = &Device;
        const TLogicSourcePattern Pattern(&Source);
        EXPECT_EQ(Pattern.Pattern, UnicodeString(Text));
        EXPECT_EQ(Pattern.Flags, 0x21u);
    }
}

TEST_F(LogicSourcePattern, DeviceMarkersAndGlobalLogics) {
    TPatternDevice& Device = AddPatternDevice(3);
    TPatternSource Source;
    Source.Kind = 6;
    Source.Device = &Device;
    Device.Barred.insert(Source.Value);
    TLogicSourcePattern Barred(&Source);
    EXPECT_EQ(Barred.Pattern, u"T06_!");
    EXPECT_EQ(Barred.Flags, 0x01u);
    Device.SetPropValue(u"SendLogicControl", uint8_t{1});
    ASSERT_TRUE(Device.AllowsLogicExchange(true));
    Source.Kind = 9;
    Source.Provider.Offset = 1;
    TLogicSourcePattern Both(&Source);
    EXPECT_EQ(Both.Pattern, u"T09_!X3_O0001_PULSE");
    EXPECT_EQ(Both.Flags, 0xC1u);
    // A global logic keeps only its own bit, whatever its text says.
    Source.Kind = 24;
    Source.Provider.Address = 5;
    TLogicSourcePattern Global(&Source);
    EXPECT_EQ(Global.Pattern, u"T24_!XGL_A00000005_");
    EXPECT_EQ(Global.Flags, 0x04u);
    EXPECT_EQ(Global.Number, 5u);
    // Without a device: no markers, no send limit.
    Source.Device = nullptr;
    TLogicSourcePattern Alone(&Source);
    EXPECT_EQ(Alone.Pattern, u"T24_GL_A00000005_");
    EXPECT_EQ(Alone.Device, 0u);
    EXPECT_EQ(Alone.SendLimit, 0);
    Source.Kind = 0;
    TLogicSourcePattern Nothing(&Source);
    EXPECT_EQ(Nothing.Flags, 0x20u);
    EXPECT_EQ(Nothing.Pattern, u"T00_");
}

TEST_F(LogicSourcePattern, KeysAndLevelDetectors) {
    TPatternDevice& Device = AddPatternDevice(3);
    TPatternTFTControl Control(LogicOf(Device).AsBlockObject(), Register());
    TPatternKey Key(LogicOf(Device).AsBlockObject());
    Key.Carrier = &Control;
    TPatternSource Source;
    Source.Kind = 1;
    Source.Device = &Device;
    Source.Object = &Key;
    EXPECT_EQ(TLogicSourcePattern(&Source).Pattern, u"T01_");
    Device.Refused.insert(Control.Entry);
    EXPECT_EQ(TLogicSourcePattern(&Source).Pattern, u"T01_!");
    EXPECT_EQ(TLogicSourcePattern(&Source).Flags, 0x01u);
    Key.UserDefined = true;
    EXPECT_EQ(TLogicSourcePattern(&Source).Pattern, u"T01_!SL");
    EXPECT_EQ(TLogicSourcePattern(&Source).Flags, 0x21u);
    Key.CarrierType = 2;
    EXPECT_EQ(TLogicSourcePattern(&Source).Pattern, u"T01_SL");

    TLevelDetect& Detector = AddDetector(LogicOf(Device));
    Source.Kind = 11;
    Source.Object = &Detector;
    EXPECT_EQ(TLogicSourcePattern(&Source).Pattern, u"T11_");
    Detector.SetPropValue(u"Mode", uint8_t{2});
    EXPECT_EQ(TLogicSourcePattern(&Source).Pattern, u"T11_!Correl");
    EXPECT_EQ(TLogicSourcePattern(&Source).Flags, 0x01u);
}

// A logic id of the project that names a system function of a console.
TEST_F(LogicSourcePattern, PatternOfARealSystemFunction) {
    TBaseDevice* Console = AddDevice(13, 3);
    TLogic& Logic = LogicOf(*Console);
    TLogicFct& Function = AddFunction(Logic);
    Function.Sources().Resize(1, Function.Sources().CreateElement());
    Function.Sources()[0].SetValue(Logic.GetSystemFctProvider(11)->GetLogicID());
    const TLogicSourcePattern Pattern(&Function.Sources()[0]);
    EXPECT_EQ(Pattern.Kind, 9u);
    EXPECT_EQ(Pattern.Number, 11u);
    EXPECT_EQ(Pattern.Pattern, u"T09_3_O000b_GENERIC_LOGICS");
    const TLogicSourcePattern Empty;
    EXPECT_EQ(Empty.Flags, 0u);
    EXPECT_EQ(Empty.Pattern, u"");
}

// ---- what each place accepts

TEST_F(LogicSourcePattern, WhatEachPlaceAccepts) {
    TPatternDevice& Device = AddPatternDevice(3);
    IBlockObject* Under = LogicOf(Device).AsBlockObject();
    TPatternOwner<TPatternGlobalLogic> Global(Under, 7);
    TPatternOwner<TPatternSnapshotLogic> Snapshot(Under, 8);
    TPatternOwner<IOFCondition> ConditionZero(Under, 0);
    TPatternOwner<IOFCondition> Condition(Under, 3);
    TPatternOwner<ISOFSource> SuperSource(Under, 4);
    TPatternOwner<TPatternPlain> Plain(Under, 9);
    TPatternTFTControl Control(Under, Register());
    TPatternKey Key(Under);
    TPatternFaderCh Channel(Under, Register());
    const struct {
        TLogicID* Place;
        uint32_t Capabilities;
        uint16_t Owner;
    } Cases[] = {
        {&Global.Place, 0x42, 7},    {&Snapshot.Place, 0x44, 0},    {&ConditionZero.Place, 0x00, 0},
        {&Condition.Place, 0x40, 0}, {&SuperSource.Place, 0x40, 0}, {&Control.Logic1, 0xC0, 0},
        {&Control.Show, 0xC0, 0},    {&Control.Other, 0x00, 0},     {&Key.Place, 0x40, 0},
        {&Channel.Ready, 0x140, 0},  {&Channel.Source, 0x40, 0},    {&Plain.Place, 0x40, 0},
    };
    for (size_t Index = 0; Index < std::size(Cases); ++Index) {
        const TLogicAcceptSpec Spec = BuildAcceptSpec(Cases[Index].Place, false);
        EXPECT_EQ(Spec.Capabilities, Cases[Index].Capabilities) << Index;
        EXPECT_EQ(Spec.GlobalLogicOwner, Cases[Index].Owner) << Index;
        EXPECT_EQ(Spec.Device, 3u) << Index;
        EXPECT_EQ(Spec.GlobalLogicLimit, 8u) << Index;
        EXPECT_EQ(Spec.Options, 0u) << Index;
    }
    // "LOGIC1" counts only for a control of kind 1.
    Control.Kind = 2;
    EXPECT_EQ(BuildAcceptSpec(&Control.Logic1, false).Capabilities, 0u);
    EXPECT_EQ(BuildAcceptSpec(&Control.Show, false).Capabilities, 0xC0u);

    const TLogicAcceptSpec WithoutDevice = BuildAcceptSpec(&Global.Place, true);
    EXPECT_EQ(WithoutDevice.Device, 0u);
    EXPECT_EQ(WithoutDevice.GlobalLogicLimit, 0u);
    EXPECT_EQ(WithoutDevice.GlobalLogicOwner, 7u);
    EXPECT_EQ(BuildAcceptSpec(&Global.Place, false).GetDebugText(),
              u"Dev(03)_MaxGL(8)_Flags(0)_DOID(00000007)GlobalLogic_LogicExchangeCapable_");
}

// Project-wide data takes any source; an id held by nothing is treated as anything else.
TEST_F(LogicSourcePattern, GlobalPlacesAndIdsWithoutOwner) {
    for (IBlockObject* Container : {static_cast<IBlockObject*>(Root->GetGlobalDataObject()),
                                    Root->GetGeneralData()->AsPXObject()->AsBlockObject()}) {
        TPatternOwner<TPatternGlobalLogic> Owner(Container, 7);
        const TLogicAcceptSpec Spec = BuildAcceptSpec(&Owner.Place, false);
        EXPECT_EQ(Spec.Capabilities, 0x01u);
        EXPECT_EQ(Spec.GlobalLogicOwner, 0u);
        EXPECT_EQ(Spec.GetDebugText(), u"Dev(00)_MaxGL(0)_Flags(0)_DOID(00000000)GenericAccept_");
    }
    TLogicID Free(0x03000005u, 0);
    EXPECT_EQ(BuildAcceptSpec(&Free, false).Capabilities, 0x40u);
    // A value vector of the clipboard: any source first, then the place is none of the kinds.
    IClipboard* Clipboard = Root->GetExtraData()->GetClipboard();
    TBVIVector<TLogicID> Copied(dynamic_cast<IBlockObject*>(Clipboard), Register(), 9, u"Copied", 0);
    Copied.Resize(1, Copied.CreateElement());
    EXPECT_EQ(BuildAcceptSpec(&Copied[0], false).Capabilities, 0x40u);
    EXPECT_EQ(BuildAcceptSpec(nullptr, false).Capabilities, 0x40u);
}

// ---- matching

TEST_F(LogicSourcePattern, MatchFollowsTheNineSteps) {
    auto P = [](uint8_t Kind, uint32_t Flags, uint16_t Device, uint32_t Number = 0, int16_t SendLimit = 0) {
        TLogicSourcePattern Pattern;
        Pattern.Kind = Kind;
        Pattern.Flags = Flags;
        Pattern.Device = Device;
        Pattern.Number = Number;
        Pattern.SendLimit = SendLimit;
        return Pattern;
    };
    auto S = [](uint32_t Capabilities, uint16_t Device, uint16_t Owner = 0, uint16_t Limit = 0, uint32_t Options = 0) {
        TLogicAcceptSpec Spec;
        Spec.Capabilities = Capabilities;
        Spec.Device = Device;
        Spec.GlobalLogicOwner = Owner;
        Spec.GlobalLogicLimit = Limit;
        Spec.Options = Options;
        return Spec;
    };
    const struct {
        const char* What;
        TLogicSourcePattern Pattern;
        TLogicAcceptSpec Spec;
        bool Match;
    } Cases[] = {
        {"kind 0 everywhere", P(0, 0x01, 9), S(0x04, 3), true},
        {"same device", P(6, 0, 3), S(0x40, 3), true},
        {"other device", P(6, 0, 4), S(0x40, 3), false},
        {"other device, exchange", P(6, 0x80, 4), S(0x40, 3), true},
        {"other device, generic place", P(6, 0, 4), S(0x01, 3), true},
        {"not offered", P(6, 0x01, 3), S(0x01, 3), false},
        {"global logic place, send limit", P(6, 0, 4, 0, 7), S(0x42, 3, 7), true},
        {"global logic place, limit too low", P(6, 0, 4, 0, 6), S(0x42, 3, 7), false},
        {"global logic place, global source", P(24, 0x04, 0, 1, 12), S(0x42, 3, 7, 8), false},
        {"global logic place, pulse", P(9, 0x40, 3, 1, 12), S(0x42, 3, 7), false},
        {"snapshot place", P(8, 0x20, 3), S(0x44, 3), true},
        {"snapshot place, not usable", P(6, 0, 3), S(0x44, 3), false},
        {"channel off, same device", P(25, 0x100, 3), S(0x140, 3), true},
        {"channel off, plain place", P(25, 0x100, 3), S(0x40, 3), false},
        {"channel off, other device", P(25, 0x100, 4), S(0x141, 3), false},
        {"generic system logic", P(9, 0x02, 3, 10), S(0xC0, 3), true},
        {"generic system logic, plain place", P(9, 0x02, 3, 10), S(0x40, 3), false},
        {"global logic within the limit", P(24, 0x04, 0, 8), S(0x40, 3, 0, 8), true},
        {"global logic above the limit", P(24, 0x04, 0, 9), S(0x40, 3, 0, 8), false},
        {"mixer function", P(10, 0x08, 3, 12), S(0x40, 3), true},
        {"mixer function 12, option", P(10, 0x08, 3, 12), S(0x40, 3, 0, 0, 1), false},
        {"mixer function 13, option", P(10, 0x08, 3, 13), S(0x40, 3, 0, 0, 1), false},
        {"mixer function 14, option", P(10, 0x08, 3, 14), S(0x40, 3, 0, 0, 1), true},
        {"mixer function 12, option, no device", P(10, 0x08, 0, 12), S(0x01, 0, 0, 0, 1), true},
        {"mixer function, other device", P(10, 0x08, 4, 3), S(0x40, 3), false},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(MatchPattern(Case.Pattern, Case.Spec), Case.Match) << Case.What;
}

// Every pair of flag and option bits gives an answer; a pattern with 0x01 matches nothing, kind 0 all.
TEST_F(LogicSourcePattern, MatchOverAllBits) {
    TLogicSourcePattern Pattern;
    TLogicAcceptSpec Spec;
    for (uint32_t Flags = 0; Flags < 0x400; ++Flags) {
        for (uint32_t Capabilities : {0x000u, 0x001u, 0x002u, 0x004u, 0x040u, 0x080u, 0x100u, 0x1C7u}) {
            Pattern.Flags = Flags & 0x1FF;
            Pattern.Kind = (Flags & 0x200) != 0 ? 0 : 10;
            Pattern.Number = Flags % 13;
            Pattern.Device = static_cast<uint16_t>(Flags % 3);
            Spec.Capabilities = Capabilities;
            Spec.Options = (Flags >> 3) & 1;
            Spec.Device = 1;
            const bool Match = MatchPattern(Pattern, Spec);
            if (Pattern.Kind == 0) {
                EXPECT_TRUE(Match) << Flags << " " << Capabilities;
            } else if ((Flags & 0x01) != 0) {
                EXPECT_FALSE(Match) << Flags << " " << Capabilities;
            }
        }
    }
}

} // namespace logicsourcepatterntests
