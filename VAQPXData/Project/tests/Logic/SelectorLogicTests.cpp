// Selector logics: their own logic source, properties and stream, copies between devices, the choice of the first
// selector of the device and the refresh of the logic ids that name them.
#include "LogicTestSupport.h"

#include "TestSupport/LogCapture.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQPXData/Base/IDSchemes.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Logic/ClockLogic.h"
#include "VAQPXData/Logic/SelectorLogic.h"

#include <algorithm>
#include <memory>

namespace selectorlogictests {

using namespace logictest;

// A selector of the device's audio section: its number is its block ID, offered as an item of the scheme
// "Selector" below the device once MakeItem ran.
class TTestSelector : public TPXObject {
public:
    explicit TTestSelector(IBlockObject* Parent) : TPXObject(Parent, 0, false, 0) {}
    ~TTestSelector() override {
        if (Item)
            Item->Withdraw();
    }
    static IVAQClass* Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
        auto* Made = new TTestSelector(Parent);
        ClassInfo = Made->GetClassInfo();
        return static_cast<TPXObject*>(Made);
    }
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
    void MakeItem() {
        auto* Device = dynamic_cast<IItemIDProviding*>(GetDevice());
        Item = std::make_unique<TItemIDProvider>(this, Device != nullptr ? Device->GetItemIDProvider() : nullptr,
                                                 GetProject()->AsIR(), FindNamedIDScheme(u"Selector"), nullptr);
        Item->Register();
    }
    std::unique_ptr<TItemIDProvider> Item;
};

// A key whose two logic ids refer to logic sources.
class TTwoIDKey : public TPXObject, public IKey {
public:
    TTwoIDKey(IBlockObject* Parent, TValueRegister* Register)
        : TPXObject(Parent, 5, false, 0), First(this, Register, u"First"), Second(this, Register, u"Second") {}
    uint32_t GetKeyType() override { return 0; }
    uint16_t GetFunctionID() override { return 0; }
    int32_t GetUnitType() override { return 0; }
    UnicodeString GetPanelKeyTypeName() override { return {}; }
    TLogicID First;
    TLogicID Second;
};

class SelectorLogic : public LogicTest {
protected:
    void SetUp() override {
        LogicTest::SetUp();
        SelectorClass = FindPXClassID("TSelector");
        GetClassBroker()->Unregister(SelectorClass);
        GetClassBroker()->Register(SelectorClass, &TTestSelector::Create, "selectorlogictests::TTestSelector");
    }
    void TearDown() override {
        Root.reset();
        GetClassBroker()->Unregister(SelectorClass);
        LogicTest::TearDown();
    }
    static TSelectorLogic& Add(TBaseDevice& Device) {
        auto* Made = dynamic_cast<TSelectorLogic*>(LogicOf(Device).GetSelectorLogics()->Add(InvalidIndex));
        if (Made == nullptr)
            throw std::runtime_error("no selector logic made");
        return *Made;
    }
    static TTestSelector& AddSelector(TBaseDevice& Device, uint32_t Number, bool WithItem = true) {
        auto* Made = dynamic_cast<TTestSelector*>(Device.GetDeviceAudio()->GetSelectors()->Add(InvalidIndex));
        if (Made == nullptr)
            throw std::runtime_error("no selector made");
        Made->SetID(Number, sidNotify);
        if (WithItem)
            Made->MakeItem();
        return *Made;
    }
    static std::vector<std::u16string> Names(TObjectsList& List) {
        std::vector<std::u16string> Listed;
        for (size_t Index = 0; Index < List.size(); ++Index)
            Listed.push_back(List[Index].GetName());
        return Listed;
    }
    // Sources, selector and label set; the audio ids name the device.
    static void Fill(TSelectorLogic& Logic, uint32_t Device) {
        Logic.GetLeft().SetValue(Device << 24 | 0x11);
        Logic.GetRight().SetValue(Device << 24 | 0x12);
        Logic.GetSelectorRef()->SetValue(7, true);
        Logic.SetLabel(u"Studio");
    }

    const TVAQClassID* SelectorClass = nullptr;
};

TEST_F(SelectorLogic, NewOneProvidesOneAddressOfKind26) {
    TBaseDevice* Console = AddDevice();
    TSelectorLogic& Logic = Add(*Console);
    TLogicProviderID& Provider = Logic.GetProvider();
    EXPECT_EQ(Provider.GetLogicKind(), 26u);
    EXPECT_EQ(Provider.GetLogicCount(), 1u);
    ASSERT_NE(Provider.GetLogicBase(), 0u);
    EXPECT_EQ(RegisteredAt(*Console, Provider.GetLogicBase()), &Provider);
    ISelectorLogic& Selector = Logic;
    ILogicIDProviding& Providing = Logic;
    EXPECT_EQ(Selector.GetLogicProviderCount(0), 1u);
    EXPECT_EQ(Providing.GetLogicProviderCount(1), 1u);
    EXPECT_EQ(Selector.GetLogicProvider(3, 1), &Provider);
    EXPECT_EQ(Providing.GetLogicProvider(0, 0), &Provider);
    EXPECT_EQ(Selector.AsLogicIDProviding(), &Providing);
    EXPECT_EQ(Selector.AsPXObject(), static_cast<IPXObject*>(&Logic));

    // The property system does not write the address.
    const uint16_t Base = Provider.GetLogicBase();
    Logic.SetPropValue(u"LogicProviderID", uint32_t{Base + 100u});
    EXPECT_EQ(Provider.GetLogicBase(), Base);
    EXPECT_EQ(Logic.GetPropValue<uint32_t>(u"LogicProviderID"), Base);

    // Its element name where it is no element of a list.
    TSelectorLogic Loose(&LogicOf(*Console));
    EXPECT_EQ(UnicodeString(Loose.GetElemName()), u"SL");
    EXPECT_EQ(Logic.GetTypeTag(), u"SL ");
    EXPECT_EQ(Logic.GetEditFlags(), 1u);
    TObjectsList Listed;
    Logic.ListProperties(Listed, false);
    EXPECT_EQ(Names(Listed),
              (std::vector<std::u16string>{u"LogicProviderID", u"Left", u"Right", u"SelectorID", u"Label"}));
    TObjectsList Search;
    EXPECT_TRUE(Logic.ListSearchProps(Search));
    EXPECT_EQ(Names(Search), (std::vector<std::u16string>{u"Label", u"Left", u"Right", u"SelectorID", u"Label"}));
}

TEST_F(SelectorLogic, SourcesSelectorAndLabelTakeTheirTypes) {
    TSelectorLogic& Logic = Add(*AddDevice());
    EXPECT_EQ(Logic.GetLeft().GetName(), u"Left Source");
    EXPECT_EQ(Logic.GetLeft().GetPreferredSubChannel(), 0u);
    EXPECT_EQ(Logic.GetRight().GetName(), u"Right Source");
    EXPECT_EQ(Logic.GetRight().GetPreferredSubChannel(), 1u);
    EXPECT_EQ(Logic.GetLeft().GetValue(), 0u);
    IItemIDRefBase* Selector = Logic.GetSelectorRef();
    ASSERT_NE(Selector, nullptr);
    const TObjectIDSchema* Schema = Selector->GetItemIDDef()->GetSchema();
    EXPECT_EQ(std::u16string(Schema->Name), u"Selector");
    EXPECT_EQ(Schema->MinID, 1u);
    EXPECT_EQ(Schema->MaxID, 300u);
    EXPECT_EQ(Schema->SpecialID, 65535u);
    EXPECT_FALSE(Selector->IsSet());
    EXPECT_TRUE(Logic.SetLabel(u"ABCDEFGHIJKLMNOPQRST"));
    EXPECT_EQ(Logic.GetLabel(), u"ABCDEFGHIJKLMNOP");
    EXPECT_EQ(Logic.GetPropText(u"Label", nullptr, UnicodeString()), u"ABCDEFGHIJKLMNOP");
}

// ---- stream

TEST_F(SelectorLogic, ValuesInOrderWithoutChild) {
    TSelectorLogic& Logic = Add(*AddDevice());
    Fill(Logic, 64);
    const std::u16string Text = XMLTextOf(WriteObject<TXMLFilter>(Logic));
    const size_t Values = Text.find(u"<Values");
    ASSERT_NE(Values, std::u16string::npos);
    std::vector<size_t> Places;
    for (const char16_t* Name : {u"<LogicProviderID", u"<Left", u"<Right", u"<SelectorID", u"<Label"}) {
        Places.push_back(Text.find(Name));
        EXPECT_GT(Places.back(), Values) << UnicodeString(Name).ToUtf8();
        EXPECT_NE(Places.back(), std::u16string::npos) << UnicodeString(Name).ToUtf8();
    }
    EXPECT_TRUE(std::is_sorted(Places.begin(), Places.end()));
    // Nothing follows the values block but the object's end.
    const size_t End = Text.find(u"</Values>");
    ASSERT_NE(End, std::u16string::npos);
    EXPECT_EQ(Text.find(u"<", End + 9), Text.find(u"</TST>"));
}

template <class TFilter>
void ExpectSelectorLogicRoundTrip(TSelectorLogic& From, TSelectorLogic& To, bool ByteExact) {
    const std::vector<uint8_t> Image = WriteObject<TFilter>(From);
    ASSERT_LT(ReadObject<TFilter>(To, Image), bfrFirstError);
    EXPECT_EQ(To.GetProvider().GetLogicBase(), From.GetProvider().GetLogicBase());
    EXPECT_EQ(To.GetLeft().GetValue(), From.GetLeft().GetValue());
    EXPECT_EQ(To.GetRight().GetValue(), From.GetRight().GetValue());
    EXPECT_EQ(To.GetSelectorRef()->GetValue(), 7u);
    EXPECT_EQ(To.GetLabel(), u"Studio");
    if (ByteExact) {
        EXPECT_EQ(WriteObject<TFilter>(To), Image);
    }
}

// The texts of the item ids name the selector, so every device holds a selector 7.
TEST_F(SelectorLogic, RoundTripsKeepAllFive) {
    TBaseDevice* Console = AddDevice(13, 64);
    AddSelector(*Console, 7);
    TSelectorLogic& Taken = Add(*Console);
    TSelectorLogic& From = Add(*Console);
    Fill(From, 64);
    // Targets of their own devices, whose own addresses are the first of their spaces.
    TBaseDevice* Targets[] = {AddDevice(13, 65), AddDevice(13, 66), AddDevice(13, 67)};
    for (TBaseDevice* Target : Targets)
        AddSelector(*Target, 7);
    ExpectSelectorLogicRoundTrip<TBinaryFilter32>(From, Add(*Targets[0]), true);
    ExpectSelectorLogicRoundTrip<TXMLFilter>(From, Add(*Targets[1]), true);
    ExpectSelectorLogicRoundTrip<TJSONFilter>(From, Add(*Targets[2]), true);
    EXPECT_NE(Taken.GetProvider().GetLogicBase(), From.GetProvider().GetLogicBase());
}

// ---- copies

TEST_F(SelectorLogic, CopiesTakeSourcesOnlyFromTheSameDevice) {
    TBaseDevice* Console = AddDevice(13, 64);
    TSelectorLogic& From = Add(*Console);
    Fill(From, 64);
    TSelectorLogic& Same = Add(*Console);
    const uint16_t OwnBase = Same.GetProvider().GetLogicBase();
    EXPECT_EQ(Same.CopyPropertiesFrom(&From), 1);
    EXPECT_EQ(Same.GetLeft().GetValue(), From.GetLeft().GetValue());
    EXPECT_EQ(Same.GetRight().GetValue(), From.GetRight().GetValue());
    EXPECT_EQ(Same.GetSelectorRef()->GetValue(), 7u);
    EXPECT_EQ(Same.GetLabel(), u"Studio");
    EXPECT_EQ(Same.GetProvider().GetLogicBase(), OwnBase);

    TSelectorLogic& Other = Add(*AddDevice(13, 65));
    const uint16_t OtherBase = Other.GetProvider().GetLogicBase();
    EXPECT_EQ(Other.CopyPropertiesFrom(&From), 1);
    EXPECT_EQ(Other.GetLeft().GetValue(), 0u);
    EXPECT_EQ(Other.GetRight().GetValue(), 0u);
    EXPECT_EQ(Other.GetSelectorRef()->GetValue(), 7u);
    EXPECT_EQ(Other.GetLabel(), u"Studio");
    EXPECT_EQ(Other.GetProvider().GetLogicBase(), OtherBase);

    auto* Clock = dynamic_cast<TClockLogic*>(LogicOf(*Console).GetClockLogics()->Add(InvalidIndex));
    ASSERT_NE(Clock, nullptr);
    Clock->SetLabel(u"Clock");
    TSelectorLogic& Untouched = Add(*Console);
    EXPECT_EQ(Untouched.CopyPropertiesFrom(Clock), 0);
    EXPECT_EQ(Untouched.GetLabel(), Untouched.GetDefaultLabel());
    EXPECT_EQ(Clock->CopyPropertiesFrom(&From), 0);
}

// ---- the first selector

TEST_F(SelectorLogic, FirstSelectorIsTakenThroughTheItemRegister) {
    TBaseDevice* Console = AddDevice(13, 64);
    TSelectorLogic& Logic = Add(*Console);
    // Without selectors nothing changes.
    Logic.GetSelectorRef()->SetValue(9, true);
    EXPECT_FALSE(Logic.SelectFirstSelector());
    EXPECT_EQ(Logic.GetSelectorRef()->GetValue(), 9u);

    // Another device's selector of the same number is not the one found.
    TBaseDevice* Neighbour = AddDevice(13, 65);
    AddSelector(*Neighbour, 3);
    TTestSelector& Three = AddSelector(*Console, 3);
    AddSelector(*Console, 5);
    EXPECT_TRUE(Logic.SelectFirstSelector());
    IItemIDRefBase* Reference = Logic.GetSelectorRef();
    EXPECT_EQ(Reference->GetValue(), 3u);
    IItemIDProvider* Named = Reference->GetProvider(0);
    ASSERT_NE(Named, nullptr);
    EXPECT_EQ(Named->GetOwner(), static_cast<IBlockObject*>(&Three));
    EXPECT_EQ(Logic.GetReferencedObject(u"SelectorID"), static_cast<IPXObject*>(&Three));
}

// A first selector whose number has no item leaves the reference as it was, with one warning.
TEST_F(SelectorLogic, FirstSelectorWithoutItemLeavesTheReference) {
    TBaseDevice* Console = AddDevice(13, 64);
    TSelectorLogic& Logic = Add(*Console);
    AddSelector(*Console, 4, false);
    AddSelector(*Console, 6);
    Logic.GetSelectorRef()->SetValue(6, true);
    vaqtest::TLogCapture Log(0x2006);
    EXPECT_FALSE(Logic.SelectFirstSelector());
    EXPECT_EQ(Logic.GetSelectorRef()->GetValue(), 6u);
    EXPECT_EQ(Log.With(u"selector 4 has no item").size(), 1u);
}

// ---- references

TEST_F(SelectorLogic, ReferencesFollowAMovedBaseAndRefresh) {
    TBaseDevice* Console = AddDevice(13, 64);
    TLogic& Container = LogicOf(*Console);
    TSelectorLogic& Logic = Add(*Console);
    TTwoIDKey Key(&Container, Root->GetValueRegister(1));
    TLogicFct& Function = AddFunction(Container);
    Function.Sources().Resize(1, Function.Sources().CreateElement());
    const uint32_t Named = Logic.GetProvider().GetLogicID();
    Key.First.SetValue(Named);
    Key.Second.SetValue(Named | 0x00400000); // another flank of the same source
    Function.Sources()[0].SetValue(Named);

    const uint16_t Moved = 3000;
    Logic.GetProvider().SetBase(Moved, false, true);
    const uint32_t Now = Logic.GetProvider().GetLogicID();
    ASSERT_EQ(Now & 0xFFFF, Moved);
    EXPECT_EQ(Key.First.GetValue(), Now);
    EXPECT_EQ(Key.Second.GetValue(), Now | 0x00400000);
    EXPECT_EQ(Function.Sources()[0].GetValue(), Now);

    vaqtest::TLogCapture Log(0x20002006);
    Logic.UpdateLogicIDReferences();
    EXPECT_EQ(Log.With(u"changed to").size(), 3u);
    EXPECT_EQ(Log.With(u".First' changed to").size(), 1u);
    EXPECT_EQ(Log.With(u".Second' changed to").size(), 1u);

    Logic.ClearProvidedReferences();
    EXPECT_EQ(Key.First.GetValue(), 0u);
    EXPECT_EQ(Function.Sources()[0].GetValue(), 0u);
}

} // namespace selectorlogictests
