// Tests of the reference pass of the TFT page import: right after the import the new pages' id providers are known to
// the project's item register and the references inside them answer the target's objects; the pass runs once per
// import over the target console, also when the import creates nothing; a pass that fails is logged and takes nothing
// back; undoing the import leaves no provider of the removed pages in the register.
#include "VAQPXData/Project/tests/TFT/TFTControlTestSupport.h"

#include "TestSupport/LogCapture.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Identifiers/ItemRegisterIntf.h"
#include "VAQPXData/Base/IDSchemes.h"
#include "VAQPXData/Base/XMLDefined.h"
#include "VAQPXData/Devices/NetDevice.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Project/PXModelPasses.h"
#include "VAQPXData/TFT/TFTExportData.h"

namespace tftimportpasstests {

namespace {

using namespace tfttest;

// The process's passes, with each reference pass noted (root name and object) and, when asked, its result replaced.
class TNotingPasses : public IPXModelPasses {
public:
    uint32_t Validate(const char16_t* RootName, IBlockObject* Object, UnicodeString& Text) override {
        return GetProcessModelPasses()->Validate(RootName, Object, Text);
    }
    uint32_t FixData(const char16_t* RootName, IBlockObject* Object, bool& Ran, std::vector<TPXResultMessage>& Messages,
                     UnicodeString& Text) override {
        return GetProcessModelPasses()->FixData(RootName, Object, Ran, Messages, Text);
    }
    void LocalizeIDs(const char16_t* RootName, IBlockObject* Object, bool Flag) override {
        GetProcessModelPasses()->LocalizeIDs(RootName, Object, Flag);
    }
    int16_t ResolveReferences(const char16_t* RootName, IBlockObject* Object) override {
        Calls.emplace_back(RootName, Object);
        const int16_t Result = GetProcessModelPasses()->ResolveReferences(RootName, Object);
        return Forced != 0 ? Forced : Result;
    }
    // The objects of the passes under the root name "Project" (the importers run passes of their own).
    std::vector<IBlockObject*> Projects() const {
        std::vector<IBlockObject*> Found;
        for (const auto& [Name, Object] : Calls)
            if (Name == u"Project")
                Found.push_back(Object);
        return Found;
    }
    std::vector<std::pair<std::u16string, IBlockObject*>> Calls;
    int16_t Forced = 0;
};

class TFTImportPass : public TFTControlTest {
protected:
    void SetUp() override {
        WithRoles = true;
        PreviousFactory = SetXMLDefinedFactory(&MakeVAQXMLDefined);
        TFTControlTest::SetUp();
        if (!GetClassBroker()->IsRegistered(&ClassID_TItemIDProvider)) {
            RegisterItemIDProviderClass(*GetClassBroker());
            OwnProviderClass = true;
        }
        Table.Values[u"RESOURCE.MAX_TFT_VIEWS"] = 64;
        Table.Values[u"MAX_COLOR_PALETTES"] = 16;
        Table.Values[u"$MAX_FONT_TYPES"] = 32;
        SetModelPasses(&Noting);
        // The target is a network console, which streams its TFT scheme: the pass walks the scheme through it.
        Target = new TNetDevice(Root->GetNetDevices());
        Root->GetNetDevices()->InsertElem(InvalidIndex, Target, false);
        Target->SetID(6, sidNotify);
        Root->GetAllDevices()->InsertElem(InvalidIndex, Target, false);
        if (Target->GetTFTSchemeObject() == nullptr)
            Target->CreateConsoleChildren();
        Target->SetLabel(u"Monitor");
        TargetScheme = dynamic_cast<TTFTScheme*>(Target->GetTFTSchemeObject());
        ASSERT_NE(TargetScheme, nullptr);
        Register = Root->AsIR();
        ASSERT_NE(Register, nullptr);
    }
    void TearDown() override {
        TFTControlTest::TearDown();
        SetXMLDefinedFactory(PreviousFactory);
        if (OwnProviderClass)
            GetClassBroker()->Unregister(&ClassID_TItemIDProvider);
    }
    static IItemIDProvider* RangeOf(TTFTControl& Container) {
        return dynamic_cast<IItemIDProvider*>(Container.GetPropValue<IVAQClass*>(u"ContainerIDProvider"));
    }
    static IPXObject* KeyOf(TTFTControl& Button) {
        IKey* Key = Button.GetKey();
        return Key != nullptr ? Key->AsPXObject() : nullptr;
    }
    // Console A's page "A1": a container (id 3) and a button (id 4) whose key shows that container.
    void FillSource() {
        TTFTView& Page = AddView(u"A1");
        TTFTControl& Container = AddControl(Page, 28, {400, 10, 450, 60}, 3);
        ASSERT_NE(RangeOf(Container), nullptr);
        SourceKey = (Page.GetID() << 16) | 3;
        RangeOf(Container)->SetIDEx(SourceKey, true);
        TTFTControl& Button = AddControl(Page, 2, {0, 0, 40, 40}, 4);
        ASSERT_NE(KeyOf(Button), nullptr);
        KeyOf(Button)->AsPropertyManager()->SetPropValue<uint32_t>(u"ViewContainer", SourceKey);
        SourceRange = RangeOf(Container);
        ASSERT_EQ(KeyOf(Button)->GetItemIDRef(u"ViewContainer"), SourceRange);
        // B's own page takes the source page's id: the imported page gets another.
        auto* Own = dynamic_cast<TTFTView*>(TargetScheme->AddView());
        ASSERT_NE(Own, nullptr);
        Own->SetLabel(u"B1");
        ASSERT_EQ(Own->GetID(), Page.GetID());
    }
    // Console A's pages carried onto B in the given mode and analysed, as the import command prepares them.
    void Carry(TTFTExportData& Data, TTFTImportExportControl& Control, uint32_t Mode = 0) {
        TTFTExportData Source(Console);
        ASSERT_TRUE(Source.Export(nullptr));
        Data.CopyFromExport(Source);
        Data.InitControl(Mode, &Control);
        ASSERT_EQ(Data.Analyse(&Control, nullptr), tftiOK);
        Noting.Calls.clear();
    }
    void CarryAndImport(TTFTExportData& Data, TTFTImportExportControl& Control, uint32_t Mode = 0) {
        Carry(Data, Control, Mode);
        ASSERT_EQ(Data.Import(&Control), 0);
    }
    IItemIDProvider* Find(const char16_t* Scheme, uint32_t Value) {
        const TObjectIDSchema* Schema = FindNamedIDScheme(Scheme);
        return Schema != nullptr ? Register->FindProviderID(Schema, nullptr, &Value) : nullptr;
    }
    std::vector<IItemIDProvider*> Registered(const char16_t* Scheme) {
        std::vector<IItemIDProvider*> Found;
        const TObjectIDSchema* Schema = FindNamedIDScheme(Scheme);
        if (Schema == nullptr)
            return Found;
        TObjectsList List;
        Register->ListProviderIDs(Schema, &List);
        for (const TListObject& Entry : List)
            if (auto* Provider = Entry.GetObject<IItemIDProvider>())
                Found.push_back(Provider);
        return Found;
    }

    TNotingPasses Noting;
    bool OwnProviderClass = false;
    TPXXMLDefinedFactory PreviousFactory = nullptr;
    TBaseDevice* Target = nullptr;
    TTFTScheme* TargetScheme = nullptr;
    IItemRegister* Register = nullptr;
    uint32_t SourceKey = 0;
    IItemIDProvider* SourceRange = nullptr;
};

// Right after the import, before any save: the new page, its controls and its container are found in the project's
// register by their ids, and the button's reference answers the new container, not the source's.
TEST_F(TFTImportPass, ImportedProvidersAreRegisteredAndReferencesAnswerTheTargetAtOnce) {
    FillSource();
    TTFTImportExportControl Control;
    TTFTExportData Data(Target);
    CarryAndImport(Data, Control);
    EXPECT_EQ(Noting.Projects(), std::vector<IBlockObject*>{Target->AsBlockObject()});

    ASSERT_EQ(TargetScheme->GetViews()->Size(), 2u);
    auto* Page = dynamic_cast<TTFTView*>(TargetScheme->GetViews()->GetByIndex(1));
    ASSERT_NE(Page, nullptr);
    auto* Container = dynamic_cast<TTFTControl*>(Page->GetControls()->GetByID(3));
    auto* Button = dynamic_cast<TTFTControl*>(Page->GetControls()->GetByID(4));
    ASSERT_NE(Container, nullptr);
    ASSERT_NE(Button, nullptr);
    const uint32_t NewKey = (Page->GetID() << 16) | 3;
    ASSERT_NE(NewKey, SourceKey);
    ASSERT_NE(RangeOf(*Container), nullptr);
    EXPECT_EQ(RangeOf(*Container)->GetID(), NewKey);

    EXPECT_EQ(Find(u"TFT View", Page->GetID()), Page->GetItemIDProvider());
    EXPECT_EQ(Find(u"Device TFT Container", NewKey), RangeOf(*Container));
    const std::vector<IItemIDProvider*> Elements = Registered(u"TFT Elements");
    for (TTFTControl* Made : {Container, Button}) {
        IItemIDProvider* Own = Made->GetItemIDProvider();
        ASSERT_NE(Own, nullptr);
        EXPECT_TRUE(Own->GetStateFlags().test(ipsRegistered)) << Made->GetID();
        EXPECT_NE(std::find(Elements.begin(), Elements.end(), Own), Elements.end()) << Made->GetID();
    }
    ASSERT_NE(KeyOf(*Button), nullptr);
    EXPECT_EQ(KeyOf(*Button)->AsPropertyManager()->GetPropValue<uint32_t>(u"ViewContainer"), NewKey);
    EXPECT_EQ(KeyOf(*Button)->GetItemIDRef(u"ViewContainer"), RangeOf(*Container));
    EXPECT_NE(KeyOf(*Button)->GetItemIDRef(u"ViewContainer"), SourceRange);
}

// An import whose pages all exist on the target (kept, mode 1) creates nothing: the pass still runs once, and the
// target stays as it was.
TEST_F(TFTImportPass, AnImportThatCreatesNothingRunsThePassOnceAndChangesNothing) {
    FillSource();
    const auto Bytes = [this] { return pxtest::BytesOf(*TargetScheme); };
    const std::vector<uint8_t> Before = Bytes();
    TTFTImportExportControl Control;
    TTFTExportData Data(Target);
    CarryAndImport(Data, Control, 1);
    EXPECT_EQ(Noting.Projects(), std::vector<IBlockObject*>{Target->AsBlockObject()});
    EXPECT_EQ(TargetScheme->GetViews()->Size(), 1u);
    EXPECT_EQ(Bytes(), Before);
}

// A pass that ends in an error is one log line with the console's label and the result's text; the pages stay in and
// the import's result is 0.
TEST_F(TFTImportPass, AFailedPassIsLoggedAndKeepsThePages) {
    FillSource();
    Noting.Forced = bfrCRCFailed;
    vaqtest::TLogCapture Log(0x2006);
    TTFTImportExportControl Control;
    TTFTExportData Data(Target);
    CarryAndImport(Data, Control);
    EXPECT_EQ(TargetScheme->GetViews()->Size(), 2u);
    const std::vector<std::u16string> Lines = Log.With(u"the reference pass ended with");
    ASSERT_EQ(Lines.size(), 1u);
    EXPECT_NE(Lines[0].find(u"Monitor"), std::u16string::npos) << UnicodeString(Lines[0]).ToUtf8();
    EXPECT_NE(Lines[0].find(GetBlockFilterResultText(bfrCRCFailed)), std::u16string::npos);
}

// The import recorded as one undo step (prepared before the step opens, as the import command does) and undone: the
// pages go, and none of their providers stays in the register, nor a reference to their container.
TEST_F(TFTImportPass, UndoingTheImportLeavesNoProviderOfTheRemovedPages) {
    FillSource();
    Bo_ns::IUndoManager* Undo = Target->GetUndoManager();
    ASSERT_NE(Undo, nullptr);
    TTFTImportExportControl Control;
    TTFTExportData Data(Target);
    Carry(Data, Control);
    Undo->BeginEdit();
    ASSERT_EQ(Data.Import(&Control), 0);
    Undo->EndEdit(u"Import TFT Config");
    ASSERT_EQ(TargetScheme->GetViews()->Size(), 2u);
    const uint32_t PageID = TargetScheme->GetViews()->GetByIndex(1)->GetID();
    const uint32_t NewKey = (PageID << 16) | 3;
    ASSERT_NE(Find(u"Device TFT Container", NewKey), nullptr);

    ASSERT_TRUE(Undo->Undo()) << Undo->GetLastError().ToUtf8();
    EXPECT_EQ(TargetScheme->GetViews()->Size(), 1u);
    EXPECT_EQ(Find(u"TFT View", PageID), nullptr);
    EXPECT_EQ(Find(u"Device TFT Container", NewKey), nullptr);
    // Every provider left there belongs to a live object of one of the consoles (providers of a plain number have no
    // owner at all).
    for (const char16_t* Scheme : {u"TFT View", u"TFT Elements", u"Device TFT Container"})
        for (IItemIDProvider* Provider : Registered(Scheme)) {
            IBlockObject* Owner = Provider->GetOwner();
            if (Owner == nullptr)
                continue;
            auto* Object = dynamic_cast<IPXObject*>(Owner);
            ASSERT_NE(Object, nullptr) << UnicodeString(Scheme).ToUtf8();
            IBaseDevice* Device = Object->GetDevice();
            EXPECT_TRUE(Device == Console || Device == Target) << UnicodeString(Scheme).ToUtf8();
        }
    const TObjectIDSchema* Containers = FindNamedIDScheme(u"Device TFT Container");
    ASSERT_NE(Containers, nullptr);
    for (IRegisteredValue* Value : *Register->GetValueRegister(Containers))
        if (auto* Reference = dynamic_cast<IItemIDRefBase*>(Value)) {
            EXPECT_NE(Reference->GetValue(), NewKey);
        }
}

} // namespace

} // namespace tftimportpasstests
