// The hardware page in the wizard host on the carried wizard console: its editors and preview, one redraw for a
// fader-count change and none for a module, unit requests and their pop-ups, a double click on a module in the
// preview, the callbacks gone with the page, the project without a wizard device, and an undo of a wizard change before
// the next page reads the wizard data.
#include "Plexor/WizardFrms/Qt/tests/WizardTestSupport.h"

#include "Components/Controls/Qt/PopupFrm.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorContainer.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQItemFill.h"
#include "Components/VAQPXControls/Qt/VAQUnitPainter/VAQUnitPainter.h"
#include "TestSupport/HWDBFixture.h"
#include "TestSupport/LogCapture.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Intf/WizardIntf.h"
#include "VAQPXLogic/Wizard/CtrlWizard.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QTimer>

namespace wizpxhardwaretests {

using namespace wizardtest;

namespace {

Pxd_ns::IIOUnit* Desk(Pxd_ns::IBaseDevice* Device) {
    Pxd_ns::IWizardsConfigHelper* Helper = Device != nullptr ? Device->GetWizardsHelper() : nullptr;
    return Helper != nullptr ? Helper->GetDeskUnit() : nullptr;
}

uint32_t FaderCount(Pxd_ns::IBaseDevice* Device) {
    return Device->GetWizardData()->AsPropertyManager()->GetPropValue<uint32_t>(u"FaderCount");
}

// The I/O configuration frame of the tests: notes where it was made and closes its pop-up once shown.
class TIOConfigFrame : public Vaqpopup_ns::TPopupBaseFrame {
public:
    explicit TIOConfigFrame(std::vector<std::string>& Journal) : FJournal(Journal) {}
    void PopupShown() override {
        FJournal.push_back(window()->isModal() ? "shown modal" : "shown");
        QTimer::singleShot(0, this, [this] {
            if (auto* Dialog = dynamic_cast<QDialog*>(window()))
                Dialog->reject();
        });
    }

private:
    std::vector<std::string>& FJournal;
};

struct WizardHardware : TWizardFixture {
    void TearDown() override {
        SetUnitIOConfigMaker({});
        TWizardFixture::TearDown();
    }
};

} // namespace

TEST_F(WizardHardware, ThePageShowsItsEditorsAboveAPreviewOfTheConsole) {
    Started([&](Plexor_ns::TPX5App& App, Plexor_ns::TPXMainForm&) {
        THost Host;
        TWizPXHardwareFrm* Page = Host.Hardware();
        ASSERT_NE(Page, nullptr);
        Vaqobjecteditor_ns::TVAQEditorContainer* Editors = Page->EditorContainer();
        EXPECT_TRUE(Editors->IsActive());
        EXPECT_EQ(Editors->GetMaster(), Host->Controller());
        EXPECT_EQ(Editors->GetGUIFrameName(), u"WIZARD_PXHARDWARE");
        EXPECT_NE(Editors->GetCurrentFrameID(), 0u);
        EXPECT_EQ(Editors->GetFrameControl()->parentWidget(), Page->PropertiesContainer());
        EXPECT_TRUE(Page->SubClientPanel()->isVisible());
        EXPECT_EQ(Page->GetActionLinkName(), u"WizPXSystemFrm");
        Pxd_ns::TVAQUnitPainter* Painter = Page->Painter();
        // The preview edits nothing, but a place of it can be picked.
        EXPECT_TRUE(Painter->isEnabled());
        EXPECT_EQ(Painter->GetEditMode(), Pxd_ns::upeOff);
        EXPECT_EQ(Painter->GetBackgroundColor(), 0x666666u);
        EXPECT_EQ(Painter->toolTip(), QStringLiteral("The console as the wizard builds it"));
        ASSERT_NE(Desk(App.GetWizardDevice()), nullptr);
        EXPECT_EQ(Painter->GetDrawUnit(), Desk(App.GetWizardDevice()));
        EXPECT_FALSE(Page->IsBusy());
    });
}

// The hardware choices are item ids of the definitions' value lists: a choice box of the page's editors names its
// entries by their texts.
TEST_F(WizardHardware, TheChoiceBoxesShowTheTextsOfTheDefinitionsValueLists) {
    Started([&](Plexor_ns::TPX5App& App, Plexor_ns::TPXMainForm&) {
        Bo_ns::IVAQPropertyManager* Data = App.GetWizardDevice()->GetWizardData()->AsPropertyManager();
        struct TCase {
            const char16_t* Property;
            QStringList Items;
            QString Current;
        };
        const TCase Cases[] = {
            {u"FaderCount", {"4 faders", "10 faders", "16 faders"}, "16 faders"},
            {u"FaderType", {}, "Wizard Fader Module"},
            {u"DSPControllerType", {}, "Wizard Core"},
        };
        for (const TCase& Case : Cases) {
            QComboBox Box;
            Vaqobjecteditor_ns::FillGUIControl(&Box, Data, App.GetEditorContainerProvider(), Case.Property);
            QStringList Texts;
            for (int I = 0; I < Box.count(); ++I)
                Texts << Box.itemText(I);
            if (!Case.Items.isEmpty()) {
                EXPECT_EQ(Texts, Case.Items);
            }
            EXPECT_EQ(Box.currentText(), Case.Current) << Texts.join(", ").toStdString();
        }
    });
}

// Definitions without the page's editor definition: the page shows no editors and says so once, and the rest of the
// page still works.
TEST_F(WizardHardware, WithoutItsEditorDefinitionThePageShowsNoEditorsAndSaysSoOnce) {
    Started([&](Plexor_ns::TPX5App&, Plexor_ns::TPXMainForm&) {
        vaqtest::TLogCapture Log;
        vaqtest::THWDBSandbox Hardware;
        ASSERT_TRUE(Hardware.Import(
            {{"master.xml", "<HARDWARE><INFO Version=\"0x08010000\"/><include>pages.xml</include></HARDWARE>"},
             {"pages.xml", "<HARDWARE><XMLCLASS classname=\"WizardCfgObject\"><GUIFRAME name=\"WIZARD_OTHER\">"
                           "<EDITOR Label=\"Faders\" Control=\"ComboBox\" Data=\"FaderCount\"/>"
                           "</GUIFRAME></XMLCLASS></HARDWARE>"}}));
        THost Host;
        TWizPXHardwareFrm* Page = Host.Hardware();
        ASSERT_NE(Page, nullptr);
        QApplication::processEvents();
        EXPECT_EQ(Page->EditorContainer()->GetCurrentFrameID(), 0u);
        EXPECT_TRUE(Page->PropertiesContainer()->findChildren<QComboBox*>().isEmpty());
        // Enabled again by the host: still said once.
        Host->DisableFrame();
        Host->EnableFrame();
        EXPECT_EQ(Log.With(u"no editor definition \"WIZARD_PXHARDWARE\"").size(), 1u);
        EXPECT_TRUE(static_cast<bool>(Host->Controller()->OnActionState));
        Host->Pages().SwitchFrame(1);
    });
}

TEST_F(WizardHardware, AFaderCountChangeRedrawsThePreviewOnceAndAModuleChangeDoesNot) {
    Started([&](Plexor_ns::TPX5App& App, Plexor_ns::TPXMainForm&) {
        Pxd_ns::IBaseDevice* Device = App.GetWizardDevice();
        THost Host;
        TWizPXHardwareFrm* Page = Host.Hardware();
        ASSERT_NE(Page, nullptr);
        ASSERT_EQ(FaderCount(Device), 16u);
        ASSERT_NE(Desk(Device), nullptr);
        const uint32_t SixteenFaders = Desk(Device)->GetPartNumber();
        const int Before = Page->PreviewUpdates();
        ASSERT_TRUE(EC_ns::TVAQEditControllerBase::SetProperty<uint32_t>(Host->Controller(), 10, u"FaderCount"));
        EXPECT_EQ(FaderCount(Device), 10u);
        EXPECT_EQ(Page->PreviewUpdates(), Before + 1);
        // The preview shows the console the wizard made anew: its desk, now the part of 10 faders.
        EXPECT_EQ(Page->Painter()->GetDrawUnit(), Desk(Device));
        EXPECT_NE(Desk(Device)->GetPartNumber(), SixteenFaders);

        const uint32_t Module =
            Device->GetWizardData()->AsPropertyManager()->GetPropValue<uint32_t>(u"MultiIOModule_1_Type");
        EC_ns::TVAQEditControllerBase::SetProperty<uint32_t>(Host->Controller(), Module, u"MultiIOModule_1_Type");
        EXPECT_EQ(Page->PreviewUpdates(), Before + 1);
    });
}

TEST_F(WizardHardware, UnitRequestsOpenTheUnitsIOConfigurationInAModalPopupEach) {
    Started([&](Plexor_ns::TPX5App& App, Plexor_ns::TPXMainForm&) {
        Pxd_ns::IBaseDevice* Device = App.GetWizardDevice();
        THost Host;
        TWizPXHardwareFrm* Page = Host.Hardware();
        ASSERT_NE(Page, nullptr);
        const Pxd_ns::TEditControllerWizard::TObjectQueryHandler& Request = Host->Controller()->GetObjectQueryHandler();
        ASSERT_TRUE(static_cast<bool>(Request));
        // No frame installed (the registration installs the program's): the request opens nothing.
        SetUnitIOConfigMaker({});
        Request(Desk(Device));

        std::vector<std::string> Journal;
        SetUnitIOConfigMaker([&](QWidget* Owner, Pxd_ns::IBaseDevice* On, Pxd_ns::IIOUnit* Unit) {
            Journal.push_back(Owner == Page && On == Device && Unit == Desk(Device) ? "made" : "made elsewhere");
            return new TIOConfigFrame(Journal);
        });
        Request(nullptr);
        EXPECT_TRUE(Journal.empty());
        Request(Desk(Device));
        Request(Desk(Device));
        EXPECT_EQ(Journal, (std::vector<std::string>{"made", "shown modal", "made", "shown modal"}));
    });
}

// The desk's central slot shows the central module, the console's internal I/O module: a double click on it asks the
// controller for that module, whose unit request opens its I/O configuration; a double click on nothing opens nothing.
TEST_F(WizardHardware, ADoubleClickOnTheCentralModuleInThePreviewOpensItsIOConfiguration) {
    Started([&](Plexor_ns::TPX5App& App, Plexor_ns::TPXMainForm&) {
        Pxd_ns::IBaseDevice* Device = App.GetWizardDevice();
        THost Host;
        TWizPXHardwareFrm* Page = Host.Hardware();
        ASSERT_NE(Page, nullptr);
        Pxd_ns::TEditControllerWizard* Controller = Host->Controller();
        Pxd_ns::IIOUnit* Central = Controller->FindWizardObject(17);
        ASSERT_NE(Central, nullptr);
        std::vector<std::string> Journal;
        SetUnitIOConfigMaker([&](QWidget*, Pxd_ns::IBaseDevice* On, Pxd_ns::IIOUnit* Unit) {
            Journal.push_back(On == Device && Unit == Central ? "central" : "other");
            return new TIOConfigFrame(Journal);
        });
        Pxd_ns::TVAQUnitPainter* Painter = Page->Painter();
        Painter->DblClickCmd(nullptr);
        EXPECT_TRUE(Journal.empty()) << "nothing picked";

        // The unit a picked command stands for, as the page reads it: the unit a place shows, else the command's own.
        const auto PickedUnit = [&] {
            const Pxd_ns::TPaintCmd Picked = Painter->GetSelectedCmd();
            return Picked.RefAddr.UnitID != 0 ? Picked.RefAddr.UnitID : Picked.PortInfo.UnitID;
        };
        const auto DeskID = static_cast<uint16_t>(Desk(Device)->GetUnitBlockID() & 0xFFFF);
        const auto CentralID = static_cast<uint16_t>(Central->GetUnitBlockID() & 0xFFFF);
        // The module's face, drawn in the desk's central slot, is picked at the module's desk port.
        ASSERT_TRUE(Painter->SetSelectedUnitPort(Pxd_ns::TUnitItemAddr(CentralID, 2)));
        EXPECT_EQ(PickedUnit(), CentralID);
        EXPECT_EQ(Controller->WizardObjectNumberOf(CentralID), 17u);
        Painter->DblClickCmd(nullptr);
        EXPECT_EQ(Journal, (std::vector<std::string>{"central", "shown modal"}));

        // A unit the controller does not answer for (the desk itself) opens nothing.
        EXPECT_EQ(Controller->WizardObjectNumberOf(DeskID), 0u);

        // The console made anew for another fader count keeps the central module in the desk's central slot, where
        // the preview draws it.
        for (const uint32_t Faders : {10u, 4u, 16u}) {
            ASSERT_TRUE(EC_ns::TVAQEditControllerBase::SetProperty<uint32_t>(Controller, Faders, u"FaderCount"));
            Central = Controller->FindWizardObject(17);
            ASSERT_NE(Central, nullptr) << Faders;
            EXPECT_EQ(Desk(Device)->GetPortOf(Central), 1) << Faders;
            const auto NewCentralID = static_cast<uint16_t>(Central->GetUnitBlockID() & 0xFFFF);
            ASSERT_TRUE(Painter->SetSelectedUnitPort(Pxd_ns::TUnitItemAddr(NewCentralID, 2))) << Faders;
            EXPECT_EQ(PickedUnit(), NewCentralID) << Faders;
        }
    });
}

TEST_F(WizardHardware, NoCallbackOfALeftPageStaysOnTheController) {
    Started([&](Plexor_ns::TPX5App&, Plexor_ns::TPXMainForm&) {
        THost Host;
        Pxd_ns::TEditControllerWizard* Controller = Host->Controller();
        ASSERT_NE(Host.Hardware(), nullptr);
        EXPECT_TRUE(static_cast<bool>(Controller->OnActionState));
        EXPECT_TRUE(static_cast<bool>(Controller->GetObjectQueryHandler()));
        // The host's disable disables the page, which takes its unit callback off.
        Host->DisableFrame();
        EXPECT_FALSE(Host.Hardware()->IsInitialized());
        EXPECT_FALSE(static_cast<bool>(Controller->GetObjectQueryHandler()));
        Host->EnableFrame();
        EXPECT_TRUE(static_cast<bool>(Controller->GetObjectQueryHandler()));
        // Enabled twice by the host's enable, the page still draws once for one change.
        const int Before = Host.Hardware()->PreviewUpdates();
        ASSERT_TRUE(EC_ns::TVAQEditControllerBase::SetProperty<uint32_t>(Controller, 10, u"FaderCount"));
        EXPECT_EQ(Host.Hardware()->PreviewUpdates(), Before + 1);
        // "System Settings": the hardware page is freed and nothing of it is called by the next set.
        Host->Pages().SwitchFrame(1);
        EXPECT_EQ(Host.Hardware(), nullptr);
        EXPECT_FALSE(static_cast<bool>(Controller->OnActionState));
        EXPECT_FALSE(static_cast<bool>(Controller->GetObjectQueryHandler()));
        EXPECT_TRUE(EC_ns::TVAQEditControllerBase::SetProperty<uint32_t>(Controller, 16, u"FaderCount"));
    });
}

TEST_F(WizardHardware, AnUndoOfTheFaderCountLeavesTheNextPageTheConsolesUnits) {
    Started([&](Plexor_ns::TPX5App& App, Plexor_ns::TPXMainForm&) {
        Pxd_ns::IBaseDevice* Device = App.GetWizardDevice();
        THost Host;
        ASSERT_NE(Desk(Device), nullptr);
        const uint32_t SixteenFaders = Desk(Device)->GetPartNumber();
        ASSERT_TRUE(EC_ns::TVAQEditControllerBase::SetProperty<uint32_t>(Host->Controller(), 10, u"FaderCount"));
        Bo_ns::IUndoManager* Undo = App.GetCurrentProject()->GetProjectUndoManager();
        ASSERT_TRUE(Undo->Undo());
        EXPECT_EQ(FaderCount(Device), 16u);
        Host->Pages().SwitchFrame(1);
        Host->Pages().SwitchFrame(0);
        TWizPXHardwareFrm* Page = Host.Hardware();
        ASSERT_NE(Page, nullptr);
        Pxd_ns::IIOUnit* Shown = Page->Painter()->GetDrawUnit();
        ASSERT_NE(Shown, nullptr);
        // The unit shown is one of the device's units now.
        bool Found = false;
        for (uint32_t I = 0; I < Device->GetIOUnitCount(); ++I)
            Found = Found || Device->GetIOUnitAt(I) == Shown;
        EXPECT_TRUE(Found);
        EXPECT_EQ(Shown, Desk(Device));
        EXPECT_EQ(Shown->GetPartNumber(), SixteenFaders);
    });
}

TEST_F(WizardHardware, AProjectWithoutAWizardDeviceShowsEmptyCaptionPartsAndAnEmptyPreview) {
    Started(
        [&](Plexor_ns::TPX5App& App, Plexor_ns::TPXMainForm&) {
            ASSERT_EQ(App.GetWizardDevice(), nullptr);
            THost Host;
            EXPECT_EQ(Host->GetTopicText(), u" \"\"");
            TWizPXHardwareFrm* Page = Host.Hardware();
            ASSERT_NE(Page, nullptr);
            EXPECT_EQ(Page->WizardDevice(), nullptr);
            EXPECT_EQ(Page->Painter()->GetDrawUnit(), nullptr);
            Host->Pages().SwitchFrame(5);
            Host->Pages().SwitchFrame(0);
        },
        0);
}

TEST_F(WizardHardware, ADevice64ThatIsNoWizardConsoleShowsNoWizardData) {
    Started(
        [&](Plexor_ns::TPX5App& App, Plexor_ns::TPXMainForm&) {
            auto* Manager = dynamic_cast<Pxd_ns::TPXProjectManager*>(App.GetProjManager());
            ASSERT_NE(Manager->NewDevice(6), nullptr);
            Pxd_ns::IBaseDevice* Device = App.GetWizardDevice();
            ASSERT_NE(Device, nullptr);
            ASSERT_EQ(Device->GetWizardData(), nullptr);
            THost Host;
            TWizPXHardwareFrm* Page = Host.Hardware();
            ASSERT_NE(Page, nullptr);
            EXPECT_EQ(Page->WizardDevice(), Device);
            EXPECT_EQ(Page->WizardData(), nullptr);
            EXPECT_EQ(Page->Painter()->GetDrawUnit(), nullptr);
            EXPECT_FALSE(EC_ns::TVAQEditControllerBase::SetProperty<uint32_t>(Host->Controller(), 10, u"FaderCount"));
            Host->Pages().SwitchFrame(1);
            Host->Pages().SwitchFrame(0);
        },
        0);
}

} // namespace wizpxhardwaretests
