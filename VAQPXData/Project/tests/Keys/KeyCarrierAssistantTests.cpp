// Tests of the TFT key-carrier assistant on a real unit of a console with its TFT scheme: setup from a view assistant
// of the hardware definitions, pages and linked controls, the active view, assisted keys, encoders and the stream.
#include "VAQPXData/Project/tests/Keys/KeysTestSupport.h"
#include "VAQPXData/Project/tests/TFT/TFTControlTestSupport.h"

#include "TestSupport/TestWatchdog.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Keys/KeyCarrierAssistant.h"
#include "VAQPXData/Logic/VAQParserSeams.h"

namespace keycarrierassistanttests {

namespace {

using namespace tfttest;

constexpr uint32_t AssistantNumber = 7;

// Three page templates (1 to 3) with a container element, key elements of link ids 0 and 1, an encoder element of
// link id 0 and one element not marked for creation; a container template (4); four assisted keys (5 and 6 on the
// key elements, 7 on a link id no element has, 8 unset), and the linked-control lists of page 1.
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
           "<RELATION key=\"PAGE1_CONTROL_LABEL\" "
           "terms=\"PAGE9.TFTCONTROL1.Label;PAGE1.TFTCONTROL99.Label;PAGE2.TFTCONTROL1.Label\"/>"
           "<RELATION key=\"PAGE1_CONTROL_COLORS\" terms=\"PAGE1.TFTCONTROL2.ButtonID\"/>" +
           Page("Intro", 4) + Page("Mix", 5) + Page("", 6) +
           "<VIEWTEMPLATE viewname=\"Centre\" viewtype=\"1\" designtype=\"0\" color=\"0\">"
           "<VIEWELEMENT type=\"1\" linkid=\"0\" autoadd=\"1\"/></VIEWTEMPLATE>"
           "<KEY ID=\"5\" linkid=\"0\" configlocked=\"2\"/>"
           "<KEY ID=\"6\" linkid=\"1\"/>"
           "<KEY ID=\"7\" linkid=\"9\"/>"
           "<KEY ID=\"8\"/>"
           "</VIEWASSISTANT></VIEWASSISTANTS></HARDWARE>";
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
        EXPECT_EQ(Number(Key->AsPXObject()->AsPropertyManager(), u"ButtonID"), 41u);
        EXPECT_EQ(View->FindControlByItemID(4), nullptr);
        EXPECT_EQ(View->FindControlByItemID(5), nullptr);
        // The flexible key positions of the key elements name their controls.
        IBlockObject* Position = View->GetFlexKeyPosInfos()->GetByID(1);
        ASSERT_NE(Position, nullptr);
        EXPECT_EQ(Number(dynamic_cast<IVAQPropertyManager*>(Position), u"TftElemID"), 3u);
    }
    // The assisted keys of the key elements are in the keys vector; the unit shows page 0.
    EXPECT_EQ(Assistant->GetKeyCount(), 2u);
    EXPECT_NE(Assistant->GetKeys()->GetByID(5), nullptr);
    EXPECT_NE(Assistant->GetKeys()->GetByID(6), nullptr);
    const uint32_t First = Assistant->PageAt(0)->GetPropValue<uint32_t>(u"PageView");
    EXPECT_EQ(Unit->GetPropValue<uint32_t>(u"DefaultView"), First);
    EXPECT_EQ(Unit->GetPropValue<uint32_t>(u"ActiveView"), First);
    EXPECT_EQ(Assistant->GetActiveViewIndex(), 0);
    EXPECT_EQ(Assistant->GetActiveView(), ViewOf(Assistant->PageAt(0)));
    EXPECT_EQ(Assistant->GetActiveViewText(), UnicodeString(u"TFT Assistant Intro"));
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
    TKeyCarrierAssistant* Assistant = MakeAssistant();
    ASSERT_NE(Assistant, nullptr);
    const uint32_t Second = Assistant->PageAt(1)->GetPropValue<uint32_t>(u"PageView");
    Unit->SetPropValue<uint32_t>(u"ActiveView", Second);
    EXPECT_EQ(Assistant->GetActiveViewIndex(), 1);
    EXPECT_EQ(Assistant->GetPropValue<uint32_t>(u"ActiveView"), Second);
    EXPECT_EQ(Assistant->GetActiveViewText(), UnicodeString(u"TFT Assistant Mix"));
    // A view of no page.
    ITFTView* Other = Scheme->AddView();
    ASSERT_NE(Other, nullptr);
    Assistant->SetPropValue<uint32_t>(u"ActiveView", Other->GetObject()->AsBlockObject()->GetID());
    EXPECT_EQ(Assistant->GetActiveViewIndex(), -1);
    EXPECT_EQ(Assistant->GetActiveView(), nullptr);
    EXPECT_EQ(Assistant->GetActiveViewText(), UnicodeString());
    EXPECT_FALSE(Assistant->SetActiveViewIndex(-1));
    EXPECT_TRUE(Assistant->SetActiveViewIndex(7));
    EXPECT_EQ(Assistant->GetActiveView(), nullptr);
}

} // namespace

} // namespace keycarrierassistanttests
