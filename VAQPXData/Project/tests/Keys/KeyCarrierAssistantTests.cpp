// Tests of the TFT key-carrier assistant on a real unit of a console with its TFT scheme: setup from a view assistant
// of the hardware definitions, pages and linked controls, the active view, assisted keys, encoders and the stream.
#include "VAQPXData/Project/tests/Keys/KeysTestSupport.h"
#include "VAQPXData/Project/tests/TFT/TFTControlTestSupport.h"

#include "HWDB/Views/HWViewAssistant.h"
#include "TestSupport/RecordingFilter.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/JSON/JSONFilter.h"
#include "VAQData/Filters/XML/XMLFilter.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Keys/KeyCarrierAssistant.h"
#include "VAQPXData/Logic/VAQParserSeams.h"

#include <type_traits>

namespace keycarrierassistanttests {

namespace {

using namespace tfttest;

constexpr uint32_t AssistantNumber = 7;

// Three page templates (1 to 3) with a container element, key elements of link ids 0 and 1, an encoder element of
// link id 0 and one element not marked for creation; a container template (4); four assisted keys (5 and 6 on the
// key elements, 7 on a link id no element has, 8 unset), and the linked-control lists of page 1.
// An assistant of broken data: list entries that do not evaluate, lie outside 0 to 65535, name missing templates or
// repeat one; linked-control entries of every malformed shape and 10,000 of them; texts that do not parse, name
// unknown properties or fill 64 KiB; an unknown element type; an unset link id.
std::string BadAssistant() {
    std::string Many;
    for (int Index = 0; Index < 10000; ++Index)
        Many += "PAGE1.TFTCONTROL2.NOSUCH" + std::to_string(Index) + ";";
    const std::string Long(65536, 'x');
    return "<VIEWASSISTANT id=\"8\" name=\"Broken\">"
           "<RELATION key=\"page_templates\" terms=\"1,NOTANUMBER,-3,70000,1,2,9\"/>"
           "<RELATION key=\"container_templates\" terms=\"9,-1\"/>"
           "<RELATION key=\"container_viewtype\" terms=\"$$$:,NoSuchProperty: 1\"/>"
           "<RELATION key=\"PAGE1_CONTROL_COLORS\" terms=\"a;a.b;..;a..b;PAGE1..ButtonID;;" +
           Many +
           "\"/>"
           "<VIEWTEMPLATE viewname=\"One\" viewtype=\"1\" designtype=\"0\" color=\"1\">"
           "<VIEWELEMENT type=\"2\" linkid=\"0\" autoadd=\"1\" config=\"$ButtonID: (((\"/>"
           "<VIEWELEMENT type=\"2\" linkid=\"2147483642\" autoadd=\"1\" config=\"" +
           Long +
           "\"/>"
           "<VIEWELEMENT type=\"93\" linkid=\"1\" autoadd=\"1\"/>"
           "<VIEWELEMENT type=\"11\" linkid=\"0\" autoadd=\"0\" config=\"$NoSuchProperty: 4\"/>"
           "</VIEWTEMPLATE>"
           "<VIEWTEMPLATE viewname=\"Two\" viewtype=\"77\" designtype=\"0\" color=\"2\">"
           "<VIEWELEMENT type=\"2\" linkid=\"0\" autoadd=\"1\"/></VIEWTEMPLATE>"
           "<KEY ID=\"5\" linkid=\"0\" config=\"$Nothing: ((\"/>"
           "<KEY ID=\"6\" linkid=\"2147483642\" config=\"" +
           Long +
           "\"/>"
           "</VIEWASSISTANT>";
}

std::string AssistantDefinitions() {
    auto Page = [](const char* Name, int Color) {
        return std::string("<VIEWTEMPLATE viewname=\"") + Name + "\" viewtype=\"1\" designtype=\"0\" color=\"" +
               std::to_string(Color) +
               "\">"
               "<VIEWELEMENT type=\"28\" linkid=\"0\" autoadd=\"1\"/>"
               "<VIEWELEMENT type=\"2\" linkid=\"0\" autoadd=\"1\" config=\"$ButtonID: 41\"/>"
               "<VIEWELEMENT type=\"2\" linkid=\"1\" autoadd=\"1\"/>"
               "<VIEWELEMENT type=\"11\" linkid=\"0\" autoadd=\"0\" config=\"$ZLevel: 3\"/>"
               "<VIEWELEMENT type=\"1\" linkid=\"5\" autoadd=\"0\"/>"
               "<VIEWELEMENT type=\"11\" linkid=\"1\" autoadd=\"0\"/>"
               "</VIEWTEMPLATE>";
    };
    return "<HARDWARE><VIEWASSISTANTS><VIEWASSISTANT id=\"7\" name=\"Tft test\">"
           "<RELATION key=\"page_templates\" terms=\"1,2,3\"/>"
           "<RELATION key=\"container_templates\" terms=\"4\"/>"
           "<RELATION key=\"PAGE1_CONTROL_COLORS\" "
           "terms=\"PAGE9.TFTCONTROL2.ButtonID;PAGE1.TFTCONTROL99.ButtonID;PAGE2.TFTCONTROL2.ButtonID\"/>"
           "<RELATION key=\"PAGE1_CONTROL_LABEL\" terms=\"PAGE1.TFTCONTROL2.KeyData.Label\"/>" +
           Page("Intro", 4) + Page("Mix", 5) + Page("", 6) +
           "<VIEWTEMPLATE viewname=\"Centre\" viewtype=\"1\" designtype=\"0\" color=\"0\">"
           "<VIEWELEMENT type=\"1\" linkid=\"0\" autoadd=\"1\"/></VIEWTEMPLATE>"
           "<KEY ID=\"5\" linkid=\"0\" configlocked=\"2\" config=\"$FontOptions: 3\"/>"
           "<KEY ID=\"6\" linkid=\"1\"/>"
           "<KEY ID=\"7\" linkid=\"9\"/>"
           "<KEY ID=\"8\"/>"
           "</VIEWASSISTANT>" +
           BadAssistant() + "</VIEWASSISTANTS></HARDWARE>";
}

class KeyCarrierAssistant : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        Table.Values[u"RESOURCE.MAX_LOGIC_PROVIDER_IDS_PER_DEVICE"] = 4000;
        Table.Values[u"RESOURCE.DEFAULTASSISTANT"] = AssistantNumber;
        // The real unit, control and key classes.
        GetClassBroker()->Unregister(UnitClass);
        GetClassBroker()->Register(UnitClass, &TIOUnit::Create, "Pxd_ns::TIOUnit");
        GetClassBroker()->Unregister(FindPXClassID("TTFTControl"));
        GetClassBroker()->Register(FindPXClassID("TTFTControl"), &TTFTControl::Create, "Pxd_ns::TTFTControl");
        Hwinfo_ns::RegisterHWInfoTypes();
        if (!GetClassBroker()->IsRegistered(&ClassID_TBVarString2)) {
            GetClassBroker()->Register(&ClassID_TBVarString2, &TBVarString2::Create, "Bo_ns::TBVarString2",
                                       &TBVarString2::TypeHook);
            OwnStrings = true;
        }
        // The hardware of the control tests, with the key classes, an encoder element type and the assistant.
        vaqtest::THWDefinitions Files = TFTControlHardware();
        std::string Keys = keystest::KeyClasses;
        const std::string Info = "<INFO Version=\"0x0A000000\"/>";
        Keys.replace(Keys.find(Info), Info.size(), "");
        Files["keys.xml"] = Keys;
        // The button's key, as the program's button class has it.
        std::string& Classes = Files["classes.xml"];
        const std::string ButtonID = "<PROPERTY name=\"ButtonID\"";
        Classes.insert(Classes.find(ButtonID), "<PROPERTY name=\"KeyData\" type=\"PX5_KEY\" Value=\"\"/>");
        Files["assistant.xml"] = AssistantDefinitions();
        Files["encoder.xml"] = "<HARDWARE><DEFINES>"
                               "<DEFINE type=\"TFT_ELEMENT_TYPE\" Name=\"Encoder\" Value=\"11\"/>"
                               "<DEFINE type=\"TFT_ELEMENT_TYPES\" Name=\"TFT_ELEMENT_TYPE.Encoder\" Value=\"11\"/>"
                               "</DEFINES><XMLCLASS classname=\"TFT_ELEMENT_TYPE.Encoder\"><SUBBLOCK ID=\"1\" "
                               "name=\"Values\"><PROPERTY name=\"ElemType\" type=\"UINT\" Value=\"11\"/>"
                               "</SUBBLOCK></XMLCLASS></HARDWARE>";
        std::string& Master = Files["master.xml"];
        Master.insert(Master.rfind("</HARDWARE>"),
                      "<include>keys.xml</include><include>encoder.xml</include><include>assistant.xml</include>");
        ASSERT_TRUE(Hardware->Import(Files));
        SetHWDBPort(GetProcessHWDBPort());
        PreviousFactory = SetXMLDefinedFactory(&MakeVAQXMLDefined);
        PreviousEngine = SetXMLExpressionEngine(Vaqparser::GetProcessExpressionEngine());
        MakeProject();
    }
    // A new project with the console and its unit 3 (of no part type yet).
    void MakeProject() {
        Root.reset();
        Root = std::make_unique<TPXProject>(nullptr, 2, nullptr);
        Root->UpdateGlobalIDProviders();
        Console = AddDevice(13, 5);
        if (Console->GetTFTSchemeObject() == nullptr)
            Console->CreateConsoleChildren();
        Scheme = dynamic_cast<TTFTScheme*>(Console->GetTFTSchemeObject());
        ASSERT_NE(Scheme, nullptr);
        ASSERT_NE(Console->AddVirtualMixer(), nullptr);
        Unit = new TIOUnit(Console->GetIOUnits());
        Console->GetIOUnits()->InsertElem(InvalidIndex, Unit, false);
        Unit->SetID(3, sidQuiet);
        Unit->SetMixerIDRaw(0);
    }
    void TearDown() override {
        Root.reset();
        SetXMLExpressionEngine(PreviousEngine);
        SetXMLDefinedFactory(PreviousFactory);
        SetHWDBPort(&HWDB);
        GetClassBroker()->Unregister(FindPXClassID("TTFTControl"));
        Hardware.reset();
        if (OwnStrings)
            GetClassBroker()->Unregister(&ClassID_TBVarString2);
        DeviceTest::TearDown();
    }

    TKeyCarrierAssistant* MakeAssistant(uint32_t Flags = 0x2) {
        if (!Unit->SetKeyCarrierMode(1, Flags))
            return nullptr;
        return dynamic_cast<TKeyCarrierAssistant*>(Unit->GetKeyCarrier());
    }
    static ITFTView* ViewOf(TKeyCarrierAssistantPage* Page) { return Page != nullptr ? Page->GetPageView() : nullptr; }
    static uint32_t Number(IVAQPropertyManager* Object, const char16_t* Name) {
        TVAQPropertyData Data;
        if (Object == nullptr || !Object->GetPropData(Name, Data))
            return 0xFFFFFFFF;
        return PropertyNumberOf(Data);
    }

    static IVAQPropertyManager* Values(ITFTControl* Control) {
        return Control != nullptr ? Control->AsPXObject()->AsPropertyManager() : nullptr;
    }
    std::unique_ptr<vaqtest::THWDBSandbox> Hardware = std::make_unique<vaqtest::THWDBSandbox>();
    bool OwnStrings = false;
    TBaseDevice* Console = nullptr;
    TTFTScheme* Scheme = nullptr;
    TPXXMLDefinedFactory PreviousFactory = nullptr;
    IPXExpressionEngine* PreviousEngine = nullptr;
    TIOUnit* Unit = nullptr;
};

TEST_F(KeyCarrierAssistant, SetupMakesPagesViewsControlsAndKeys) {
    vaqtest::TWatchdog Watchdog;
    TKeyCarrierAssistant* Assistant = MakeAssistant();
    ASSERT_NE(Assistant, nullptr);
    EXPECT_EQ(Assistant->GetAssistantID(), AssistantNumber);
    EXPECT_EQ(Assistant->GetElemName(), UnicodeString(u"TFTASSISTANT"));
    // Three pages and the container view.
    ASSERT_EQ(Assistant->GetPageCount(), 3u);
    EXPECT_EQ(Scheme->GetViewCount(), 4u);
    ITFTView* Centre = Scheme->GetView(0);
    ASSERT_NE(Centre, nullptr);
    const uint32_t CentreID = Centre->GetObject()->AsBlockObject()->GetID();
    const uint32_t ContainerType = Number(Centre->GetObject()->AsPropertyManager(), u"viewtype");
    const char16_t* Labels[] = {u"TFT Assistant Intro", u"TFT Assistant Mix", u"( 4)"};
    for (uint32_t Index = 0; Index < 3; ++Index) {
        SCOPED_TRACE(Index);
        TKeyCarrierAssistantPage* Page = Assistant->PageAt(Index);
        ASSERT_NE(Page, nullptr);
        EXPECT_EQ(Page->GetID(), Index + 1);
        EXPECT_EQ(Page->GetLabel(), UnicodeString(Labels[Index]));
        EXPECT_EQ(Assistant->GetPageLabel(static_cast<int32_t>(Index)), UnicodeString(Labels[Index]));
        EXPECT_EQ(Page->GetAssistant(), static_cast<IKeyCarrierAssistant*>(Assistant));
        EXPECT_EQ(Page->GetTypeTag(), UnicodeString());
        EXPECT_EQ(Page->GetPropValue<uint32_t>(u"PageColor.__Color_idx"), Index + 4);
        EXPECT_EQ(Page->GetPropValue<uint32_t>(u"ContainerTypeID"), ContainerType);
        EXPECT_EQ(Page->GetPropValue<uint32_t>(u"CenterView"), CentreID);
        ITFTView* View = ViewOf(Page);
        ASSERT_NE(View, nullptr);
        EXPECT_EQ(Assistant->IndexOfView(View), static_cast<int32_t>(Index));
        // The container and the two keys: the elements not marked for creation have no control.
        EXPECT_EQ(View->GetControls()->Size(), 3u);
        ITFTControl* Container = View->FindControlByItemID(1);
        ASSERT_NE(Container, nullptr);
        EXPECT_EQ(Container->GetElemType(), 28);
        EXPECT_EQ(Container->GetRect(0), Platform::TRect(1, 1, 10, 10));
        ITFTControl* Key = View->FindControlByItemID(2);
        ASSERT_NE(Key, nullptr);
        // Page 1's colour index (4) reaches page 2's key control through page 1's linked-control list.
        EXPECT_EQ(Number(Key->AsPXObject()->AsPropertyManager(), u"ButtonID"), Index == 1 ? 4u : 41u);
        EXPECT_EQ(View->FindControlByItemID(4), nullptr);
        EXPECT_EQ(View->FindControlByItemID(5), nullptr);
        // The flexible key positions of the key elements name their controls.
        IBlockObject* Position = View->GetFlexKeyPosInfos()->GetByID(1);
        ASSERT_NE(Position, nullptr);
        EXPECT_EQ(Number(dynamic_cast<IVAQPropertyManager*>(Position), u"TftElemID"), 3u);
    }
    // The assisted keys of the key elements are in the keys vector; the unit shows page 0.
    EXPECT_EQ(Assistant->GetKeyCount(), 2u);
    auto* Listed = dynamic_cast<IPXObject*>(Assistant->GetKeys()->GetByID(5));
    ASSERT_NE(Listed, nullptr);
    EXPECT_EQ(Listed->AsPropertyManager()->GetPropValue<uint32_t>(u"FontOptions"), 3u);
    EXPECT_NE(Assistant->GetKeys()->GetByID(6), nullptr);
    const uint32_t First = Assistant->PageAt(0)->GetPropValue<uint32_t>(u"PageView");
    EXPECT_EQ(Unit->GetPropValue<uint32_t>(u"DefaultView"), First);
    EXPECT_EQ(Unit->GetPropValue<uint32_t>(u"ActiveView"), First);
    EXPECT_EQ(Assistant->GetActiveViewIndex(), 0);
    EXPECT_EQ(Assistant->GetActiveView(), ViewOf(Assistant->PageAt(0)));
    EXPECT_EQ(Assistant->GetActiveViewText(), UnicodeString(u"TFT Assistant Intro"));
    EXPECT_EQ(Assistant->GetPageLabel(3), UnicodeString());
    EXPECT_EQ(Assistant->GetPageLabel(-1), UnicodeString());
    EXPECT_TRUE(Assistant->UsesTFTView(CentreID));
    EXPECT_FALSE(Assistant->IsAssistantEmpty());
}

TEST_F(KeyCarrierAssistant, TheUnitsDefaultAssistantIsSetUpToo) {
    vaqtest::TWatchdog Watchdog;
    ASSERT_TRUE(Unit->InitDefaultAssistant());
    auto* Assistant = dynamic_cast<TKeyCarrierAssistant*>(Unit->GetKeyCarrier());
    ASSERT_NE(Assistant, nullptr);
    EXPECT_EQ(Assistant->GetPageCount(), 3u);
    EXPECT_EQ(Unit->GetAssistant(), static_cast<IKeyCarrierAssistant*>(Assistant));
    EXPECT_EQ(Unit->GetDefaultView(), Assistant->GetActiveView());
}

TEST_F(KeyCarrierAssistant, TheActiveViewFollowsWritesOfTheUnitAndTheAssistant) {
    vaqtest::TWatchdog Watchdog;
    // The unit's "AssistantInfo" is the active page's text: empty without assistant or active page.
    EXPECT_EQ(Unit->ReadPropValue(u"AssistantInfo", false).AsString(), u"");
    TKeyCarrierAssistant* Assistant = MakeAssistant();
    ASSERT_NE(Assistant, nullptr);
    const uint32_t Second = Assistant->PageAt(1)->GetPropValue<uint32_t>(u"PageView");
    Unit->SetPropValue<uint32_t>(u"ActiveView", Second);
    EXPECT_EQ(Assistant->GetActiveViewIndex(), 1);
    EXPECT_EQ(Assistant->GetPropValue<uint32_t>(u"ActiveView"), Second);
    EXPECT_EQ(Assistant->GetActiveViewText(), UnicodeString(u"TFT Assistant Mix"));
    EXPECT_EQ(Unit->ReadPropValue(u"AssistantInfo", false).AsString(), u"TFT Assistant Mix");
    // A view of no page.
    ITFTView* Other = Scheme->AddView();
    ASSERT_NE(Other, nullptr);
    Assistant->SetPropValue<uint32_t>(u"ActiveView", Other->GetObject()->AsBlockObject()->GetID());
    EXPECT_EQ(Assistant->GetActiveViewIndex(), -1);
    EXPECT_EQ(Assistant->GetActiveView(), nullptr);
    EXPECT_EQ(Assistant->GetActiveViewText(), UnicodeString());
    EXPECT_EQ(Unit->ReadPropValue(u"AssistantInfo", false).AsString(), u"");
    EXPECT_FALSE(Assistant->SetActiveViewIndex(-1));
    EXPECT_TRUE(Assistant->SetActiveViewIndex(7));
    EXPECT_EQ(Assistant->GetActiveView(), nullptr);
}

TEST_F(KeyCarrierAssistant, AssistedKeysAreServedByTheActiveViewsControls) {
    vaqtest::TWatchdog Watchdog;
    TKeyCarrierAssistant* Assistant = MakeAssistant();
    ASSERT_NE(Assistant, nullptr);
    ITFTView* View = Assistant->GetActiveView();
    ASSERT_NE(View, nullptr);
    ITFTControl* Control = View->FindControlByItemID(2);
    ASSERT_NE(Control, nullptr);
    ASSERT_NE(Control->GetKey(), nullptr);
    // Assisted key 5 sits on element 2 of the active page; 7 names a link id no element has; 9 is no assisted key.
    EXPECT_EQ(Assistant->GetKeyByID(5), Control->GetKey());
    EXPECT_EQ(Assistant->GetKeyByIndex(0), Control->GetKey());
    EXPECT_EQ(Assistant->GetKeyID(Control->GetKey()), 5u);
    EXPECT_EQ(Assistant->GetKeyConfigLockState(5), 2u);
    EXPECT_EQ(Assistant->GetKeyConfigLockState(6), 0u);
    // The linked control gone: the key is listed but not served.
    ASSERT_TRUE(View->DeleteControlByID(Control->AsPXObject()->AsBlockObject()->GetID()));
    EXPECT_NE(Assistant->GetKeys()->GetByID(5), nullptr);
    EXPECT_EQ(Assistant->GetKeyByID(5), nullptr);
    // Inserting it again makes the control anew ("Insert Assisted Key" only when the key is missing).
    IKey* Made = Assistant->GetOrInsertKey(5, 0);
    ASSERT_NE(Made, nullptr);
    ITFTControl* Again = View->FindControlByItemID(2);
    ASSERT_NE(Again, nullptr);
    EXPECT_EQ(Made, Again->GetKey());
    EXPECT_EQ(Number(Values(Again), u"ButtonID"), 41u);
    // A plain key: "Insert UnitKey", then the same key.
    const size_t Keys = Assistant->GetKeyCount();
    IUndoManager* Undo = Root->GetProjectUndoManager();
    Undo->BeginEdit();
    IKey* Plain = Assistant->GetOrInsertKey(9, 0);
    EXPECT_EQ(Undo->CountSavedInCurrent(Assistant->GetKeys()), 1u);
    Undo->EndEdit(u"Keys");
    ASSERT_NE(Plain, nullptr);
    EXPECT_EQ(Assistant->GetKeyCount(), Keys + 1);
    EXPECT_EQ(Assistant->GetOrInsertKey(9, 0), Plain);
    EXPECT_EQ(Assistant->GetKeyByID(9), Plain);
    EXPECT_EQ(Assistant->GetKeyID(Plain), 9u);
    // Only a blank key is deleted.
    IVAQPropertyManager* PlainValues = Plain->AsPXObject()->AsPropertyManager();
    PlainValues->SetPropData(u"Label", TVAQPropertyData(UnicodeString(u"Mine")));
    IKey* Kept = Plain;
    EXPECT_FALSE(Assistant->CanDeleteKey(Kept));
    EXPECT_EQ(Assistant->DeleteKey(Kept), 0);
    EXPECT_EQ(Kept, Plain);
    PlainValues->SetPropData(u"Label", TVAQPropertyData(UnicodeString()));
    EXPECT_EQ(Assistant->DeleteKey(Kept), 1);
    EXPECT_EQ(Kept, nullptr);
    EXPECT_EQ(Assistant->GetKeyCount(), Keys);
    // The key of a control goes with its control and its listed key.
    IKey* OnScreen = Again->GetKey();
    EXPECT_EQ(Assistant->DeleteKey(OnScreen), 1);
    EXPECT_EQ(View->FindControlByItemID(2), nullptr);
    EXPECT_EQ(Assistant->GetKeys()->GetByID(5), nullptr);
}

TEST_F(KeyCarrierAssistant, TheFunctionTestLeavesKeysAndUndoAsTheyWere) {
    vaqtest::TWatchdog Watchdog;
    TKeyCarrierAssistant* Assistant = MakeAssistant();
    ASSERT_NE(Assistant, nullptr);
    EXPECT_FALSE(Assistant->KeyFunctionAllowed(0, 1));
    EXPECT_FALSE(Assistant->KeyFunctionAllowed(0, 0));
    const uint32_t Keys = Assistant->GetKeyCount();
    EXPECT_TRUE(Assistant->KeyFunctionAllowed(9, 0));
    EXPECT_EQ(Assistant->GetKeyCount(), Keys);
    IUndoManager* Undo = Root->GetProjectUndoManager();
    const uint32_t Saved = Undo->CountSavedObjects(true);
    // Answered as a key would, whatever the answer: the probe key goes again.
    Assistant->KeyFunctionAllowed(9, 0xA001);
    Assistant->KeyFunctionAllowed(5, 0xA001);
    EXPECT_EQ(Assistant->GetKeyCount(), Keys);
    EXPECT_EQ(Assistant->GetKeys()->GetByID(9), nullptr);
    EXPECT_EQ(Undo->CountSavedObjects(true), Saved);
}

TEST_F(KeyCarrierAssistant, OtherSlotsAnswerForTheUnitAndTheViewAssistant) {
    vaqtest::TWatchdog Watchdog;
    TKeyCarrierAssistant* Assistant = MakeAssistant();
    ASSERT_NE(Assistant, nullptr);
    EXPECT_TRUE(Assistant->IsAssistant());
    EXPECT_EQ(Unit->GetKeyCarrierKind(), 1);
    EXPECT_EQ(Assistant->GetCarrierMode(), Assistant->TKeyCarrierUnit::GetCarrierMode());
    EXPECT_EQ(Assistant->GetKeyIDStr(nullptr, 0), UnicodeString());
    IKey* Key = Assistant->GetOrInsertKey(9, 0);
    ASSERT_NE(Key, nullptr);
    // One mixer: no mixer prefix.
    const UnicodeString Text = Assistant->GetKeyIDStr(Key, 0);
    EXPECT_EQ(Text, Unit->GetUnitLongName(true) + u".Key 9");
    EXPECT_FALSE(Assistant->IsOwnKey(Key));
    EXPECT_EQ(Assistant->GetIndexOfKey(Key), 2);
    EXPECT_EQ(Assistant->SetTFTGroup(1), 4u);
    // Clearing takes the assisted keys and all pages; the plain key stays.
    Assistant->ClearKeys();
    EXPECT_EQ(Assistant->GetPageCount(), 0u);
    EXPECT_EQ(Assistant->GetKeyCount(), 1u);
    EXPECT_NE(Assistant->GetKeys()->GetByID(9), nullptr);
    EXPECT_TRUE(Assistant->IsAssistantEmpty());
    EXPECT_EQ(Assistant->GetActiveView(), nullptr);
}

TEST_F(KeyCarrierAssistant, EncodersBecomeControlsOfTheirTypeAndGoAgain) {
    vaqtest::TWatchdog Watchdog;
    TKeyCarrierAssistant* Assistant = MakeAssistant();
    ASSERT_NE(Assistant, nullptr);
    TKeyCarrierAssistantPage* Page = Assistant->PageAt(1);
    ITFTView* View = ViewOf(Page);
    ASSERT_NE(View, nullptr);
    EXPECT_EQ(Assistant->GetEncoderElem(2, 0), nullptr);
    // Encoder 0 is element 4 of the template, encoder 1 element 6.
    IBlockObject* First = Assistant->InsertEncoder(2, 0, 11);
    ASSERT_NE(First, nullptr);
    ITFTControl* Control = View->FindControlByItemID(4);
    ASSERT_NE(Control, nullptr);
    EXPECT_EQ(Control->GetElemType(), 11);
    EXPECT_EQ(Number(Values(Control), u"ZLevel"), 3u);
    EXPECT_EQ(Assistant->GetEncoderElem(2, 0), First);
    EXPECT_EQ(Assistant->GetEncoderElem(2, 1), nullptr);
    // Another type replaces the control.
    IBlockObject* Second = Assistant->InsertEncoder(2, 0, 1);
    ASSERT_NE(Second, nullptr);
    EXPECT_EQ(View->FindControlByItemID(4)->GetElemType(), 1);
    EXPECT_EQ(View->GetControls()->Size(), 4u);
    Assistant->DeleteEncoder(2, 0);
    EXPECT_EQ(View->FindControlByItemID(4), nullptr);
    EXPECT_EQ(Assistant->GetEncoderElem(2, 0), nullptr);
    // Through the page's property: the element type as written.
    Page->SetPropValue<uint32_t>(u"Encoder2Type", 11);
    ITFTControl* Made = View->FindControlByItemID(6);
    ASSERT_NE(Made, nullptr);
    EXPECT_EQ(Made->GetElemType(), 11);
    EXPECT_EQ(Page->GetPropValue<IVAQClass*>(u"Encoder2Elem"),
              dynamic_cast<IVAQClass*>(Made->AsPXObject()->AsBlockObject()));
    // "(None)" deletes it; the element records cannot be written.
    Page->SetPropValue<uint32_t>(u"Encoder2Type", 255);
    EXPECT_EQ(View->FindControlByItemID(6), nullptr);
    EXPECT_EQ(Page->GetPropValue<IVAQClass*>(u"Encoder2Elem"), nullptr);
    EXPECT_LT(Page->SetPropData(u"Encoder1Elem", TVAQPropertyData(uint32_t{1})), 1);
    // No page, no encoder element.
    EXPECT_EQ(Assistant->InsertEncoder(9, 0, 11), nullptr);
    EXPECT_EQ(Assistant->InsertEncoder(2, 5, 11), nullptr);
}

TEST_F(KeyCarrierAssistant, PagePropertiesReachTheLinkedControls) {
    vaqtest::TWatchdog Watchdog;
    TKeyCarrierAssistant* Assistant = MakeAssistant();
    ASSERT_NE(Assistant, nullptr);
    ITFTControl* Target = ViewOf(Assistant->PageAt(1))->FindControlByItemID(2);
    ASSERT_NE(Target, nullptr);
    // The colour index of page 1 goes to the entries of its list that resolve: unknown pages and controls are
    // skipped.
    TKeyCarrierAssistantPage* First = Assistant->PageAt(0);
    First->SetPropValue<uint32_t>(u"PageColor.__Color_idx", 9);
    auto* Color = dynamic_cast<IVAQPropertyManager*>(First->GetPropValue<IVAQClass*>(u"PageColor"));
    ASSERT_NE(Color, nullptr);
    // The report of the colour's index property as the property manager hands it to the page.
    First->OnPropertyEvent(Color->FindProperty(u"__Color_idx", false).Get(), pevChanged);
    EXPECT_EQ(Number(Values(Target), u"ButtonID"), 9u);
    // A plain write of the index reaches the hook through the colour's change report.
    First->SetPropValue<uint32_t>(u"PageColor.__Color_idx", 8);
    EXPECT_EQ(Number(Values(Target), u"ButtonID"), 8u);
    // Another property or kind forwards nothing.
    Values(Target)->SetPropValue<uint32_t>(u"ButtonID", 0);
    First->OnPropertyEvent(Color->FindProperty(u"__Color_idx", false).Get(), 5);
    First->OnPropertyEvent(First->FindProperty(u"PageView", false).Get(), pevChanged);
    EXPECT_EQ(Number(Values(Target), u"ButtonID"), 0u);
    // A label goes along a dotted path, here to the key of page 1's control.
    ITFTControl* Labelled = ViewOf(Assistant->PageAt(0))->FindControlByItemID(2);
    ASSERT_NE(Labelled, nullptr);
    Assistant->PageAt(0)->SetPropData(u"PageLabel", TVAQPropertyData(UnicodeString(u"Go")));
    EXPECT_EQ(Assistant->PageAt(0)->GetLabel(), UnicodeString(u"TFT Assistant Go"));
    EXPECT_EQ(Labelled->GetKey()->AsPXObject()->AsPropertyManager()->GetPropText(u"Label", nullptr, u""),
              UnicodeString(u"Go"));
}

TEST_F(KeyCarrierAssistant, DetachLeavesTheNameAndTheUnitsPropertyForTheNextAssistant) {
    vaqtest::TWatchdog Watchdog;
    TKeyCarrierAssistant* Assistant = MakeAssistant();
    ASSERT_NE(Assistant, nullptr);
    ASSERT_TRUE(Unit->HasProperty(u"ActiveView", false));
    Assistant->Detach();
    EXPECT_EQ(Assistant->GetElemName(), UnicodeString(u"TFTASSISTANT_OLD"));
    EXPECT_FALSE(Unit->HasProperty(u"ActiveView", false));
    // Back to the plain carrier and to a new assistant: the unit's property comes with it.
    ASSERT_TRUE(Unit->SetKeyCarrierMode(0, 0));
    EXPECT_FALSE(Unit->HasProperty(u"ActiveView", false));
    TKeyCarrierAssistant* Next = MakeAssistant();
    ASSERT_NE(Next, nullptr);
    EXPECT_TRUE(Unit->HasProperty(u"ActiveView", false));
    // Deleting the unit with its assistant leaves nothing behind (the sanitizer build checks the memory).
    Console->GetIOUnits()->Delete(Unit);
    Unit = nullptr;
}

TEST_F(KeyCarrierAssistant, TakingOverMovesTheOldBaseOnce) {
    vaqtest::TWatchdog Watchdog;
    TKeyCarrierAssistant* Assistant = MakeAssistant();
    ASSERT_NE(Assistant, nullptr);
    for (uint16_t Base : {uint16_t{0x0100}, uint16_t{0x2300}}) {
        TKeyCarrierUnit Old(Unit);
        Old.GetKeysProvider()->SetBase(Base, false, false);
        ASSERT_NE(Old.MakeKey(1, 0), nullptr);
        Assistant->TakeOverKeys(&Old);
        EXPECT_EQ(Old.GetKeysProvider()->GetLogicBase(), Base < 0x2000 ? Base + 0x2000 : Base);
        EXPECT_EQ(Old.GetKeyCount(), 0u);
        EXPECT_NE(Assistant->GetKeys()->GetByID(1), nullptr);
        Assistant->GetKeys()->DeleteByID(1);
    }
}

TEST_F(KeyCarrierAssistant, TheStreamHoldsTheValuesAndThePagesUnlessLeftOut) {
    vaqtest::TWatchdog Watchdog;
    TKeyCarrierAssistant* Assistant = MakeAssistant();
    ASSERT_NE(Assistant, nullptr);
    auto Written = [&](uint32_t Flags) {
        vaqtest::TRecordingFilter Filter(bfsWriting, Flags);
        Assistant->DoIOObject(&Filter);
        std::u16string All;
        for (const auto& Call : Filter.calls)
            All += Call + u"\n";
        return All;
    };
    const std::u16string Values = u"Begin Values id=1 option=0 large=0\n  u32 AssistantID=7\n  i32 ActiveViewIndex=0\n"
                                  u"  value ActiveView\nEnd option=0\n";
    EXPECT_EQ(Written(TKeyCarrierAssistant::NoPagesOption), Values);
    const std::u16string All = Written(0);
    EXPECT_EQ(All.substr(0, Values.size()), Values);
    EXPECT_NE(All.find(u"BO &Pages id=3 {"), std::u16string::npos);
    // Each page: its own values in order, nothing of an XML class.
    size_t At = 0;
    for (const char16_t* Name : {u"value PageLabel", u"BO PageColor", u"value PageView", u"value ContainerTypeID",
                                 u"value CenterView", u"value Encoder1Type", u"value Encoder2Type"}) {
        const size_t Next = All.find(Name, At);
        ASSERT_NE(Next, std::u16string::npos) << UnicodeString(Name).ToUtf8();
        At = Next;
    }
    EXPECT_EQ(All.find(u"XMLSchema"), std::u16string::npos);

    // Reading: an index beyond the pages points at the first page; -1 stays.
    for (auto [Stored, Expected] : {std::pair{5, 0}, std::pair{-1, -1}, std::pair{2, 2}}) {
        vaqtest::TRecordingFilter Filter(bfsReading, TKeyCarrierAssistant::NoPagesOption);
        Filter.feed = {AssistantNumber, Stored};
        Assistant->DoIOObject(&Filter);
        EXPECT_EQ(Assistant->GetActiveViewIndex(), Expected) << Stored;
    }
}

TEST_F(KeyCarrierAssistant, BrokenViewAssistantDataDoesWhatItCan) {
    vaqtest::TWatchdog Watchdog;
    Table.Values[u"RESOURCE.DEFAULTASSISTANT"] = 8;
    TKeyCarrierAssistant* Assistant = MakeAssistant();
    ASSERT_NE(Assistant, nullptr);
    // Templates 1 and 2 once each, in list order; the missing template 9 gives a page without view.
    ASSERT_EQ(Assistant->GetPageCount(), 3u);
    EXPECT_EQ(Assistant->PageAt(0)->GetID(), 1u);
    EXPECT_EQ(Assistant->PageAt(1)->GetID(), 2u);
    EXPECT_EQ(Assistant->PageAt(2)->GetID(), 9u);
    EXPECT_EQ(ViewOf(Assistant->PageAt(2)), nullptr);
    // Template 2's view type has no value: its view stays empty.
    ITFTView* Second = ViewOf(Assistant->PageAt(1));
    ASSERT_NE(Second, nullptr);
    EXPECT_EQ(Second->GetControls()->Size(), 0u);
    // Template 1: the two key elements get their controls whatever their texts; the unknown type none.
    ITFTView* First = ViewOf(Assistant->PageAt(0));
    ASSERT_NE(First, nullptr);
    EXPECT_NE(First->FindControlByItemID(1), nullptr);
    EXPECT_NE(First->FindControlByItemID(2), nullptr);
    EXPECT_EQ(First->FindControlByItemID(3), nullptr);
    // Every operation on the broken lists answers.
    Assistant->SetPageColor(1, 3);
    Assistant->SetPageLabel(1, u"x");
    EXPECT_EQ(Assistant->InsertEncoder(1, 0, 11) != nullptr, true);
    EXPECT_EQ(Assistant->GetKeyByID(6), nullptr);
    EXPECT_NE(Assistant->GetOrInsertKey(6, 0), nullptr);
    EXPECT_FALSE(Assistant->KeyFunctionAllowed(0, 3));
    Assistant->KeyFunctionAllowed(5, 3);
    EXPECT_EQ(Assistant->SetTFTGroup(0), 2u);
}

TEST_F(KeyCarrierAssistant, StoredDataNamingNothingLeavesOperationsAnswering) {
    vaqtest::TWatchdog Watchdog;
    TKeyCarrierAssistant* Assistant = MakeAssistant();
    ASSERT_NE(Assistant, nullptr);
    for (int64_t Stored : {int64_t{-7}, int64_t{0x7FFFFFFF}}) {
        vaqtest::TRecordingFilter Filter(bfsReading, TKeyCarrierAssistant::NoPagesOption);
        // An assistant number the database does not have.
        Filter.feed = {4711, Stored};
        Assistant->DoIOObject(&Filter);
        Assistant->AfterReadHook(&Filter);
        EXPECT_EQ(Assistant->GetViewAssistant(), nullptr);
        EXPECT_EQ(Assistant->GetPageCount(), 3u);
        EXPECT_EQ(Assistant->GetActiveView(), Stored < 0 ? nullptr : ViewOf(Assistant->PageAt(0)));
        EXPECT_EQ(Assistant->GetKeyConfigLockState(5), 0u);
        EXPECT_EQ(Assistant->SetTFTGroup(1), 0u);
        EXPECT_EQ(Assistant->GetEncoderElem(1, 0), nullptr);
        IKey* Key = Assistant->GetOrInsertKey(5, 0);
        EXPECT_NE(Key, nullptr);
        EXPECT_EQ(Assistant->GetKeyByID(5), Key);
    }
    // A page whose view was deleted: no view, no index of it.
    TKeyCarrierAssistantPage* Page = Assistant->PageAt(1);
    ITFTView* View = ViewOf(Page);
    ASSERT_NE(View, nullptr);
    Scheme->DeleteView(static_cast<int32_t>(View->GetObject()->AsBlockObject()->GetID()));
    EXPECT_EQ(ViewOf(Page), nullptr);
    EXPECT_EQ(Assistant->IndexOfView(nullptr), -1);
    EXPECT_FALSE(Assistant->UsesTFTView(0));
}

TEST_F(KeyCarrierAssistant, Binary32ThroughXMLAndJSONComesBackByteIdentical) {
    vaqtest::TWatchdog Watchdog;
    TKeyCarrierAssistant* Assistant = MakeAssistant();
    ASSERT_NE(Assistant, nullptr);
    Assistant->PageAt(1)->SetPropData(u"PageLabel", TVAQPropertyData(UnicodeString(u"Second")));
    ASSERT_TRUE(Assistant->SetActiveViewIndex(2));
    const std::vector<uint8_t> Image = WriteObject<TBinaryFilter32>(*Assistant);
    auto Through = [&](auto Format) {
        using TFilter = typename decltype(Format)::type;
        TKeyCarrierAssistant Middle(Unit);
        EXPECT_LT(ReadObject<TBinaryFilter32>(Middle, Image), bfrFirstError);
        EXPECT_EQ(Middle.GetPageCount(), 3u);
        EXPECT_EQ(Middle.GetActiveViewIndex(), 2);
        EXPECT_EQ(Middle.GetAssistantID(), AssistantNumber);
        EXPECT_EQ(Middle.PageAt(1)->GetLabel(), UnicodeString(u"TFT Assistant Second"));
        const std::vector<uint8_t> Text = WriteObject<TFilter>(Middle);
        TKeyCarrierAssistant Last(Unit);
        EXPECT_LT(ReadObject<TFilter>(Last, Text), bfrFirstError);
        return WriteObject<TBinaryFilter32>(Last);
    };
    EXPECT_EQ(Through(std::type_identity<TXMLFilter>{}), Image);
    EXPECT_EQ(Through(std::type_identity<TJSONFilter>{}), Image);
}

// A refused mode change touches nothing: without a definition the assistant keeps its keys and pages.
TEST_F(KeyCarrierAssistant, ARefusedModeChangeKeepsTheAssistedKeys) {
    vaqtest::TWatchdog Watchdog;
    TKeyCarrierAssistant* Assistant = MakeAssistant();
    ASSERT_NE(Assistant, nullptr);
    const uint32_t Keys = Assistant->GetKeys()->Size();
    ASSERT_GT(Keys, 0u);
    Table.Values[u"RESOURCE.DEFAULTASSISTANT"] = 99;
    EXPECT_FALSE(Unit->SetKeyCarrierMode(1, 0x1 | 0x2 | 0x4));
    EXPECT_EQ(Unit->GetKeyCarrier(), static_cast<TKeyCarrierUnit*>(Assistant));
    EXPECT_EQ(Assistant->GetKeys()->Size(), Keys);
    EXPECT_EQ(Assistant->GetPageCount(), 3u);
}

} // namespace

} // namespace keycarrierassistanttests

// ---- the TFT unit of the program's own hardware definitions

namespace keycarrierassistanttests {
namespace {

constexpr uint32_t SampleTFTUnitType = 410;
constexpr uint32_t SampleAssistantNumber = 2;

// The project of the fixture made again on the sample definitions (data/hwdb), with the unit of the sample's TFT
// unit type, whose own constant names the assistant.
class SampleTFTUnit : public KeyCarrierAssistant {
protected:
    void SetUp() override {
        KeyCarrierAssistant::SetUp();
        Table.Values.erase(u"RESOURCE.DEFAULTASSISTANT");
        Root.reset();
        Hardware.reset();
        Hardware = std::make_unique<vaqtest::THWDBSandbox>();
        ASSERT_TRUE(Hardware->ImportUnchangedFolder(VAQ_HWDB_SAMPLE_DIR "/"));
        SetHWDBPort(GetProcessHWDBPort());
        MakeProject();
        // A container's id range is made through the broker's item-id provider class, as the program registers it.
        if (!GetClassBroker()->IsRegistered(&ClassID_TItemIDProvider)) {
            RegisterItemIDProviderClass(*GetClassBroker());
            OwnProviderClass = true;
        }
    }
    void TearDown() override {
        KeyCarrierAssistant::TearDown();
        if (OwnProviderClass)
            GetClassBroker()->Unregister(&ClassID_TItemIDProvider);
    }
    bool OwnProviderClass = false;
};

// Typing the unit sets up its default assistant: three pages, each with its container, whose id range is the page
// view's id times 65536 plus the container element's id, and the two keys of the key elements.
TEST_F(SampleTFTUnit, TheSampleUnitSetsUpItsAssistantWithContainerRanges) {
    vaqtest::TWatchdog Watchdog;
    ASSERT_TRUE(Unit->SetUnitType(SampleTFTUnitType, 0, 0));
    auto* Assistant = dynamic_cast<TKeyCarrierAssistant*>(Unit->GetKeyCarrier());
    ASSERT_NE(Assistant, nullptr);
    EXPECT_EQ(Assistant->GetAssistantID(), SampleAssistantNumber);
    ASSERT_EQ(Assistant->GetPageCount(), 3u);
    EXPECT_EQ(Assistant->GetKeyCount(), 2u);
    EXPECT_EQ(Assistant->GetActiveViewText(), UnicodeString(u"TFT Assistant Inputs"));
    // The unit tells the text of its active page.
    EXPECT_EQ(Unit->ReadPropValue(u"AssistantInfo", false).AsString(), u"TFT Assistant Inputs");
    // The container type took the assignments of "container_viewtype" ("$Width: 250, $Height: 200").
    ASSERT_EQ(Scheme->GetContainerTypes()->Size(), 1u);
    auto* Type = dynamic_cast<IVAQPropertyManager*>(Scheme->GetContainerTypes()->GetByIndex(0));
    ASSERT_NE(Type, nullptr);
    EXPECT_EQ(Number(Type, u"Width"), 250u);
    EXPECT_EQ(Number(Type, u"Height"), 200u);
    for (uint32_t Index = 0; Index < 3; ++Index) {
        SCOPED_TRACE(Index);
        ITFTView* View = ViewOf(Assistant->PageAt(Index));
        ASSERT_NE(View, nullptr);
        EXPECT_EQ(View->GetControls()->Size(), 3u);
        ITFTControl* Container = View->FindControlByItemID(1);
        ASSERT_NE(Container, nullptr);
        ASSERT_TRUE(Values(Container)->HasProperty(u"ContainerIDProvider", false));
        IVAQClass* Range = Values(Container)->GetPropValue<IVAQClass*>(u"ContainerIDProvider");
        auto* Provider = Range != nullptr ? dynamic_cast<IItemIDProvider*>(Range) : nullptr;
        ASSERT_NE(Provider, nullptr);
        const uint32_t ViewID = View->GetObject()->AsBlockObject()->GetID();
        EXPECT_EQ(Provider->GetID(), (ViewID << 16) | 1u);
    }
}

// A unit read back, from a file or an undo step, has the carrier its stored mode names: the assistant with its pages
// comes back over a plain carrier, and a plain carrier over an assistant.
TEST_F(SampleTFTUnit, AUnitReadBackHasTheCarrierOfItsStoredMode) {
    vaqtest::TWatchdog Watchdog;
    ASSERT_TRUE(Unit->SetUnitType(SampleTFTUnitType, 0, 0));
    ASSERT_EQ(Unit->GetKeyCarrierKind(), 1);
    const std::vector<uint8_t> Assisted = WriteObject<TBinaryFilter32>(*Unit);
    ASSERT_TRUE(Unit->SetKeyCarrierMode(0, 0x1));
    const std::vector<uint8_t> Plain = WriteObject<TBinaryFilter32>(*Unit);

    ASSERT_LT(ReadObject<TBinaryFilter32>(*Unit, Assisted), bfrFirstError);
    auto* Assistant = dynamic_cast<TKeyCarrierAssistant*>(Unit->GetKeyCarrier());
    ASSERT_NE(Assistant, nullptr);
    EXPECT_EQ(Assistant->GetAssistantID(), SampleAssistantNumber);
    EXPECT_EQ(Assistant->GetPageCount(), 3u);
    EXPECT_EQ(WriteObject<TBinaryFilter32>(*Unit), Assisted);

    ASSERT_LT(ReadObject<TBinaryFilter32>(*Unit, Plain), bfrFirstError);
    EXPECT_EQ(Unit->GetKeyCarrierKind(), 0);
    EXPECT_EQ(WriteObject<TBinaryFilter32>(*Unit), Plain);
}

} // namespace
} // namespace keycarrierassistanttests
