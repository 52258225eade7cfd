// Tests of global labels against a "GlobalLabel" class imported from test definitions: the actions of the "Device"
// reference, the number given by the node, the providing device of a label without "MasterDevice".
#include "PXRootTestSupport.h"

#include "HWDB/DataSet/HWRecordClasses.h"
#include "TestSupport/HWDBFixture.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQPXData/Base/PXObjectVec.h"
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
                                 "<PROPERTY name=\"Device\" type=\"PX5_DEVICES_ALL\" Value=\"0\"/>"
                                 "</SUBBLOCK></XMLCLASS></HARDWARE>";
// The same with the selector, as the program's own class has it, and a location reference.
const char* const SelectorLabelClasses = "<HARDWARE><XMLCLASS classname=\"GlobalLabel\"><SUBBLOCK ID=\"1\">"
                                         "<PROPERTY name=\"Name\" type=\"PX_GLABEL_NAME\" Value=\"\"/>"
                                         "<PROPERTY name=\"Device\" type=\"PX5_DEVICES_ALL\" Value=\"0\"/>"
                                         "<PROPERTY name=\"Selector\" type=\"PX5_GLOBALRESSUB\" Value=\"0\"/>"
                                         "<PROPERTY name=\"Location\" type=\"PX5_LOCATION\" Value=\"0\"/>"
                                         "</SUBBLOCK></XMLCLASS></HARDWARE>";

class TLabelPort : public TFakeHWDB {
public:
    Bo_ns::IVAQXMLDefinitionProvider* GetXMLClassRegistry() override {
        return GetProcessHWDBPort()->GetXMLClassRegistry();
    }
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
        ASSERT_TRUE(Hardware->Import({{"master.xml", LabelMaster}, {"classes.xml", Classes()}}));
        SetHWDBPort(&Port);
    }
    void TearDown() override {
        SetHWDBPort(&HWDB);
        Hardware.reset();
        if (OwnStrings)
            GetClassBroker()->Unregister(&ClassID_TBVarString2);
        PXRootTest::TearDown();
    }
    virtual const char* Classes() const { return LabelClasses; }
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

// The shown name is "Name" whenever it is set, else the object label, else the default label; a label
// with "Name" or "Value" set is not deleted, and nothing changes; once both are empty it is.
TEST_F(GlobalLabels, NameIsShownAndTextsKeepTheLabelFromDeletion) {
    TPXProject Root(nullptr, 2, nullptr);
    IGlobalData* Data = Root.GetGlobalDataObject();
    auto* Label = dynamic_cast<TGlobalLabel*>(Data->GetOrAddGlobalLabel(3));
    ASSERT_NE(Label, nullptr);
    ASSERT_TRUE(Label->HasProperty(u"Name"));
    ASSERT_TRUE(Label->HasProperty(u"Value"));
    EXPECT_EQ(Label->GetLabel(), u"(GlobalLabel 3)");
    Label->SetLabel(u"Studio A");
    EXPECT_EQ(Label->GetLabel(), u"Studio A");
    ASSERT_GE(Label->SetPropData(u"Name", TVAQPropertyData(UnicodeString(u"On Air"))), 0);
    EXPECT_EQ(Label->GetLabel(), u"On Air");
    Label->SetLabel(UnicodeString());
    EXPECT_EQ(Label->GetLabel(), u"On Air");

    const struct {
        const char16_t* Name;
        const char16_t* Value;
        bool Deletable;
    } Cases[] = {
        {u"On Air", u"", false},
        {u"", u"Red", false},
        {u"", u"", true},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(testing::Message() << "Name set " << (*Case.Name != 0) << ", Value set " << (*Case.Value != 0));
        ASSERT_GE(Label->SetPropData(u"Name", TVAQPropertyData(UnicodeString(Case.Name))), 0);
        ASSERT_GE(Label->SetPropData(u"Value", TVAQPropertyData(UnicodeString(Case.Value))), 0);
        EXPECT_EQ(Data->CanDeleteGlobalLabel(3), Case.Deletable);
        if (!Case.Deletable) {
            EXPECT_FALSE(Data->DeleteGlobalLabel(3));
            EXPECT_EQ(dynamic_cast<TGlobalLabel*>(Data->GetOrAddGlobalLabel(3)), Label); // still there
        }
    }
    EXPECT_EQ(Label->GetLabel(), u"(GlobalLabel 3)");
    EXPECT_TRUE(Data->DeleteGlobalLabel(3));
}

class GlobalLabelsWithSelector : public GlobalLabels {
protected:
    const char* Classes() const override { return SelectorLabelClasses; }
};

// "ResetSelector" with a device set gives "Selector" the id of the project's global "Subscriber" item
// (its own id, 0, here); "UpdateSelectorParent" is handled once there is a selector.
TEST_F(GlobalLabelsWithSelector, ResetSelectorWithADeviceTakesTheGlobalSubscriberItem) {
    TPXProject Root(nullptr, 2, nullptr);
    auto* Label = dynamic_cast<TGlobalLabel*>(Root.GetGlobalDataObject()->GetOrAddGlobalLabel(1));
    ASSERT_NE(Label, nullptr);
    auto RefOf = [&](const char16_t* Name) {
        IVAQClass* Value = Label->GetPropValue<IVAQClass*>(Name);
        return Value != nullptr ? dynamic_cast<IItemIDRefBase*>(Value) : nullptr;
    };
    IItemIDRefBase* Device = RefOf(u"Device");
    IItemIDRefBase* Selector = RefOf(u"Selector");
    ASSERT_NE(Device, nullptr);
    ASSERT_NE(Selector, nullptr);
    IItemIDProvider* Item = Root.GetGlobalIDItem(91);
    ASSERT_NE(Item, nullptr);
    Device->SetValue(4, true);
    Selector->SetValue(7, true);
    TVAQPropertyRef DeviceProperty = Label->FindProperty(u"Device", false);
    EXPECT_TRUE(Label->OnXMLPropertyEvent(DeviceProperty.Get(), 2, u"RESETSELECTOR"));
    EXPECT_EQ(Selector->GetValue(), Item->GetID());
    EXPECT_TRUE(Label->OnXMLPropertyEvent(DeviceProperty.Get(), 2, u"UPDATESELECTORPARENT"));
}

// New locations take distinct ids; deleting one clears every reference to it and leaves the others'.
TEST_F(GlobalLabelsWithSelector, DeletingALocationClearsTheReferencesToIt) {
    TPXProject Root(nullptr, 2, nullptr);
    TPXObjectVec* Locations = Root.GetLocationNames();
    IBlockObject* First = Locations->Add(InvalidIndex);
    IBlockObject* Second = Locations->Add(InvalidIndex);
    ASSERT_NE(First, nullptr);
    ASSERT_NE(Second, nullptr);
    EXPECT_NE(First->GetID(), 0u);
    EXPECT_NE(Second->GetID(), 0u);
    EXPECT_NE(First->GetID(), Second->GetID());
    auto LocationOf = [&](uint32_t Number) {
        auto* Label = dynamic_cast<TGlobalLabel*>(Root.GetGlobalDataObject()->GetOrAddGlobalLabel(Number));
        IVAQClass* Value = Label != nullptr ? Label->GetPropValue<IVAQClass*>(u"Location") : nullptr;
        return Value != nullptr ? dynamic_cast<IItemIDRefBase*>(Value) : nullptr;
    };
    IItemIDRefBase* AtFirst = LocationOf(1);
    IItemIDRefBase* AtSecond = LocationOf(2);
    ASSERT_NE(AtFirst, nullptr);
    ASSERT_NE(AtSecond, nullptr);
    AtFirst->SetValue(First->GetID(), true);
    AtSecond->SetValue(Second->GetID(), true);
    ASSERT_EQ(AtFirst->GetValue(), First->GetID());
    const uint32_t Kept = Second->GetID();
    ClearForDeletion(First); // what a deletion in the editor does first
    Locations->Delete(First);
    EXPECT_EQ(AtFirst->GetValue(), 0u);
    EXPECT_EQ(AtSecond->GetValue(), Kept);
}

} // namespace

} // namespace globallabeltests
