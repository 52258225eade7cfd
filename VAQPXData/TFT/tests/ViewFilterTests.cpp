// Tests of the TFT view filters besides the container views: master and assistant views, fader views, the key
// functions' views and container elements, previews, control and element types.
#include "TestSupport/PXTestDoubles.h"

#include "TestSupport/ItemRegisterFakes.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Intf/TFTIntf.h"
#include "VAQPXData/TFT/TFTViewFilters.h"

#include <gtest/gtest.h>

// This file's own names, apart from those of the other test files built with it.
namespace viewfiltertests {

namespace {

using namespace pxtest;

class TCandidate : public idregtest::TFakeProvider {
public:
    TCandidate(const TObjectIDSchema* Schema, uint32_t ID, IBlockObject* Owner = nullptr)
        : TFakeProvider(Schema, ID), Owner(Owner) {}
    IBlockObject* GetOwner() const override { return Owner; }
    IBlockObject* Owner;
};

// A project object with numeric properties of the given names.
class TProps : public TPXObject {
public:
    TProps(IBlockObject* Parent, uint32_t ID, std::initializer_list<std::pair<const char16_t*, int32_t>> Values)
        : TPXObject(Parent, ID, false, 0) {
        int I = 0;
        for (const auto& [Name, Value] : Values) {
            TVAQPropertyInfoTypesEx Props[] = {PropMember(Name, Numbers[I], ttypInt32)};
            AddProperties(Props);
            Numbers[I++] = Value; // after the declaration, which sets the member to its default
        }
    }
    int32_t Numbers[4] = {};
};

class TContainer : public TProps, public ITFTContainerType {
public:
    using TProps::TProps;
    IPXObject* GetObject() override { return this; }
};

class TView : public TProps, public ITFTView {
public:
    TView(IBlockObject* Parent, uint32_t ID, int32_t Type, TContainer* Container)
        : TProps(Parent, ID, {{u"ViewType", Type}}), Container(Container) {}
    IPXObject* GetObject() override { return this; }
    ITFTContainerType* GetContainerType() override { return Container; }
    TContainer* Container;
};

class TControl : public TProps, public ITFTControl {
public:
    TControl(IBlockObject* Parent, uint32_t ID, int32_t Type, TView* View)
        : TProps(Parent, ID, {}), Type(Type), View(View) {}
    uint16_t GetElemType() override { return static_cast<uint16_t>(Type); }
    ITFTView* GetView() override { return View; }
    int32_t GetCarrierKind() override { return CarrierKind; }
    int32_t Type;
    TView* View;
    int32_t CarrierKind = 0;
};

class TAssistant : public IKeyCarrierAssistant {
public:
    bool IsAssistantEmpty() override { return Used.empty(); }
    bool UsesTFTView(uint32_t ID) override { return Used.count(ID) != 0; }
    std::set<uint32_t> Used;
};

class TAssistUnit : public TProps, public IIOUnit {
public:
    TAssistUnit(IBlockObject* Parent, uint32_t ID) : TProps(Parent, ID, {}) {}
    uint32_t GetUnitBlockID() override { return GetID(); }
    uint32_t GetPartNumber() override { return 0; }
    uint32_t GetPartMode() override { return 0; }
    bool IsInitialising() override { return false; }
    IKeyCarrierAssistant* GetKeyCarrierAssistant() override { return Assistant; }
    IKeyCarrierAssistant* Assistant = nullptr;
};

class TShowKey : public TProps, public IKey {
public:
    TShowKey(IBlockObject* Parent, uint32_t ID) : TProps(Parent, ID, {{u"ViewContainer", 0}}) {}
    uint32_t GetKeyType() override { return 0; }
    uint16_t GetFunctionID() override { return 0xA001; }
    int32_t GetUnitType() override { return 0; }
    UnicodeString GetPanelKeyTypeName() override { return {}; }
    IPXObject* GetCarrierTFTControl() override { return Carrier; }
    IPXObject* GetViewContainerElement() override { return Element; }
    IPXObject* Carrier = nullptr;
    IPXObject* Element = nullptr;
};

class TViewsDevice : public TFakeDevice {
public:
    using TFakeDevice::TFakeDevice;
    IPXObject* GetWizardData() override { return Wizard; }
    IPXObject* GetTFTView(uint32_t ID) override {
        auto It = Views.find(ID);
        return It != Views.end() ? It->second : nullptr;
    }
    bool IsTFTViewUsedByAssistant(uint32_t ID) override { return AssistantViews.count(ID) != 0; }
    IPXObject* Wizard = nullptr;
    std::map<uint32_t, IPXObject*> Views;
    std::set<uint32_t> AssistantViews;
};

class TViewsHWDB : public TFakeHWDB {
public:
    bool GetKeyTerms(std::u16string_view Name, std::vector<uint32_t>& IDs) override {
        ++Calls[std::u16string(Name)];
        auto It = Terms.find(std::u16string(Name));
        if (It == Terms.end())
            return false;
        IDs = It->second;
        return true;
    }
    bool GetTFTElementTypeText(uint32_t Type, std::u16string_view Name, UnicodeString& Text) override {
        auto It = ViewTypes.find(Type);
        if (Name != u"ViewTypes" || It == ViewTypes.end())
            return false;
        Text = It->second;
        return true;
    }
    bool Evaluate(std::u16string_view Expression, IPXObject*, int32_t& Value) override {
        if (Expression == u"fails")
            return false;
        Value = StrToIntDef(Expression, -1);
        return true;
    }
    std::map<std::u16string, std::vector<uint32_t>> Terms;
    std::map<std::u16string, int> Calls;
    std::map<uint32_t, std::u16string> ViewTypes;
};

// Device 3 holds: container types (fader, central), views 1 (fader type 7), 2 (central 255), 3 (central 255,
// used by an assistant), 4 (type 8, fader container, no "Intention" on its type); device 4 a view of its own.
struct TViewWorld {
    TTestProject Project;
    TViewsDevice Dev{&Project, 3};
    TViewsDevice Other{&Project, 4};
    TProps Wizard{&Dev, 40, {{u"WizMode", 1}, {u"WizType", 0}}};
    TContainer FaderType{&Dev, 41, {{u"Intention", 0}}};
    TContainer CentralType{&Dev, 42, {{u"Intention", 1}}};
    TContainer Bare{&Dev, 43, {}};
    TView Fader7{&Dev, 51, 7, &FaderType};
    TView Central{&Dev, 52, 255, &CentralType};
    TView AssistantCentral{&Dev, 53, 255, &CentralType};
    TView NoIntention{&Dev, 54, 8, &Bare};
    TView Foreign{&Other, 59, 255, &CentralType};
    TProps Holder{&Dev, 60, {}};
};

class ViewFilters : public PXTest {
protected:
    void SetUp() override {
        PXTest::SetUp();
        SetHWDBPort(&DB);
        SetAppModeReader([this] { return Mode; });
        ResetContainerViewFilters();
        W = std::make_unique<TViewWorld>();
        W->Dev.Wizard = &W->Wizard;
        W->Dev.Views = {{1, &W->Fader7}, {2, &W->Central}, {3, &W->AssistantCentral}, {4, &W->NoIntention}};
        W->Dev.AssistantViews = {3};
    }
    void TearDown() override {
        W.reset();
        SetAppModeReader(nullptr);
        ResetContainerViewFilters();
        PXTest::TearDown();
    }
    // One character per candidate view id 0 (default entry) to 4 and 9 (a view of the other device).
    std::string Row(const TObjectIDFilter& F, IBlockObject* Owner) {
        std::string R;
        for (uint32_t ID : {0u, 1u, 2u, 3u, 4u, 9u}) {
            IBlockObject* Provider = ID == 0 ? nullptr : ID == 9 ? static_cast<IBlockObject*>(&W->Foreign) : &W->Fader7;
            TCandidate C(&Schema, ID, Provider);
            R += F.Accept(Owner, &C, &Schema, nullptr) ? '1' : '0';
        }
        return R;
    }
    TObjectIDSchema Schema{u"TFT View", 720, 0, 0xFFFF, 0, u"(None)", 0, 0, &WordIDConverter(), nullptr};
    TViewsHWDB DB;
    uint32_t Mode = 0;
    std::unique_ptr<TViewWorld> W;
};

TEST_F(ViewFilters, MasterViews) {
    TFilterMasterTFTViews& F = MasterTFTViewsFilter();
    // Central views; the assistant's view only in a hidden mode; an unknown id of the device stands.
    EXPECT_EQ(Row(F, &W->Holder), "101000");
    Mode = 2;
    EXPECT_EQ(Row(F, &W->Holder), "101100");
    W->Dev.Views.erase(1);
    EXPECT_EQ(Row(F, &W->Holder), "111100");
    EXPECT_EQ(F.Describe(), u"Filtering tft views for master views.");
}

TEST_F(ViewFilters, MasterDefaultViewsOfWizardDevicesAndAssistants) {
    TFilterMasterDfltTFTViews& F = MasterDfltTFTViewsFilter();
    DB.Terms[u"WIZARD_MASTERVIEWS"] = {1, 3};
    Mode = 1;
    EXPECT_EQ(Row(F, &W->Holder), "101100");
    W->Wizard.Numbers[1] = 2; // "WizType"
    EXPECT_EQ(Row(F, &W->Holder), "100100");
    EXPECT_EQ(Row(F, &W->Holder), "100100");
    EXPECT_EQ(DB.Calls[u"WIZARD_MASTERVIEWS"], 1);
    // The database changes: the next check reads the new list.
    DB.Terms[u"WIZARD_MASTERVIEWS"] = {2};
    ViewListsClient().HWDBChanged();
    EXPECT_EQ(Row(F, &W->Holder), "101000");
    EXPECT_EQ(DB.Calls[u"WIZARD_MASTERVIEWS"], 2);
    // An I/O unit with an assistant: the default entry only while it is empty, then its own views.
    TAssistant Assistant;
    TAssistUnit Unit(&W->Dev, 61);
    Unit.Assistant = &Assistant;
    EXPECT_EQ(Row(F, &Unit), "100000");
    Assistant.Used = {1, 4, 9};
    EXPECT_EQ(Row(F, &Unit), "010010");
    EXPECT_EQ(Row(TFilterAssistantTFTViews(), &Unit), "010010");
    EXPECT_EQ(Row(TFilterAssistantTFTViews(), &W->Holder), "111110");
    EXPECT_EQ(F.Describe(),
              u"Filtering tft views for master default views. Do extra view filtering for wizard devices");
    EXPECT_EQ(TFilterAssistantTFTViews().Describe(), u"Filtering tft views for those of related to the assistant");
}

TEST_F(ViewFilters, FaderViewsAndChannelDefaults) {
    EXPECT_EQ(Row(TFilterFaderTFTViews(), &W->Holder), "110000");
    struct TDefaultMixer : TProps, IVirtualMixer {
        TDefaultMixer(IBlockObject* Parent, uint32_t ID) : TProps(Parent, ID, {{u"DefaultFaderViewType", 0}}) {}
        uint8_t GetMixerNumber() override { return 1; }
        IBlockObject* GetContainerNode(IBlockObject*) override { return nullptr; }
        IBlockObject* GetUnitNode() override { return nullptr; }
        IBlockObject* AsMixerBlockObject() override { return this; }
    } Mixer(&W->Dev, 62);
    TProps Channel(&Mixer, 63, {});
    TView Fader9(&W->Dev, 55, 9, &W->FaderType);
    W->Dev.Views[4] = &Fader9;
    TFilterFaderChDfltTFTViews F;
    EXPECT_EQ(Row(F, &Channel), "110010");
    Mixer.Numbers[0] = 9;
    EXPECT_EQ(Row(F, &Channel), "100010");
    EXPECT_EQ(TFilterFaderTFTViews().Describe(), u"Filtering tft views for fader views.");
    EXPECT_EQ(F.Describe(), u"Filtering tft views for fader views used as channel default views.");
}

TEST_F(ViewFilters, ShowViewKeyFunction) {
    TShowKey Key(&W->Dev, 64);
    TFilterKeyFuncMasterShowTFTViews F;
    EXPECT_EQ(Row(F, &Key), "101100"); // no container chosen: central views only
    TProps Element(&W->Dev, 65, {{u"ContainerTypeID", 7}});
    Key.Numbers[0] = 65;
    EXPECT_EQ(Row(F, &Key), "100000"); // the chosen element is not resolved
    Key.Element = &Element;
    EXPECT_EQ(Row(F, &Key), "110000");
    // "(Self)": the view of the carrying TFT control, when it carries keys as kind 1.
    TControl Carrier(&W->NoIntention, 66, 2, &W->NoIntention);
    Key.Carrier = &Carrier;
    Key.Numbers[0] = int32_t(0xFFFEFFFE);
    EXPECT_EQ(Row(F, &Key), "100000");
    Carrier.CarrierKind = 1;
    EXPECT_EQ(Row(F, &Key), "100010");
    EXPECT_EQ(F.Describe(), u"Filtering tft views for the \"Show View\" central key function (0xa001).");

    TFilterKeyFuncTFTContainerElem Elem;
    TProps CentralElement(&W->Dev, 67, {{u"ContainerTypeIntention", 1}});
    TProps FaderElement(&W->Dev, 68, {{u"ContainerTypeIntention", 0}});
    TProps ForeignElement(&W->Other, 69, {{u"ContainerTypeIntention", 1}});
    TProps Fader(&W->Dev, 70, {{u"viewtype", 7}}), Master(&W->Dev, 71, {{u"viewtype", 255}});
    struct TCase {
        IBlockObject* Owner;
        std::string Expected; // (Self), central element, fader element, element of the other device
    } Cases[] = {{&Fader, "1100"}, {&Master, "0100"}, {&W->Holder, "0100"}};
    for (const TCase& Case : Cases) {
        std::string R;
        TCandidate Self(&Schema, 0xFFFEFFFE), C(&Schema, 5, &CentralElement), FE(&Schema, 6, &FaderElement),
            ForeignCand(&Schema, 7, &ForeignElement);
        for (TCandidate* Cand : {&Self, &C, &FE, &ForeignCand})
            R += Elem.Accept(Case.Owner, Cand, &Schema, nullptr) ? '1' : '0';
        EXPECT_EQ(R, Case.Expected);
    }
}

TEST_F(ViewFilters, PreviewsControlAndElementTypes) {
    TFilterTFTPreviews Previews;
    TProps Plain(&W->Dev, 72, {}), ForFaders(&W->Dev, 73, {{u"IntentionApplTo", 0}}),
        ForCentral(&W->Dev, 74, {{u"IntentionApplTo", 255}});
    TView Untyped(&W->Dev, 56, 3, nullptr);
    struct TCase {
        IBlockObject* Owner;
        std::string Expected; // plain, fader, central preview
    } Cases[] = {{&W->Fader7, "110"},      {&W->Central, "101"}, {&Untyped, "101"}, {&W->FaderType, "110"},
                 {&W->CentralType, "101"}, {&W->Holder, "100"},  {nullptr, "100"}};
    for (const TCase& Case : Cases) {
        std::string R;
        for (TProps* P : {&Plain, &ForFaders, &ForCentral}) {
            TCandidate C(&Schema, 1, P);
            R += Previews.Accept(Case.Owner, &C, &Schema, nullptr) ? '1' : '0';
        }
        EXPECT_EQ(R, Case.Expected);
    }
    EXPECT_TRUE(Previews.Describe().IsEmpty());

    TFilterTFTControlTypes Types;
    DB.ViewTypes = {{1, u"1"}, {2, u"0"}, {3, u"fails"}};
    std::string R, NotView;
    for (uint32_t ID : {1u, 2u, 3u, 4u}) {
        TCandidate C(&Schema, ID);
        R += Types.Accept(&W->Fader7, &C, &Schema, nullptr) ? '1' : '0';
        NotView += Types.Accept(&W->Holder, &C, &Schema, nullptr) ? '1' : '0';
    }
    EXPECT_EQ(R, "1001");
    EXPECT_EQ(NotView, "1111");
    EXPECT_EQ(Types.Describe(), u"Filtering tft control types for those of being allowed for the view context.");

    // Elements of the owner's view with a type of the set.
    TFilterTFTElemType Flex{2, 28};
    TControl OnView2(&W->Fader7, 80, 2, &W->Fader7), OnView28(&W->Fader7, 81, 28, &W->Fader7),
        Wrong(&W->Fader7, 82, 3, &W->Fader7), Elsewhere(&W->Central, 83, 2, &W->Central);
    TProps Nested(&W->Fader7, 84, {});
    TControl Self(&W->Fader7, 85, 24, &W->Fader7);
    for (IBlockObject* Owner : {static_cast<IBlockObject*>(&Nested), static_cast<IBlockObject*>(&Self)}) {
        std::string E;
        for (TControl* Control : {&OnView2, &OnView28, &Wrong, &Elsewhere}) {
            TCandidate C(&Schema, 5, Control);
            E += Flex.Accept(Owner, &C, &Schema, nullptr) ? '1' : '0';
        }
        EXPECT_EQ(E, "1100");
    }
    EXPECT_EQ(Flex.Describe(), u"Filtering TFT elements for those of having element type-count 2");
}

} // namespace

} // namespace viewfiltertests
