// The device controller and the device-link controller over a project of three devices with link units.
#include "VAQPXLogic/Devices/tests/DevicesTestSupport.h"

#include "TestSupport/LogCapture.h"
#include "VAQData/Values/CharFilters.h"
#include "VAQPXLogic/Devices/EditControllerDevice.h"
#include "VAQPXLogic/Devices/EditControllerDeviceLinks.h"

namespace devicestest {

using EC_ns::cmEdit;

namespace {

template <class T>
std::unique_ptr<T> Start(IBlockObject* Context) {
    auto Controller = std::make_unique<T>(nullptr, nullptr);
    Controller->Initialize();
    Controller->SetEditMode(cmEdit);
    if (Context != nullptr)
        Controller->SetContext(Context);
    return Controller;
}

} // namespace

class DeviceController : public DevicesTest {};

TEST_F(DeviceController, ItsOneRowIsTheContextDeviceAndWithoutContextThereIsNone) {
    auto Ctl = Start<TEditControllerDevice>(Console);
    ASSERT_EQ(Ctl->GetObjectCount(), 1);
    EXPECT_EQ(Ctl->GetObjectAt(0), Console->AsEditObject());
    EXPECT_EQ(Ctl->GetRow(0)->Entry.tag, 3u);
    EXPECT_EQ(Ctl->GetRow(0)->Entry.GetName(), u"");
    EXPECT_EQ(Ctl->GetControllerKind(), DeviceControllerKind);
    EXPECT_TRUE(Ctl->IsActionEnabled(100));
    EXPECT_FALSE(Ctl->IsActionEnabled(EC_ns::ecaAdd));
    EXPECT_EQ(Ctl->GetLabelFilter(), Bo_ns::CharFilterHostName);
    Ctl->SetContext(nullptr);
    EXPECT_EQ(Ctl->GetObjectCount(), 0);
    EXPECT_EQ(Ctl->GetContextObject(), nullptr);
}

TEST_F(DeviceController, ARenameWritesTheNameInOneUndoStepAndAnObjectOfAnotherClassIsRefused) {
    auto Ctl = Start<TEditControllerDevice>(Console);
    ASSERT_TRUE(Ctl->DoLabelEdit(Console->AsEditObject(), u"Desk2", nullptr));
    EXPECT_EQ(Console->GetName(), u"Desk2");
    ASSERT_TRUE(Proj->GetProjectUndoManager()->Undo());
    EXPECT_EQ(Console->GetName(), u"Desk");
    // Not a device: nothing renamed, and the view is told so.
    auto* Unit = dynamic_cast<IPXObject*>(MadiOut);
    const UnicodeString Before = Unit->GetName();
    EXPECT_FALSE(Ctl->DoLabelEdit(Unit->AsEditObject(), u"Other", nullptr));
    EXPECT_FALSE(Ctl->DoLabelEdit(nullptr, u"Other", nullptr));
    EXPECT_EQ(Unit->GetName(), Before);
    // A long name of control characters reaches the device's own limits and filter, and nothing breaks.
    std::u16string Long(65536, u'\x07');
    Long[1] = u'Z';
    Ctl->DoLabelEdit(Console->AsEditObject(), UnicodeString(Long), nullptr);
    EXPECT_LE(Console->GetName().size(), 16u);
    EXPECT_EQ(Console->GetName().find(u'\x07'), std::u16string::npos);
}

TEST_F(DeviceController, InstallingTheHostNameFilterIsLoggedOnce) {
    vaqtest::TLogCapture Log(0x20005);
    auto Ctl = std::make_unique<TEditControllerDevice>(nullptr, nullptr);
    EXPECT_EQ(Log.With(u"Installed Char Input Filter 'CharsHostName' for EC(UNKNOWN)").size(), 1u);
}

class DeviceLinksController : public DevicesTest {
protected:
    void SetUp() override {
        DevicesTest::SetUp();
        ASSERT_TRUE(ProjectLinks()->AddLink(PrepareLink(MadiOut, MadiIn, TDeviceLink::MADILink)));
        // A link whose source names a device the project does not have, and whose target is empty.
        auto* Stray = new TDeviceLink(ProjectLinks());
        ProjectLinks()->InsertElem(Bo_ns::InvalidIndex, Stray, false);
        Stray->SetID(2, 0);
        Stray->GetSource().SetValue(0x09008005u);
        Ctl = Start<TEditControllerDeviceLinks>(nullptr);
        Ctl->UpdateContext();
    }
    void TearDown() override {
        Ctl.reset();
        DevicesTest::TearDown();
    }
    // The "DeviceLink" parameter of action 1.
    EC_ns::TVAQEditCtrlDragObject* AddParameters(Bo_ns::IVAQClass* Link) {
        EC_ns::TVAQEditCtrlDragObject* Parameters = Ctl->GetDragObject(EC_ns::ecaAdd);
        Parameters->SetParameter<Bo_ns::IVAQClass*>(u"DeviceLink", Link);
        return Parameters;
    }
    std::unique_ptr<TEditControllerDeviceLinks> Ctl;
};

TEST_F(DeviceLinksController, TheDefaultContextIsTheCurrentProjectsLinksShownAsATable) {
    EXPECT_EQ(Ctl->GetContext(), static_cast<IBlockObject*>(ProjectLinks()));
    ASSERT_EQ(Ctl->GetObjectCount(), 2);
    const UnicodeString Out = Nth(MadiOut, 0, true)->GetName();
    const UnicodeString In = Nth(MadiIn, 0, false)->GetName();
    ASSERT_FALSE(Out.empty());
    const std::vector<std::vector<UnicodeString>> Expected = {
        {u"1", u"Truck", u"", Out, u"Studio", u"", In, u""},
        {u"2", u"", u"", u"(unknown)", u"", u"", u"(none)", u""},
    };
    for (int32_t Row = 0; Row < 2; ++Row)
        for (int32_t Column = 0; Column < 8; ++Column)
            EXPECT_EQ(Ctl->GetCellText(Ctl->GetObjectAt(Row), Column), Expected[size_t(Row)][size_t(Column)])
                << Row << "/" << Column;
    // A row that is no link, and a controller without context, show nothing.
    EXPECT_EQ(Ctl->GetCellText(Console->AsEditObject(), 1), u"");
    App.Project = nullptr;
    auto Bare = Start<TEditControllerDeviceLinks>(nullptr);
    EXPECT_EQ(Bare->GetCellText(Ctl->GetObjectAt(0), 0), u"");
}

TEST_F(DeviceLinksController, AddCopiesTheGivenLinkAsOneUndoStepAndSelectsIt) {
    auto* Undo = static_cast<TCaptionUndo*>(Proj->GetProjectUndoManager());
    EXPECT_EQ(Ctl->GetUndoManager(), Undo);
    const size_t Before = Undo->Count(u"Add DeviceLink");
    std::vector<Bo_ns::TUndoHistoryLine> History;
    Undo->ListHistory(History, 0);
    const size_t Steps = History.size();
    TDeviceLink* Given = PrepareLink(MadiOut, MadiIn, TDeviceLink::MADILink);
    Given->GetSource().SetValue(FirstID(Nth(MadiIn, 0, true))->GetValue());
    Given->GetTarget().SetValue(FirstID(Nth(MadiOut, 0, false))->GetValue());
    ASSERT_TRUE(Ctl->ExecuteAction(EC_ns::ecaAdd, AddParameters(Given)));
    ASSERT_EQ(Ctl->GetObjectCount(), 3);
    auto* Added = dynamic_cast<TDeviceLink*>(Ctl->GetObjectAt(2));
    ASSERT_NE(Added, nullptr);
    EXPECT_NE(Added, Given);
    EXPECT_EQ(Added->GetSource().GetValue(), Given->GetSource().GetValue());
    EXPECT_EQ(Added->GetTarget().GetValue(), Given->GetTarget().GetValue());
    EXPECT_EQ(Added->GetLinkType(), TDeviceLink::MADILink);
    EXPECT_TRUE(Ctl->IsSelected(2));
    EXPECT_EQ(Undo->Count(u"Add DeviceLink"), Before + 1);
    History.clear();
    Undo->ListHistory(History, 0);
    EXPECT_EQ(History.size(), Steps + 1);
}

TEST_F(DeviceLinksController, AddWithoutALinkParameterAddsNothing) {
    TDeviceLink* Given = PrepareLink(MadiOut, MadiIn, TDeviceLink::MADILink);
    (void)Given;
    auto* Other = dynamic_cast<Bo_ns::IVAQClass*>(Console);
    for (Bo_ns::IVAQClass* Parameter : {static_cast<Bo_ns::IVAQClass*>(nullptr), Other}) {
        EXPECT_FALSE(Ctl->ExecuteAction(EC_ns::ecaAdd, AddParameters(Parameter)));
        EXPECT_EQ(ProjectLinks()->Size(), 2u);
    }
    EXPECT_FALSE(Ctl->ExecuteAction(EC_ns::ecaAdd, nullptr));
    EXPECT_EQ(ProjectLinks()->Size(), 2u);
}

TEST_F(DeviceLinksController, RemoveNeedsASelectionAddIsAlwaysOffered) {
    ASSERT_NE(Ctl->FindAction(EC_ns::ecaAdd), nullptr);
    EXPECT_EQ(Ctl->FindAction(EC_ns::ecaAdd)->Caption, u"Add ...");
    EXPECT_EQ(Ctl->FindAction(EC_ns::ecaDelete)->Caption, u"Remove");
    EXPECT_TRUE(Ctl->IsActionEnabled(EC_ns::ecaAdd));
    EXPECT_TRUE(Ctl->IsActionEnabled(50));
    EXPECT_FALSE(Ctl->IsActionEnabled(EC_ns::ecaDelete));
    ASSERT_TRUE(Ctl->SelectIndex(1));
    EXPECT_TRUE(Ctl->IsActionEnabled(EC_ns::ecaDelete));
    ASSERT_TRUE(Ctl->ExecuteAction(EC_ns::ecaDelete, nullptr));
    EXPECT_EQ(ProjectLinks()->Size(), 1u);
}

TEST_F(DeviceLinksController, ManyDevicesAndLinksWithStrayIds) {
    std::vector<std::unique_ptr<TLinkDevice>> Extra;
    for (uint32_t ID = 4; ID < 255; ++ID) {
        Extra.push_back(std::make_unique<TLinkDevice>(Proj, ID));
        Proj->AllDevices.InsertElem(Bo_ns::InvalidIndex, Extra.back().get(), false);
    }
    for (uint32_t Index = 0; Index < 1000; ++Index) {
        auto* Stray = new TDeviceLink(ProjectLinks());
        ProjectLinks()->InsertElem(Bo_ns::InvalidIndex, Stray, false);
        Stray->GetSource().SetValue(((Index % 256) << 24) | 0x8000u | Index);
    }
    Ctl->UpdateObjectsList();
    ASSERT_EQ(Ctl->GetObjectCount(), 1002);
    EXPECT_EQ(Ctl->GetCellText(Ctl->GetObjectAt(1001), 0), u"1002");
    EXPECT_EQ(Ctl->GetCellText(Ctl->GetObjectAt(1001), 1), u"Dev");
    EXPECT_EQ(Ctl->GetCellText(Ctl->GetObjectAt(1001), 3), u"(unknown)");
    while (Proj->AllDevices.Size() > 3)
        Proj->AllDevices.Remove(uint32_t(3));
}

} // namespace devicestest
