// Tests of the TFT views controller over a console's real TFT pages and mixers: context, cells, selection, add,
// delete, paste, the format change, the pool faders' default view, sorting, the rows other controllers' changes
// refresh, and bad input.
#include "VAQPXData/Project/tests/TFT/TFTControlTestSupport.h"

#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Base/XMLDefined.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Mixer/VirtualMixer.h"
#include "VAQPXLogic/Framework/EditClipboard.h"
#include "VAQPXLogic/Framework/tests/ECTestSupport.h"
#include "VAQPXLogic/PX/PXCtrlFactory.h"
#include "VAQPXLogic/TFT/EditControllerTFTViews.h"
#include "VAQPXLogic/TFT/TFTControllerClasses.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tftviewscontrollertests {

namespace {

using namespace tfttest;
using Pxd_ns::TEditControllerTFTViews;

// The element types' records carry the size limits that the scale check reads.
vaqtest::THWDefinitions ViewsHardware() {
    vaqtest::THWDefinitions Files = TFTControlHardware(true);
    const std::string Size = "<PROPERTY name=\"DefaultHeight\" type=\"UINT\" Value=\"30\"/>";
    const std::string Limits = Size + "<PROPERTY name=\"MinWidth\" type=\"UINT\" Value=\"1\"/>"
                                      "<PROPERTY name=\"MaxWidth\" type=\"UINT\" Value=\"500\"/>"
                                      "<PROPERTY name=\"MinHeight\" type=\"UINT\" Value=\"1\"/>"
                                      "<PROPERTY name=\"MaxHeight\" type=\"UINT\" Value=\"500\"/>";
    for (auto& [Name, Text] : Files)
        for (size_t At = Text.find(Size); At != std::string::npos; At = Text.find(Size, At + Limits.size()))
            Text.replace(At, Size.size(), Limits);
    return Files;
}

// A binding of views to a view template: the views of its ids, with a label of its own.
class TBinding : public TPXObject, public IKeyCarrierAssistant {
public:
    TBinding() : TPXObject(nullptr, 1, false, 0) {}
    bool UsesTFTView(uint32_t ID) override { return Views.count(ID) != 0; }
    UnicodeString GetLabel() override { return Text; }
    std::set<uint32_t> Views;
    UnicodeString Text;
};

// A unit that carries the test's binding.
class TBindingUnit : public TTestUnit {
public:
    using TTestUnit::TTestUnit;
    static IVAQClass* Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
        auto* Made = new TBindingUnit(Parent);
        ClassInfo = Made->GetClassInfo();
        return static_cast<TPXObject*>(Made);
    }
    IKeyCarrierAssistant* GetKeyCarrierAssistant() override { return Binding; }
    static inline TBinding* Binding = nullptr;
};

// A key on a TFT control.
class TControlKey : public TPXObject, public IKey {
public:
    explicit TControlKey(IPXObject* Control) : TPXObject(nullptr, 1, false, 0), Control(Control) {}
    uint16_t GetFunctionID() override { return 0; }
    uint32_t GetKeyType() override { return 8; }
    UnicodeString GetPanelKeyTypeName() override { return {}; }
    int32_t GetUnitType() override { return 0; }
    IPXObject* GetCarrierTFTControl() override { return Control; }
    IPXObject* Control;
};

// Records the rows whose text another controller's change asks to show again.
class TRecordingViews : public TEditControllerTFTViews {
public:
    TRecordingViews() : TEditControllerTFTViews(nullptr, nullptr) {}
    void UpdateRowText(int32_t Row) override { Updated.push_back(Row); }
    std::vector<int32_t> Updated;
};

class TFTViews : public DeviceTest {
protected:
    void SetUp() override {
        // The element-type records are the project's items of the database's list, made with their classes.
        PreviousFactory = SetXMLDefinedFactory(&MakeVAQXMLDefined);
        DeviceTest::SetUp();
        Table.Values[u"RESOURCE.MAX_LOGIC_PROVIDER_IDS_PER_DEVICE"] = 4000;
        Table.Values[u"RESOURCE.MAX_TFT_VIEWS"] = 10;
        Table.Values[u"RESOURCE.MAX_FADER_CHS"] = 100;
        GetClassBroker()->Unregister(FindPXClassID("TTFTControl"));
        GetClassBroker()->Register(FindPXClassID("TTFTControl"), &TTFTControl::Create, "Pxd_ns::TTFTControl");
        GetClassBroker()->Unregister(UnitClass);
        GetClassBroker()->Register(UnitClass, &TBindingUnit::Create, "tftviewscontrollertests::TBindingUnit");
        TBindingUnit::Binding = &Binding;
        Hwinfo_ns::RegisterHWInfoTypes();
        if (!GetClassBroker()->IsRegistered(&ClassID_TBVarString2)) {
            GetClassBroker()->Register(&ClassID_TBVarString2, &TBVarString2::Create, "Bo_ns::TBVarString2",
                                       &TBVarString2::TypeHook);
            OwnStrings = true;
        }
        ASSERT_TRUE(Hardware->Import(ViewsHardware()));
        SetHWDBPort(GetProcessHWDBPort());
        Root.reset();
        Root = std::make_unique<TPXProject>(nullptr, 2, nullptr);
        Console = AddDevice(13, 5);
        if (Console->GetTFTSchemeObject() == nullptr)
            Console->CreateConsoleChildren();
        Scheme = dynamic_cast<TTFTScheme*>(Console->GetTFTSchemeObject());
        ASSERT_NE(Scheme, nullptr);
        App = std::make_unique<ectest::TAppDouble>();
        Ctl = std::make_unique<TRecordingViews>();
        Ctl->Initialize();
        Ctl->SetEditMode(EC_ns::cmEdit);
    }
    void TearDown() override {
        Ctl.reset();
        if (EC_ns::TVAQEditClipboard* Clipboard = EC_ns::GetEditClipboard(false))
            Clipboard->Clear();
        App.reset();
        Root.reset();
        TBindingUnit::Binding = nullptr;
        SetHWDBPort(&HWDB);
        GetClassBroker()->Unregister(FindPXClassID("TTFTControl"));
        Hardware.reset();
        if (OwnStrings)
            GetClassBroker()->Unregister(&ClassID_TBVarString2);
        DeviceTest::TearDown();
        SetXMLDefinedFactory(PreviousFactory);
    }

    IBOBaseVector* Views() { return Scheme->GetViews(); }
    // A page of the view type with the label.
    TTFTView& AddView(const char16_t* Label, uint32_t Type = 255) {
        auto* View = dynamic_cast<TTFTView*>(Scheme->AddView());
        if (View == nullptr)
            throw std::runtime_error("no view made");
        View->SetLabel(Label);
        View->SetPropValue<uint32_t>(u"viewtype", Type);
        return *View;
    }
    // A page format of the intention; its id.
    TTFTContainerType& AddType(uint8_t Intention) {
        auto* Type = dynamic_cast<TTFTContainerType*>(Scheme->FindOrAddContainerType(0, Intention, true));
        if (Type == nullptr)
            throw std::runtime_error("no container type made");
        Type->SetPropValue<uint32_t>(u"Intention", Intention);
        return *Type;
    }
    static uint32_t IDOf(TTFTContainerType& Type) { return Type.GetItemIDProvider()->GetID(); }
    static uint32_t TypeOf(ITFTView& View) { return View.GetViewType(); }
    static TTFTControl& AddControl(TTFTView& View, Platform::TRect Rect) {
        auto* Control = dynamic_cast<TTFTControl*>(View.AddControl(1, Rect, -1));
        if (Control == nullptr)
            throw std::runtime_error("no control made");
        Control->SetRect(Rect);
        return *Control;
    }
    static uint32_t Number(IVAQPropertyManager* Object, const char16_t* Name) {
        TVAQPropertyData Data;
        if (Object == nullptr || !Object->GetPropData(Name, Data))
            return 0xFFFFFFFF;
        return PropertyNumberOf(Data);
    }
    TTFTView* ViewAt(uint32_t Index) { return dynamic_cast<TTFTView*>(Views()->GetByIndex(Index)); }
    std::vector<UnicodeString> Labels() {
        std::vector<UnicodeString> Texts;
        for (uint32_t Index = 0; Index < Views()->Size(); ++Index)
            Texts.push_back(ViewAt(Index)->GetLabel());
        return Texts;
    }
    IUndoManager* Undo() { return Root->GetProjectUndoManager(); }
    size_t Steps() {
        std::vector<TUndoHistoryLine> Lines;
        dynamic_cast<TUndoManager*>(Undo())->ListHistory(Lines, 0);
        return Lines.size();
    }
    UnicodeString LastStep() {
        auto* Step = static_cast<TUndoStep*>(Undo()->GetLastStep());
        return Step != nullptr ? Step->Name : UnicodeString();
    }
    void SelectRows(std::vector<int32_t> Rows) {
        Ctl->ClearSelection(false);
        Ctl->SetSelectionIndices(Rows, {}, true);
    }
    Platform::TCustomAction* Action(int32_t ID) {
        Ctl->UpdateActions();
        return Ctl->FindAction(ID);
    }

    std::unique_ptr<vaqtest::THWDBSandbox> Hardware = std::make_unique<vaqtest::THWDBSandbox>();
    bool OwnStrings = false;
    TPXXMLDefinedFactory PreviousFactory = nullptr;
    TBaseDevice* Console = nullptr;
    TTFTScheme* Scheme = nullptr;
    TBinding Binding;
    std::unique_ptr<ectest::TAppDouble> App;
    std::unique_ptr<TRecordingViews> Ctl;
};

// ---- context and cells

TEST_F(TFTViews, ContextIsAPageFormatOrAViewsContainer) {
    TTFTContainerType& Type = AddType(0);
    Ctl->SetContext(&Type);
    EXPECT_EQ(Ctl->GetContainerType(), static_cast<ITFTContainerType*>(&Type));
    EXPECT_EQ(Ctl->GetContainerTypeID(), IDOf(Type));
    EXPECT_NE(Ctl->GetContainerTypeID(), 0u);
    EXPECT_EQ(Ctl->GetEditedVector(), Views());
    EXPECT_EQ(Ctl->GetDevice(), static_cast<IBaseDevice*>(Console));
    EXPECT_EQ(Ctl->GetMaxViews(), 10u);

    Table.Values.erase(u"RESOURCE.MAX_TFT_VIEWS");
    Ctl->SetContext(dynamic_cast<IBlockObject*>(Views()));
    EXPECT_EQ(Ctl->GetContainerType(), nullptr);
    EXPECT_EQ(Ctl->GetContainerTypeID(), 0u);
    EXPECT_EQ(Ctl->GetEditedVector(), Views());
    EXPECT_EQ(Ctl->GetDevice(), static_cast<IBaseDevice*>(Console));
    EXPECT_EQ(Ctl->GetMaxViews(), 0u) << "a missing limit";
    EXPECT_FALSE(Ctl->IsActionEnabled(Pxd_ns::ecaTFTAddView));
    EXPECT_EQ(Ctl->GetControllerKind(), Pxd_ns::TFTViewsControllerKind);
}

TEST_F(TFTViews, CellsNumberNameBindingAndGroup) {
    AddView(u"One");
    TTFTView& Bound = AddView(u"Two");
    TTFTView& Third = AddView(u"Three");
    Third.SetPropValue<uint32_t>(u"GroupID", 7);
    AddUnits(*Console, {{1, 10}});
    Binding.Views = {Bound.GetID()};
    Binding.Text = u"Assist";
    Ctl->SetContext(dynamic_cast<IBlockObject*>(Views()));
    ASSERT_EQ(Ctl->GetObjectCount(), 3);
    auto Cell = [&](int32_t Row, int32_t Column) { return Ctl->GetCellText(Ctl->GetObjectAt(Row), Column); };
    EXPECT_EQ(Cell(2, 0), u"3");
    EXPECT_EQ(Cell(0, 1), u"One");
    EXPECT_EQ(Cell(1, 1), u"Assist: Two");
    EXPECT_EQ(Cell(2, 2), u"7");
    EXPECT_EQ(Cell(0, 2), u"0");
    EXPECT_EQ(Cell(2, 3), u"");
    EXPECT_EQ(Cell(2, 9), u"");
    // A binding without text, and one of 64 KiB.
    Binding.Text.clear();
    EXPECT_EQ(Cell(1, 1), u"(?\?)"
                          u": Two");
    Binding.Text = UnicodeString(std::u16string(65536, u'x'));
    EXPECT_EQ(Cell(1, 1).size(), 65536u + 5u);
}

TEST_F(TFTViews, OnlyViewsOfTheContextsTypeAndBoundOnesOnlyInServiceMode) {
    TTFTContainerType& Type = AddType(0);
    TTFTView& General = AddView(u"General");
    TTFTView& Typed = AddView(u"Typed", IDOf(Type));
    TTFTView& Zero = AddView(u"Zero", 0);
    AddView(u"Other", 254);
    TTFTView& Bound = AddView(u"Bound");
    AddUnits(*Console, {{1, 10}});
    Binding.Views = {Bound.GetID()};
    ASSERT_EQ(TypeOf(Typed), IDOf(Type));
    ASSERT_EQ(TypeOf(Zero), 0u);
    struct TCase {
        IBlockObject* Context;
        uint32_t Mode;
        std::vector<ITFTView*> Selectable;
    };
    const TCase Cases[] = {
        {dynamic_cast<IBlockObject*>(Views()), 0, {&General}},
        {dynamic_cast<IBlockObject*>(Views()), 1, {&General, &Bound}},
        {&Type, 0, {&Typed}},
    };
    for (const TCase& Case : Cases) {
        App->HiddenMode = Case.Mode;
        Ctl->SetContext(Case.Context);
        std::vector<ITFTView*> Selectable;
        for (int32_t Row = 0; Row < Ctl->GetObjectCount(); ++Row)
            if (Ctl->IsObjectSelectable(Row))
                Selectable.push_back(dynamic_cast<ITFTView*>(Ctl->GetObjectAt(Row)));
        EXPECT_EQ(Selectable, Case.Selectable) << Case.Mode;
        Ctl->SelectAll();
        EXPECT_EQ(size_t(Ctl->GetSelectedCount()), Case.Selectable.size());
    }
}

// ---- add and delete

TEST_F(TFTViews, AddViewTakesTheContextsTypeAndOneUndoRemovesIt) {
    TTFTContainerType& Type = AddType(1);
    TTFTContainerType& General = AddType(1);
    General.GetItemIDProvider()->ForceID(255);
    Ctl->SetContext(&Type);
    const size_t Before = Steps();
    ASSERT_TRUE(Ctl->ExecuteAction(Pxd_ns::ecaTFTAddView, nullptr));
    ASSERT_EQ(Views()->Size(), 1u);
    EXPECT_EQ(TypeOf(*ViewAt(0)), IDOf(Type));
    EXPECT_EQ(Ctl->GetFirstSelected(), static_cast<IVAQEditObject*>(ViewAt(0)));
    EXPECT_EQ(Steps(), Before + 1);
    ASSERT_TRUE(Undo()->Undo());
    EXPECT_EQ(Views()->Size(), 0u);

    // Without a page format the new view is of the general type.
    Ctl->SetContext(dynamic_cast<IBlockObject*>(Views()));
    ASSERT_TRUE(Ctl->ExecuteAction(Pxd_ns::ecaTFTAddView, nullptr));
    EXPECT_EQ(TypeOf(*ViewAt(0)), 255u);
    // A fader view names no type: it keeps the one a new view has.
    const uint32_t Fresh = TypeOf(*dynamic_cast<ITFTView*>(Scheme->AddView()));
    EXPECT_NE(Fresh, 255u);
    ASSERT_TRUE(Ctl->ExecuteAction(Pxd_ns::ecaTFTAddFaderView, nullptr));
    ASSERT_EQ(Views()->Size(), 3u);
    EXPECT_EQ(TypeOf(*ViewAt(2)), Fresh);
}

TEST_F(TFTViews, AtTheLimitNoAddAndNoPaste) {
    Table.Values[u"RESOURCE.MAX_TFT_VIEWS"] = 2;
    AddView(u"A");
    Ctl->SetContext(dynamic_cast<IBlockObject*>(Views()));
    SelectRows({0});
    ASSERT_TRUE(Ctl->ExecuteAction(EC_ns::ecaCopy, Ctl->GetDragObject(EC_ns::ecaCopy)));
    EXPECT_TRUE(Ctl->IsActionEnabled(EC_ns::ecaPaste));
    ASSERT_TRUE(Ctl->ExecuteAction(Pxd_ns::ecaTFTAddView, nullptr));
    ASSERT_EQ(Views()->Size(), 2u);
    for (int32_t ID : std::vector<int32_t>{Pxd_ns::ecaTFTAddView, Pxd_ns::ecaTFTAddFaderView, EC_ns::ecaPaste})
        EXPECT_FALSE(Ctl->IsActionEnabled(ID)) << ID;
    const size_t Before = Steps();
    for (int32_t ID :
         std::vector<int32_t>{Pxd_ns::ecaTFTAddView, Pxd_ns::ecaTFTAddFaderView, EC_ns::ecaAdd, EC_ns::ecaPaste})
        EXPECT_FALSE(Ctl->ExecuteAction(ID, nullptr)) << ID;
    EXPECT_EQ(Views()->Size(), 2u);
    EXPECT_EQ(Steps(), Before);
}

TEST_F(TFTViews, DeleteOnlyUnboundViewsAlsoByTheActionsId) {
    AddView(u"Free");
    TTFTView& Bound = AddView(u"Bound");
    AddUnits(*Console, {{1, 10}});
    Binding.Views = {Bound.GetID()};
    App->HiddenMode = 1;
    Ctl->SetContext(dynamic_cast<IBlockObject*>(Views()));
    SelectRows({0, 1});
    EXPECT_FALSE(Ctl->IsActionEnabled(EC_ns::ecaDelete));
    const size_t Before = Steps();
    EXPECT_FALSE(Ctl->ExecuteAction(EC_ns::ecaDelete, nullptr));
    EXPECT_EQ(Views()->Size(), 2u);
    EXPECT_EQ(Steps(), Before);
    SelectRows({0});
    EXPECT_TRUE(Ctl->IsActionEnabled(EC_ns::ecaDelete));
    EXPECT_TRUE(Ctl->ExecuteAction(EC_ns::ecaDelete, nullptr));
    ASSERT_EQ(Views()->Size(), 1u);
    EXPECT_EQ(ViewAt(0), &Bound);
}

// ---- paste

TEST_F(TFTViews, PasteTakesViewsOfTheTargetsIntentionOrGeneralIntoGeneral) {
    TTFTContainerType& Target = AddType(0);
    TTFTContainerType& Same = AddType(0);
    TTFTContainerType& Other = AddType(1);
    TTFTContainerType& General = AddType(0);
    General.SetID(255, sidQuiet);
    General.GetItemIDProvider()->ForceID(255);
    TTFTView& Fits = AddView(u"Fits", IDOf(Same));
    TTFTView& Misfit = AddView(u"Misfit", IDOf(Other));
    TTFTView& Plain = AddView(u"Plain");
    ASSERT_EQ(Number(&Fits, u"ViewTypeIntention"), 0u);
    ASSERT_EQ(Number(&Misfit, u"ViewTypeIntention"), 1u);
    ASSERT_EQ(Number(&Plain, u"ViewTypeIntention"), 0u) << "the general type's intention";
    TEditControllerTFTViews Source(nullptr, nullptr);
    Source.Initialize();
    Source.SetEditMode(EC_ns::cmEdit);
    Source.SetContext(dynamic_cast<IBlockObject*>(Views()));
    EC_ns::TVAQEditClipboard* Clipboard = EC_ns::GetEditClipboard(true);
    auto Hold = [&](std::vector<IVAQEditObject*> Objects) {
        Clipboard->Clear();
        for (IVAQEditObject* Object : Objects)
            Clipboard->Add(&Source, Object, EC_ns::ecmCopy);
    };
    struct TCase {
        const char* Name;
        IBlockObject* Context;
        std::vector<IVAQEditObject*> Held;
        bool Pastes;
    };
    TTFTControl& Control = AddControl(Fits, {0, 0, 20, 20});
    const TCase Cases[] = {
        {"same intention", &Target, {&Fits}, true},
        {"other intention", &Target, {&Misfit}, false},
        {"one misfit among them", &Target, {&Fits, &Misfit}, false},
        {"general into general", dynamic_cast<IBlockObject*>(Views()), {&Plain}, true},
        {"typed into general, intention 0 against 1", dynamic_cast<IBlockObject*>(Views()), {&Fits}, false},
        {"no view", &Target, {&Control}, false},
    };
    int32_t Selected = 0;
    for (const TCase& Case : Cases) {
        Ctl->SetContext(Case.Context);
        Hold(Case.Held);
        const uint32_t Before = Views()->Size();
        EXPECT_EQ(Ctl->IsActionEnabled(EC_ns::ecaPaste), Case.Pastes) << Case.Name;
        EXPECT_EQ(Ctl->ExecuteAction(EC_ns::ecaPaste, nullptr), Case.Pastes) << Case.Name;
        EXPECT_EQ(Views()->Size(), Before + (Case.Pastes ? Case.Held.size() : 0)) << Case.Name;
        if (Case.Pastes) {
            // The pasted view is the selection where it may be selected (it keeps its own page format).
            const int32_t Last = Ctl->IndexOfObject(ViewAt(Views()->Size() - 1));
            EXPECT_EQ(Ctl->IsSelected(Last), Ctl->IsObjectSelectable(Last)) << Case.Name;
            EXPECT_EQ(Ctl->GetSelectedCount(), Ctl->IsObjectSelectable(Last) ? 1 : 0) << Case.Name;
            Selected += Ctl->GetSelectedCount();
        }
    }
    EXPECT_EQ(Selected, 1) << "the general view pasted among the general views";
}

// ---- page formats

TEST_F(TFTViews, FourThreeThenSixteenTenPutsEveryElementBack) {
    TTFTView& Page = AddView(u"Page");
    const Platform::TRect Rects[] = {{0, 0, 40, 40}, {100, 200, 160, 240}, {300, 388, 420, 396}};
    for (const Platform::TRect& Rect : Rects)
        AddControl(Page, Rect);
    AddView(u"Second");
    Ctl->SetContext(dynamic_cast<IBlockObject*>(Views()));
    // Enabled for one selected view only.
    SelectRows({0, 1});
    EXPECT_FALSE(Ctl->IsActionEnabled(Pxd_ns::ecaTFTScaleUp));
    SelectRows({0});
    ASSERT_TRUE(Ctl->IsActionEnabled(Pxd_ns::ecaTFTScaleUp));
    const size_t Before = Steps();
    ASSERT_TRUE(Ctl->ExecuteAction(Pxd_ns::ecaTFTScaleUp, nullptr));
    EXPECT_EQ(Steps(), Before + 1);
    EXPECT_EQ(LastStep(), u"Change View scale");
    auto* Second = dynamic_cast<TTFTControl*>(Page.GetControls()->GetByIndex(1));
    EXPECT_EQ(Second->GetRect(2), (Platform::TRect{100, 250, 160, 300})) << "vertical by 5/4";
    ASSERT_TRUE(Ctl->IsActionEnabled(Pxd_ns::ecaTFTScaleDown));
    ASSERT_TRUE(Ctl->ExecuteAction(Pxd_ns::ecaTFTScaleDown, nullptr));
    EXPECT_EQ(LastStep(), u"Change View scale");
    for (uint32_t Index = 0; Index < 3; ++Index)
        EXPECT_EQ(dynamic_cast<TTFTControl*>(Page.GetControls()->GetByIndex(Index))->GetRect(2), Rects[Index]) << Index;
    ASSERT_TRUE(Undo()->Undo());
    // The undo reads the page back: its elements are made anew.
    Second = dynamic_cast<TTFTControl*>(Page.GetControls()->GetByIndex(1));
    ASSERT_NE(Second, nullptr);
    EXPECT_EQ(Second->GetRect(2), (Platform::TRect{100, 250, 160, 300})) << "one step each";
}

TEST_F(TFTViews, AFormatAViewRefusesChangesNothing) {
    // An element near the bottom does not fit the taller format.
    TTFTView& Page = AddView(u"Page");
    TTFTControl& Low = AddControl(Page, {10, 420, 50, 460});
    Ctl->SetContext(dynamic_cast<IBlockObject*>(Views()));
    SelectRows({0});
    EXPECT_FALSE(Ctl->IsActionEnabled(Pxd_ns::ecaTFTScaleUp));
    const size_t Before = Steps();
    EXPECT_FALSE(Ctl->ExecuteAction(Pxd_ns::ecaTFTScaleUp, nullptr));
    EXPECT_EQ(Steps(), Before);
    EXPECT_EQ(Low.GetRect(2), (Platform::TRect{10, 420, 50, 460}));
}

// ---- pool faders

TEST_F(TFTViews, PoolFaderActionsFollowTheDevicesMixers) {
    IVirtualMixer* Main = Console->AddVirtualMixer();
    IVirtualMixer* Second = Console->AddVirtualMixer();
    ASSERT_NE(Main, nullptr);
    ASSERT_NE(Second, nullptr);
    Main->GetPXObject()->AsEditObject()->SetLabel(u"Main");
    Second->GetPXObject()->AsEditObject()->SetLabel(u"");
    TTFTContainerType& Faders = AddType(0);
    TTFTContainerType& Masters = AddType(1);
    AddView(u"Fader", IDOf(Faders));
    AddView(u"Master", IDOf(Masters));
    Ctl->SetContext(&Faders);
    SelectRows({0});
    Platform::TCustomAction* First = Action(Pxd_ns::ecaTFTSetToPool1);
    EXPECT_TRUE(First->Visible);
    EXPECT_EQ(First->Caption, u"Main");
    EXPECT_TRUE(First->Enabled);
    EXPECT_TRUE(Action(107)->Visible);
    EXPECT_EQ(Action(107)->Caption, Platform::Format(u"Mixer %d", int32_t(Second->GetMixerNumber())));
    for (int32_t ID = 108; ID <= Pxd_ns::ecaTFTSetToPool15; ++ID) {
        EXPECT_FALSE(Action(ID)->Visible) << ID;
        EXPECT_FALSE(Action(ID)->Enabled) << ID;
        EXPECT_FALSE(Ctl->ExecuteAction(ID, nullptr)) << "no mixer " << ID;
    }
    // A view of intention 1 is no fader view.
    Ctl->SetContext(&Masters);
    SelectRows({1});
    EXPECT_FALSE(Ctl->IsActionEnabled(Pxd_ns::ecaTFTSetToPool1));
    EXPECT_FALSE(Ctl->ExecuteAction(Pxd_ns::ecaTFTSetToPool1, nullptr));
}

TEST_F(TFTViews, AssigningAPoolFaderViewIsOneStepThatUndoRestores) {
    TVirtualMixer* Mixer = dynamic_cast<TVirtualMixer*>(Console->AddVirtualMixer());
    ASSERT_NE(Mixer, nullptr);
    std::vector<IPXObject*> Channels;
    for (uint32_t ID = 1; ID <= 3; ++ID) {
        IFaderCh* Channel = Mixer->AddFaderChannel(ID);
        ASSERT_NE(Channel, nullptr);
        Channels.push_back(Channel->GetFaderChPXObject());
    }
    TTFTContainerType& Faders = AddType(0);
    TTFTContainerType& Older = AddType(0);
    TTFTView& Old = AddView(u"Old", IDOf(Older));
    TTFTView& Page = AddView(u"Page", IDOf(Faders));
    const uint32_t OldID = Old.GetItemIDProvider()->GetID();
    const uint32_t PageID = Page.GetItemIDProvider()->GetID();
    Mixer->SetPropValue<uint32_t>(u"DefaultFaderViewType", IDOf(Older));
    for (IPXObject* Channel : Channels)
        Channel->AsPropertyManager()->SetPropValue<uint32_t>(u"DefaultView", OldID);
    Ctl->SetContext(&Faders);
    SelectRows({1});
    const size_t Before = Steps();
    ASSERT_TRUE(Ctl->ExecuteAction(Pxd_ns::ecaTFTSetToPool1, nullptr));
    EXPECT_EQ(Steps(), Before + 1);
    EXPECT_EQ(LastStep(), u"Assign Default View to Pool Fader");
    EXPECT_EQ(Number(Mixer, u"DefaultFaderViewType"), IDOf(Faders));
    for (IPXObject* Channel : Channels)
        EXPECT_EQ(Number(Channel->AsPropertyManager(), u"DefaultView"), PageID);
    ASSERT_TRUE(Undo()->Undo());
    EXPECT_EQ(Number(Mixer, u"DefaultFaderViewType"), IDOf(Older));
    for (uint32_t Index = 0; Index < 3; ++Index) {
        IFaderCh* Channel = Mixer->GetFaderChAt(Index);
        ASSERT_NE(Channel, nullptr);
        EXPECT_EQ(Number(Channel->GetFaderChPXObject()->AsPropertyManager(), u"DefaultView"), OldID) << Index;
    }
}

// ---- sorting and the rows other controllers' changes refresh

TEST_F(TFTViews, SortByNameBothWaysInOneStep) {
    for (const char16_t* Label : {u"b", u"A", u"a"})
        AddView(Label);
    Ctl->SetContext(dynamic_cast<IBlockObject*>(Views()));
    EXPECT_TRUE(Ctl->IsActionEnabled(EC_ns::ecaSortAscending));
    EXPECT_TRUE(Ctl->IsActionEnabled(EC_ns::ecaSortDescending));
    const size_t Before = Steps();
    ASSERT_TRUE(Ctl->ExecuteAction(EC_ns::ecaSortAscending, nullptr));
    EXPECT_EQ(Labels(), (std::vector<UnicodeString>{u"A", u"a", u"b"}));
    EXPECT_EQ(Steps(), Before + 1);
    ASSERT_TRUE(Ctl->ExecuteAction(EC_ns::ecaSortDescending, nullptr));
    EXPECT_EQ(Labels(), (std::vector<UnicodeString>{u"b", u"A", u"a"}));
    ASSERT_TRUE(Undo()->Undo());
    EXPECT_EQ(Labels(), (std::vector<UnicodeString>{u"A", u"a", u"b"}));

    // Without views there is nothing to sort.
    for (uint32_t Count = Views()->Size(); Count > 0; --Count)
        Views()->Delete(Views()->GetByIndex(0));
    Ctl->UpdateObjectsList();
    EXPECT_FALSE(Ctl->IsActionEnabled(EC_ns::ecaSortAscending));
}

TEST_F(TFTViews, AChangeOfAnElementOrItsKeyRefreshesTheRowOfItsPageOnly) {
    AddView(u"One");
    TTFTView& Two = AddView(u"Two");
    AddView(u"Three");
    TTFTControl& Control = AddControl(Two, {0, 0, 20, 20});
    TControlKey Key(&Control);
    Ctl->SetContext(dynamic_cast<IBlockObject*>(Views()));
    TEditControllerTFTViews Other(nullptr, nullptr);
    for (IVAQEditObject* Changed : {static_cast<IVAQEditObject*>(&Control), static_cast<IVAQEditObject*>(&Key)}) {
        Ctl->Updated.clear();
        EC_ns::TVAQEditCtrlDragObject Done(nullptr, &Other);
        Done.AddDragSrcObj(Changed);
        ::SendMessage(App->GetHandle(), EC_ns::VAQ_WM_EC_ACTION_DONE,
                      WPARAM(static_cast<EC_ns::IVAQEditController*>(&Other)), LPARAM(&Done));
        EXPECT_EQ(Ctl->Updated, std::vector<int32_t>{1});
    }
    // An object of no page refreshes nothing.
    Ctl->Updated.clear();
    TPXObject Loose(nullptr, 3, false, 0);
    EC_ns::TVAQEditCtrlDragObject Done(nullptr, &Other);
    Done.AddDragSrcObj(&Loose);
    ::SendMessage(App->GetHandle(), EC_ns::VAQ_WM_EC_ACTION_DONE,
                  WPARAM(static_cast<EC_ns::IVAQEditController*>(&Other)), LPARAM(&Done));
    EXPECT_TRUE(Ctl->Updated.empty());
}

// ---- the factory

TEST_F(TFTViews, TheFactoryMakesTheControllerByItsKind) {
    Pxd_ns::RegisterTFTControllerClasses();
    std::unique_ptr<EC_ns::IVAQEditController> Made(
        Pxd_ns::TPXCtrlFactory::Instance().Create(nullptr, Pxd_ns::TFTViewsControllerKind, nullptr));
    auto* Views = dynamic_cast<TEditControllerTFTViews*>(Made.get());
    ASSERT_NE(Views, nullptr);
    EXPECT_EQ(Views->GetControllerKind(), 0x01120024u);
    EXPECT_EQ(Views->GetElementName(), u"TFT View");
}

TEST_F(TFTViews, APageFormatThatGoesLeavesNothingBehind) {
    TTFTContainerType& Type = AddType(0);
    AddView(u"Typed", IDOf(Type));
    Ctl->SetContext(&Type);
    SelectRows({0});
    ASSERT_TRUE(Ctl->ExecuteAction(EC_ns::ecaCopy, Ctl->GetDragObject(EC_ns::ecaCopy)));
    // The going object's notice reaches the controller first, then the format goes.
    Ctl->DropReferencesBelow(&Type);
    Scheme->GetContainerTypes()->Delete(&Type);
    EXPECT_EQ(Ctl->GetContainerType(), nullptr);
    EXPECT_EQ(Ctl->GetEditedVector(), nullptr);
    EXPECT_EQ(Ctl->GetDevice(), nullptr);
    Ctl->UpdateActions();
    for (int32_t ID = 0; ID < 256; ++ID) {
        if (ID != EC_ns::ecaAdd && ID != 50 && ID != 52 && ID != 54) {
            EXPECT_FALSE(Ctl->IsActionEnabled(ID)) << ID;
        }
    }
    for (int32_t ID : std::vector<int32_t>{EC_ns::ecaAdd, EC_ns::ecaPaste, Pxd_ns::ecaTFTAddView})
        EXPECT_FALSE(Ctl->ExecuteAction(ID, nullptr)) << ID;
}

// ---- bad input

TEST_F(TFTViews, ManyViewsAndManyOrNoMixers) {
    Table.Values[u"RESOURCE.MAX_TFT_VIEWS"] = 2000;
    // A scheme without page formats: a new view is of the general type all the same.
    Ctl->SetContext(dynamic_cast<IBlockObject*>(Views()));
    ASSERT_EQ(Scheme->GetContainerTypes()->Size(), 0u);
    ASSERT_TRUE(Ctl->ExecuteAction(Pxd_ns::ecaTFTAddView, nullptr));
    EXPECT_EQ(TypeOf(*ViewAt(0)), 255u);
    Views()->Delete(ViewAt(0));
    // Made straight in the vector: the scheme's own add records an undo step of the whole vector each time.
    for (int Index = 0; Index < 1000; ++Index) {
        auto* View = dynamic_cast<TTFTView*>(Views()->Add(InvalidIndex));
        ASSERT_NE(View, nullptr);
        View->SetLabel(Index % 2 == 0 ? u"b" : u"a");
        View->SetPropValue<uint32_t>(u"viewtype", 255);
    }
    Ctl->UpdateObjectsList();
    EXPECT_EQ(Ctl->GetObjectCount(), 1000);
    EXPECT_EQ(Ctl->GetCellText(Ctl->GetObjectAt(999), 0), u"1000");
    SelectRows({0});
    // No mixer: no pool action.
    for (int32_t ID = Pxd_ns::ecaTFTSetToPool1; ID <= Pxd_ns::ecaTFTSetToPool15; ++ID) {
        EXPECT_FALSE(Action(ID)->Visible) << ID;
        EXPECT_FALSE(Ctl->ExecuteAction(ID, nullptr)) << ID;
    }
    ASSERT_TRUE(Ctl->ExecuteAction(EC_ns::ecaSortAscending, nullptr));
    EXPECT_EQ(ViewAt(499)->GetLabel(), u"a");
    EXPECT_EQ(ViewAt(500)->GetLabel(), u"b");
    // Twenty mixers: the fifteen actions show the first fifteen.
    for (int Index = 0; Index < 20; ++Index)
        Console->AddVirtualMixer();
    const uint32_t Mixers = Console->GetVirtualMixerCount();
    ASSERT_GE(Mixers, 15u);
    for (int32_t ID = Pxd_ns::ecaTFTSetToPool1; ID <= Pxd_ns::ecaTFTSetToPool15; ++ID)
        EXPECT_TRUE(Action(ID)->Visible) << ID;
}

TEST_F(TFTViews, AViewOfAnotherProjectPastesAsACopy) {
    // The other project: its own console and page.
    auto OtherRoot = std::make_unique<TPXProject>(nullptr, 2, nullptr);
    auto* OtherConsole = new TBaseDevice(OtherRoot->GetNetDevices());
    OtherRoot->GetNetDevices()->InsertElem(InvalidIndex, OtherConsole, false);
    OtherConsole->SetID(9, sidNotify);
    OtherRoot->GetAllDevices()->InsertElem(InvalidIndex, OtherConsole, false);
    if (OtherConsole->GetTFTSchemeObject() == nullptr)
        OtherConsole->CreateConsoleChildren();
    auto* OtherScheme = dynamic_cast<TTFTScheme*>(OtherConsole->GetTFTSchemeObject());
    ASSERT_NE(OtherScheme, nullptr);
    auto* Foreign = dynamic_cast<TTFTView*>(OtherScheme->AddView());
    ASSERT_NE(Foreign, nullptr);
    Foreign->SetLabel(u"Foreign");
    Foreign->SetPropValue<uint32_t>(u"viewtype", 255);
    AddControl(*Foreign, {0, 0, 20, 20});
    TEditControllerTFTViews Source(nullptr, nullptr);
    Source.Initialize();
    Source.SetEditMode(EC_ns::cmEdit);
    Source.SetContext(dynamic_cast<IBlockObject*>(OtherScheme->GetViews()));
    Source.SelectAll();
    ASSERT_EQ(Source.GetSelectedCount(), 1);
    ASSERT_TRUE(Source.ExecuteAction(EC_ns::ecaCut, Source.GetDragObject(EC_ns::ecaCut)));
    Ctl->SetContext(dynamic_cast<IBlockObject*>(Views()));
    ASSERT_TRUE(Ctl->ExecuteAction(EC_ns::ecaPaste, nullptr));
    ASSERT_EQ(Views()->Size(), 1u);
    EXPECT_EQ(ViewAt(0)->GetLabel(), u"Foreign");
    EXPECT_EQ(ViewAt(0)->GetControls()->Size(), 1u);
    EXPECT_EQ(OtherScheme->GetViews()->Size(), 1u) << "a cut from another project leaves its original";
    Source.SetContext(nullptr);
    if (EC_ns::TVAQEditClipboard* Clipboard = EC_ns::GetEditClipboard(false))
        Clipboard->Clear();
}

} // namespace

} // namespace tftviewscontrollertests
