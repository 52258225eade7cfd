// Tests of the main window's frame host off-screen: the frame chosen by walking up from the object, the cache and
// its reuse, the names, the docked pane, the failures, freeing while a frame's handler runs, the steps around a
// project change and a device change, and the frames on the tool-window pages.
#include "Plexor/Windows/PXFrameHost.h"

#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "Plexor/PX5App.h"
#include "Plexor/PlexorStart.h"
#include "Plexor/Windows/PXMainForm.h"
#include "Plexor/Windows/PXWindowRegistry.h"
#include "Plexor/Windows/tests/MainWindowTestSupport.h"
#include "Shared/Services/PX5AppMessages.h"
#include "Shared/Services/tests/AppTestSupport.h"
#include "VAQData/Core/VAQClassInfo.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/PXProjectManagerIntf.h"
#include "VAQPXData/Project/PXProjectClassIDs.h"
#include "VAQPXLogic/Framework/EditControllerIntf.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace framehosttests {

namespace {

using namespace Plexor_ns;
using TJournal = std::vector<std::string>;

// A project object outside any child list; with a class id it is of that class.
struct TObject : Pxd_ns::TPXObject {
    explicit TObject(Bo_ns::IBlockObject* Parent) : TPXObject(Parent, 0, false, Bo_ns::bofNoAutoAdd) {}
    explicit TObject(const Bo_ns::TVAQClassID* ClassID) : TPXObject(nullptr, Bo_ns::GetConstantClassInfo(ClassID)) {}
};

// A frame that notes the host's calls.
class TJournalFrame : public TBaseFrame {
public:
    TJournalFrame(TJournal& Journal, const char16_t* ClassName) : TBaseFrame(nullptr, ClassName), FJournal(Journal) {}
    bool CanLeaveFrame() override {
        if (ThrowOnLeave)
            throw std::runtime_error("cannot tell");
        return MayLeave;
    }
    void DevicesChanged() override { Note("DevicesChanged"); }
    void HandleDeviceMessage(uint32_t ID, void*) override { Note("device message " + std::to_string(ID)); }
    void SelectObject(Bo_ns::IBlockObject*) override {
        Note("SelectObject");
        if (OnSelect)
            OnSelect();
    }
    void DoEnable() override { Note("enable"); }
    void DoDisable() override { Note("disable"); }
    UnicodeString GetTopicText() override { return u"Topic of " + GetClassName(); }
    bool MayLeave = true;
    bool ThrowOnLeave = false;
    std::function<void()> OnSelect;

private:
    void Note(const std::string& Text) { FJournal.push_back(objectName().toStdString() + " " + Text); }
    TJournal& FJournal;
};

// Registers the frame classes while it lives.
struct TClasses {
    std::vector<UnicodeString> Names;
    const TPXFrameClass* Add(const char16_t* Name, std::function<TBaseFrame*(QWidget*)> Create) {
        Names.emplace_back(Name);
        return FrameClasses().Register(Name, std::move(Create));
    }
    const TPXFrameClass* Add(const char16_t* Name, TJournal& Journal) {
        return Add(Name, [&Journal, Name](QWidget*) {
            auto* Frame = new TJournalFrame(Journal, Name);
            Frame->AfterConstruction();
            return Frame;
        });
    }
    ~TClasses() {
        for (const UnicodeString& Name : Names)
            FrameClasses().Unregister(Name);
    }
};

// A tool window that notes what the host asks of it.
class TFakeWindow final : public IPXToolWindow {
public:
    TFakeWindow(std::string Name, TJournal& Journal) : FName(std::move(Name)), FJournal(Journal) {}
    QWidget* Window() override { return &FWindow; }
    void DropContents() override { Note("drop contents"); }
    void PointAt(Bo_ns::IBlockObject* Device) override { Note(Device != nullptr ? "point at" : "point at none"); }
    void SetProject(Pxd_ns::IPXProject* Project) override { Note(Project != nullptr ? "project" : "no project"); }
    void ProjectChange(bool Begins) override { Note(Begins ? "change begins" : "change ends"); }

private:
    void Note(const std::string& Call) { FJournal.push_back(FName + " " + Call); }
    std::string FName;
    TJournal& FJournal;
    QWidget FWindow;
};

class TCatalogue final : public IPXKeyFunctionCatalogue {
public:
    explicit TCatalogue(TJournal& Journal) : FJournal(Journal) {}
    void SetNotifier(std::function<void(int32_t)>) override {}
    void ClearKeyFunctionsConfig() override { FJournal.push_back("key functions cleared"); }

private:
    TJournal& FJournal;
};

// A frame on a tool-window page: its answers to the host's messages are the test's.
class TPageFrame final : public TBaseFrame {
public:
    TPageFrame(QWidget* Page, TJournal& Journal, std::string Name)
        : TBaseFrame(Page, u"TPageFrame"), FJournal(Journal), FName(std::move(Name)) {}
    LRESULT Reports = 1;
    LRESULT QueryAnswer = 1;
    std::optional<uint32_t> Count;
    int Queries = 0;

protected:
    LRESULT WindowProc(UINT Msg, WPARAM WParam, LPARAM LParam) override {
        switch (Msg) {
        case EC_ns::VAQ_WM_EC_REPORT_CHANGES:
            FJournal.push_back(FName + " report " + std::to_string(WParam));
            return Reports;
        case VAQ_WM_TOOLTAB_ACTIVATE:
            FJournal.push_back(FName + " activate");
            return 0;
        case VAQ_WM_TOOLTAB_DEACTIVATE:
            FJournal.push_back(FName + " deactivate");
            return 0;
        case VAQ_WM_TOOLTAB_QUERY: {
            ++Queries;
            auto* Query = reinterpret_cast<TPXToolTabQuery*>(WParam);
            Query->Count = Count;
            Query->Hint = u"3 unread messages";
            return QueryAnswer;
        }
        default:
            return TBaseFrame::WindowProc(Msg, WParam, LParam);
        }
    }

private:
    TJournal& FJournal;
    std::string FName;
};

struct FrameHost : apptest::TAppFixture {
    apptest::TWatchdog Watchdog;
    TJournal Journal;
    TClasses Classes;

    // Runs the body with the form started on the application and the host on the form.
    template <class F>
    void Started(F&& Body) {
        TPXMainForm Form;
        TPXFrameHost Host(Form);
        const int Code = mainwindowtest::WithStartedForm(Form, [&](TPX5App& App) {
            Form.FinishStart();
            Body(Form, Host, App);
            return 0;
        });
        EXPECT_EQ(Code, 0);
    }
};

std::string Text(const QString& Value) {
    return Value.toStdString();
}

} // namespace

TEST_F(FrameHost, ANetDeviceOrAnObjectBelowOneShowsTheWizardFrameReusedFromTheCache) {
    const TPXFrameClass* Wizard = Classes.Add(u"TWizardFrm", Journal);
    Started([&](TPXMainForm& Form, TPXFrameHost& Host, TPX5App&) {
        TObject Net(&Pxd_ns::ClassID_TNetDevice);
        TObject Unit(&Net);
        TObject Other(static_cast<Bo_ns::IBlockObject*>(nullptr));
        EXPECT_EQ(TPXFrameHost::FrameClassFor(&Unit), Wizard);
        EXPECT_EQ(TPXFrameHost::FrameClassFor(&Other), nullptr);
        EXPECT_EQ(TPXFrameHost::FrameClassFor(nullptr), nullptr);

        Journal.clear();
        ASSERT_TRUE(Host.ShowFrame(&Unit));
        TBaseFrame* Frame = Host.ActiveFrame();
        ASSERT_NE(Frame, nullptr);
        const std::string Name = Text(Frame->objectName());
        EXPECT_EQ(Name.rfind("Frame", 0), 0u);
        EXPECT_EQ(Frame->parentWidget(), Form.findChild<QWidget*>(QStringLiteral("PanelRight")));
        EXPECT_TRUE(Frame->IsInitialized());
        EXPECT_EQ(Journal, (TJournal{Name + " enable", Name + " SelectObject"}));
        EXPECT_EQ(Text(Form.findChild<QLabel*>(QStringLiteral("DeviceTopicLabel"))->text()), "Topic of TWizardFrm");

        // A second object of the class: the same frame, disabled, enabled and given the object.
        Journal.clear();
        ASSERT_TRUE(Host.ShowFrame(&Net));
        EXPECT_EQ(Host.ActiveFrame(), Frame);
        EXPECT_EQ(Host.CachedCount(), 1u);
        EXPECT_EQ(Journal, (TJournal{Name + " disable", Name + " enable", Name + " SelectObject"}));

        // Another object: no frame; the wizard frame stays cached, disabled and off the panel.
        ASSERT_TRUE(Host.ShowFrame(&Other));
        EXPECT_EQ(Host.ActiveFrame(), nullptr);
        EXPECT_EQ(Host.CachedFrame(Wizard), Frame);
        EXPECT_EQ(Frame->parentWidget(), nullptr);
        EXPECT_FALSE(Frame->IsInitialized());

        // The frame refuses to be left: nothing changes.
        ASSERT_TRUE(Host.ShowFrame(&Unit));
        static_cast<TJournalFrame*>(Frame)->MayLeave = false;
        Journal.clear();
        EXPECT_FALSE(Host.ShowFrame(&Other));
        EXPECT_EQ(Host.ActiveFrame(), Frame);
        EXPECT_TRUE(Journal.empty());
        static_cast<TJournalFrame*>(Frame)->MayLeave = true;

        // After the views are freed every frame is new, and names are never used twice.
        Host.FreeViews(false);
        EXPECT_EQ(Host.CachedCount(), 0u);
        ASSERT_TRUE(Host.ShowFrame(&Unit));
        const std::string Next = Text(Host.ActiveFrame()->objectName());
        EXPECT_EQ(std::stoi(Next.substr(5)), std::stoi(Name.substr(5)) + 1);

        // A chain of 1,000 levels below the device, and a null object.
        std::vector<std::unique_ptr<TObject>> Chain;
        Bo_ns::IBlockObject* Parent = &Net;
        for (int I = 0; I < 1000; ++I) {
            Chain.push_back(std::make_unique<TObject>(Parent));
            Parent = Chain.back().get();
        }
        EXPECT_EQ(TPXFrameHost::FrameClassFor(Parent), Wizard);
        EXPECT_TRUE(Host.ShowFrame(nullptr));
        EXPECT_EQ(Host.ActiveFrame(), nullptr);
        while (!Chain.empty())
            Chain.pop_back();
    });
}

TEST_F(FrameHost, FailuresAreShownAndLeaveTheHostEmpty) {
    Started([&](TPXMainForm&, TPXFrameHost& Host, TPX5App&) {
        TObject Net(&Pxd_ns::ClassID_TNetDevice);
        // A create function that throws, and one that makes nothing.
        Classes.Add(u"TWizardFrm", [](QWidget*) -> TBaseFrame* { throw std::runtime_error("no memory for frames"); });
        EXPECT_TRUE(Host.ShowFrame(&Net));
        EXPECT_EQ(Host.ActiveFrame(), nullptr);
        EXPECT_EQ(Host.CachedCount(), 0u);
        EXPECT_TRUE(log.Contains(u"An error occured while the changing the user view."));
        EXPECT_TRUE(
            log.Contains(u"Function: TPXMainForm::ShowFrame\nViewClass:TWizardFrm\n\nError:no memory for frames"));
        Classes.Add(u"TWizardFrm", [](QWidget*) -> TBaseFrame* { return nullptr; });
        EXPECT_TRUE(Host.ShowFrame(&Net));
        EXPECT_EQ(Host.ActiveFrame(), nullptr);

        // An exception outside the frame's showing comes again with the function's name.
        Classes.Add(u"TWizardFrm", Journal);
        ASSERT_TRUE(Host.ShowFrame(&Net));
        static_cast<TJournalFrame*>(Host.ActiveFrame())->ThrowOnLeave = true;
        try {
            Host.ShowFrame(nullptr);
            ADD_FAILURE() << "no exception";
        } catch (const Platform::Exception& Error) {
            EXPECT_EQ(Error.Message(), u"TPXMainForm::ShowFrame\ncannot tell");
        }
        static_cast<TJournalFrame*>(Host.ActiveFrame())->ThrowOnLeave = false;
    });
}

TEST_F(FrameHost, TheDockedPaneFollowsTheDeviceAndTheTitleNamesAnUnsavedProject) {
    Started([&](TPXMainForm& Form, TPXFrameHost& Host, TPX5App& App) {
        auto* Dock = Form.findChild<QWidget*>(QStringLiteral("DockPanel"));
        auto* Splitter = Form.findChild<QWidget*>(QStringLiteral("DockSplitter"));
        TObject Location(static_cast<Bo_ns::IBlockObject*>(nullptr));
        Dock->hide();
        Splitter->hide();
        for (const auto& [PixelsPerInch, Height] : {std::pair{96, 15}, std::pair{120, 19}}) {
            Host.SetPixelsPerInch([PixelsPerInch = PixelsPerInch] { return PixelsPerInch; });
            EXPECT_TRUE(Host.ShowFrame(&Location));
            EXPECT_FALSE(Dock->isHidden()) << "an object without device shows the pane";
            EXPECT_FALSE(Splitter->isHidden());
            EXPECT_EQ(Splitter->minimumHeight(), Height);
            EXPECT_EQ(Splitter->maximumHeight(), Height);
        }
        // Unsaved (no folder in the file name): the title names the project when its name differs from the file.
        auto* Manager = dynamic_cast<Pxd_ns::IPXProjectManager*>(App.GetProjManager());
        ASSERT_NE(Manager, nullptr);
        const UnicodeString Label = Manager->GetActiveProject()->GetLabel();
        Manager->SetProjectFileName(u"x");
        Form.setWindowTitle(QStringLiteral("before"));
        Host.ShowFrame(nullptr);
        EXPECT_EQ(Vaqforms_ns::FromQString(Form.windowTitle()), u"VAQ NA2 Config - " + Label);
        Manager->SetProjectFileName(u"/projects/x.vp10");
        Form.setWindowTitle(QStringLiteral("before"));
        Host.ShowFrame(nullptr);
        EXPECT_EQ(Text(Form.windowTitle()), "before") << "a saved project keeps the title";
    });
}

TEST_F(FrameHost, FreeingKeepsTheActiveFrameAndWaitsForAFramesOwnHandler) {
    Classes.Add(u"TWizardFrm", Journal);
    const TPXFrameClass* Second = Classes.Add(u"TSecondFrm", Journal);
    Started([&](TPXMainForm& Form, TPXFrameHost& Host, TPX5App&) {
        TObject Net(&Pxd_ns::ClassID_TNetDevice);
        ASSERT_TRUE(Host.ShowFrame(&Net));
        Host.ShowFrame(Second, &Net);
        TBaseFrame* Active = Host.ActiveFrame();
        ASSERT_EQ(Host.CachedCount(), 2u);
        Host.FreeViews(true);
        EXPECT_EQ(Host.CachedCount(), 1u);
        EXPECT_EQ(Host.ActiveFrame(), Active);
        EXPECT_EQ(Host.CachedFrame(Second), Active);

        // A frame whose handler starts a change that frees the views: it leaves the cache at once and is freed
        // when its handler has returned.
        auto* Frame = static_cast<TJournalFrame*>(Active);
        QPointer<QWidget> Watched(Frame);
        Frame->OnSelect = [&] {
            Form.Hooks().FreeViews(false);
            EXPECT_FALSE(Watched.isNull()) << "not under its running code";
            Frame->setObjectName(QStringLiteral("still here"));
        };
        Host.ShowFrame(Second, &Net);
        EXPECT_EQ(Host.CachedCount(), 0u);
        EXPECT_EQ(Host.ActiveFrame(), nullptr);
        EXPECT_FALSE(Watched.isNull());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(Watched.isNull());
    });
}

TEST_F(FrameHost, ProjectAndDeviceChangesTakeTheirStepsInOrder) {
    Classes.Add(u"TWizardFrm", Journal);
    Started([&](TPXMainForm& Form, TPXFrameHost& Host, TPX5App& App) {
        for (const char16_t* Name : {LogicSourcesWindowName, AudioSourcesWindowName, PotSourcesWindowName,
                                     IDsViewWindowName, FittingWindowName, StatisticsWindowName, HistoryWindowName,
                                     LogicFormName, TreeFrameName, ValidationWindowName})
            Form.AdoptWindow(Name, std::make_unique<TFakeWindow>(UnicodeString(Name).ToUtf8(), Journal));
        TCatalogue Catalogue(Journal);
        App.SetKeyFunctionCatalogue(&Catalogue);
        Form.Hooks().ClearImageCache = [&] {
            Journal.push_back("image cache cleared");
            return true;
        };
        Form.Hooks().RegisterUndoHandler = [&] { Journal.push_back("undo handler registered"); };
        TObject Net(&Pxd_ns::ClassID_TNetDevice);
        ASSERT_TRUE(Host.ShowFrame(&Net));
        const std::string Frame = Text(Host.ActiveFrame()->objectName());

        // A frame outside the cache with a notice to come: the object it names goes with the project.
        TJournalFrame Loose(Journal, u"TLooseFrame");
        Loose.NotifyModified(&Net, true);
        Journal.clear();
        Host.PreProjectChange();
        EXPECT_EQ(Loose.PendingModified(), nullptr);
        EXPECT_EQ(Journal, (TJournal{Frame + " disable", Frame + " disable", Frame + " disable",
                                     "TVAQLogicSources drop contents", "TVAQAudioSources drop contents",
                                     "TVAQPotSourceFrm drop contents", "TLogicIDsViewFrm no project",
                                     "TTickStatsFrm no project", "key functions cleared", "THistoryFrm no project",
                                     "TTreeFrm change begins", "TValidationForm no project", "image cache cleared"}));
        EXPECT_EQ(Host.CachedCount(), 0u);

        Journal.clear();
        auto* Manager = dynamic_cast<Pxd_ns::IPXProjectManager*>(App.GetProjManager());
        Host.ProjectChange();
        EXPECT_EQ(Journal, (TJournal{"TLogicIDsViewFrm project", "TFittingForm point at none", "TTickStatsFrm project",
                                     "THistoryFrm project", "TLogicFrm project", "TLogicIDsViewFrm project",
                                     "TTreeFrm change ends", "undo handler registered"}));
        EXPECT_EQ(Vaqforms_ns::FromQString(Form.windowTitle()), u"VAQ NA2 Config - " + Manager->GetProjectFileName());

        // A device change: the active frame hears of it; no device is selected, so no frame; the rest is freed.
        ASSERT_TRUE(Host.ShowFrame(&Net));
        const std::string Next = Text(Host.ActiveFrame()->objectName());
        Journal.clear();
        Host.DevicesChange();
        // Left (disabled), then freed: disabled, and before destruction disabled once more and DoDisable.
        EXPECT_EQ(Journal, (TJournal{Next + " DevicesChanged", Next + " disable", Next + " disable", Next + " disable",
                                     Next + " disable", "TVAQLogicSources drop contents",
                                     "TVAQAudioSources drop contents", "TVAQPotSourceFrm drop contents",
                                     "TLogicIDsViewFrm no project", "TTickStatsFrm no project"}));
        EXPECT_EQ(Host.CachedCount(), 0u) << "the frame left is freed";

        // A throwing step: the frames are still freed and the windows emptied.
        ASSERT_TRUE(Host.ShowFrame(&Net));
        static_cast<TJournalFrame*>(Host.ActiveFrame())->ThrowOnLeave = true;
        Journal.clear();
        EXPECT_THROW(Host.DevicesChange(), Platform::Exception);
        EXPECT_NE(std::find(Journal.begin(), Journal.end(), "TTickStatsFrm no project"), Journal.end());
        static_cast<TJournalFrame*>(Host.ActiveFrame())->ThrowOnLeave = false;

        // Device messages reach the active frame through the application's event; others do not.
        Journal.clear();
        App.Events().OnDeviceMessage(0xFE000004, nullptr);
        App.Events().OnDeviceMessage(0xFE000005, nullptr);
        EXPECT_EQ(Journal, (TJournal{Text(Host.ActiveFrame()->objectName()) + " device message " +
                                     std::to_string(0xFE000004u)}));
        App.SetKeyFunctionCatalogue(nullptr);
        Host.FreeViews(false);
    });
}

TEST_F(FrameHost, ToolPageFramesShowTheirCountsAndHearOfPageChanges) {
    Started([&](TPXMainForm& Form, TPXFrameHost& Host, TPX5App&) {
        auto* Pages = Form.findChild<QTabWidget*>(QStringLiteral("ToolWndPageCtrl"));
        ASSERT_NE(Pages, nullptr);
        Pages->setCurrentIndex(0);
        auto* Messages = new TPageFrame(Pages->widget(3), Journal, "messages");
        auto* Navigator = new TPageFrame(Pages->widget(0), Journal, "navigator");
        Navigator->Reports = 0;
        Journal.clear();
        Host.RegisterToolTabs(true);
        EXPECT_EQ(Journal, (TJournal{"navigator report 1", "messages report 1", "messages activate"}));
        EXPECT_EQ(Host.ToolTabs().at(0).FrameWindow, 0u) << "declined";
        EXPECT_EQ(Host.ToolTabs().at(3).FrameWindow, Messages->GetMessageWindow());

        struct TCase {
            std::optional<uint32_t> Count;
            LRESULT Answer;
            const char* Caption;
        };
        for (const TCase& Case : {TCase{99u, 1, "Messages (99)"}, TCase{0u, 1, "Messages (0)"},
                                  TCase{100u, 1, "Messages (\u221E)"}, TCase{0xFFFFFFFFu, 1, "Messages (\u221E)"}}) {
            Messages->Count = Case.Count;
            Messages->QueryAnswer = Case.Answer;
            Host.UpdateToolTabCaptions();
            EXPECT_EQ(Text(Pages->tabText(3)), Case.Caption);
        }
        EXPECT_EQ(Text(Pages->tabToolTip(3)), "3 unread messages");
        // The application's data-change message goes the same way.
        Messages->Count = 7u;
        ::SendMessage(Form.GetHandle(), Vaqapp::VAQ_WM_EC_DATA_CHANGED, 0, 0);
        EXPECT_EQ(Text(Pages->tabText(3)), "Messages (7)");

        // A page change: the page left without an entry window hears of it, the new one is activated.
        Journal.clear();
        Pages->setCurrentIndex(3);
        Pages->setCurrentIndex(0);
        EXPECT_EQ(Journal, (TJournal{"navigator deactivate", "messages activate", "navigator activate"}));

        // A filled record without a count, then a zero answer: the stored caption, and the page is not asked again.
        Messages->Count.reset();
        Host.UpdateToolTabCaptions();
        EXPECT_EQ(Text(Pages->tabText(3)), "Messages");
        const int Asked = Messages->Queries;
        Host.UpdateToolTabCaptions();
        EXPECT_EQ(Messages->Queries, Asked);

        // Unregistering restores every stored caption; a frame gone while registered is not asked.
        Host.RegisterToolTabs(true);
        Messages->Count = 5u;
        Messages->QueryAnswer = 1;
        Host.UpdateToolTabCaptions();
        EXPECT_EQ(Text(Pages->tabText(3)), "Messages (5)");
        delete Messages;
        Host.UpdateToolTabCaptions();
        EXPECT_EQ(Text(Pages->tabText(3)), "Messages");
        EXPECT_EQ(Host.ToolTabs().at(3).FrameWindow, 0u);
        Pages->setTabText(3, QStringLiteral("Changed"));
        Host.RegisterToolTabs(false);
        EXPECT_EQ(Text(Pages->tabText(3)), "Messages");
        EXPECT_EQ(Text(Pages->tabText(0)), "Navigator");
        delete Navigator;
    });
}

} // namespace framehosttests
