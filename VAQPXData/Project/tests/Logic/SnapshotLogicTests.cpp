// Snapshot logics under a stand-in of a mixer: properties, the stream with and without its source, the logic sources
// they accept and copies.
#include "LogicTestSupport.h"

#include "TestSupport/LogCapture.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Logic/ClockLogic.h"
#include "VAQPXData/Logic/LogicSourcePattern.h"
#include "VAQPXData/Logic/SnapshotLogic.h"

#include <algorithm>
#include <memory>

namespace snapshotlogictests {

using namespace logictest;

// A console that answers whether it exchanges logic with other devices.
class TExchangeDevice : public TBaseDevice {
public:
    using TBaseDevice::TBaseDevice;
    bool AllowsLogicExchange(bool) override { return Exchange; }
    bool Exchange = false;
};

// Stands in for a mixer: holds the list of snapshot logics.
class TSnapshotParent : public TPXObject {
public:
    explicit TSnapshotParent(IBlockObject* Parent)
        : TPXObject(Parent, 90, false, 0), Logics(FindPXClassID("TSnapshotLogic"), this, 1, u"SnapshotLogic", 0) {}
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
    TSnapshotLogic& Add() {
        auto* Made = dynamic_cast<TSnapshotLogic*>(Logics.Add(InvalidIndex));
        if (Made == nullptr)
            throw std::runtime_error("no snapshot logic made");
        return *Made;
    }
    TPXObjectVec Logics;
};

// A key whose function the test sets.
class TFunctionKey : public TPXObject, public IKey {
public:
    explicit TFunctionKey(IBlockObject* Parent) : TPXObject(Parent, 0, false, 0) {}
    uint32_t GetKeyType() override { return 0; }
    uint16_t GetFunctionID() override { return 0; }
    int32_t GetUnitType() override { return 0; }
    UnicodeString GetPanelKeyTypeName() override { return {}; }
    bool HasFunction(std::u16string_view Name) override { return Name == Function; }
    std::u16string Function;
};

// A logic source of a kind, a device and a providing object.
class TKindSource : public ILogicID {
public:
    bool RefersToAnything() override { return Kind != 0; }
    IBaseDevice* GetOwnerDevice() override { return nullptr; }
    IBaseDevice* GetTargetDevice() override { return Device; }
    bool IsSelfCompatible() override { return false; }
    bool ReachLogicFor(IBaseDevice*, uint8_t&) override { return false; }
    uint8_t GetProviderNumber() override { return 0; }
    IBaseDevice* GetDevice() override { return Device; }
    unsigned int GetValue() const override { return Kind != 0 ? 0x40000021 : 0; }
    IPXObject* GetSourceObject(ILogicProviderID*) override { return Object; }
    uint8_t GetKind() override { return Kind; }
    uint8_t Kind = 0;
    IBaseDevice* Device = nullptr;
    IPXObject* Object = nullptr;
};

class SnapshotLogic : public LogicTest {
protected:
    TExchangeDevice& AddExchangeDevice(uint32_t ID) {
        TPXObjectVec* List = Root->GetNetDevices();
        auto* Device = new TExchangeDevice(List);
        List->InsertElem(InvalidIndex, Device, false);
        Device->SetID(ID, sidNotify);
        Root->GetAllDevices()->InsertElem(InvalidIndex, Device, false);
        return *Device;
    }
    static std::u16string NameOf(const char16_t* Name) { return Name != nullptr ? std::u16string(Name) : u""; }
};

TEST_F(SnapshotLogic, NewOneHasLabelThenSourceAndIsASnapshotPlace) {
    TSnapshotParent Mixer(AddDevice());
    TSnapshotLogic& Logic = Mixer.Add();
    EXPECT_EQ(Logic.GetTypeTag(), u"SLX");
    EXPECT_EQ(Logic.AsPXObject(), static_cast<IPXObject*>(&Logic));
    TObjectsList Listed;
    Logic.ListProperties(Listed, false);
    ASSERT_EQ(Listed.size(), 2u);
    EXPECT_EQ(Listed[0].GetName(), u"Label");
    EXPECT_EQ(Listed[1].GetName(), u"SourceID");
    TLogicID* Source = Logic.GetSource();
    ASSERT_NE(Source, nullptr);
    EXPECT_EQ(Source->GetName(), u"Source");
    EXPECT_EQ(Source->GetFlags(), 2u);
    EXPECT_EQ(Source->GetValue(), 0u);
    EXPECT_TRUE(Logic.SetLabel(u"Recall scene one!"));
    EXPECT_EQ(Logic.GetLabel(), u"Recall scene one");
    // Where it is no element of a list it keeps the element name of every project object.
    TSnapshotLogic Loose(&Mixer);
    TPXObject Plain(&Mixer, 0, false, 0);
    EXPECT_EQ(NameOf(Loose.GetElemName()), NameOf(Plain.GetElemName()));
    // The logic source patterns tell its place apart.
    EXPECT_EQ(BuildAcceptSpec(Source, false).Capabilities,
              TLogicAcceptSpec::SnapshotLogicCapable | TLogicAcceptSpec::LogicExchangeCapable);
}

// The sample definitions hold its class, so making one logs no missing class.
TEST_F(SnapshotLogic, ClassOfTheDefinitionsIsFound) {
    vaqtest::THWDBSandbox HW;
    ASSERT_TRUE(HW.ImportUnchangedFolder(VAQ_HWDB_SAMPLE_DIR "/"));
    SetHWDBPort(GetProcessHWDBPort());
    {
        vaqtest::TLogCapture Log(0x2006);
        TSnapshotParent Mixer(AddDevice());
        TSnapshotLogic& Logic = Mixer.Add();
        EXPECT_EQ(Logic.GetXMLObjectClassName().UpperCase(), u"TSNAPSHOTLOGIC");
        for (const auto& Line : Log.With(u"No XML class definition"))
            EXPECT_EQ(UnicodeString(Line).UpperCase().find(u"TSNAPSHOTLOGIC"), std::u16string::npos)
                << UnicodeString(Line).ToUtf8();
    }
    SetHWDBPort(nullptr);
}

// ---- stream

TEST_F(SnapshotLogic, StreamsTheSourceBeforeTheLabel) {
    TBaseDevice* Console = AddDevice();
    TSnapshotParent Mixer(Console);
    TSnapshotLogic& Logic = Mixer.Add();
    Logic.GetSource()->SetValue(0x40000021);
    Logic.SetLabel(u"Scene");
    const std::u16string Text = XMLTextOf(WriteObject<TXMLFilter>(Logic));
    const size_t Values = Text.find(u"<Values");
    const size_t Source = Text.find(u"<SourceID");
    const size_t Label = Text.find(u"<ObjectLabel>Scene<");
    ASSERT_NE(Values, std::u16string::npos);
    ASSERT_NE(Source, std::u16string::npos);
    ASSERT_NE(Label, std::u16string::npos);
    EXPECT_LT(Values, Source);
    EXPECT_LT(Source, Label);
    EXPECT_EQ(Text.find(u"<Label"), std::u16string::npos);

    auto RoundTrip = [&](auto Write, auto Read, bool ByteExact) {
        TSnapshotLogic& Copy = Mixer.Add();
        const std::vector<uint8_t> Image = Write(Logic);
        ASSERT_LT(Read(Copy, Image), bfrFirstError);
        EXPECT_EQ(Copy.GetSource()->GetValue(), 0x40000021u);
        EXPECT_EQ(Copy.GetLabel(), u"Scene");
        if (ByteExact) {
            EXPECT_EQ(Write(Copy), Image);
        }
    };
    RoundTrip([](IBlockObject& O) { return WriteObject<TBinaryFilter32>(O); },
              [](IBlockObject& O, const std::vector<uint8_t>& B) { return ReadObject<TBinaryFilter32>(O, B); }, true);
    RoundTrip([](IBlockObject& O) { return WriteObject<TXMLFilter>(O); },
              [](IBlockObject& O, const std::vector<uint8_t>& B) { return ReadObject<TXMLFilter>(O, B); }, false);
    RoundTrip([](IBlockObject& O) { return WriteObject<TJSONFilter>(O); },
              [](IBlockObject& O, const std::vector<uint8_t>& B) { return ReadObject<TJSONFilter>(O, B); }, false);

    // A stream without the source still gives the label.
    std::u16string Without = Text;
    const size_t End = Without.find(u"</SourceID>");
    ASSERT_NE(End, std::u16string::npos);
    Without.erase(Source, End + 11 - Source);
    const auto* Bytes = reinterpret_cast<const uint8_t*>(Without.data());
    TSnapshotLogic& Target = Mixer.Add();
    ASSERT_LT(ReadObject<TXMLFilter>(Target, std::vector<uint8_t>(Bytes, Bytes + Without.size() * 2)), bfrFirstError);
    EXPECT_EQ(Target.GetLabel(), u"Scene");
    EXPECT_EQ(Target.GetSource()->GetValue(), 0u);
}

// ---- the sources it may name

TEST_F(SnapshotLogic, AcceptsFewKindsAndUserDefinedKeysOnly) {
    TExchangeDevice& Console = AddExchangeDevice(64);
    TSnapshotParent Mixer(&Console);
    TSnapshotLogic& Logic = Mixer.Add();
    TLogicID* Place = Logic.GetSource();
    TFunctionKey UserKey(&Mixer);
    UserKey.Function = u"UserDefined";
    TFunctionKey OtherKey(&Mixer);
    OtherKey.Function = u"Talkback";
    TPXObject NoKey(&Mixer, 0, false, 0);
    const struct {
        uint8_t Kind;
        IPXObject* Object;
        bool Accepted;
    } Cases[] = {
        {0, nullptr, true},
        {4, nullptr, true},
        {8, nullptr, true},
        {23, nullptr, true},
        {26, nullptr, false},
        {7, nullptr, false},
        {19, nullptr, false},
        {9, nullptr, false},
        {31, nullptr, false},
        {1, &UserKey, true},
        {1, &OtherKey, false},
        // A key id whose provider has no key behind it, or none at all.
        {1, &NoKey, false},
        {1, nullptr, false},
    };
    for (const auto& Case : Cases) {
        TKindSource Candidate;
        Candidate.Kind = Case.Kind;
        Candidate.Device = &Console;
        Candidate.Object = Case.Object;
        EXPECT_EQ(Logic.CanReference(Place, &Candidate), Case.Accepted) << int(Case.Kind);
    }
    EXPECT_FALSE(Logic.CanReference(Place, nullptr));

    // An accepted kind of another device passes only where both devices exchange logic.
    TExchangeDevice& Other = AddExchangeDevice(65);
    TKindSource Remote;
    Remote.Kind = 4;
    Remote.Device = &Other;
    EXPECT_FALSE(Logic.CanReference(Place, &Remote));
    Console.Exchange = true;
    Other.Exchange = true;
    EXPECT_TRUE(Logic.CanReference(Place, &Remote));
    Remote.Kind = 26;
    EXPECT_FALSE(Logic.CanReference(Place, &Remote));
}

TEST_F(SnapshotLogic, CopiesSourceAndLabelFromItsOwnClassOnly) {
    TBaseDevice* Console = AddDevice();
    TSnapshotParent Mixer(Console);
    TSnapshotLogic& From = Mixer.Add();
    From.GetSource()->SetValue(0x40000021);
    From.SetLabel(u"Scene");
    TSnapshotLogic& To = Mixer.Add();
    EXPECT_EQ(To.CopyPropertiesFrom(&From), 1);
    EXPECT_EQ(To.GetSource()->GetValue(), 0x40000021u);
    EXPECT_EQ(To.GetLabel(), u"Scene");
    auto* Clock = dynamic_cast<TClockLogic*>(LogicOf(*Console).GetClockLogics()->Add(InvalidIndex));
    ASSERT_NE(Clock, nullptr);
    TSnapshotLogic& Untouched = Mixer.Add();
    EXPECT_EQ(Untouched.CopyPropertiesFrom(Clock), 0);
    EXPECT_EQ(Untouched.GetSource()->GetValue(), 0u);
    EXPECT_EQ(Untouched.GetLabel(), Untouched.GetDefaultLabel());
}

} // namespace snapshotlogictests
