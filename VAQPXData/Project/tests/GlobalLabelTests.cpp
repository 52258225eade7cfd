// Tests of global labels against a "GlobalLabel" class imported from test definitions: the shown name, the providing
// device, the actions of the "Device" reference and the deletion check of the texts.
#include "PXRootTestSupport.h"

#include "HWDB/DataSet/HWRecordClasses.h"
#include "TestSupport/HWDBFixture.h"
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
                                 "<PROPERTY name=\"Name\" type=\"PX_GLABEL_NAME\" Value=\"\"/>"
                                 "<PROPERTY name=\"Value\" type=\"PX_GLABEL_TXT\" Value=\"\"/>"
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
        Hardware = std::make_unique<vaqtest::THWDBSandbox>();
        ASSERT_TRUE(Hardware->Import({{"master.xml", LabelMaster}, {"classes.xml", LabelClasses}}));
        SetHWDBPort(&Port);
    }
    void TearDown() override {
        SetHWDBPort(&HWDB);
        Hardware.reset();
        PXRootTest::TearDown();
    }
    TLabelPort Port;
    std::unique_ptr<vaqtest::THWDBSandbox> Hardware;
};

TEST_F(GlobalLabels, TheNameIsShownWhateverTheLabelSays) {
    TPXProject Root(nullptr, 2, nullptr);
    auto* Label = dynamic_cast<TGlobalLabel*>(Root.GetGlobalDataObject()->GetOrAddGlobalLabel(4));
    ASSERT_NE(Label, nullptr);
    ASSERT_TRUE(Label->HasProperty(u"Name"));
    EXPECT_EQ(Label->GetID(), 4u);
    const UnicodeString Default = Label->GetLabel();
    EXPECT_NE(Default.find(u"GlobalLabel"), UnicodeString::npos) << Default.ToUtf8();
    Label->SetLabel(u"Own");
    EXPECT_EQ(Label->GetLabel(), u"Own");
    Label->SetPropValue(u"Name", UnicodeString(u"Shown"));
    EXPECT_EQ(Label->GetLabel(), u"Shown");
    EXPECT_EQ(Label->GetDevice(), nullptr); // no "MasterDevice"
    EXPECT_EQ(Label->AsPXObject(), Label->AsPXObject2());
}

TEST_F(GlobalLabels, AGlobalLabelWithTextsIsNotDeleted) {
    TPXProject Root(nullptr, 2, nullptr);
    TGlobalData& Node = *Root.GetGlobalDataObject();
    auto* Label = dynamic_cast<TGlobalLabel*>(Node.GetOrAddGlobalLabel(2));
    ASSERT_NE(Label, nullptr);
    Label->SetPropValue(u"Name", UnicodeString(u"N"));
    EXPECT_FALSE(Node.DeleteGlobalLabel(2));
    Label->SetPropValue(u"Name", UnicodeString());
    Label->SetPropValue(u"Value", UnicodeString(u"V"));
    EXPECT_FALSE(Node.DeleteGlobalLabel(2));
    Label->SetPropValue(u"Value", UnicodeString());
    EXPECT_TRUE(Node.CanDeleteGlobalLabel(2));
    EXPECT_TRUE(Node.DeleteGlobalLabel(2));
    EXPECT_EQ(Node.GetGlobalLabels()->Size(), 0u);
}

TEST_F(GlobalLabels, ActionsOfTheDeviceReference) {
    TPXProject Root(nullptr, 2, nullptr);
    auto* Label = dynamic_cast<TGlobalLabel*>(Root.GetGlobalDataObject()->GetOrAddGlobalLabel(1));
    ASSERT_NE(Label, nullptr);
    TVAQPropertyRef Device = Label->FindProperty(u"Device", false);
    TVAQPropertyRef Name = Label->FindProperty(u"Name", false);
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
