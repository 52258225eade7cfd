// The setting of the TFT view element controller's tests: the element types of the test definitions (labels with a
// logic id, a type built in bulk), a console's page, an application double and the controller on the page.
#pragma once

#include "VAQPXData/Project/tests/TFT/TFTControlTestSupport.h"

#include "VAQData/Identifiers/ItemRegisterIntf.h"
#include "VAQPXData/Base/XMLDefined.h"
#include "VAQPXLogic/Framework/EditClipboard.h"
#include "VAQPXLogic/Framework/tests/ECTestSupport.h"
#include "VAQPXLogic/TFT/EditControllerTFTViewElems.h"
#include "VAQPXLogic/TFT/TFTCtrlDragObject.h"

#include <memory>
#include <vector>

namespace tftelemstest {

using namespace tfttest;
using EC_ns::TVAQEditCtrlDragObject;
using EC_ns::TVAQTFTCtrlDragObject;
using Platform::TPoint;
using Platform::TRect;
using Pxd_ns::TEditControllerTFTViewElems;

// The element types of the test definitions, labels with a logic id, and a type 30 whose geometry does not
// rebuild the page's hit map on every change (for pages built in bulk).
constexpr uint16_t BulkType = 30;
inline vaqtest::THWDefinitions ElemsHardware() {
    vaqtest::THWDefinitions Files = TFTControlHardware(true);
    std::string& Classes = Files["classes.xml"];
    const std::string Label = "<PROPERTY name=\"Label\" type=\"PX5_OBJECT_LABEL\" Value=\"\"/>";
    Classes.replace(Classes.find(Label), Label.size(), Label + "<PROPERTY name=\"logic1\" type=\"UINT\" Value=\"0\"/>");
    std::string Bulk = "<XMLCLASS classname=\"TFT_ELEMENT_TYPE.Bulk\"><SUBBLOCK ID=\"1\" name=\"Values\">"
                       "<PROPERTY name=\"ElemType\" type=\"PX5_TFT_CONTROLTYPE\" Value=\"30\"/>";
    for (const char* Name : {"Left", "Top", "Width", "Height"})
        Bulk += std::string("<PROPERTY name=\"") + Name + "\" type=\"UINT\" Value=\"0\"/>";
    Classes.insert(Classes.rfind("</HARDWARE>"), Bulk + "</SUBBLOCK></XMLCLASS>");
    std::string& Lists = Files["lists.xml"];
    Lists.insert(Lists.rfind("</defines>"), "<DEFINE type=\"TFT_ELEMENT_TYPE\" Name=\"Bulk\" Value=\"30\"/>"
                                            "<DEFINE type=\"TFT_ELEMENT_TYPES\" Name=\"TFT_ELEMENT_TYPE.Bulk\" "
                                            "Value=\"30\"/>");
    return Files;
}

class TFTElemsTest : public TFTControlTest {
protected:
    void SetUp() override {
        WithRoles = true;
        PreviousFactory = SetXMLDefinedFactory(&MakeVAQXMLDefined);
        DeviceTest::SetUp();
        Table.Values[u"RESOURCE.MAX_LOGIC_PROVIDER_IDS_PER_DEVICE"] = 4000;
        Table.Values[u"RESOURCE.MAX_TFT_ELEMS"] = 10;
        GetClassBroker()->Unregister(FindPXClassID("TTFTControl"));
        GetClassBroker()->Register(FindPXClassID("TTFTControl"), &TTFTControl::Create, "Pxd_ns::TTFTControl");
        Hwinfo_ns::RegisterHWInfoTypes();
        if (!GetClassBroker()->IsRegistered(&ClassID_TBVarString2)) {
            GetClassBroker()->Register(&ClassID_TBVarString2, &TBVarString2::Create, "Bo_ns::TBVarString2",
                                       &TBVarString2::TypeHook);
            OwnStrings = true;
        }
        if (!GetClassBroker()->IsRegistered(&ClassID_TItemIDProvider)) {
            RegisterItemIDProviderClass(*GetClassBroker());
            OwnProviderClass = true;
        }
        ASSERT_TRUE(Hardware->Import(ElemsHardware()));
        SetHWDBPort(GetProcessHWDBPort());
        Root.reset();
        Root = std::make_unique<TPXProject>(nullptr, 2, nullptr);
        Root->UpdateGlobalIDProviders();
        Console = AddDevice(13, 5);
        if (Console->GetTFTSchemeObject() == nullptr)
            Console->CreateConsoleChildren();
        Scheme = dynamic_cast<TTFTScheme*>(Console->GetTFTSchemeObject());
        ASSERT_NE(Scheme, nullptr);
        App = std::make_unique<ectest::TAppDouble>();
        Page = &AddView(u"P1");
        Ctl = MakeController(*Page);
    }
    void TearDown() override {
        if (auto* Clipboard = EC_ns::GetEditClipboard(false))
            Clipboard->Clear();
        Others.clear();
        Ctl.reset();
        App.reset();
        TFTControlTest::TearDown();
        SetXMLDefinedFactory(PreviousFactory);
        if (OwnProviderClass)
            GetClassBroker()->Unregister(&ClassID_TItemIDProvider);
    }
    std::unique_ptr<TEditControllerTFTViewElems> MakeController(TTFTView& View) {
        auto Made = std::make_unique<TEditControllerTFTViewElems>(nullptr, nullptr);
        Made->Initialize();
        Made->SetEditMode(EC_ns::cmEdit);
        Made->SetContext(View.GetObject()->AsBlockObject());
        return Made;
    }
    TTFTControl& Add(uint16_t Type, TRect Rect, TTFTView* View = nullptr) {
        TTFTView& On = View != nullptr ? *View : *Page;
        TTFTControl& Made = AddControl(On, Type, Rect, On.GetControls()->Size() + 1);
        (View != nullptr ? *View : *Page).RebuildHitMap();
        Ctl->UpdateObjectsList();
        return Made;
    }
    static Bo_ns::IVAQEditObject* Edit(TTFTControl& Control) { return Control.AsEditObject(); }
    void SelectOnly(std::initializer_list<TTFTControl*> Controls) {
        Ctl->ClearSelection(false);
        std::vector<int32_t> Rows;
        for (TTFTControl* Control : Controls)
            Rows.push_back(Ctl->IndexOfObject(Edit(*Control)));
        Ctl->SetSelectionIndices(Rows, {}, true);
    }
    std::vector<TTFTControl*> Selected() {
        std::vector<TTFTControl*> Out;
        for (const Bo_ns::TListObject& Entry : Ctl->GetSelectedList())
            Out.push_back(dynamic_cast<TTFTControl*>(EC_ns::TVAQEditControllerBase::ToBlockObject(&Entry)));
        return Out;
    }
    // A drag of the page's own controls, grabbed on the first at the offset.
    std::unique_ptr<TVAQTFTCtrlDragObject> PageDrag(int32_t Kind, std::initializer_list<TTFTControl*> Controls,
                                                    TPoint Grab = {}) {
        auto Drag = std::make_unique<TVAQTFTCtrlDragObject>(nullptr, nullptr);
        Drag->DragKind = Kind;
        Drag->DragControl = *Controls.begin();
        Drag->DragOffset = Grab;
        for (TTFTControl* Control : Controls)
            Drag->GetDragSrcObjs().push_back(Bo_ns::TListObject(static_cast<Bo_ns::IBlockObject*>(Control)));
        return Drag;
    }
    static void DragTo(TVAQEditCtrlDragObject& Drag, int32_t X, int32_t Y) {
        Drag.DropX = X;
        Drag.DropY = Y;
    }
    size_t Steps() {
        std::vector<Bo_ns::TUndoHistoryLine> Lines;
        Root->GetUndoManager()->ListHistory(Lines, 0);
        return Lines.size();
    }
    UnicodeString LastStep() {
        auto* Step = static_cast<Bo_ns::TUndoStep*>(Root->GetUndoManager()->GetLastStep());
        return Step != nullptr ? Step->Name : UnicodeString(u"(none)");
    }
    Bo_ns::IItemIDProvider* ElemType(uint32_t Value) {
        const unsigned Wanted = Value;
        return Root->AsIR()->FindProviderIDByType(u"PX5_TFT_CONTROLTYPE", &Wanted);
    }
    uint32_t Elements() { return Page->GetControls()->Size(); }

    TPXXMLDefinedFactory PreviousFactory = nullptr;
    bool OwnProviderClass = false;
    std::unique_ptr<ectest::TAppDouble> App;
    TTFTView* Page = nullptr;
    std::unique_ptr<TEditControllerTFTViewElems> Ctl;
    std::vector<std::unique_ptr<TEditControllerTFTViewElems>> Others;
};

} // namespace tftelemstest
