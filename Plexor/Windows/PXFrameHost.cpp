// The main window's frame host: choosing, caching, showing and freeing the editing frames, the steps around a
// project change, and the tool-window page frames.
#include "PXFrameHost.h"

#include "PXMainForm.h"
#include "PXWindowRegistry.h"

#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "Platform/Exception.h"
#include "Platform/Format.h"
#include "Plexor/PX5App.h"
#include "Shared/Services/PX5AppMessages.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/CastMemo.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/PXProjectManagerIntf.h"
#include "VAQPXData/Project/PXProjectClassIDs.h"
#include "VAQPXLogic/Framework/EditClipboard.h"
#include "VAQPXLogic/Framework/EditControllerIntf.h"
#include "VAQUtil/VAQDbgHelp.h"
#include "VAQUtil/VAQFunctionProf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QLabel>
#include <QLayout>
#include <QTabWidget>

#include <algorithm>
#include <cmath>

namespace Plexor_ns {

namespace {

constexpr uint32_t ShowFrameFailed = 0xa002003e;
constexpr const char16_t* WizardFrameName = u"TWizardFrm";
constexpr int DockSplitterHeight = 15;

const Vaqinfo_ns::TVAQMessageRow HostMessages[] = {
    {ShowFrameFailed, u"An error occured while the changing the user view.\n\nFunction: %s\nViewClass:%s\n\nError:%s"},
};

// The process-wide frame name counter: no name is used twice in a run.
uint32_t FrameNameCounter = 0;

Pxd_ns::IPXProjectManager* ProjectManager(TPX5App* App) {
    return App != nullptr ? dynamic_cast<Pxd_ns::IPXProjectManager*>(App->GetProjManager()) : nullptr;
}

bool IsNetDevice(Bo_ns::IBlockObject* Object) {
    auto* Class = Bo_ns::MemoCast<Bo_ns::IVAQClass>(Object);
    const Bo_ns::TVAQClassInfo* Info = Class != nullptr ? Class->GetClassInfo() : nullptr;
    return Info != nullptr && Info->GetClassID() != nullptr &&
           Bo_ns::IsSameClassID(*Info->GetClassID(), Pxd_ns::ClassID_TNetDevice);
}

} // namespace

TPXFrameHost::TPXFrameHost(TPXMainForm& Form)
    : FForm(Form),
      FPanelRight(Form.findChild<QWidget*>(QStringLiteral("PanelRight"))),
      FDockPanel(Form.findChild<QWidget*>(QStringLiteral("DockPanel"))),
      FDockSplitter(Form.findChild<QWidget*>(QStringLiteral("DockSplitter"))),
      FTopicLabel(Form.findChild<QLabel*>(QStringLiteral("DeviceTopicLabel"))),
      FToolPages(Form.findChild<QTabWidget*>(QStringLiteral("ToolWndPageCtrl"))),
      FPixelsPerInch([&Form] { return Form.GetPixelsPerInch(); }) {
    SetFramesMainWindow(Form.GetHandle(), &Form);
    TPXMainHooks& Hooks = Form.Hooks();
    Hooks.FreeViews = [this](bool Keep) { FreeViews(Keep); };
    Hooks.ShowFrame = [this](Bo_ns::IBlockObject* Object) { ShowFrame(Object); };
    Hooks.PreProjectChange = [this] { PreProjectChange(); };
    Hooks.ProjectChange = [this] { ProjectChange(); };
    Hooks.DevicesChange = [this] { DevicesChange(); };
    Hooks.DeinitNoneControllerGUIControls = [this] { DeinitNoneControllerGUIControls(); };
    Hooks.UpdateToolWindowsProject = [this] { UpdateToolWindowsProject(); };
    Hooks.UpdateToolTabCaptions = [this] { UpdateToolTabCaptions(); };
    Hooks.ActiveFrame = [this]() -> void* { return FActive; };
    Hooks.TopicText = [](void* Frame) { return static_cast<TBaseFrame*>(Frame)->GetTopicText(); };
    Hooks.HandleDeviceMessage = [](void* Frame, uint32_t ID, void* Message) {
        auto* Active = static_cast<TBaseFrame*>(Frame);
        TBaseFrame::THandlerScope Scope(*Active);
        Active->HandleDeviceMessage(ID, Message);
    };
    Hooks.CanLeaveFrame = [this] {
        if (FActive == nullptr)
            return true;
        TBaseFrame::THandlerScope Scope(*FActive);
        return FActive->CanLeaveFrame();
    };
    // The tab widget has no signal before a switch: the page left is told first, then the new one.
    if (FToolPages != nullptr) {
        FPage = FToolPages->currentIndex();
        QObject::connect(FToolPages, &QTabWidget::currentChanged, FToolPages, [this](int Page) {
            ToolWndPageCtrlChanging(FPage);
            FPage = Page;
            ToolWndPageCtrlChange(Page);
        });
    }
}

TPXFrameHost::~TPXFrameHost() {
    if (FToolPages != nullptr)
        QObject::disconnect(FToolPages, &QTabWidget::currentChanged, FToolPages, nullptr);
    FreeViews(false);
    TPXMainHooks& Hooks = FForm.Hooks();
    for (auto* Hook :
         {&Hooks.PreProjectChange, &Hooks.ProjectChange, &Hooks.DevicesChange, &Hooks.DeinitNoneControllerGUIControls,
          &Hooks.UpdateToolTabCaptions, &Hooks.UpdateToolWindowsProject})
        *Hook = nullptr;
    Hooks.FreeViews = nullptr;
    Hooks.ShowFrame = nullptr;
    Hooks.ActiveFrame = nullptr;
    Hooks.TopicText = nullptr;
    Hooks.HandleDeviceMessage = nullptr;
    Hooks.CanLeaveFrame = nullptr;
    if (FramesMainWindow() == FForm.GetHandle())
        SetFramesMainWindow(0, nullptr);
}

// ---- choosing and showing

const TPXFrameClass* TPXFrameHost::FrameClassFor(Bo_ns::IBlockObject* Object) {
    for (Bo_ns::IBlockObject* Each = Object; Each != nullptr;) {
        if (IsNetDevice(Each)) {
            static const UnicodeString WizardFrame(WizardFrameName);
            return FrameClasses().Find(WizardFrame);
        }
        // Project objects walk their tree parent, others their block parent.
        auto* Project = Bo_ns::MemoCast<Pxd_ns::IPXObject>(Each);
        Each = Project != nullptr ? Project->GetTreeParent() : Each->GetParent();
    }
    return nullptr;
}

void TPXFrameHost::UpdateTitle(bool Always) {
    TPX5App* App = FForm.App();
    Pxd_ns::IPXProjectManager* Manager = ProjectManager(App);
    if (Manager == nullptr)
        return;
    const UnicodeString FileName = Manager->GetProjectFileName();
    if (Always) {
        FForm.SetTitleFile(FileName);
        return;
    }
    // An unsaved project (a file name without folder) shows the project's name. The manager answers such a
    // project's name as its file name, so the name is shown whenever the file has no folder: where the two are
    // equal that is the title the project change set.
    Pxd_ns::IPXManagedProject* Project = Manager->GetActiveProject();
    if (Manager->HasProjectFolder() || Project == nullptr)
        return;
    FForm.SetTitleFile(Project->GetLabel());
}

bool TPXFrameHost::ShowFrame(Bo_ns::IBlockObject* Object) {
    try {
        bool Ok = true;
        if (FActive != nullptr) {
            TBaseFrame::THandlerScope Scope(*FActive);
            Ok = FActive->CanLeaveFrame();
        }
        UpdateTitle(false);
        if (!Ok)
            return false;
        const TPXFrameClass* Class = FrameClassFor(Object);
        VAQ_GUARDED_CALL(ShowFrame(Class, Object));
        return true;
    } catch (...) {
        throw Platform::Exception(
            Platform::Format(u"%s\n%s", u"TPXMainForm::ShowFrame", Platform::ExceptionText(std::current_exception())));
    }
}

void TPXFrameHost::TakeOff(TBaseFrame* Frame) {
    if (Frame == nullptr)
        return;
    Frame->hide();
    if (FPanelRight != nullptr && FPanelRight->layout() != nullptr)
        FPanelRight->layout()->removeWidget(Frame);
    Frame->setParent(nullptr);
}

void TPXFrameHost::ShowFrame(const TPXFrameClass* Class, Bo_ns::IBlockObject* Object) {
    bool Same = false;
    try {
        ShowFrameSteps(Class, Object, Same);
    } catch (...) {
        const UnicodeString Text = Platform::ExceptionText(std::current_exception());
        // The message table is the application's: the text is entered when it is needed.
        Vaqinfo_ns::InfoFormatter().RegisterMessages(HostMessages, static_cast<int>(std::size(HostMessages)));
        Vaqinfo_ns::InfoFormatter().ShowMessageID(ShowFrameFailed, u"O", u"TPXMainForm::ShowFrame",
                                                  Class != nullptr ? Class->ClassName : UnicodeString(), Text);
        TakeOff(FActive);
        FActive = nullptr;
        FActiveClass = nullptr;
    }
}

void TPXFrameHost::ShowFrameSteps(const TPXFrameClass* Class, Bo_ns::IBlockObject* Object, bool& Same) {
    Same = FActive != nullptr && FActiveClass == Class;
    if (FActive != nullptr) {
        TBaseFrame* Leaving = FActive;
        if (!Same) {
            FActive = nullptr;
            FActiveClass = nullptr;
        }
        Leaving->DisableFrame();
        if (!Same)
            TakeOff(Leaving);
    }
    if (auto* Project = Bo_ns::MemoCast<Pxd_ns::IPXObject>(Object)) {
        Pxd_ns::IBaseDevice* Device = Project->GetDevice();
        const bool Show = Device == nullptr || !Device->IsWizType1();
        if (FDockPanel != nullptr)
            FDockPanel->setVisible(Show);
        if (FDockSplitter != nullptr) {
            FDockSplitter->setVisible(Show);
            if (Show) {
                const int Height = static_cast<int>(std::lround(DockSplitterHeight * FPixelsPerInch() / 96.0));
                if (FDockSplitter->minimumHeight() != Height || FDockSplitter->maximumHeight() != Height)
                    FDockSplitter->setFixedHeight(Height);
            }
        }
    }
    if (Class == nullptr)
        return;
    Vaqinfo_ns::TFunctionProf Prof(u"TPXMainForm::ShowFrame");
    if (!Same) {
        TBaseFrame* Frame = CachedFrame(Class);
        if (Frame == nullptr) {
            Frame = VAQ_GUARDED_CALL(Class->Create ? Class->Create(nullptr) : nullptr);
            if (Frame == nullptr)
                throw Platform::Exception(Platform::Format(u"No frame of the class %s was made", Class->ClassName));
            Frame->hide();
            const QString Name = QStringLiteral("Frame%1").arg(FrameNameCounter++);
            Frame->setObjectName(Name);
            Frame->Name = Vaqforms_ns::FromQString(Name);
            FCache.emplace_back(Class, Frame);
        }
        FActive = Frame;
        FActiveClass = Class;
    }
    if (FPanelRight != nullptr && FActive->parentWidget() != FPanelRight) {
        FActive->setParent(FPanelRight);
        if (FPanelRight->layout() != nullptr)
            FPanelRight->layout()->addWidget(FActive);
    }
    FActive->show();
    {
        TBaseFrame::THandlerScope Scope(*FActive);
        VAQ_GUARDED_CALL(FActive->EnableFrame());
    }
    // A handler of the frame may have freed the views meanwhile: each step asks for the active frame again.
    if (Object != nullptr && FActive != nullptr) {
        TBaseFrame::THandlerScope Scope(*FActive);
        FActive->SelectObject(Object);
    }
    if (FActive != nullptr && FTopicLabel != nullptr) {
        // Selections within one frame mostly keep its topic: the label's text is compared before it is copied.
        const UnicodeString Topic = FActive->GetTopicText();
        if (QStringView(Topic.data(), static_cast<qsizetype>(Topic.size())) != QStringView(FTopicLabel->text()))
            FTopicLabel->setText(Vaqforms_ns::ToQString(Topic));
    }
}

TBaseFrame* TPXFrameHost::CachedFrame(const TPXFrameClass* Class) const {
    for (const auto& [Key, Frame] : FCache)
        if (Key == Class)
            return Frame;
    return nullptr;
}

void TPXFrameHost::FreeViews(bool KeepActive) {
    std::vector<TBaseFrame*> Going;
    for (auto It = FCache.begin(); It != FCache.end();) {
        if (KeepActive && It->second == FActive) {
            ++It;
            continue;
        }
        Going.push_back(It->second);
        It = FCache.erase(It);
    }
    if (!KeepActive) {
        TakeOff(FActive);
        FActive = nullptr;
        FActiveClass = nullptr;
    }
    for (TBaseFrame* Frame : Going) {
        Frame->DisableFrame();
        TBaseFrame::FreeFrame(Frame);
    }
}

// ---- changes

void TPXFrameHost::DevicesChange() {
    if (FActive != nullptr) {
        TBaseFrame::THandlerScope Scope(*FActive);
        FActive->DevicesChanged();
    }
    TPX5App* App = FForm.App();
    std::exception_ptr Failure;
    try {
        Bo_ns::IBlockObject* Device =
            App != nullptr ? dynamic_cast<Bo_ns::IBlockObject*>(App->GetActiveDevice()) : nullptr;
        VAQ_GUARDED_CALL(ShowFrame(Device));
    } catch (...) {
        Failure = std::current_exception();
    }
    FreeViews(true);
    DeinitNoneControllerGUIControls();
    if (Failure)
        std::rethrow_exception(Failure);
}

void TPXFrameHost::DeinitNoneControllerGUIControls() {
    for (const char16_t* Name : {LogicSourcesWindowName, AudioSourcesWindowName, PotSourcesWindowName})
        if (IPXToolWindow* Picker = FForm.ToolWindow(Name))
            Picker->DropContents();
    for (const char16_t* Name : {IDsViewWindowName, FittingWindowName, StatisticsWindowName})
        if (IPXToolWindow* Window = FForm.ToolWindow(Name)) {
            if (Name != FittingWindowName)
                Window->SetProject(nullptr);
            Window->Window()->close();
        }
}

void TPXFrameHost::UpdateToolWindowsProject() {
    TPX5App* App = FForm.App();
    Pxd_ns::IPXProject* Project = App != nullptr ? App->GetCurrentProject() : nullptr;
    for (const char16_t* Name : {LogicSourcesWindowName, AudioSourcesWindowName, PotSourcesWindowName})
        if (IPXToolWindow* Picker = FForm.ToolWindow(Name))
            Picker->Window()->close();
    if (IPXToolWindow* IDs = FForm.ToolWindow(IDsViewWindowName))
        IDs->SetProject(Project);
    if (IPXToolWindow* Fitting = FForm.ToolWindow(FittingWindowName))
        Fitting->PointAt(nullptr);
    if (IPXToolWindow* Statistics = FForm.ToolWindow(StatisticsWindowName))
        Statistics->SetProject(Project);
    // After an undo the tree's rows may name devices the step took out.
    if (IPXToolWindow* Tree = FForm.ToolWindow(TreeFrameName))
        Tree->Refresh();
}

void TPXFrameHost::PreProjectChange() {
    Vaqinfo_ns::TFunctionProf Prof(u"TPXMainForm::PreProjectChange");
    // A modification notice still to come would name an object of the project that goes.
    TBaseFrame::ForgetPendingObjects();
    FreeViews(false);
    Prof.AddMark(u"FreeViews");
    DeinitNoneControllerGUIControls();
    Prof.AddMark(u"DeinitNoneControllerGUIControls");
    TPX5App* App = FForm.App();
    if (App != nullptr && App->GetKeyFunctionCatalogue() != nullptr)
        App->GetKeyFunctionCatalogue()->ClearKeyFunctionsConfig();
    Prof.AddMark(u"ClearKeyFunctionsConfig");
    if (EC_ns::TVAQEditClipboard* Clipboard = EC_ns::GetEditClipboard(false))
        Clipboard->Clear();
    Prof.AddMark(u"Clipboard");
    if (IPXToolWindow* History = FForm.ToolWindow(HistoryWindowName))
        History->SetProject(nullptr);
    Prof.AddMark(u"History");
    if (IPXToolWindow* Logic = FForm.ToolWindow(LogicFormName))
        Logic->Window()->close();
    Prof.AddMark(u"LogicFrm");
    if (IPXToolWindow* Tree = FForm.ToolWindow(TreeFrameName))
        Tree->ProjectChange(true);
    Prof.AddMark(u"TreeFrame");
    if (IPXToolWindow* Validation = FForm.ToolWindow(ValidationWindowName))
        Validation->SetProject(nullptr);
    Prof.AddMark(u"Validation");
    if (FForm.Hooks().ClearImageCache)
        FForm.Hooks().ClearImageCache();
    Prof.AddMark(u"ImageCache");
}

void TPXFrameHost::ProjectChange() {
    UpdateTitle(true);
    UpdateToolWindowsProject();
    TPX5App* App = FForm.App();
    Pxd_ns::IPXProject* Project = App != nullptr && ProjectManager(App) != nullptr ? App->GetCurrentProject() : nullptr;
    if (IPXToolWindow* History = FForm.ToolWindow(HistoryWindowName))
        History->SetProject(Project);
    if (IPXToolWindow* Logic = FForm.ToolWindow(LogicFormName))
        Logic->SetProject(Project);
    if (IPXToolWindow* IDs = FForm.ToolWindow(IDsViewWindowName))
        IDs->SetProject(Project);
    if (IPXToolWindow* Tree = FForm.ToolWindow(TreeFrameName))
        Tree->ProjectChange(false);
    if (FForm.Hooks().RegisterUndoHandler)
        FForm.Hooks().RegisterUndoHandler();
}

// ---- tool-window pages

TBaseFrame* TPXFrameHost::PageFrame(int Page) const {
    QWidget* Sheet = FToolPages != nullptr ? FToolPages->widget(Page) : nullptr;
    if (Sheet == nullptr)
        return nullptr;
    for (QObject* Child : Sheet->children())
        if (auto* Frame = dynamic_cast<TBaseFrame*>(Child))
            return Frame;
    return nullptr;
}

void TPXFrameHost::RegisterToolTabs(bool Register) {
    if (TPX5App* App = FForm.App())
        App->SetMessageDispatching(Vaqapp::VAQ_WM_EC_DATA_CHANGED, FForm.GetHandle(), Register, true);
    if (FToolPages == nullptr)
        return;
    for (int Page = 0; Page < FToolPages->count(); ++Page) {
        TBaseFrame* Frame = PageFrame(Page);
        if (Frame == nullptr)
            continue;
        TToolTabInfo& Entry = FToolTabs[Page];
        Entry.Page = FToolPages->widget(Page);
        Entry.FrameWindow = Frame->GetMessageWindow();
        if (Register)
            Entry.Caption = Vaqforms_ns::FromQString(FToolPages->tabText(Page));
        const LRESULT Answer = ::SendMessage(Entry.FrameWindow, EC_ns::VAQ_WM_EC_REPORT_CHANGES, Register ? 1 : 0, 0);
        if (Answer == 0)
            Entry.FrameWindow = 0;
        else if (Register)
            ::SendMessage(Entry.FrameWindow, VAQ_WM_TOOLTAB_ACTIVATE, 0, 0);
    }
    // Every caption stored comes back, also of a page whose frame has gone.
    if (!Register)
        for (const auto& [Page, Entry] : FToolTabs)
            if (Page < FToolPages->count()) {
                FToolPages->setTabText(Page, Vaqforms_ns::ToQString(Entry.Caption));
                FToolPages->setTabToolTip(Page, QString());
            }
}

void TPXFrameHost::UpdateToolTabCaptions() {
    if (FToolPages == nullptr)
        return;
    for (auto& [Page, Entry] : FToolTabs) {
        if (Page >= FToolPages->count())
            continue;
        TPXToolTabQuery Query;
        // A window that is gone answers 0.
        const LRESULT Answer = Entry.FrameWindow != 0 ? ::SendMessage(Entry.FrameWindow, VAQ_WM_TOOLTAB_QUERY,
                                                                      reinterpret_cast<WPARAM>(&Query), 0)
                                                      : 0;
        if (Answer != 0 && Query.Count.has_value()) {
            FToolPages->setTabToolTip(Page, Vaqforms_ns::ToQString(Query.Hint));
            const uint32_t Count = *Query.Count;
            FToolPages->setTabText(
                Page, Vaqforms_ns::ToQString(Count > 99 ? Platform::Format(u"%s (\u221E)", Entry.Caption)
                                                        : Platform::Format(u"%s (%u)", Entry.Caption, Count)));
        } else {
            FToolPages->setTabText(Page, Vaqforms_ns::ToQString(Entry.Caption));
            Entry.FrameWindow = 0;
        }
    }
}

void TPXFrameHost::ToolWndPageCtrlChanging(int Page) {
    TBaseFrame* Frame = PageFrame(Page);
    if (Frame == nullptr)
        return;
    const auto Entry = FToolTabs.find(Page);
    if (Entry == FToolTabs.end() || Entry->second.FrameWindow == 0)
        ::SendMessage(Frame->GetMessageWindow(), VAQ_WM_TOOLTAB_DEACTIVATE, 0, 0);
}

void TPXFrameHost::ToolWndPageCtrlChange(int Page) {
    if (TBaseFrame* Frame = PageFrame(Page))
        ::SendMessage(Frame->GetMessageWindow(), VAQ_WM_TOOLTAB_ACTIVATE, 0, 0);
}

} // namespace Plexor_ns
