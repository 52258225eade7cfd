// The setting of the colour editors' tests: a project with its colour schemes, the application window, a recording
// controller on a list of the project's objects and the editor's frame with its provider.
#pragma once

#include "VAQPXData/Project/tests/PXRootTestSupport.h"

#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorBase.h"
#include "Shared/Services/VAQEditorContainerProvider.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/VAQDataInit.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQPXData/Global/ColorCode.h"
#include "VAQPXData/Global/ColorPalette.h"
#include "VAQPXLogic/Framework/tests/ECTestSupport.h"

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace coloreditortest {

// The provider: the project's item register, captions unknown.
class TColorProvider : public IVAQEditorContainerProvider {
public:
    EC_ns::IVAQEditControllerFactory* GetControllerFactory() override { return nullptr; }
    Bo_ns::IBlockObject* CreateTempObject(const UnicodeString&) override { return nullptr; }
    void ReleaseTempObject(Bo_ns::IBlockObject*) override {}
    Bo_ns::IVAQXMLDefinitionProvider* GetGUIDefinitions() override { return nullptr; }
    Bo_ns::IItemRegister* GetItemRegister() override { return Items; }
    UnicodeString GetCaption(const UnicodeString&, const UnicodeString& Default) override { return Default; }
    EC_ns::IVAQEC_Container* CreateECContainer(void*) override { return nullptr; }
    void ReleaseECContainer(EC_ns::IVAQEC_Container*) override {}
    int32_t EvaluateCondition(Bo_ns::IVAQClass*, const UnicodeString&) override { return 1; }
    Bo_ns::IItemRegister* Items = nullptr;
};

// One action the controller was asked to run, with the parameters the editors pass.
struct TRecordedAction {
    int32_t ID = 0;
    UnicodeString Property;
    Bo_ns::IVAQClass* Value = nullptr;
    UnicodeString ValueText;
    int32_t Index = -1;
    int32_t Offset = 0;
    Bo_ns::IVAQClass* LogicRef = nullptr;
};

// The colour of a pixel of the widget as drawn now.
inline QRgb PixelOf(QWidget* Widget, QPoint At) {
    return Widget->grab().toImage().pixel(At);
}

// The project test with a window host, the application window and a controller that records every action before
// the framework runs it.
class ColorEditorTest : public pxtest::PXRootTest {
protected:
    void SetUp() override {
        // The data layer as the painter tests of this program start it: its classes stay for every later test.
        Bo_ns::InitVAQData();
        TagsBefore = Bo_ns::GetClassBroker()->IsRegistered(&Bo_ns::ClassID_TObjectTag);
        StringBefore = Bo_ns::GetClassBroker()->IsRegistered(&Bo_ns::ClassID_TBVarString2);
        PXRootTest::SetUp();
        App = std::make_unique<ectest::TAppDouble>();
        Root = std::make_unique<Pxd_ns::TPXProject>(nullptr, 2, nullptr);
        Provider.Items = Root->AsIR();
        // The value list of the flash values, as the hardware database gives it.
        Bo_ns::TObjectsList OnOff;
        OnOff.push_back(Bo_ns::TListObject(0, u"Off", 0));
        OnOff.push_back(Bo_ns::TListObject(1, u"On", 0));
        Root->GetGlobalIDProvider()->LoadProviders(u"ONOFF", u"ONOFF", &OnOff);
        Frame.SetProvider(&Provider);
        Host = std::make_unique<QWidget>();
        Host->resize(700, 300);
        Frame.SetHostControl(Host.get());
        Host->show();
    }
    void TearDown() override {
        Host.reset();
        Controller.reset();
        Root.reset();
        App.reset();
        PXRootTest::TearDown();
        // The object-tag and string classes this test's project registered go again: other tests register them.
        if (!TagsBefore) {
            Bo_ns::GetClassBroker()->Unregister(&Bo_ns::ClassID_TObjectTag);
            Bo_ns::GetClassBroker()->Unregister(&Bo_ns::ClassID_TObjectGroup);
        }
        if (!StringBefore && Bo_ns::GetClassBroker()->IsRegistered(&Bo_ns::ClassID_TBVarString2))
            Bo_ns::GetClassBroker()->Unregister(&Bo_ns::ClassID_TBVarString2);
    }
    // A controller in cmEdit on the vector with its first entry selected; Handle decides a non-framework action.
    void MakeController(Bo_ns::IBlockObject* Vector) {
        Controller = std::make_unique<ectest::TTestController>();
        Controller->Handler = [this](int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters, bool& Handled) {
            TRecordedAction Action;
            Action.ID = ActionID;
            if (Parameters != nullptr) {
                Action.Property = Parameters->GetParameter<UnicodeString>(u"PropertyName");
                Action.Value = Parameters->GetParameter<Bo_ns::IVAQClass*>(u"PropertyValue");
                Action.ValueText = Parameters->GetParameter<UnicodeString>(u"PropertyValueStr");
                if (Parameters->HasProperty(u"Index"))
                    Action.Index = Parameters->GetParameter<int32_t>(u"Index");
                Action.Offset = Parameters->GetParameter<int32_t>(u"NewPrioOffset");
                Action.LogicRef = Parameters->GetParameter<Bo_ns::IVAQClass*>(u"NewLogicIDRef");
            }
            Actions.push_back(Action);
            Handled = false;
            return Handle ? Handle(ActionID, Parameters, Handled) : false;
        };
        Controller->Initialize();
        Controller->SetUndoManager(Root->GetProjectUndoManager());
        Controller->SetEditMode(EC_ns::cmEdit);
        Controller->SetContext(Vector);
        Controller->SetSelectionIndices({0}, {}, false);
    }
    std::vector<TRecordedAction> ActionsOf(int32_t ID) const {
        std::vector<TRecordedAction> Found;
        for (const TRecordedAction& Action : Actions)
            if (Action.ID == ID)
                Found.push_back(Action);
        return Found;
    }

    std::unique_ptr<ectest::TAppDouble> App;
    std::unique_ptr<Pxd_ns::TPXProject> Root;
    TColorProvider Provider;
    Vaqobjecteditor_ns::TVAQEditorGUIFrame Frame;
    std::unique_ptr<QWidget> Host;
    std::unique_ptr<ectest::TTestController> Controller;
    ectest::TTestController::THandler Handle;
    std::vector<TRecordedAction> Actions;
    bool TagsBefore = false;
    bool StringBefore = false;
};

} // namespace coloreditortest
