// The combo-box filler of item-id properties and the label editor of a controller, on the carried wizard console of
// a new project: a reference property lists what its definition accepts with its value selected (a value the list
// lacks first), a value list through a named type, no box no harm; the label editor commits the user's edits once as
// action 8 with the hook first, and a text set by the program commits nothing.
#include "Components/Controls/Qt/Forms/VAQGCItems.h"
#include "TestSupport/ControllerFixture.h"

#include "Shared/Services/VAQEditorContainerProvider.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXLogic/Framework/ECDragObject.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace gc_items_tests {

using Vaqforms_ns::FillGC_Items;
using Vaqforms_ns::GC_ItemObject;

namespace {

// The project's item register and captions that are the names themselves.
class TProvider : public IVAQEditorContainerProvider {
public:
    explicit TProvider(Bo_ns::IItemRegister* Register) : FRegister(Register) {}
    EC_ns::IVAQEditControllerFactory* GetControllerFactory() override { return nullptr; }
    Bo_ns::IBlockObject* CreateTempObject(const UnicodeString&) override { return nullptr; }
    void ReleaseTempObject(Bo_ns::IBlockObject*) override {}
    Bo_ns::IVAQXMLDefinitionProvider* GetGUIDefinitions() override { return nullptr; }
    Bo_ns::IItemRegister* GetItemRegister() override { return FRegister; }
    UnicodeString GetCaption(const UnicodeString& Name, const UnicodeString& Default) override { return Default; }
    EC_ns::IVAQEC_Container* CreateECContainer(void*) override { return nullptr; }
    void ReleaseECContainer(EC_ns::IVAQEC_Container*) override {}
    int32_t EvaluateCondition(Bo_ns::IVAQClass*, const UnicodeString&) override { return 0; }

private:
    Bo_ns::IItemRegister* FRegister;
};

std::vector<std::string> Texts(const QComboBox& Combo) {
    std::vector<std::string> Out;
    for (int I = 0; I < Combo.count(); ++I)
        Out.push_back(Combo.itemText(I).toStdString());
    return Out;
}

} // namespace

class GCItems : public ctrltest::ControllerTest {
protected:
    Pxd_ns::TIOUnit* AnyUnit() {
        for (uint32_t I = 0; I < Console->GetIOUnitCount(); ++I)
            if (auto* Unit = Pxd_ns::TIOUnit::AsIOUnit(Console->GetIOUnitAt(I)))
                return Unit;
        return nullptr;
    }
};

TEST_F(GCItems, AReferencePropertyListsItsChoicesWithItsValueSelected) {
    Pxd_ns::TIOUnit* Unit = AnyUnit();
    ASSERT_NE(Unit, nullptr);
    TProvider Provider(Root()->AsIR());
    QComboBox Combo;
    Combo.addItem("stale");
    int Activated = 0;
    QObject::connect(&Combo, &QComboBox::currentIndexChanged, [&Activated] { ++Activated; });
    FillGC_Items(&Combo, Unit, &Provider, u"LocationID");
    ASSERT_GE(Combo.count(), 1);
    EXPECT_NE(Texts(Combo).front(), "stale");
    ASSERT_GE(Combo.currentIndex(), 0);
    EXPECT_EQ(Activated, 0) << "a fill raises no change";

    // A property the object lacks: the choices of "INVALID" under the stand-in, which is selected.
    FillGC_Items(&Combo, Unit, &Provider, u"NoSuchReference");
    ASSERT_GE(Combo.count(), 1);
    EXPECT_EQ(Texts(Combo).front(), "(unknown_ref)");
    EXPECT_EQ(Combo.currentIndex(), 0);
    EXPECT_EQ(GC_ItemObject(&Combo, 0), nullptr);

    // No box, no object: nothing happens.
    FillGC_Items(nullptr, Unit, &Provider, u"LocationID");
    FillGC_Items(&Combo, nullptr, &Provider, u"LocationID");
    EXPECT_EQ(Combo.count(), 0);
}

// A named data type: its values, the object's present value selected; a name the application does not know gives
// an empty box.
TEST_F(GCItems, ANamedTypeListsItsValues) {
    Pxd_ns::TIOUnit* Unit = AnyUnit();
    ASSERT_NE(Unit, nullptr);
    QComboBox Combo;
    FillGC_Items(&Combo, Unit, u"NoSuchType");
    EXPECT_EQ(Combo.count(), 0);
    EXPECT_EQ(Combo.currentIndex(), -1);

    TProvider Provider(Root()->AsIR());
    FillGC_Items(&Combo, Unit, &Provider, Bo_ns::GetClassBroker()->FindClassByName(u"PX5_LOCATION"), u"LocationID");
    const int Listed = Combo.count();
    QComboBox ByReference;
    FillGC_Items(&ByReference, Unit, &Provider, u"LocationID");
    EXPECT_EQ(Listed, ByReference.count());
    EXPECT_EQ(Combo.currentIndex(), ByReference.currentIndex());
}

// The sample definitions name the option boxes' six data types, each listing the unit's present value selected, and
// the on/off list's entries show their labels.
TEST_F(GCItems, TheSampleDefinitionsFillTheOptionBoxes) {
    Pxd_ns::TIOUnit* Unit = AnyUnit();
    ASSERT_NE(Unit, nullptr);
    ASSERT_TRUE(Unit->SetMixerID(0));
    TProvider Provider(Root()->AsIR());
    for (const char16_t* Name :
         {u"AccessGroup", u"LocationID", u"DefaultView", u"AccessView", u"TFTGroup", u"PFader"}) {
        QComboBox Combo;
        FillGC_Items(&Combo, Unit, &Provider, Bo_ns::GetClassBroker()->FindClassByName(Name), Name);
        EXPECT_GE(Combo.count(), 1) << UnicodeString(Name).ToUtf8();
        EXPECT_GE(Combo.currentIndex(), 0) << UnicodeString(Name).ToUtf8();
    }
    auto* Mixer = dynamic_cast<Bo_ns::IVAQPropertyManager*>(Unit->GetUnitVirtualMixer()->AsMixerBlockObject());
    ASSERT_NE(Mixer, nullptr);
    QComboBox Combo;
    FillGC_Items(&Combo, Mixer, &Provider, Bo_ns::GetClassBroker()->FindClassByName(u"ONOFF"), u"AutoDim");
    EXPECT_EQ(Texts(Combo), (std::vector<std::string>{"Off", "On"}));
}

TEST_F(GCItems, TheLabelEditorCommitsTheUsersEditOnce) {
    auto Controller = std::make_unique<ctrltest::TRecordingController>(0x0112004F);
    Controller->Initialize();
    Controller->SetEditMode(EC_ns::cmEdit);
    std::vector<std::string> Seen;
    Controller->OnBeginAction = [&Seen](EC_ns::TVAQEditControllerBase*, int32_t Action,
                                        EC_ns::TVAQEditCtrlDragObject* Parameters) {
        Seen.push_back(std::to_string(Action) + " " + Parameters->GetParameter<UnicodeString>(u"LabelText").ToUtf8() +
                       " " + Parameters->GetParameter<UnicodeString>(u"Hooked").ToUtf8());
        return true;
    };
    QLineEdit Edit;
    Vaqforms_ns::TECLabelEditGUIProvider Provider(&Edit, Controller.get(), [](EC_ns::TVAQEditCtrlDragObject& P) {
        P.SetParameter(u"Hooked", UnicodeString(u"yes"));
    });
    Edit.show();
    Provider.ShowLabel(u"Fader 1");
    Edit.setFocus();
    EXPECT_EQ(Edit.text(), "Fader 1");
    EXPECT_TRUE(Seen.empty()) << "the program's text commits nothing";

    Edit.selectAll();
    QTest::keyClicks(&Edit, "Talk");
    QTest::keyClick(&Edit, Qt::Key_Return);
    Edit.clearFocus();
    EXPECT_EQ(Seen, std::vector<std::string>{"8 Talk yes"});

    // An emptied label is sent empty.
    Seen.clear();
    Edit.setFocus();
    Edit.selectAll();
    QTest::keyClick(&Edit, Qt::Key_Delete);
    QTest::keyClick(&Edit, Qt::Key_Return);
    EXPECT_EQ(Seen, std::vector<std::string>{"8  yes"});
}

} // namespace gc_items_tests
