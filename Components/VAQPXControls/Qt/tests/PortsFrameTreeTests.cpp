// The ports frame over the program's ports tree of a project with MADI link units: "Select" follows the port picked.
#include "Components/VAQPXControls/Qt/VAQObjectEditor/PortsFrame.h"
#include "Shared/Services/VAQEditorContainerProvider.h"
#include "VAQPXLogic/Devices/DevicesControllerClasses.h"
#include "VAQPXLogic/Devices/EditControllerDeviceLinkPortsTree.h"
#include "VAQPXLogic/Devices/tests/DevicesTestSupport.h"
#include "VAQPXLogic/Nodes/CtrlPortNodeData.h"
#include "VAQPXLogic/PX/PXCtrlFactory.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace portsframetreetests {

using namespace devicestest;
using Vaqobjecteditor_ns::TVAQPorts;

namespace {

// The program's controller factory behind the editors' services.
class TFactoryProvider : public IVAQEditorContainerProvider {
public:
    EC_ns::IVAQEditControllerFactory* GetControllerFactory() override { return &TPXCtrlFactory::Instance(); }
    IBlockObject* CreateTempObject(const UnicodeString&) override { return nullptr; }
    void ReleaseTempObject(IBlockObject*) override {}
    Bo_ns::IVAQXMLDefinitionProvider* GetGUIDefinitions() override { return nullptr; }
    Bo_ns::IItemRegister* GetItemRegister() override { return nullptr; }
    UnicodeString GetCaption(const UnicodeString&, const UnicodeString& Default) override { return Default; }
    EC_ns::IVAQEC_Container* CreateECContainer(void*) override { return nullptr; }
    void ReleaseECContainer(EC_ns::IVAQEC_Container*) override {}
    int32_t EvaluateCondition(Bo_ns::IVAQClass*, const UnicodeString&) override { return 1; }
};

class PortsFrameOverTheTree : public DevicesTest {
protected:
    void SetUp() override {
        DevicesTest::SetUp();
        RegisterDevicesControllerClasses();
        App.Provider = &Provider;
        Window = std::make_unique<TVAQPorts>();
        Tree = dynamic_cast<TEditControllerDeviceLinkPortsTree*>(Window->Frame()->GetData().Controller);
        ASSERT_NE(Tree, nullptr);
        Tree->SetEditMode(EC_ns::cmEdit);
        Tree->UpdateContext();
    }
    void TearDown() override {
        Window.reset();
        App.Provider = nullptr;
        DevicesTest::TearDown();
    }
    // The row of the port with the label on the unit.
    int32_t PortRow(TIOUnit* Unit, const UnicodeString& Label) {
        const UnicodeString UnitName = dynamic_cast<IPXObject*>(Unit)->GetName();
        for (int32_t Row = 0; Row < Tree->GetObjectCount(); ++Row) {
            const int32_t Parent = Tree->GetRow(Row)->Parent;
            if (Parent >= 0 && Tree->GetObjectAt(Parent)->GetLabel() == UnitName &&
                Tree->GetObjectAt(Row)->GetLabel() == Label &&
                Tree->GetObjectAt(Tree->GetRow(Parent)->Parent)->GetLabel() ==
                    dynamic_cast<IPXObject*>(Unit->GetDevice())->GetName())
                return Row;
        }
        return -1;
    }
    bool PickEnablesSelect(int32_t Row) {
        Tree->ClearSelection(true);
        Tree->SelectIndex(Row);
        return Window->Frame()->Select->isEnabled();
    }
    TFactoryProvider Provider;
    std::unique_ptr<TVAQPorts> Window;
    TEditControllerDeviceLinkPortsTree* Tree = nullptr;
};

} // namespace

TEST_F(PortsFrameOverTheTree, SelectIsOnForAFreeOutputAndOffForAPairAlreadyLinked) {
    // The frame picks link sources: outputs.
    EXPECT_EQ(Tree->GetSettings().SelectOptions, PortsTreeSelectOutputs);
    const int32_t TruckOut = PortRow(MadiOut, u"MADIsub out");
    const int32_t TruckIn = PortRow(MadiOut, u"MADIsub in");
    ASSERT_GE(TruckOut, 0);
    ASSERT_GE(TruckIn, 0);
    EXPECT_TRUE(PickEnablesSelect(TruckOut));
    EXPECT_FALSE(PickEnablesSelect(TruckIn));
    // Both directions of the Truck's MADI port linked with the Studio's.
    ASSERT_TRUE(ProjectLinks()->AddLink(PrepareLink(MadiOut, MadiIn, TDeviceLink::MADILink)));
    ASSERT_TRUE(ProjectLinks()->AddLink(PrepareLink(MadiIn, MadiOut, TDeviceLink::MADILink)));
    Tree->UpdateObjectsList();
    EXPECT_FALSE(PickEnablesSelect(PortRow(MadiOut, u"MADIsub out")));
    EXPECT_FALSE(PickEnablesSelect(PortRow(MadiIn, u"MADIsub out")));
}

} // namespace portsframetreetests
