// Tests of the TFT scheme, container types, views and flexible key positions: the console's scheme, views added and
// deleted with undo, container-type numbering and rules, the click order, copies and the preview picture.
#include "VAQPXData/Project/tests/TFT/TFTTestSupport.h"

#include "TestSupport/TestWatchdog.h"
#include "VAQPXData/Keys/KeyCarrierAssistant.h"

#include <atomic>
#include <thread>

namespace tfttest {

namespace {

class TFTModel : public TFTTest {};

TEST_F(TFTModel, ConsoleHasItsSchemeWithDefaults) {
    EXPECT_EQ(Scheme->GetID(), 15u);
    const char16_t* Days[] = {u"sun", u"mon", u"tue", u"wed", u"thu", u"fri", u"sat"};
    const char16_t* Defaults[] = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
    for (size_t Day = 0; Day < 7; ++Day)
        EXPECT_EQ(Scheme->GetPropText(Days[Day], nullptr, u""), UnicodeString(Defaults[Day]));
    EXPECT_TRUE(Scheme->HasProperty(u"DATEFORMAT", false));
    EXPECT_TRUE(Scheme->HasProperty(u"CLOCKFORMAT", false));
    EXPECT_EQ(Scheme->CountViewsOfType(1), 0);
}

TEST_F(TFTModel, ViewsAreAddedAndDeletedWithUndoSteps) {
    Root->GetUndoManager()->BeginEdit();
    TTFTView& First = AddView();
    EXPECT_NE(LastStepCaptions().find(u"Add TFT View"), std::u16string::npos);
    Root->GetUndoManager()->EndEdit(u"add");
    TTFTView& Second = AddView();
    EXPECT_NE(First.GetID(), Second.GetID());
    EXPECT_NE(First.GetID(), 0u);
    EXPECT_EQ(Console->GetTFTView(Second.GetID()), static_cast<IPXObject*>(&Second));
    EXPECT_EQ(Console->GetTFTView(200), nullptr);

    Second.SetPropValue<uint32_t>(u"viewtype", 255);
    EXPECT_EQ(Scheme->CountViewsOfType(255), 1);

    const uint32_t Gone = First.GetID();
    Root->GetUndoManager()->BeginEdit();
    Scheme->DeleteView(static_cast<int32_t>(Gone));
    EXPECT_NE(LastStepCaptions().find(u"Delete TFT View"), std::u16string::npos);
    Root->GetUndoManager()->EndEdit(u"delete");
    EXPECT_EQ(Scheme->GetViewCount(), 1u);
    Scheme->DeleteView(4000);
    Scheme->DeleteView(-1);
    EXPECT_EQ(Scheme->GetViewCount(), 1u);
    EXPECT_TRUE(IsViewOfType(&Second, 255));
    EXPECT_FALSE(IsViewOfType(Scheme, 255));
}

TEST_F(TFTModel, ContainerTypesAreNumberedFoundAndForced) {
    ITFTContainerType* A = Scheme->FindOrAddContainerType(0, 1, false);
    ASSERT_NE(A, nullptr);
    auto* AObject = dynamic_cast<TTFTContainerType*>(A);
    EXPECT_EQ(AObject->GetID(), 1u);
    EXPECT_EQ(Number(AObject, u"Width"), 250u);
    EXPECT_EQ(Number(AObject, u"Height"), 250u);
    EXPECT_EQ(Scheme->FindOrAddContainerType(0, 1, false), A);
    ITFTContainerType* B = Scheme->FindOrAddContainerType(0, 1, true);
    ASSERT_NE(B, nullptr);
    EXPECT_NE(B, A);
    EXPECT_EQ(dynamic_cast<TTFTContainerType*>(B)->GetID(), 2u);
    EXPECT_TRUE(IsSameContainerType(AObject, B));
    dynamic_cast<TTFTContainerType*>(B)->SetPropValue<uint32_t>(u"Width", 300);
    EXPECT_FALSE(IsSameContainerType(AObject, B));
    EXPECT_FALSE(IsSameContainerType(Scheme, B));

    // The label takes at most 48 characters.
    AObject->SetPropData(u"Label", TVAQPropertyData(UnicodeString(std::u16string(60, u'x'))));
    EXPECT_LE(AObject->GetPropText(u"Label", nullptr, u"").size(), 48u);

    // A deleted type leaves its id free for the next one.
    Scheme->GetContainerTypes()->Delete(AObject);
    ITFTContainerType* C = Scheme->FindOrAddContainerType(0, 1, true);
    EXPECT_EQ(dynamic_cast<TTFTContainerType*>(C)->GetID(), 1u);
}

TEST_F(TFTModel, DeletingATypeDeletesItsViewsWithUndoSteps) {
    auto* Type = dynamic_cast<TTFTContainerType*>(Scheme->FindOrAddContainerType(0, 1, true));
    ASSERT_NE(Type, nullptr);
    EXPECT_EQ(Number(Type, u"CntSubviews"), 0u);
    for (int I = 0; I < 3; ++I)
        AddView().SetPropValue<uint32_t>(u"viewtype", Type->GetID());
    TTFTView& Other = AddView();
    Other.SetPropValue<uint32_t>(u"viewtype", 255);
    EXPECT_EQ(Number(Type, u"CntSubviews"), 3u);
    EXPECT_EQ(Type->ListUsingViews(nullptr), 3);
    EXPECT_NE(Type->GetFirstUsingView(), nullptr);

    Root->GetUndoManager()->BeginEdit();
    Scheme->GetContainerTypes()->Delete(Type);
    std::u16string Captions = LastStepCaptions();
    Root->GetUndoManager()->EndEdit(u"delete type");
    size_t Steps = 0;
    for (size_t At = Captions.find(u"Delete TFT View"); At != std::u16string::npos;
         At = Captions.find(u"Delete TFT View", At + 1))
        ++Steps;
    EXPECT_EQ(Steps, 3u);
    EXPECT_EQ(Scheme->GetViewCount(), 1u);
    EXPECT_EQ(Scheme->GetContainerTypes()->Size(), 0u);
}

TEST_F(TFTModel, PagesTakeTheRasterOfTheirType) {
    auto* Type = dynamic_cast<TTFTContainerType*>(Scheme->FindOrAddContainerType(0, 1, true));
    ASSERT_NE(Type, nullptr);
    TTFTView& View = AddView();
    View.SetPropValue<uint32_t>(u"viewtype", Type->GetID());
    EXPECT_EQ(View.GetWidth(), 250);
    EXPECT_EQ(View.GetHeight(), 250);
    // A raster other than that of the size's record: Size 0, or 11 when larger than the record of Size 0; the pages
    // follow the type's raster.
    Type->SetPropValue<uint32_t>(u"Width", 320);
    EXPECT_EQ(Number(Type, u"Size"), 11u);
    EXPECT_EQ(View.GetWidth(), 320);
    View.SetPropValue<uint32_t>(u"viewtype", 255);
    View.UpdateSize();
    EXPECT_EQ(View.GetWidth(), 320) << "an untyped page without a design record keeps its size";
}

TEST_F(TFTModel, IntentionChangesOnlyWhileNothingRefersToTheType) {
    auto* Type = dynamic_cast<TTFTContainerType*>(Scheme->FindOrAddContainerType(0, 1, true));
    ASSERT_NE(Type, nullptr);
    const uint32_t Before = Number(Type, u"Intention");
    TTFTView& View = AddView();
    View.SetPropValue<uint32_t>(u"viewtype", Type->GetID());
    Type->SetPropValue<uint32_t>(u"Intention", Before + 1);
    EXPECT_EQ(Number(Type, u"Intention"), Before) << "a view refers to the type";
    Scheme->DeleteView(static_cast<int32_t>(View.GetID()));
    Type->SetPropValue<uint32_t>(u"Size", 11);
    Type->SetPropValue<uint32_t>(u"Intention", Before + 1);
    EXPECT_EQ(Number(Type, u"Intention"), Before + 1);
    EXPECT_EQ(Number(Type, u"Size"), 0u);
}

TEST_F(TFTModel, IntentionStaysWhileAMixerRefersToTheType) {
    auto* Type = dynamic_cast<TTFTContainerType*>(Scheme->FindOrAddContainerType(0, 1, true));
    ASSERT_NE(Type, nullptr);
    const uint32_t Before = Number(Type, u"Intention");
    IVirtualMixer* Mixer = Console->AddVirtualMixer();
    ASSERT_NE(Mixer, nullptr);
    auto* Props = dynamic_cast<IVAQPropertyManager*>(Mixer->AsMixerBlockObject());
    ASSERT_NE(Props, nullptr);
    Props->SetPropValue<uint32_t>(u"DefaultFaderViewType", Type->GetID());
    ASSERT_EQ(Props->GetPropValue<uint32_t>(u"DefaultFaderViewType"), Type->GetID());
    Type->SetPropValue<uint32_t>(u"Intention", Before + 1);
    EXPECT_EQ(Number(Type, u"Intention"), Before) << "a mixer refers to the type";
    Props->SetPropValue<uint32_t>(u"DefaultFaderViewType", 255);
    // An assistant page that shows the type.
    TKeyCarrierAssistantPage Page(Console, 0);
    Page.SetPropValue<uint32_t>(u"ContainerTypeID", Type->GetID());
    ASSERT_EQ(Number(&Page, u"ContainerTypeID"), Type->GetID());
    Type->SetPropValue<uint32_t>(u"Intention", Before + 1);
    EXPECT_EQ(Number(Type, u"Intention"), Before) << "a page refers to the type";
}

TEST_F(TFTModel, ClickOrderTogglesAsThePartSays) {
    TTFTView& View = AddView();
    TTestControl& A = AddControl(View, 1, 1, {0, 0, 10, 10});
    TTestControl& B = AddControl(View, 2, 1, {20, 0, 30, 10});
    TTestControl& C = AddControl(View, 3, 1, {40, 0, 50, 10});
    EXPECT_FALSE(View.ToggleClickOrder(nullptr));
    for (TTestControl* Control : {&A, &B, &C})
        EXPECT_TRUE(View.ToggleClickOrder(Control));
    EXPECT_EQ(View.GetClickCount(), 3);
    EXPECT_EQ(View.GetClickOrderPositions(), (std::vector<uint16_t>{0, 1, 2}));
    View.ToggleClickOrder(&B); // the middle one: unchanged
    EXPECT_EQ(View.GetClickCount(), 3);
    View.ToggleClickOrder(&C); // the last one leaves
    EXPECT_EQ(View.GetClickCount(), 2);
    EXPECT_FALSE(C.HasProperty(u"ClickOrderID", false));
    EXPECT_EQ(View.GetClickOrderPositions(), (std::vector<uint16_t>{0, 1}));
    // Two controls with one number: the later one wins.
    C.SetPropValue<uint32_t>(u"ClickOrderID", 0);
    View.ToggleClickOrder(&C);
    B.SetPropValue<uint32_t>(u"ClickOrderID", 3);
    View.ToggleClickOrder(&A);
    EXPECT_EQ(View.GetClickOrderPositions(), (std::vector<uint16_t>{0, 2}));
    View.ClearClickOrder();
    EXPECT_EQ(View.GetClickCount(), 0);
    View.ToggleClickOrder(&B);
    EXPECT_EQ(Number(&B, u"ClickOrderID"), 1u);
}

TEST_F(TFTModel, CopySkipsContainersOnlyFromAnUntypedPage) {
    auto* Type = dynamic_cast<TTFTContainerType*>(Scheme->FindOrAddContainerType(0, 1, true));
    TTFTView& Source = AddView();
    Source.SetPropValue<uint32_t>(u"viewtype", 255);
    AddControl(Source, 1, 1, {0, 0, 10, 10});
    AddControl(Source, 2, TFTContainerElemType, {20, 0, 30, 10});
    AddControl(Source, 3, 2, {40, 0, 50, 10});
    TTFTView& Typed = AddView();
    Typed.SetPropValue<uint32_t>(u"viewtype", Type->GetID());
    TTFTView& Untyped = AddView();
    Untyped.SetPropValue<uint32_t>(u"viewtype", 255);
    EXPECT_EQ(Typed.CopyPropertiesFrom(&Source), 1);
    EXPECT_EQ(Untyped.CopyPropertiesFrom(&Source), 1);
    auto Types = [](TTFTView& View) {
        std::vector<uint16_t> List;
        for (uint32_t I = 0; I < View.GetControls()->Size(); ++I)
            List.push_back(dynamic_cast<ITFTControl*>(View.GetControls()->GetByIndex(I))->GetElemType());
        return List;
    };
    EXPECT_EQ(Types(Typed), (std::vector<uint16_t>{1, 2}));
    EXPECT_EQ(Types(Untyped), (std::vector<uint16_t>{1, 28, 2}));
    EXPECT_EQ(Typed.CopyPropertiesFrom(Scheme), 0);
}

TEST_F(TFTModel, PageKeyCarrierCountsForIntentionTrue) {
    auto* Central = dynamic_cast<TTFTContainerType*>(Scheme->FindOrAddContainerType(0, 1, true));
    auto* Fader = dynamic_cast<TTFTContainerType*>(Scheme->FindOrAddContainerType(0, 0, true));
    ASSERT_NE(Central, nullptr);
    ASSERT_NE(Fader, nullptr);
    Fader->SetPropValue<uint32_t>(u"Intention", 0);
    const uint32_t Before = Console->CountKeyCarriers(255);
    TTFTView& View = AddView();
    View.SetPropValue<uint32_t>(u"viewtype", Central->GetID());
    EXPECT_EQ(View.GetViewTypeIntention(), Number(Central, u"Intention"));
    const uint32_t WithCentral = Console->CountKeyCarriers(255);
    View.SetPropValue<uint32_t>(u"viewtype", Fader->GetID());
    EXPECT_EQ(View.GetViewTypeIntention(), 0u);
    EXPECT_EQ(Console->CountKeyCarriers(255), Before);
    EXPECT_EQ(WithCentral, Number(Central, u"Intention") != 0 ? Before + 1 : Before);
}

TEST_F(TFTModel, PreviewPictureSurvivesInvalidationWhileHeld) {
    TTFTView& View = AddView();
    std::shared_ptr<const Platform::TBitmap> Held = View.GetPreviewBitmap();
    ASSERT_NE(Held, nullptr);
    EXPECT_EQ(View.GetPreviewBitmap(), Held);
    View.InvalidatePreview();
    EXPECT_FALSE(View.HasPreviewBitmap());
    EXPECT_EQ(Held->Width(), 500);
    EXPECT_NE(View.GetPreviewBitmap(), Held);

    vaqtest::TWatchdog Watchdog(std::chrono::seconds(60));
    std::atomic<bool> Stop{false};
    std::thread Drawer([&] {
        uint64_t Sum = 0;
        while (!Stop.load()) {
            std::shared_ptr<const Platform::TBitmap> Picture = View.GetPreviewBitmap();
            for (int32_t Y = 0; Y < Picture->Height(); Y += 50)
                Sum += Picture->Pixel(Y, Y);
        }
        (void)Sum;
    });
    for (int I = 0; I < 2000; ++I)
        View.InvalidatePreview();
    Stop = true;
    Drawer.join();
}

TEST_F(TFTModel, PagesShowingEachOtherEndTheInvalidation) {
    TTFTView& A = AddView();
    TTFTView& B = AddView();
    // A container on each page shows the other page, and one on A shows A itself.
    TTestControl& OnA = AddControl(A, 1, TFTContainerElemType, {0, 0, 10, 10});
    TTestControl& OnB = AddControl(B, 1, TFTContainerElemType, {0, 0, 10, 10});
    TTestControl& Self = AddControl(A, 2, TFTContainerElemType, {20, 0, 30, 10});
    for (auto [Control, Target] : {std::pair{&OnA, &B}, std::pair{&OnB, &A}, std::pair{&Self, &A}}) {
        TVAQPropertyInfoTypesEx Info = PropHeld(u"ViewContainer", TFTNamedType(*Control, u"PX5_TFT_VIEW", *ttypUInt8));
        Control->AddDynaProp(Info, FixedPropGroup);
        Control->SetPropValue<uint32_t>(u"ViewContainer", Target->GetID());
    }
    A.GetPreviewBitmap();
    B.GetPreviewBitmap();
    vaqtest::TWatchdog Watchdog(std::chrono::seconds(60));
    A.InvalidatePreview();
    EXPECT_FALSE(A.HasPreviewBitmap());
    if (Number(&OnA, u"ViewContainer") == B.GetID()) {
        EXPECT_FALSE(B.HasPreviewBitmap()) << "B shows A in a container";
    }
}

TTFTFlexKeyPosInfo& AddInfo(TTFTView& View, uint32_t Position) {
    auto* Info = dynamic_cast<TTFTFlexKeyPosInfo*>(View.GetFlexKeyPosInfos()->Add(InvalidIndex));
    if (Info == nullptr)
        throw std::runtime_error("no info made");
    Info->SetID(Position, 0);
    return *Info;
}

TEST_F(TFTModel, AnElementHoldsOnePositionAndAContainerMany) {
    TTFTView& View = AddView();
    AddControl(View, 7, 1, {0, 0, 10, 10});
    AddControl(View, 9, TFTContainerElemType, {20, 0, 30, 10});
    TTFTFlexKeyPosInfo& First = AddInfo(View, 0);
    TTFTFlexKeyPosInfo& Second = AddInfo(View, 1);
    TTFTFlexKeyPosInfo& Third = AddInfo(View, 2);
    EXPECT_EQ(Number(&First, u"FlexKeySubIdx"), 65534u);
    EXPECT_EQ(First.GetView(), static_cast<ITFTView*>(&View));
    First.SetPropValue<uint32_t>(u"TftElemID", 7);
    ASSERT_EQ(Number(&First, u"TftElemID"), 7u);
    First.SetPropValue<uint32_t>(u"FlexKeySubIdx", 3);
    Third.SetPropValue<uint32_t>(u"TftElemID", 7);
    EXPECT_EQ(Number(&First, u"TftElemID"), 0u) << "element 7 moves from position 0 to 2";
    EXPECT_EQ(Number(&First, u"FlexKeySubIdx"), 65534u);
    EXPECT_EQ(Number(&Third, u"TftElemID"), 7u);
    // A container may stand at several positions.
    First.SetPropValue<uint32_t>(u"TftElemID", 9);
    Second.SetPropValue<uint32_t>(u"TftElemID", 9);
    EXPECT_EQ(Number(&First, u"TftElemID"), 9u);
    EXPECT_EQ(Number(&Second, u"TftElemID"), 9u);

    EXPECT_FALSE(View.DeleteFlexKeyPosInfo(2)) << "position 2 still names an element";
    EXPECT_FALSE(View.DeleteFlexKeyPosInfo(5));
    Third.SetPropValue<uint32_t>(u"TftElemID", 0);
    EXPECT_TRUE(View.CanDeleteFlexKeyPosInfo(2));
    Root->GetUndoManager()->BeginEdit();
    EXPECT_TRUE(View.DeleteFlexKeyPosInfo(2));
    EXPECT_NE(LastStepCaptions().find(u"Delete Flexible Key Pos Info"), std::u16string::npos);
    Root->GetUndoManager()->EndEdit(u"delete info");
    EXPECT_EQ(View.GetFlexKeyPosInfos()->Size(), 2u);
}

TEST_F(TFTModel, OldButtonReferencesBecomePositionInfos) {
    TTFTView& View = AddView();
    for (uint32_t ID : {7u, 8u, 9u})
        AddControl(View, ID, 1, {0, 0, 10, 10});
    TPXFlexKeyPosButtonRefs* Refs = View.GetFlexKeyPosButtonRefs();
    ASSERT_NE(Refs, nullptr);
    View.ConvertFlexKeyPositions();
    EXPECT_EQ(View.GetFlexKeyPosInfos()->Size(), 0u) << "no button references, no infos";
    const uint32_t Values[] = {7, 8, 0, 9};
    Refs->AddDynaPropGroup(u"FlexKeyPosButtonRefs", 7);
    for (uint32_t Index = 0; Index < 4; ++Index) {
        TVAQPropertyInfoTypesEx Info =
            PropHeld(UnicodeString(u"Button") + UnicodeString(std::u16string(1, char16_t(u'0' + Index))),
                     TFTNamedType(*Refs, u"PX5_TFT_CONTROL_FLEXKEY", *ttypUInt16));
        Refs->AddDynaProp(Info, u"FlexKeyPosButtonRefs");
    }
    for (uint32_t Index = 0; Index < 4; ++Index) {
        TVAQPropertyRef Property = Refs->GetDynaPropByOrder(Index, u"FlexKeyPosButtonRefs");
        ASSERT_TRUE(Property.IsValid());
        Property->SetValue(TVAQPropertyData(static_cast<unsigned int>(Values[Index])));
    }
    View.ConvertFlexKeyPositions();
    std::vector<uint32_t> Positions;
    for (uint32_t Index = 0; Index < View.GetFlexKeyPosInfos()->Size(); ++Index)
        Positions.push_back(View.GetFlexKeyPosInfos()->GetByIndex(Index)->GetID());
    EXPECT_EQ(Positions, (std::vector<uint32_t>{0, 1, 3}));
}

} // namespace

} // namespace tfttest
