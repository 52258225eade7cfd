// The base of the editing frames: controllers switched with the frame, splitter look and layouts, object panels,
// the modification and topic notices, the configuration-control binding; the frame classes.
#include "BaseFrame.h"

#include "PXMainForm.h"

#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "Components/Controls/Qt/VAQConfigControls.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkFields.h"
#include "Platform/Format.h"
#include "Platform/Graphics.h"
#include "Plexor/PX5AppIntf.h"
#include "Plexor/PXConfig.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"
#include "VAQPXLogic/Framework/EditControllerIntf.h"
#include "VAQUtil/VAQColors.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabBar>

#include <algorithm>
#include <map>

namespace Plexor_ns {

namespace {

constexpr UINT_PTR ModifiedTimer = 1;
constexpr UINT ModifiedIntervalMs = 100;
constexpr int SplitterWidth = 5;
constexpr int SplitterMinimum = 30;
// The largest extent a stored splitter position is taken for.
constexpr int32_t LayoutExtentLimit = 32767;

HWND MainWindow = 0;
QWidget* MainWidget = nullptr;

// The frames that exist (main thread only).
std::set<TBaseFrame*>& LiveFrames() {
    static std::set<TBaseFrame*> Frames;
    return Frames;
}

int Extent(const QSplitter& Splitter) {
    return Splitter.orientation() == Qt::Horizontal ? Splitter.width() : Splitter.height();
}

} // namespace

void SetFramesMainWindow(HWND Window, QWidget* Widget) noexcept {
    MainWindow = Window;
    MainWidget = Widget;
}

HWND FramesMainWindow() noexcept {
    return MainWindow;
}

// ---- container

TVAQECContainerPX5BF::TVAQECContainerPX5BF(TBaseFrame* Frame) : TVAQECContainerPX5(Frame), FFrame(Frame) {}

UnicodeString TVAQECContainerPX5BF::GetLogName() const {
    if (FFrame == nullptr)
        return u"NO BaseFrame ECC";
    return Platform::Format(u"%s(0x%08x)", FFrame->GetClassName(),
                            static_cast<uint32_t>(reinterpret_cast<uintptr_t>(this)));
}

// ---- frame

TBaseFrame::TBaseFrame(QWidget* Owner, UnicodeString ClassName)
    : TPopupBaseFrame(Owner), FClassName(std::move(ClassName)), FContainer(this) {
    setFont(MainWidget != nullptr ? MainWidget->font() : QApplication::font());
    FWindow = ::AllocateHWnd([this](HWND, UINT Msg, WPARAM WParam, LPARAM LParam) {
        THandlerScope Scope(*this);
        return WindowProc(Msg, WParam, LParam);
    });
    LiveFrames().insert(this);
}

TBaseFrame::~TBaseFrame() {
    LiveFrames().erase(this);
    BeforeDestruction();
    // The timer goes with the window: no notice after the frame.
    ::DeallocateHWnd(FWindow);
}

void TBaseFrame::AfterConstruction() {
    FContainer.RegisterWithApp(nullptr);
    ApplyLook();
    // The frame's audio link fields work with the process's audio picker (the field class has no meta object of
    // its own: every edit is asked).
    for (QLineEdit* Edit : findChildren<QLineEdit*>())
        if (auto* Link = dynamic_cast<Vaqobjecteditor_ns::TVAQAudioLink*>(Edit))
            Link->SetPicker(EC_ns::GetAudioPickerFrame());
}

void TBaseFrame::BeforeDestruction() {
    if (FBeforeDestructionDone)
        return;
    FBeforeDestructionDone = true;
    StoreLayout();
    DisableFrame();
    ReleaseActionBehavior();
    FContainer.UnregisterFromApp(nullptr);
    FContainer.RemoveAllControllers();
    DoDisable();
}

void TBaseFrame::FreeFrame(TBaseFrame* Frame) {
    if (Frame == nullptr)
        return;
    Frame->BeforeDestruction();
    Frame->hide();
    Frame->setParent(nullptr);
    // A frame whose own handler runs (it started what frees it) goes when control is back in the loop.
    if (Frame->RunsHandler())
        Frame->deleteLater();
    else
        delete Frame;
}

QWidget* TBaseFrame::GetPopupForm() {
    for (QWidget* Parent = parentWidget(); Parent != nullptr; Parent = Parent->parentWidget())
        if (dynamic_cast<Vaqpopup_ns::TPopupFrm*>(Parent) != nullptr)
            return Parent;
    return nullptr;
}

bool TBaseFrame::SetTopicText(const UnicodeString& Text) {
    if (Text == FTopicText)
        return false;
    FTopicText = Text;
    if (MainWindow != 0)
        ::SendMessage(MainWindow, VAQ_WM_FRAME_TOPIC_CHANGED, reinterpret_cast<WPARAM>(this), 0);
    return true;
}

void TBaseFrame::ShowControlHint(QObject* Sender) {
    QWidget* Hint = GetHintControl();
    auto* Control = dynamic_cast<QWidget*>(Sender);
    if (Hint != nullptr && Control != nullptr)
        Hint->setProperty("text", Control->toolTip());
}

void TBaseFrame::ClearControlHint(QObject* Sender) {
    QWidget* Hint = GetHintControl();
    auto* Control = dynamic_cast<QWidget*>(Sender);
    if (Hint != nullptr && Control != nullptr && !Control->toolTip().isEmpty())
        Hint->setProperty("text", QString());
}

IHWConfigControlAction* TBaseFrame::ReleaseActionBehavior() {
    IHWConfigControlAction* Behavior = FBehavior;
    if (Behavior == nullptr)
        return nullptr;
    FBehavior = nullptr;
    // The behaviour lets go of the frame only while it still holds this frame.
    if (Behavior->GetControl() == static_cast<IVAQConfigurableControl*>(this))
        Behavior->ReleaseControl();
    return Behavior;
}

void TBaseFrame::DoApplyActionBehavior() {
    if (FBehavior != nullptr)
        FBehavior->FillControl(this);
}

const Platform::TPublishedClass& TBaseFrame::GetPublishedClass() const {
    static const Platform::TPublishedClass Class = [] {
        Platform::TPublishedClass C(u"TBaseFrame");
        C.AddBoolean(
            u"IsInitialized",
            [](const Platform::TComponent& Frame) { return static_cast<const TBaseFrame&>(Frame).IsInitialized(); },
            nullptr);
        C.AddOther(u"ActionLinkName");
        C.AddOther(u"ControlPtr");
        C.AddOther(u"ActionProperty");
        C.AddInteger(
            u"Value", [](const Platform::TComponent&) { return 0; }, [](Platform::TComponent&, int32_t) {});
        return C;
    }();
    return Class;
}

std::vector<EC_ns::TVAQEditControllerBase*> TBaseFrame::FrameBoundControllers() {
    std::vector<EC_ns::TVAQEditControllerBase*> Bound;
    for (EC_ns::IVAQEditController* Each : FContainer.GetControllers())
        if (auto* Base = dynamic_cast<EC_ns::TVAQEditControllerBase*>(Each))
            if (Base->GetOption(EC_ns::ecoDefaultFrame))
                Bound.push_back(Base);
    return Bound;
}

void TBaseFrame::EnableFrame() {
    Vaqinfo_ns::TVAQFI Trace(u"TBaseFrame::EnableFrame");
    for (EC_ns::TVAQEditControllerBase* Controller : FrameBoundControllers()) {
        if (Controller->GetEditMode() == EC_ns::cmSleep)
            continue;
        if (Controller->GetEditMode() != EC_ns::cmEdit)
            Controller->SetEditMode(EC_ns::cmEdit);
        else
            Controller->UpdateContext();
    }
    DoEnable();
    if (IPXSubFrameManager* Manager = GetSubFrameContainer())
        Manager->Enable();
    FInitialized = true;
}

void TBaseFrame::DisableFrame() {
    Vaqinfo_ns::TVAQFI Trace(u"TBaseFrame::DisableFrame");
    BeforeDisable();
    StoreLayout();
    for (EC_ns::TVAQEditControllerBase* Controller : FrameBoundControllers())
        if (Controller->GetEditMode() != EC_ns::cmSleep)
            Controller->SetEditMode(EC_ns::cmOff);
    if (IPXSubFrameManager* Manager = GetSubFrameContainer())
        Manager->Disable();
    else
        DoDisable();
    FInitialized = false;
}

// ---- look and layouts

UnicodeString TBaseFrame::SplitterSection(const QSplitter& Splitter) {
    return GetSettingsSection() + u"." + Vaqforms_ns::FromQString(Splitter.objectName());
}

void TBaseFrame::ApplyLook() {
    for (QSplitter* Splitter : findChildren<QSplitter*>())
        if (Splitter->isVisibleTo(this))
            ApplySplitterLook(*Splitter);
    for (QScrollArea* Area : findChildren<QScrollArea*>()) {
        Area->horizontalScrollBar()->setTracking(true);
        Area->verticalScrollBar()->setTracking(true);
    }
}

void TBaseFrame::ApplySplitterLook(QSplitter& Splitter) {
    Splitter.setOpaqueResize(true);
    Splitter.setChildrenCollapsible(false);
    Splitter.setHandleWidth(SplitterWidth);
    const Platform::TColor Border = Platform::clInactiveBorder;
    const Platform::TColor Colour =
        Vaqpaint_ns::ScaleColor(Border, Vaqpaint_ns::ColorLuminance(Border) > 136 ? -20.0f : 20.0f);
    const QColor Handle = QColor::fromRgba(Vaqpaint_ns::ColorToARGB(Colour));
    // A frame made inside another frame meets its splitters again in the outer frame's pass; setting the same sheet
    // again would polish the whole pane a second time.
    const QString Sheet = QStringLiteral("QSplitter::handle { background-color: %1; }").arg(Handle.name());
    if (Splitter.styleSheet() != Sheet)
        Splitter.setStyleSheet(Sheet);
    Splitter.setProperty("handleColor", Handle);
    const bool Horizontal = Splitter.orientation() == Qt::Horizontal;
    for (int I = 0; I < Splitter.count(); ++I) {
        QWidget* Pane = Splitter.widget(I);
        if (Horizontal)
            Pane->setMinimumWidth(std::max(Pane->minimumWidth(), SplitterMinimum));
        else
            Pane->setMinimumHeight(std::max(Pane->minimumHeight(), SplitterMinimum));
    }
    // The stored position: the first pane's size, taken only when it lies within the extent stored with it and
    // within the frame.
    IVaqPX5App* App = FContainer.GetApplication();
    TPXConfig* Settings = App != nullptr ? App->GetSettings() : nullptr;
    TPXControlLayout Stored;
    if (Settings == nullptr || Splitter.count() < 2 ||
        !Settings->RestoreControlLayout(SplitterSection(Splitter), Stored))
        return;
    const int32_t Position = Stored.L;
    const int32_t StoredExtent = Stored.W;
    if (Position < 0 || StoredExtent > LayoutExtentLimit || Position > StoredExtent)
        return;
    const int FrameExtent = Horizontal ? width() : height();
    if (testAttribute(Qt::WA_Resized) && Position > FrameExtent)
        return;
    QList<int> Sizes = Splitter.sizes();
    int Total = 0;
    for (int Size : Sizes)
        Total += Size;
    if (Total <= 0)
        Total = std::max(Extent(Splitter), StoredExtent);
    int Rest = Total - Position;
    for (int I = 2; I < Sizes.size(); ++I)
        Rest -= Sizes[I];
    Sizes[0] = Position;
    Sizes[1] = std::max(0, Rest);
    Splitter.setSizes(Sizes);
}

void TBaseFrame::StoreLayout() {
    IVaqPX5App* App = FContainer.GetApplication();
    TPXConfig* Settings = App != nullptr ? App->GetSettings() : nullptr;
    if (Settings == nullptr)
        return;
    for (QSplitter* Splitter : findChildren<QSplitter*>()) {
        if (!Splitter->isVisibleTo(this) || Splitter->count() < 2)
            continue;
        const QList<int> Sizes = Splitter->sizes();
        Settings->SaveControlLayout(SplitterSection(*Splitter), TPXControlLayout{Sizes[0], Extent(*Splitter), 0, 0});
    }
}

// ---- panels

void TBaseFrame::RegisterSwitchPanel(QWidget* Panel) {
    if (Panel == nullptr)
        return;
    FPanels.insert(Panel);
    Panel->hide();
}

void TBaseFrame::RegisterOptionPanel(QWidget* Panel) {
    if (Panel == nullptr || std::find(FOptionPanels.begin(), FOptionPanels.end(), Panel) != FOptionPanels.end())
        return;
    FOptionPanels.push_back(Panel);
    Panel->hide();
}

UnicodeString TBaseFrame::OptionPanelKey(const UnicodeString& Name) {
    const size_t Dot = Name.find(u'.');
    return UnicodeString(Dot == UnicodeString::npos ? Name : UnicodeString(Name.substr(Dot + 1))).UpperCase();
}

void TBaseFrame::ShowOptionPanels(const std::vector<UnicodeString>& Names) {
    std::vector<QWidget*> Shown;
    for (const UnicodeString& Name : Names) {
        const UnicodeString Key = OptionPanelKey(Name);
        for (QWidget* Panel : FOptionPanels)
            if (std::find(Shown.begin(), Shown.end(), Panel) == Shown.end() &&
                Vaqforms_ns::FromQString(Panel->objectName()).UpperCase() == Key) {
                Shown.push_back(Panel);
                InitOptionPanel(Panel);
                break;
            }
    }
    FShownOptionPanels = Shown;
    for (QWidget* Panel : FOptionPanels) {
        const bool Visible = std::find(Shown.begin(), Shown.end(), Panel) != Shown.end();
        if (auto* Frame = qobject_cast<QFrame*>(Panel))
            Frame->setFrameShape(QFrame::NoFrame);
        OptionPanelShown(Panel, Visible);
        Panel->setVisible(Visible);
    }
    RestackOptionPanels();
}

void TBaseFrame::RestackOptionPanels() {
    std::map<QWidget*, int> Bottoms; // per parent, where the next panel goes
    for (QWidget* Panel : FShownOptionPanels) {
        int& Y = Bottoms[Panel->parentWidget()];
        Panel->move(0, Y);
        Y += Panel->height();
    }
    // A parent holds what it shows: a scroll area's content scrolls over the stack.
    for (const auto& [Parent, Bottom] : Bottoms)
        if (Parent != nullptr)
            Parent->setMinimumHeight(Bottom);
}

void TBaseFrame::ShowPanelsFor(const Bo_ns::TObjectsList& Objects) {
    struct TArranging {
        TBaseFrame& Frame;
        bool Updates;
        explicit TArranging(TBaseFrame& F) : Frame(F), Updates(F.updatesEnabled()) {
            Frame.FArranging = true;
            Frame.setUpdatesEnabled(false);
        }
        ~TArranging() {
            Frame.setUpdatesEnabled(Updates);
            Frame.FArranging = false;
        }
    } Arranging(*this);
    std::set<QWidget*> Shown;
    int Y = 0;
    for (size_t I = 0; I < Objects.size(); ++I) {
        const UnicodeString& Name = Objects[I].name;
        const size_t Dot = Name.find(u'.');
        const QString Key =
            Vaqforms_ns::ToQString(Dot == UnicodeString::npos ? Name : UnicodeString(Name.substr(0, Dot))).toUpper();
        QWidget* Match = nullptr;
        for (QWidget* Panel : FPanels)
            if (Shown.count(Panel) == 0 && Panel->objectName().toUpper() == Key) {
                Match = Panel;
                break;
            }
        if (Match == nullptr)
            continue;
        Shown.insert(Match);
        PanelShown(Match);
        QWidget* Parent = Match->parentWidget();
        auto* Area = Parent != nullptr && Parent->parentWidget() != nullptr
                         ? dynamic_cast<QScrollArea*>(Parent->parentWidget()->parentWidget())
                         : nullptr;
        if (Area != nullptr && Area->widget() == Parent) {
            Match->move(-Area->horizontalScrollBar()->value(), Y - Area->verticalScrollBar()->value());
            Y += Match->height();
            Area->resize(Area->width(), Y + 10);
        } else if (Parent != nullptr && Parent->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly) != nullptr) {
            Match->move(0, Y);
            Y += Match->height();
            Parent->resize(Parent->width(), Y + 10);
        }
    }
    for (QWidget* Panel : FPanels) {
        const bool Visible = Shown.count(Panel) != 0;
        if (auto* Frame = dynamic_cast<QFrame*>(Panel))
            Frame->setFrameShape(QFrame::NoFrame);
        PanelVisibilityChanged(Panel, Visible);
        Panel->setVisible(Visible);
    }
}

// ---- notices

void TBaseFrame::NotifyModified(Bo_ns::IBlockObject* Object, bool Restart) {
    FPending = Object;
    if (!Restart)
        return;
    ::KillTimer(FWindow, ModifiedTimer);
    FTimerRunning = ::SetTimer(FWindow, ModifiedTimer, ModifiedIntervalMs) != 0;
}

void TBaseFrame::ForgetObject(Bo_ns::IBlockObject* Object) {
    if (Object == nullptr || FPending == nullptr)
        return;
    // The walk up ends within the tree: each object has one parent, the root none.
    for (Bo_ns::IBlockObject* Each = FPending; Each != nullptr; Each = Each->GetParent())
        if (Each == Object) {
            FPending = nullptr;
            return;
        }
}

void TBaseFrame::ForgetPendingObjects() {
    for (TBaseFrame* Frame : LiveFrames())
        Frame->FPending = nullptr;
}

LRESULT TBaseFrame::WindowProc(UINT Msg, WPARAM WParam, LPARAM LParam) {
    switch (Msg) {
    case EC_ns::VAQ_WM_EC_REPORT_CHANGES:
        for (EC_ns::TVAQEditControllerBase* Controller : FrameBoundControllers())
            if (Controller->GetMessageWindow() != 0)
                ::SendMessage(Controller->GetMessageWindow(), Msg, WParam, LParam);
        return 1;
    case WM_TIMER:
        if (WParam == ModifiedTimer) {
            ::KillTimer(FWindow, ModifiedTimer);
            FTimerRunning = false;
            Bo_ns::IBlockObject* Object = FPending;
            FPending = nullptr;
            if (MainWindow != 0)
                ::SendMessage(MainWindow, VAQ_WM_FRAME_MODIFIED, reinterpret_cast<WPARAM>(Object), 1);
        }
        return 0;
    case EC_ns::VAQ_WM_EC_OBJECT_RELEASE:
        if (WParam == EC_ns::ECObjectReleaseCode)
            ForgetObject(reinterpret_cast<Bo_ns::IBlockObject*>(LParam));
        return 0;
    default:
        return 0;
    }
}

// ---- controls

void TBaseFrame::SetControlsEnabled(QWidget* Control, bool Enable) {
    Vaqconfig_ns::SetControlsEnabled(Control, Enable);
}

void TBaseFrame::SetEnabledWithParents(QWidget* Control, bool Enable) {
    if (Control == nullptr)
        return;
    Control->setEnabled(Enable);
    if (!Enable)
        return;
    for (QWidget* Parent = Control->parentWidget(); Parent != nullptr; Parent = Parent->parentWidget())
        Parent->setEnabled(true);
}

// ---- frame classes

const TPXFrameClass* TPXFrameClasses::Register(const UnicodeString& ClassName,
                                               std::function<TBaseFrame*(QWidget*)> Create) {
    Unregister(ClassName);
    FClasses.push_back(std::make_unique<TPXFrameClass>(TPXFrameClass{ClassName, std::move(Create)}));
    FFound.push_back(FClasses.back().get());
    return FClasses.back().get();
}

void TPXFrameClasses::Unregister(const UnicodeString& ClassName) {
    FFound.erase(std::remove_if(FFound.begin(), FFound.end(),
                                [&](const TPXFrameClass* Class) { return Class->ClassName == ClassName; }),
                 FFound.end());
}

const TPXFrameClass* TPXFrameClasses::Find(const UnicodeString& ClassName) const {
    for (const TPXFrameClass* Class : FFound)
        if (Class->ClassName == ClassName)
            return Class;
    return nullptr;
}

TPXFrameClasses& FrameClasses() {
    static TPXFrameClasses Classes;
    return Classes;
}

} // namespace Plexor_ns
