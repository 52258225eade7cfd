// The setting of the TFT control tests: a console with its scheme and the element-type classes of the hardware
// definitions (generic, label, button, meter, up/down, button list, picture, container) with their event texts.
#pragma once

#include "VAQData/Values/BVarString2.h"
#include "VAQPXData/Project/tests/TFT/TFTTestSupport.h"
#include "VAQPXData/TFT/TFTControl.h"

#include <string>

namespace tfttest {

// Element types: the enumeration "TFT_ELEMENT_TYPE", the list "TFT_ELEMENT_TYPES" and one class per type. With roles
// the button carries its logic provider and key (of the key-function class with the container reference), the up/down
// control its pot provider, the container its type reference, size text, shown page and id provider.
inline vaqtest::THWDefinitions TFTControlHardware(bool Roles = false) {
    struct TType {
        int Value;
        const char* Name;
        std::string Extra;
    };
    const std::string Geometry = "<PROPERTY name=\"Left\" type=\"UINT\" Value=\"0\" AfterChange=\"UPDTVIEWMAP\"/>"
                                 "<PROPERTY name=\"Top\" type=\"UINT\" Value=\"0\" AfterChange=\"UPDTVIEWMAP\"/>"
                                 "<PROPERTY name=\"Width\" type=\"UINT\" Value=\"10\" AfterChange=\"UPDTVIEWMAP\"/>"
                                 "<PROPERTY name=\"Height\" type=\"UINT\" Value=\"10\" AfterChange=\"UPDTVIEWMAP\"/>";
    const std::string Mode = "<PROPERTY name=\"Mode\" type=\"UINT\" Value=\"1\" AfterChange=\"HANDLEAFTERMODECHANGE\"/>"
                             "<PROPERTY name=\"PFaderSel\" type=\"UINT\" Value=\"7\"/>";
    const std::string Mono = "<PROPERTY name=\"ShowMono\" type=\"UINT\" Value=\"1\" "
                             "AfterChange=\"HANDLESHOWMONO UPDTVIEWMAP\"/>"
                             "<PROPERTY name=\"ChannelSelect\" type=\"UINT\" Value=\"3\"/>";
    const std::string Source =
        "<PROPERTY name=\"Source\" type=\"UINT\" Value=\"0\" AfterChange=\"HANDLESOURCECHANGE\"/>"
        "<PROPERTY name=\"ppm_source_point\" type=\"UINT\" Value=\"5\"/>";
    const std::string ButtonRoles = Roles ? "<PROPERTY name=\"LPID\" type=\"PX5_LOGICIDPROVIDER_KEY\" Value=\"0\"/>"
                                            "<PROPERTY name=\"KeyData\" type=\"PX5_KEY\" Value=\"0\"/>"
                                          : "";
    const std::string UpDownRoles =
        Roles ? "<PROPERTY name=\"PotProviderID\" type=\"PX5_POTPROVIDER_UPDOWN\" Value=\"0\"/>" : "";
    const std::string ContainerRoles =
        Roles ? "<PROPERTY name=\"ContainerTypeID\" type=\"PX5_TFT_VIEWTYPE\" Value=\"0\" "
                "AfterChange=\"AFTERCONTAINERTYPECHANGE\"/>"
                "<PROPERTY name=\"ContainerSizeInfo\" type=\"PX5_XMLSTRING\" Value=\"\"/>"
                "<PROPERTY name=\"ViewID\" type=\"PX5_TFT_VIEW_CONTAINER\" Value=\"0\"/>"
                "<PROPERTY name=\"ContainerIDProvider\" type=\"PX5_TFT_CONTAINER_IDPROVIDER\" Value=\"0\"/>"
              : "";
    const TType Types[] = {
        {0, "GENERIC", ""},
        {1, "Label", "<PROPERTY name=\"Label\" type=\"PX5_OBJECT_LABEL\" Value=\"\"/>"},
        {2, "Button",
         Mode +
             "<PROPERTY name=\"ButtonID\" type=\"UINT\" Value=\"0\"/><PROPERTY name=\"viewtype\" type=\"UINT\" "
             "Value=\"0\"/>" +
             ButtonRoles},
        {4, "PPM", Mode + Mono + Source},
        {14, "UpDown", UpDownRoles},
        {22, "PPMLU", Source},
        {24, "BtnList2",
         "<PROPERTY name=\"ButtonWidth\" type=\"INT\" Value=\"15\" AfterChange=\"UPDATEBUTTONLISTINFO\"/>"
         "<PROPERTY name=\"ButtonHeight\" type=\"INT\" Value=\"10\" AfterChange=\"UPDATEBUTTONLISTINFO\"/>"
         "<PROPERTY name=\"SpaceX\" type=\"INT\" Value=\"5\" AfterChange=\"UPDATEBUTTONLISTINFO\"/>"
         "<PROPERTY name=\"SpaceY\" type=\"INT\" Value=\"0\" AfterChange=\"UPDATEBUTTONLISTINFO\"/>"
         "<PROPERTY name=\"buttoncount_x\" type=\"UINT\" Value=\"0\"/>"
         "<PROPERTY name=\"buttoncount_y\" type=\"UINT\" Value=\"0\"/>"},
        {27, "Picture", ""},
        {28, "Container", "<PROPERTY name=\"FaderOffset\" type=\"UINT\" Value=\"0\"/>" + ContainerRoles},
    };
    std::string Defines;
    std::string Classes;
    for (const TType& Type : Types) {
        const std::string Value = std::to_string(Type.Value);
        Defines +=
            std::string("<DEFINE type=\"TFT_ELEMENT_TYPE\" Name=\"") + Type.Name + "\" Value=\"" + Value + "\"/>";
        Defines += std::string("<DEFINE type=\"TFT_ELEMENT_TYPES\" Name=\"TFT_ELEMENT_TYPE.") + Type.Name +
                   "\" Value=\"" + Value + "\"/>";
        // With roles the element type refers to its record: the list item with the class's first group.
        const std::string Record = Roles ? std::string("<SUBBLOCK ID=\"0\" name=\"Record\">"
                                                       "<PROPERTY name=\"Name\" type=\"PX5_XMLSTRING\" Value=\"") +
                                               (Type.Value == 4 ? "Meter" : Type.Name) +
                                               "\"/><PROPERTY name=\"DefaultWidth\" type=\"UINT\" Value=\"60\"/>"
                                               "<PROPERTY name=\"DefaultHeight\" type=\"UINT\" Value=\"30\"/>"
                                               "</SUBBLOCK>"
                                         : std::string();
        Classes += std::string("<XMLCLASS classname=\"TFT_ELEMENT_TYPE.") + Type.Name + "\">" + Record +
                   "<SUBBLOCK ID=\"1\" name=\"Values\"><PROPERTY name=\"ElemType\" type=\"" +
                   (Roles ? "PX5_TFT_CONTROLTYPE" : "UINT") + "\" Value=\"" + Value + "\"/>" + Geometry + Type.Extra +
                   "</SUBBLOCK></XMLCLASS>";
    }
    for (const auto& [List, Values] : {std::pair<const char*, std::vector<int>>{"TFT_PREVIEW_TYPES", {0, 11}},
                                       {"DateFormats", {0, 1}},
                                       {"ClockFormats", {0, 1}}})
        for (int Value : Values)
            Defines += std::string("<DEFINE type=\"") + List + "\" Name=\"T" + std::to_string(Value) + "\" Value=\"" +
                       std::to_string(Value) + "\"/>";
    if (Roles)
        Classes += "<XMLCLASS classname=\"KeyFunction.NoFct\"><SUBBLOCK ID=\"1\" name=\"Values\">"
                   "<PROPERTY name=\"FunctionID\" type=\"UINT\" Value=\"0\"/>"
                   "<PROPERTY name=\"ViewContainer\" type=\"PX5_TFT_CONTAINER\" Value=\"0\"/>"
                   "</SUBBLOCK></XMLCLASS>";
    return {{"master.xml", "<HARDWARE><INFO Version=\"0x0A020000\"/><include>lists.xml</include>"
                           "<include>classes.xml</include></HARDWARE>"},
            {"lists.xml", "<defines>" + Defines + "</defines>"},
            {"classes.xml", "<HARDWARE>" + Classes + "</HARDWARE>"}};
}

class TFTControlTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        Table.Values[u"RESOURCE.MAX_LOGIC_PROVIDER_IDS_PER_DEVICE"] = 4000;
        GetClassBroker()->Unregister(FindPXClassID("TTFTControl"));
        GetClassBroker()->Register(FindPXClassID("TTFTControl"), &TTFTControl::Create, "Pxd_ns::TTFTControl");
        Hwinfo_ns::RegisterHWInfoTypes();
        // The class records' texts are string values made by their class.
        if (!GetClassBroker()->IsRegistered(&ClassID_TBVarString2)) {
            GetClassBroker()->Register(&ClassID_TBVarString2, &TBVarString2::Create, "Bo_ns::TBVarString2",
                                       &TBVarString2::TypeHook);
            OwnStrings = true;
        }
        ASSERT_TRUE(Hardware->Import(TFTControlHardware(WithRoles)));
        SetHWDBPort(GetProcessHWDBPort());
        Root.reset();
        Root = std::make_unique<TPXProject>(nullptr, 2, nullptr);
        Console = AddDevice(13, 5);
        if (Console->GetTFTSchemeObject() == nullptr)
            Console->CreateConsoleChildren();
        Scheme = dynamic_cast<TTFTScheme*>(Console->GetTFTSchemeObject());
        ASSERT_NE(Scheme, nullptr);
    }
    void TearDown() override {
        Root.reset();
        SetHWDBPort(&HWDB);
        GetClassBroker()->Unregister(FindPXClassID("TTFTControl"));
        Hardware.reset();
        if (OwnStrings)
            GetClassBroker()->Unregister(&ClassID_TBVarString2);
        DeviceTest::TearDown();
    }

    TTFTView& AddView(const char16_t* Label = u"P1") {
        auto* View = dynamic_cast<TTFTView*>(Scheme->AddView());
        if (View == nullptr)
            throw std::runtime_error("no view made");
        View->SetLabel(Label);
        return *View;
    }
    static TTFTControl& AddControl(TTFTView& View, uint16_t Type, Platform::TRect Rect, uint32_t ID = 0) {
        auto* Control = dynamic_cast<TTFTControl*>(View.AddControl(Type, Rect, -1));
        if (Control == nullptr)
            throw std::runtime_error("no control made");
        Control->SetElemType(Type);
        Control->SetRect(Rect);
        if (ID != 0)
            Control->SetID(ID, sidQuiet);
        return *Control;
    }
    static uint32_t Value(TTFTControl& Control, const char16_t* Name) { return Number(&Control, Name); }
    static uint32_t Number(IVAQPropertyManager* Object, const char16_t* Name) {
        TVAQPropertyData Data;
        if (Object == nullptr || !Object->GetPropData(Name, Data))
            return 0xFFFFFFFF;
        return PropertyNumberOf(Data);
    }

    std::unique_ptr<vaqtest::THWDBSandbox> Hardware = std::make_unique<vaqtest::THWDBSandbox>();
    // Set by a derived setting before SetUp: the classes carry their key, encoder and id roles.
    bool WithRoles = false;
    bool OwnStrings = false;
    TBaseDevice* Console = nullptr;
    TTFTScheme* Scheme = nullptr;
};

} // namespace tfttest
