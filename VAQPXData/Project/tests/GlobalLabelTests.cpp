// Tests of global labels against a "GlobalLabel" class imported from test definitions: the actions of the "Device"
// reference, the number given by the node, the providing device of a label without "MasterDevice".
#include "PXRootTestSupport.h"

#include "HWDB/DataSet/HWRecordClasses.h"
#include "TestSupport/HWDBFixture.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQPXData/Global/GlobalLabel.h"
#include "VAQPXData/Project/PXHWDBPort.h"

#include <gtest/gtest.h>

#include <memory>

// This file's own names, apart from those of the other test files built with it.
namespace globallabeltests {

namespace {

using namespace pxtest;

const char* const LabelMaster = "<HARDWARE><INFO Version=\"0x08010000\"/><include>classes.xml</include></HARDWARE>";
const char* const LabelClasses = "<HARDWARE><XMLCLASS classname=\"GlobalLabel\"><SUBBLOCK ID=\"1\">"
                                 "<PROPERTY name=\"Name\" type=\"PX_GLABEL_NAME\"/>"
                                 "<PROPERTY name=\"Value\" type=\"UINT\" Value=\"0\"/>"
                                 "<PROPERTY name=\"Device\" type=\"UINT\" Value=\"0\"/>"
                                 "</SUBBLOCK></XMLCLASS></HARDWARE>";

class TLabelPort : public TFakeHWDB {
public:
    void* GetXMLClassRegistry() override { return GetProcessHWDBPort()->GetXMLClassRegistry(); }
};

class GlobalLabels : public PXRootTest {
protected:
    void SetUp() override {
        PXRootTest::SetUp();
        Hwinfo_ns::RegisterHWInfoTypes();
        // The label's texts are string values made by their class.
        if (!GetClassBroker()->IsRegistered(&ClassID_TBVarString2)) {
            GetClassBroker()->Register(&ClassID_TBVarString2, &TBVarString2::Create, "Bo_ns::TBVarString2",
                                       &TBVarString2::TypeHook);
            OwnStrings = true;
        }
        Hardware = std::make_unique<vaqtest::THWDBSandbox>();
        ASSERT_TRUE(Hardware->Import({{"master.xml", LabelMaster}, {"classes.xml", LabelClasses}}));
        SetHWDBPort(&Port);
    }
    void TearDown() override {
        SetHWDBPort(&HWDB);
        Hardware.reset();
        if (OwnStrings)
            GetClassBroker()->Unregister(&ClassID_TBVarString2);
        PXRootTest::TearDown();
    }
    TLabelPort Port;
    bool OwnStrings = false;
    std::unique_ptr<vaqtest::THWDBSandbox> Hardware;
};

TEST_F(GlobalLabels, ActionsOfTheDeviceReference) {
    TPXProject Root(nullptr, 2, nullptr);
    auto* Label = dynamic_cast<TGlobalLabel*>(Root.GetGlobalDataObject()->GetOrAddGlobalLabel(1));
    ASSERT_NE(Label, nullptr);
    EXPECT_EQ(Label->GetID(), 1u);
    EXPECT_EQ(Label->GetDevice(), nullptr); // no "MasterDevice"
    EXPECT_EQ(Label->AsPXObject(), Label->AsPXObject2());
    EXPECT_EQ(Label->GetTypeTag(), u"GlobalLabel");
    TVAQPropertyRef Device = Label->FindProperty(u"Device", false);
    TVAQPropertyRef Name = Label->FindProperty(u"Value", false);
    ASSERT_TRUE(Device.IsValid());
    // Device 0: handled, nothing changed.
    EXPECT_TRUE(Label->OnXMLPropertyEvent(Device.Get(), 2, u"RESETSELECTOR"));
    // Without "Selector" the parent is not handed on; other properties and empty actions are not handled.
    EXPECT_FALSE(Label->OnXMLPropertyEvent(Device.Get(), 2, u"UPDATESELECTORPARENT"));
    EXPECT_FALSE(Label->OnXMLPropertyEvent(Name.Get(), 2, u"RESETSELECTOR"));
    EXPECT_FALSE(Label->OnXMLPropertyEvent(Device.Get(), 2, u""));
    EXPECT_FALSE(Label->OnXMLPropertyEvent(nullptr, 2, u"RESETSELECTOR"));
}

} // namespace

} // namespace globallabeltests
