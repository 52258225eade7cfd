// Tests of the wizard's TFT set-up on the wizard console's views and controls: the views of the upper containers, the
// meter controls, the on-air keys' texts and colours, what the search reads back, the view keys' central views and
// the elements tied to the core's state logics.
#include "VAQPXData/Project/tests/Wizard/WizardConsoleTestSupport.h"

#include "Platform/Streams.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQPXData/Base/IDSchemes.h"
#include "VAQPXData/Base/PXSharedTypes.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Intf/ResFileIntf.h"
#include "VAQPXData/TFT/TFTControl.h"
#include "VAQPXData/TFT/TFTView.h"

#include <gtest/gtest.h>

namespace wizardconsoletests {

namespace {

constexpr uint16_t LabelElement = 1;
constexpr uint16_t ButtonElement = 2;
constexpr uint16_t MeterElement = 4;
constexpr uint16_t PictureElement = 27;
constexpr uint16_t ContainerElement = 28;

class WizardTFT : public WizardConsole {
protected:
    void SetUp() override {
        WizardConsole::SetUp();
        BuildConsole(2);
        // The colour codes the keys' colours name.
        Root->UpdateGlobalIDProviders();
        Scheme = Device->GetTFTSchemeObject() != nullptr ? Data_Scheme() : nullptr;
        ASSERT_NE(Scheme, nullptr);
    }
    ITFTScheme* Data_Scheme() { return dynamic_cast<ITFTScheme*>(Device->GetTFTSchemeObject()); }
    TTFTView& AddView() { return *dynamic_cast<TTFTView*>(Scheme->AddView()); }
    static TTFTControl& AddControl(TTFTView& View, uint16_t Type, uint32_t ID) {
        auto* Control = dynamic_cast<TTFTControl*>(View.AddControl(Type, Platform::TRect{0, 0, 10, 10}, -1));
        Control->SetElemType(Type);
        Control->SetID(ID, sidQuiet);
        return *Control;
    }
    // A button whose key has one colour.
    static IKey& AddKey(TTFTView& View, uint32_t ID) {
        IKey* Key = AddControl(View, ButtonElement, ID).GetKey();
        Key->AddColor();
        return *Key;
    }
    static uint32_t Number(TTFTControl& Control, const char16_t* Name) {
        TVAQPropertyData Value;
        return Control.GetPropData(Name, Value) && Value.GetKind() != pdkEmpty ? Value.AsUInt32() : 0xFFFFFFFF;
    }
    static int32_t Signed(TTFTControl& Control, const char16_t* Name) { return Control.GetPropValue<int32_t>(Name); }
    static UnicodeString KeyLabel(IKey& Key) {
        return Key.AsPXObject()->AsPropertyManager()->GetPropText(u"Label", nullptr, u"");
    }
    static TBlockObject* BlockOf(IKey& Key) { return dynamic_cast<TBlockObject*>(Key.AsPXObject()); }
    void SetUnitView(IIOUnit* Unit, uint32_t ViewID) {
        ASSERT_EQ(Unit->GetUnitPXObject()->AsPropertyManager()->SetPropData(u"DefaultView", TVAQPropertyData(ViewID)),
                  prTaken);
    }

    ITFTScheme* Scheme = nullptr;
};

// Each upper container's control in its unit's default view takes the view the wizard chose; a unit missing, a
// control without "ViewID" and the configuring state change nothing.
TEST_F(WizardTFT, TheUpperContainersTakeTheChosenViews) {
    TTFTView& Fader1View = AddView();
    TTFTView& Fader2View = AddView();
    TTFTView& CentralView = AddView();
    TTFTControl& Fader1Box = AddControl(Fader1View, ContainerElement, 5);
    TTFTControl& Fader2Box = AddControl(Fader2View, ContainerElement, 6);
    TTFTControl& CentralBox = AddControl(CentralView, ContainerElement, 7);
    TTFTControl& Meter = AddControl(CentralView, MeterElement, 5);
    SetUnitView(Device->GetIOUnit(5), 1);
    SetUnitView(Device->GetIOUnit(6), 2);
    SetUnitView(Central, 3);
    StartWizard();
    ASSERT_EQ(Data->SetPropData(u"ViewCentralModF1", TVAQPropertyData(uint32_t{2})), prTaken);
    ASSERT_EQ(Data->SetPropData(u"ViewCentralModF2", TVAQPropertyData(uint32_t{3})), prTaken);
    ASSERT_EQ(Data->SetPropData(u"ViewCentralModC", TVAQPropertyData(uint32_t{1})), prTaken);
    EXPECT_EQ(Number(Fader1Box, u"ViewID"), 2u);
    EXPECT_EQ(Number(Fader2Box, u"ViewID"), 3u);
    EXPECT_EQ(Number(CentralBox, u"ViewID"), 1u);

    // Fader module 1 now shows the central view, whose control 5 is a meter: nothing to set.
    SetUnitView(Device->GetIOUnit(5), 3);
    ASSERT_EQ(Data->SetPropData(u"ViewCentralModF1", TVAQPropertyData(uint32_t{1})), prTaken);
    EXPECT_FALSE(Meter.HasProperty(u"ViewID", true));
    EXPECT_EQ(Number(Fader1Box, u"ViewID"), 2u);
    // Without a second fader module, and while configuring.
    Data->GetFaderUnits().pop_back();
    ASSERT_EQ(Data->SetPropData(u"ViewCentralModF2", TVAQPropertyData(uint32_t{1})), prTaken);
    EXPECT_EQ(Number(Fader2Box, u"ViewID"), 3u);
    Data->SetConfiguring(true);
    ASSERT_EQ(Data->SetPropData(u"ViewCentralModC", TVAQPropertyData(uint32_t{2})), prTaken);
    EXPECT_EQ(Number(CentralBox, u"ViewID"), 1u);
}

// Every meter of every view takes the meter settings; a colour index of 0 or above 255 changes nothing, and an element
// of a view's list that is no control ends the walk.
TEST_F(WizardTFT, TheMeterSettingsReachEveryMeterControl) {
    TTFTView& First = AddView();
    TTFTView& Second = AddView();
    TTFTView& NoMeters = AddView();
    TTFTControl& A = AddControl(First, MeterElement, 1);
    TTFTControl& Text = AddControl(First, LabelElement, 2);
    TTFTControl& B = AddControl(First, MeterElement, 3);
    TTFTControl& C = AddControl(Second, MeterElement, 1);
    AddControl(NoMeters, LabelElement, 1);
    StartWizard();
    std::vector<TTFTControl*> Meters = {&A, &B, &C};
    for (uint32_t Colour : {0u, 256u}) {
        Data->SetPropData(u"PPM_ScaleColor", TVAQPropertyData(Colour));
        for (TTFTControl* Meter : Meters)
            EXPECT_EQ(Number(*Meter, u"__color.__color_idx"), 0u) << Colour;
    }
    for (TTFTView* View : {&First, &Second, &NoMeters})
        View->GetPreviewBitmap();
    ASSERT_EQ(Data->SetPropData(u"PPM_ScaleColor", TVAQPropertyData(uint32_t{5})), prTaken);
    for (TTFTControl* Meter : Meters)
        EXPECT_EQ(Number(*Meter, u"__color.__color_idx"), 5u);
    EXPECT_FALSE(Text.HasProperty(u"__color", true));
    EXPECT_FALSE(First.HasPreviewBitmap());
    EXPECT_FALSE(Second.HasPreviewBitmap());
    EXPECT_TRUE(NoMeters.HasPreviewBitmap());

    ASSERT_EQ(Data->SetPropData(u"PPM_Scale", TVAQPropertyData(uint32_t{3})), prTaken);
    vaqtest::TLogCapture Log(0x2005);
    ASSERT_EQ(Data->SetPropData(u"PPM_ZeroOffset", TVAQPropertyData(int32_t{-20})), prTaken);
    ASSERT_EQ(Data->SetPropData(u"PPM_TopRange", TVAQPropertyData(int32_t{12})), prTaken);
    for (TTFTControl* Meter : Meters) {
        EXPECT_EQ(Number(*Meter, u"scale"), 3u);
        EXPECT_EQ(Signed(*Meter, u"ZeroOffset"), -20);
        EXPECT_EQ(Signed(*Meter, u"toprange"), 12);
    }
    EXPECT_EQ(Log.With(u"Wiz::SetPPMZeroOffset - to -20.").size(), 3u);
    EXPECT_EQ(Log.With(u"Wiz::SetPPMTopRange - to 12.").size(), 3u);

    // An element that is no control between the two meters of the first view.
    auto* Controls = dynamic_cast<TPXObjectVec*>(First.GetControls());
    ASSERT_NE(Controls, nullptr);
    auto* Stranger = new TPXObject(Controls, 9, false, 0);
    Controls->InsertElem(1, Stranger, false);
    ASSERT_EQ(Data->SetPropData(u"PPM_Scale", TVAQPropertyData(uint32_t{7})), prTaken);
    EXPECT_EQ(Number(A, u"scale"), 7u);
    EXPECT_EQ(Number(B, u"scale"), 3u);
    EXPECT_EQ(Number(C, u"scale"), 3u);
}

// The on-air display's two keys take the texts and both colours; the search reads them back with the meter, the
// default TFT objects and the talkback settings. The meter's colour is read where the wizard writes it.
TEST_F(WizardTFT, TheOnAirKeysAndTheMeterAreWrittenAndReadBack) {
    AddView();
    TTFTView& Main = AddView();
    TTFTView& OnAir = AddView();
    TTFTControl& State = AddControl(Main, LabelElement, 4);
    TTFTControl& Meter = AddControl(Main, MeterElement, 8);
    IKey& On = AddKey(OnAir, 11);
    IKey& Off = AddKey(OnAir, 12);
    StartWizard();
    ASSERT_EQ(Data->SetPropData(u"TX_TFTOnAirText", TVAQPropertyData(u"ON AIR")), prTaken);
    ASSERT_EQ(Data->SetPropData(u"TX_TFTOffAirText", TVAQPropertyData(u"REHEARSAL")), prTaken);
    EXPECT_EQ(KeyLabel(On), u"ON AIR");
    EXPECT_EQ(KeyLabel(Off), u"REHEARSAL");
    // A change of either colour index writes both keys' first colour.
    ASSERT_EQ(Data->SetPropData(u"TX_TFTOffAirColor.__color_idx", TVAQPropertyData(uint8_t{6})), prTaken);
    ASSERT_EQ(Data->SetPropData(u"TX_TFTOnAirColor.__color_idx", TVAQPropertyData(uint8_t{5})), prTaken);
    EXPECT_EQ(On.GetColor(0), 5u);
    EXPECT_EQ(Off.GetColor(0), 6u);
    Data->SetConfiguring(true);
    ASSERT_EQ(Data->SetPropData(u"TX_TFTOnAirColor.__color_idx", TVAQPropertyData(uint8_t{9})), prTaken);
    Data->SetConfiguring(false);
    EXPECT_EQ(On.GetColor(0), 5u);
    ASSERT_EQ(Data->SetPropData(u"TX_TFTOnAirColor.__color_idx", TVAQPropertyData(uint8_t{5})), prTaken);

    ASSERT_EQ(Data->SetPropData(u"PPM_ScaleColor", TVAQPropertyData(uint32_t{9})), prTaken);
    ASSERT_EQ(Data->SetPropData(u"PPM_Scale", TVAQPropertyData(uint32_t{2})), prTaken);
    ASSERT_EQ(Data->SetPropData(u"PPM_ZeroOffset", TVAQPropertyData(int32_t{-18})), prTaken);
    ASSERT_EQ(Data->SetPropData(u"PPM_TopRange", TVAQPropertyData(int32_t{6})), prTaken);
    ASSERT_EQ(Meter.SetPropData(u"textcolor.__color_idx", TVAQPropertyData(uint8_t{3})), prTaken);
    ASSERT_EQ(Data->SetPropData(u"TalkAttenuation", TVAQPropertyData(uint8_t{4})), prTaken);

    StartWizard();
    EXPECT_EQ(Text(u"TX_TFTOnAirText"), u"ON AIR");
    EXPECT_EQ(Text(u"TX_TFTOffAirText"), u"REHEARSAL");
    EXPECT_EQ(Prop(u"TX_TFTOnAirColor.__color_idx"), 5u);
    EXPECT_EQ(Prop(u"TX_TFTOffAirColor.__color_idx"), 6u);
    EXPECT_EQ(Prop(u"TFT_DefaultMainView"), 2u);
    EXPECT_EQ(Prop(u"TFT_DefaultStateControl"), State.GetID());
    EXPECT_EQ(Prop(u"TFT_DefaultPPMControl"), Meter.GetID());
    EXPECT_EQ(Prop(u"PPM_ScaleColor"), 9u);
    EXPECT_EQ(Prop(u"PPM_Scale"), 2u);
    EXPECT_EQ(Data->GetPropValue<int32_t>(u"PPM_ZeroOffset"), -18);
    EXPECT_EQ(Data->GetPropValue<int32_t>(u"PPM_TopRange"), 6);
}

// The view keys the mode names take their number of central views ("many" is none); a name without its number is
// left alone.
TEST_F(WizardTFT, TheViewKeysTakeTheirCentralViews) {
    TTFTView& View = AddView();
    IKey& KeyA = AddKey(View, 1);
    IKey& KeyB = AddKey(View, 2);
    IKey& KeyC = AddKey(View, 3);
    NameObject(u"KEYA", BlockOf(KeyA));
    NameObject(u"KEYB", BlockOf(KeyB));
    NameObject(u"KEYC", BlockOf(KeyC));
    StartWizard();
    EXPECT_FALSE(TWizardsConfigHelper::ApplyShowViewKeys(nullptr));
    EXPECT_TRUE(TWizardsConfigHelper::ApplyShowViewKeys(Data.get()));
    auto Views = [](IKey& Key) {
        return Key.AsPXObject()->AsPropertyManager()->GetPropValue<uint32_t>(u"CentralViews");
    };
    EXPECT_EQ(Views(KeyA), 3u);
    EXPECT_EQ(Views(KeyB), 0u);
    EXPECT_EQ(Views(KeyC), 7u);
}

// The elements the mode names show the core's state logic of their index; an element without "logic1" and an index
// outside the core's state logics leave the element as it was. A new core type ties them again.
TEST_F(WizardTFT, TheStateElementsShowTheCoresLogics) {
    TTFTView& View = AddView();
    TTFTControl& ElemA = AddControl(View, LabelElement, 1);
    TTFTControl& ElemB = AddControl(View, PictureElement, 2);
    TTFTControl& ElemC = AddControl(View, LabelElement, 3);
    TTFTControl& ElemD = AddControl(View, LabelElement, 4);
    TTFTControl& ElemE = AddControl(View, LabelElement, 5);
    for (auto [Name, Control] : {std::pair{u"ELEMA", &ElemA}, std::pair{u"ELEMB", &ElemB}, std::pair{u"ELEMC", &ElemC},
                                 std::pair{u"ELEMD", &ElemD}, std::pair{u"ELEME", &ElemE}})
        NameObject(Name, Control);
    StartWizard();
    TObjectsList Logics(nullptr, u"Logics");
    ASSERT_EQ(Core->ListPortSignals(TUnitItemAddr(), 0x40000002, &Logics, 0), 2u);
    auto* Second = dynamic_cast<IInputLogic*>(Logics[1].GetEditObject());
    const uint32_t LogicID = Second->AsLogicIDProviding()->GetLogicProvider(0, 0)->GetLogicID();
    ASSERT_NE(LogicID, 0u);
    const std::vector<uint8_t> Before = pxtest::BytesOf(ElemB);
    EXPECT_FALSE(TWizardsConfigHelper::ApplyCoreStateLogics(nullptr));
    EXPECT_TRUE(TWizardsConfigHelper::ApplyCoreStateLogics(Data.get()));
    EXPECT_EQ(Number(ElemA, u"logic1"), LogicID);
    EXPECT_EQ(Number(ElemA, u"ShowCondition"), LogicID);
    EXPECT_EQ(pxtest::BytesOf(ElemB), Before);
    for (TTFTControl* Control : {&ElemC, &ElemD, &ElemE}) {
        EXPECT_EQ(Number(*Control, u"logic1"), 0u);
        EXPECT_EQ(Number(*Control, u"ShowCondition"), 0u);
    }
    ElemA.SetPropData(u"logic1", TVAQPropertyData(uint32_t{0}));
    ASSERT_TRUE(TWizardsConfigHelper::ChangeCoreType(*Data, BigCoreType));
    EXPECT_NE(Number(ElemA, u"logic1"), 0u);
}

// A file type of the project's item register as the hardware definitions give one: PNG pictures up to 64 x 48.
class TPictureFileType : public TPXObject {
public:
    explicit TPictureFileType(IItemRegister* Register) : TPXObject(nullptr, 1, false, 0) {
        const TPXSharedTypes& Types = PXSharedTypes();
        TVAQPropertyInfoTypesEx Props[] = {
            PropHeld(u"FileHeaderID", Types.Text100),
            PropHeld(u"FileExtenstion", Types.Text100),
            PropHeld(u"ImageMaxWidth", ttypUInt32),
            PropHeld(u"ImageMaxHeight", ttypUInt32),
        };
        AddProperties(Props, std::size(Props), FixedPropGroup);
        SetPropValue(u"FileHeaderID", UnicodeString(u"89504e470d0a1a0a"));
        SetPropValue(u"FileExtenstion", UnicodeString(u".png"));
        SetPropValue(u"ImageMaxWidth", uint32_t{64});
        SetPropValue(u"ImageMaxHeight", uint32_t{48});
        FProvider = std::make_unique<TItemIDProvider>(this, nullptr, Register,
                                                      FindNamedIDScheme(u"RessourceFileType", 131), nullptr);
        FProvider->Register();
    }
    ~TPictureFileType() override { FProvider->Unregister(); }

private:
    std::unique_ptr<TItemIDProvider> FProvider;
};

std::vector<uint8_t> Picture(uint8_t Tail) {
    std::vector<uint8_t> Bytes{0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0,  0, 0, 13, 'I', 'H', 'D',
                               'R',  0,    0,    0,    32,   0,    0,    0,    16, 8, 6, 0,  0,   0,   Tail};
    return Bytes;
}

class WizardLogo : public WizardTFT {
protected:
    void SetUp() override {
        WizardTFT::SetUp();
        FileType = std::make_unique<TPictureFileType>(Root->AsIR());
        Store = WizardFileStoreOf(Device);
        ASSERT_NE(Store, nullptr);
        SetWizardMaker(&GetProcessWizardMaker());
        Device->UpdateWizardData();
        SetWizardMaker(nullptr);
        ASSERT_NE(Device->GetWizardData(), nullptr);
    }
    void TearDown() override {
        FileType.reset();
        WizardTFT::TearDown();
    }
    IPXFileRessourceInfo* StoreFile(const std::vector<uint8_t>& Bytes, const char16_t* Label) {
        Platform::TMemoryStream Stream;
        if (!Bytes.empty())
            Stream.Write(Bytes.data(), static_cast<int64_t>(Bytes.size()));
        Stream.SetPosition(0);
        IPXFileRessourceInfo* Entry = nullptr;
        return Store->AddFileFromStream(&Stream, Label, Entry) ? Entry : nullptr;
    }
    static uint32_t IDOf(IPXFileRessourceInfo* File) { return File->AsPXObject()->AsBlockObject()->GetID(); }
    uint32_t DeviceLogo() { return Device->GetPropValue<uint32_t>(u"LogoID"); }

    std::unique_ptr<TPictureFileType> FileType;
    IPXFileManager* Store = nullptr;
};

// The logo is stored again under a key of the device (as given, never a path) once; the device and its logo elements
// show it; a hash no file carries, a stored file of no picture and a hash that is no number change nothing.
TEST_F(WizardLogo, TheLogoIsStoredOnceForTheDeviceAndShownByItsElements) {
    TTFTView& View = AddView();
    TTFTControl& LogoA = AddControl(View, PictureElement, 1);
    TTFTControl& LogoB = AddControl(View, PictureElement, 2);
    NameObject(u"LOGOA", &LogoA);
    NameObject(u"LOGOB", &LogoB);
    IPXFileRessourceInfo* Original = StoreFile(Picture(1), u"../studio/Logo");
    ASSERT_NE(Original, nullptr);
    const uint32_t Hash = Original->GetHash();
    ASSERT_NE(Hash, 0u);
    EXPECT_EQ(StoreFile({}, u"Empty"), nullptr);
    EXPECT_EQ(StoreFile({'G', 'I', 'F', '8', '9', 'a'}, u"NoPicture"), nullptr);

    const std::vector<uint8_t> Before = DeviceBytes();
    TWizardsConfigHelper::ApplyWizardLogo(Device, Hash + 1);
    EXPECT_EQ(DeviceBytes(), Before);
    TWizardsConfigHelper::ApplyWizardLogo(nullptr, Hash);

    TWizardsConfigHelper::ApplyWizardLogo(Device, Hash);
    const std::vector<IPXFileRessourceInfo*> Found = Store->FindFilesByHash(Hash);
    ASSERT_EQ(Found.size(), 2u);
    IPXFileRessourceInfo* Copy = Found[1];
    EXPECT_EQ(Copy->GetFileLabel(), u"../studio/Logo_64");
    const uint32_t CopyID = IDOf(Copy);
    EXPECT_EQ(DeviceLogo(), CopyID);
    EXPECT_EQ(Number(LogoA, u"Image"), CopyID);
    EXPECT_EQ(Number(LogoB, u"Image"), CopyID);
    TWizardData* Wizard = TWizardData::Of(Device->GetWizardData());
    EXPECT_EQ(Wizard->GetPropValue<uint32_t>(u"LogoID"), CopyID);
    // Again: no second copy.
    TWizardsConfigHelper::ApplyWizardLogo(Device, Hash);
    EXPECT_EQ(Store->FindFilesByHash(Hash).size(), 2u);

    // The base configuration's hash names the first stored file of it.
    for (TTFTControl* Logo : {&LogoA, &LogoB})
        Logo->SetPropData(u"Image", TVAQPropertyData(uint32_t{0}));
    const std::vector<uint8_t> Cleared = DeviceBytes();
    for (const char16_t* Text : {u"", u"12x", u"99999999999"})
        Wizard->SetLogoHash(Text);
    Wizard->SetLogoHash(UnicodeString::FromUtf8(std::to_string(Hash + 1)));
    EXPECT_EQ(DeviceBytes(), Cleared);
    Wizard->SetLogoHash(UnicodeString::FromUtf8(std::to_string(Hash)));
    EXPECT_EQ(Number(LogoA, u"Image"), IDOf(Original));
    EXPECT_EQ(DeviceLogo(), IDOf(Original));
}

// The device's "LogoID" leads to the stored file through the project's file items, so the logo's hash is found.
TEST_F(WizardLogo, TheDevicesLogoLeadsToTheStoredFileAndItsHash) {
    IPXFileRessourceInfo* Original = StoreFile(Picture(1), u"Logo");
    ASSERT_NE(Original, nullptr);
    const uint32_t Hash = Original->GetHash();
    TWizardsConfigHelper::ApplyWizardLogo(Device, Hash);
    ASSERT_NE(DeviceLogo(), 0u);
    IPXObject* Logo = Device->GetReferencedObject(u"LogoID");
    ASSERT_NE(Logo, nullptr) << "the logo's id leads nowhere";
    EXPECT_EQ(Logo->AsBlockObject()->GetID(), DeviceLogo());
    EXPECT_EQ(Logo->AsPropertyManager()->GetPropValue<uint32_t>(u"Hash"), Hash);
}

} // namespace

} // namespace wizardconsoletests
