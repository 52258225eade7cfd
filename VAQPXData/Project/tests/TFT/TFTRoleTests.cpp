// Tests of the TFT controls' key, encoder and id roles with the providers of the hardware definitions: a container's
// type change (its size, the page it shows, the keys that show it), and buttons and up/down controls in the analysis
// and import of pages (their logic and pot numbers counted against the target's limits and renumbered).
#include "VAQPXData/Project/tests/TFT/TFTControlTestSupport.h"

#include "VAQPXData/Base/XMLDefined.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXData/TFT/TFTExportData.h"

namespace tftroletests {

namespace {

using namespace tfttest;

class TFTRoles : public TFTControlTest {
protected:
    void SetUp() override {
        WithRoles = true;
        // The element-type records: the project's items of the database's list, made with their classes' properties.
        PreviousFactory = SetXMLDefinedFactory(&MakeVAQXMLDefined);
        TFTControlTest::SetUp();
        // A container's id provider is made through the broker's item-id provider class.
        if (!GetClassBroker()->IsRegistered(&ClassID_TItemIDProvider)) {
            RegisterItemIDProviderClass(*GetClassBroker());
            OwnProviderClass = true;
        }
    }
    void TearDown() override {
        TFTControlTest::TearDown();
        SetXMLDefinedFactory(PreviousFactory);
        if (OwnProviderClass)
            GetClassBroker()->Unregister(&ClassID_TItemIDProvider);
    }
    static IVAQPropertyManager* KeyOf(TTFTControl& Button) {
        IKey* Key = Button.GetKey();
        IPXObject* Object = Key != nullptr ? Key->AsPXObject() : nullptr;
        return Object != nullptr ? Object->AsPropertyManager() : nullptr;
    }
    bool OwnProviderClass = false;
    TPXXMLDefinedFactory PreviousFactory = nullptr;
};

TEST_F(TFTRoles, TheElementTypeRecordNamesTheControlAndSizesAContainerWithoutType) {
    TTFTView& Page = AddView(u"P1");
    TTFTControl& Meter = AddControl(Page, 4, {10, 10, 30, 60}, 3);
    ASSERT_NE(Meter.GetElemTypeRecord(), nullptr);
    EXPECT_EQ(Meter.GetPropText(u"TypeString", nullptr, u""), u"Meter (ID3/Idx0)");
    TTFTControl& Container = AddControl(Page, 28, {460, 10, 480, 20}, 4);
    Container.SetPropValue<uint8_t>(u"ContainerTypeID", 9); // a type the scheme does not have
    EXPECT_EQ(Value(Container, u"Width"), 40u);             // the record's 60, cut to the 40 left of the page's edge
    EXPECT_EQ(Value(Container, u"Height"), 30u);
}

TEST_F(TFTRoles, AContainerTypeChangeSizesTheContainerPicksItsPageAndResetsTheKeysShowingIt) {
    TTFTView& Page = AddView(u"P1");
    auto* Type = dynamic_cast<TTFTContainerType*>(Scheme->FindOrAddContainerType(3, 0, true));
    ASSERT_NE(Type, nullptr);
    Type->SetPropValue<uint16_t>(u"Width", 120);
    Type->SetPropValue<uint16_t>(u"Height", 80);
    const auto TypeID = static_cast<uint8_t>(Type->GetID());
    TTFTView& Shown = AddView(u"S1");
    Shown.SetPropValue<uint8_t>(u"viewtype", TypeID);
    AddView(u"S2").SetPropValue<uint8_t>(u"viewtype", TypeID);

    TTFTControl& Container = AddControl(Page, 28, {400, 10, 450, 60}, 3);
    auto* Range = dynamic_cast<IItemIDProvider*>(Container.GetPropValue<IVAQClass*>(u"ContainerIDProvider"));
    ASSERT_NE(Range, nullptr);
    const uint32_t ContainerKey = (Page.GetID() << 16) | 3;
    Range->SetIDEx(ContainerKey, true);
    // Two buttons whose keys show the container: one with the function that steps through its pages.
    IVAQPropertyManager* Stepping = KeyOf(AddControl(Page, 2, {0, 0, 40, 40}, 4));
    IVAQPropertyManager* Other = KeyOf(AddControl(Page, 2, {50, 0, 90, 40}, 5));
    ASSERT_NE(Stepping, nullptr);
    ASSERT_NE(Other, nullptr);
    for (auto [Key, Function] : {std::pair{Stepping, 0xA001u}, std::pair{Other, 0x0007u}}) {
        Key->SetPropValue<uint32_t>(u"FunctionID", Function);
        Key->SetPropValue<uint32_t>(u"ViewContainer", ContainerKey);
    }

    Container.SetPropValue<uint8_t>(u"ContainerTypeID", TypeID);
    EXPECT_EQ(Container.GetPropText(u"ContainerSizeInfo", nullptr, u""), u"120 x 80");
    EXPECT_EQ(Value(Container, u"Width"), 100u); // 500 - 400 left of the page's edge
    EXPECT_EQ(Value(Container, u"Height"), 80u);
    EXPECT_EQ(Value(Container, u"ViewID"), Shown.GetID());
    // The key that steps through the container's pages lets go of it; the other key keeps it.
    EXPECT_EQ(Number(Stepping, u"ViewContainer"), 0u);
    EXPECT_EQ(Number(Other, u"ViewContainer"), ContainerKey);

    // Without a type the container has no size to show.
    Container.SetPropValue<uint8_t>(u"ContainerTypeID", 0);
    EXPECT_EQ(Container.GetPropText(u"ContainerSizeInfo", nullptr, u""), u"Not available");
}

// A page with a button (its logic provider and key) and an up/down control (its pot provider) carried to another
// console: the analysis counts their numbers against the target's limits, the import gives them numbers of their own
// there and names the button's key and the encoder as what the exported numbers became.
TEST_F(TFTRoles, ButtonsAndEncodersAreCountedByTheAnalysisAndRenumberedByTheImport) {
    Table.Values[u"RESOURCE.MAX_TFT_VIEWS"] = 64;
    Table.Values[u"MAX_COLOR_PALETTES"] = 16;
    Table.Values[u"$MAX_FONT_TYPES"] = 32;
    TTFTView& Page = AddView(u"A1");
    TTFTControl& Button = AddControl(Page, 2, {0, 0, 40, 40}, 4);
    TTFTControl& Encoder = AddControl(Page, 14, {50, 0, 90, 40}, 5);
    ASSERT_NE(Button.GetLogicProviderID(), nullptr);
    ASSERT_NE(Encoder.GetPotProviderID(), nullptr);
    ASSERT_NE(Button.GetKey(), nullptr);
    const uint32_t Logic = Button.GetLogicProviderID()->GetAddress() & ~0x2000u;
    const uint32_t Pot = Encoder.GetPotProviderID()->GetPotAddr();
    // A console reads its limit of logic numbers when it is made.
    const auto NewConsole = [this](uint32_t ID) {
        TBaseDevice* Made = AddDevice(13, ID);
        if (Made->GetTFTSchemeObject() == nullptr)
            Made->CreateConsoleChildren();
        return Made;
    };
    TTFTExportData Source(Console);
    ASSERT_TRUE(Source.Export(nullptr));
    const auto Analysed = [&Source](TTFTExportData& Data, TTFTImportExportControl& Control, int32_t& Excess) {
        Data.CopyFromExport(Source);
        Data.InitControl(0, &Control);
        return Data.Analyse(&Control, &Excess);
    };

    // Too many pages alone give the pages' kind; with too few logic numbers as well, the logic kind without excess.
    struct {
        int32_t Views;
        int32_t LogicNumbers;
        int32_t Kind;
        int32_t Excess;
    } Refusals[] = {{0, 4000, tftiViews, 1}, {0, 0, tftiButtons, 0}, {64, 0, tftiButtons, 0}};
    uint32_t Next = 10;
    for (const auto& Case : Refusals) {
        Table.Values[u"RESOURCE.MAX_TFT_VIEWS"] = Case.Views;
        Table.Values[u"RESOURCE.MAX_LOGIC_PROVIDER_IDS_PER_DEVICE"] = Case.LogicNumbers;
        TTFTImportExportControl Control;
        TTFTExportData Data(NewConsole(Next++));
        int32_t Excess = -1;
        EXPECT_EQ(Analysed(Data, Control, Excess), Case.Kind) << Case.Views << "/" << Case.LogicNumbers;
        EXPECT_EQ(Excess, Case.Excess) << Case.Views << "/" << Case.LogicNumbers;
    }
    Table.Values[u"RESOURCE.MAX_TFT_VIEWS"] = 64;
    Table.Values[u"RESOURCE.MAX_LOGIC_PROVIDER_IDS_PER_DEVICE"] = 4000;
    TBaseDevice* Target = NewConsole(6);
    auto* Into = dynamic_cast<TTFTScheme*>(Target->GetTFTSchemeObject());
    ASSERT_NE(Into, nullptr);
    TTFTImportExportControl Control;
    TTFTExportData Data(Target);
    int32_t Excess = -1;
    ASSERT_EQ(Analysed(Data, Control, Excess), tftiOK);
    EXPECT_EQ(Control.CountElems(tftrLogic, tftpImport), 1u);
    EXPECT_EQ(Control.CountElems(tftrEncoder, tftpImport), 1u);
    ASSERT_EQ(Data.Import(&Control), 0);
    ASSERT_EQ(Into->GetViews()->Size(), 1u);
    auto* Imported = dynamic_cast<TTFTView*>(Into->GetViews()->GetByIndex(0));
    ASSERT_NE(Imported, nullptr);
    auto* NewButton = dynamic_cast<TTFTControl*>(Imported->GetControls()->GetByID(4));
    auto* NewEncoder = dynamic_cast<TTFTControl*>(Imported->GetControls()->GetByID(5));
    ASSERT_NE(NewButton, nullptr);
    ASSERT_NE(NewEncoder, nullptr);
    ASSERT_NE(NewButton->GetLogicProviderID(), nullptr);
    ASSERT_NE(NewEncoder->GetPotProviderID(), nullptr);
    EXPECT_NE(NewEncoder->GetPotProviderID()->GetEncoder(), nullptr);
    uint32_t State = 0;
    IPXObject* Made = nullptr;
    ASSERT_TRUE(Control.GetResult(tftrLogic, Logic, State, Made));
    EXPECT_EQ(State, tftpImport);
    ASSERT_NE(NewButton->GetKey(), nullptr);
    EXPECT_EQ(Made, NewButton->GetKey()->AsPXObject());
    ASSERT_TRUE(Control.GetResult(tftrEncoder, Pot, State, Made));
    EXPECT_EQ(Made, NewEncoder->GetPotProviderID()->GetEncoder()->GetEncoderObject());
    // The source's providers keep their numbers.
    EXPECT_EQ(Button.GetLogicProviderID()->GetAddress() & ~0x2000u, Logic);
    EXPECT_EQ(Encoder.GetPotProviderID()->GetPotAddr(), Pot);
}

// A control made in its element type's class is the same as one made in the generic class and switched into it: the
// class, the properties in list order with their groups, order numbers, tags, flags and values, the providers' ids
// and the stored form. Each way lays the same controls out on a console of its own, so that ids are counted alike.
TEST_F(TFTRoles, AControlMadeInItsClassEqualsOneSwitchedIntoIt) {
    const auto Page = [this](uint32_t DeviceID) -> TTFTView& {
        TBaseDevice* Device = AddDevice(13, DeviceID);
        if (Device->GetTFTSchemeObject() == nullptr)
            Device->CreateConsoleChildren();
        auto* Own = dynamic_cast<TTFTScheme*>(Device->GetTFTSchemeObject());
        auto* View = Own != nullptr ? dynamic_cast<TTFTView*>(Own->AddView()) : nullptr;
        if (View == nullptr)
            throw std::runtime_error("no page made");
        View->SetLabel(u"P1");
        return *View;
    };
    // The way controls were made before: generic, "ElemType" and the rectangle set there, then switched.
    const auto Switched = [](TTFTView& View, uint16_t Type, Platform::TRect Rect) -> TTFTControl& {
        auto* Control = dynamic_cast<TTFTControl*>(View.GetControls()->Add(InvalidIndex));
        if (Control == nullptr)
            throw std::runtime_error("no control made");
        EXPECT_EQ(Control->GetXMLClassName(false).UpperCase(), u"TFT_ELEMENT_TYPE.GENERIC");
        Control->SetPropValue<uint32_t>(u"ElemType", Type);
        Control->SetPosition(Rect.left, Rect.top);
        Control->SetSize(Rect.Width(), Rect.Height());
        Control->SetElemType(Type);
        Control->SetRect(Rect);
        return *Control;
    };
    const auto Described = [](TTFTControl& Control) {
        std::u16string Text = Control.GetXMLClassName(false) + u"|" + Control.GetShortName() + u"\n";
        TPropertyRefVector Properties;
        Control.ListProperties(Properties, false);
        for (const TVAQPropertyRef& Ref : Properties) {
            UnicodeString Value;
            Ref->GetText(Value);
            Text += Platform::Format(u"%s %u %u %u %u = %s\n", UnicodeString(Ref->GetDescription().GetName()),
                                     static_cast<uint32_t>(Ref->GetGroupID()), static_cast<uint32_t>(Ref->GetOrder()),
                                     static_cast<uint32_t>(Ref->GetTag()), static_cast<uint32_t>(Ref->GetPropFlags()),
                                     Value);
        }
        IItemIDProvider* Item = Control.GetItemIDProvider();
        ILogicProviderID* Logic = Control.GetLogicProviderID();
        IPotProviderID* Pot = Control.GetPotProviderID();
        IKey* Key = Control.GetKey();
        Text += Platform::Format(u"item %u logic %u pot %u key %u\n", Item != nullptr ? Item->GetID() : 0u,
                                 Logic != nullptr ? static_cast<uint32_t>(Logic->GetAddress()) : 0u,
                                 Pot != nullptr ? static_cast<uint32_t>(Pot->GetPotAddr()) : 0u,
                                 Key != nullptr ? Key->AsPXObject()->AsBlockObject()->GetID() : 0u);
        return Text + std::u16string(Control.GetDebugText(nullptr));
    };
    TTFTView& Direct = Page(6);
    TTFTView& Generic = Page(7);
    const uint16_t Types[] = {0, 1, 2, 4, 14, 22, 24, 27, 28, 99, 2, 14};
    int32_t Left = 0;
    for (const uint16_t Type : Types) {
        const Platform::TRect Rect{Left, 10, Left + 30, 60};
        Left += 40;
        TTFTControl& Made = AddControl(Direct, Type, Rect);
        TTFTControl& Other = Switched(Generic, Type, Rect);
        EXPECT_EQ(Described(Made), Described(Other)) << Type;
    }
}

} // namespace

} // namespace tftroletests
