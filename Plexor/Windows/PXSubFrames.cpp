// The frames' tab control and the sub-frame manager.
#include "Plexor/Windows/PXSubFrames.h"

#include "Platform/DebugOutput.h"
#include "Platform/Format.h"
#include "VAQUtil/VAQDbgHelp.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <atomic>

namespace Plexor_ns {

// ---- tab control

// Switches the user asks for go through the control, so that its changing hook runs first.
class TPXTabControl::TBar final : public QTabBar {
public:
    TBar(TPXTabControl& Control) : QTabBar(&Control), FControl(Control) {}

protected:
    void mousePressEvent(QMouseEvent* Event) override {
        const int Index = tabAt(Event->position().toPoint());
        if (Event->button() == Qt::LeftButton && Index >= 0 && Index != currentIndex()) {
            FControl.UserSwitch(Index);
            Event->accept();
            return;
        }
        QTabBar::mousePressEvent(Event);
    }
    void keyPressEvent(QKeyEvent* Event) override {
        int Index = -1;
        if (Event->key() == Qt::Key_Left)
            Index = currentIndex() - 1;
        else if (Event->key() == Qt::Key_Right)
            Index = currentIndex() + 1;
        else {
            QTabBar::keyPressEvent(Event);
            return;
        }
        if (Index >= 0 && Index < count())
            FControl.UserSwitch(Index);
        Event->accept();
    }
    void wheelEvent(QWheelEvent* Event) override { Event->ignore(); }

private:
    TPXTabControl& FControl;
};

TPXTabControl::TPXTabControl(QWidget* Parent) : QWidget(Parent) {
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    FTabBar = new TBar(*this);
    FTabBar->setFocusPolicy(Qt::StrongFocus);
    FTabBar->setExpanding(false);
    FClient = new QWidget(this);
    Layout->addWidget(FTabBar);
    Layout->addWidget(FClient, 1);
}

void TPXTabControl::SetTabIndex(int Index) {
    if (Index < -1 || Index >= FTabBar->count() || Index == FTabBar->currentIndex())
        return;
    if (OnChanging)
        OnChanging();
    FTabBar->setCurrentIndex(Index);
}

void TPXTabControl::UserSwitch(int Index) {
    if (FSwitching)
        return;
    FSwitching = true;
    SetTabIndex(Index);
    FSwitching = false;
    if (OnChange)
        OnChange();
}

void TPXTabControl::AddTab(const UnicodeString& Caption) {
    // The first tab added becomes current without a switch anyone must be asked about.
    const QSignalBlocker Blocker(FTabBar);
    FTabBar->addTab(QString::fromStdU16String(Caption));
}

void TPXTabControl::ClearTabs() {
    const QSignalBlocker Blocker(FTabBar);
    while (FTabBar->count() > 0)
        FTabBar->removeTab(FTabBar->count() - 1);
}

// ---- sub-frame manager

namespace {

std::atomic<int> SubFrameCounter{0};

} // namespace

int TSubFrameManager::NextNumber() noexcept {
    return SubFrameCounter.load();
}

TSubFrameManager::TSubFrameManager(TBaseFrame& Host, UnicodeString Prefix, TPXTabControl& TabControl, QWidget& Panel)
    : FHost(Host), FPrefix(std::move(Prefix)), FTabControl(TabControl), FPanel(Panel) {
    FSubFrames.SetName(u"SFMSubFrms");
    FHost.ListSubFrames(FSubFrames);
    for (const Bo_ns::TListObject& Entry : FSubFrames)
        FTabControl.AddTab(Entry.name);
    FTabControl.OnChange = [this] { TabControlChange(); };
    FTabControl.OnChanging = [this] { DeactivateCurrent(); };
}

TSubFrameManager::~TSubFrameManager() {
    FTabControl.OnChange = nullptr;
    FTabControl.OnChanging = nullptr;
    DeactivateCurrent();
    Clear();
}

void TSubFrameManager::SwitchFrame(int Index) {
    if (Index >= FTabControl.TabCount())
        Index = 0;
    if (Index < 0) {
        // No tab: the current sub-frame goes and none is made.
        FTabControl.SetTabIndex(-1);
        FCurrentIndex = -1;
        DeactivateCurrent();
        return;
    }
    if (Index != FCurrentIndex || FCurrent == nullptr) {
        // Hidden while it changes; shown again however the change ends.
        struct TShowAgain {
            QWidget& Panel;
            ~TShowAgain() { Panel.setVisible(true); }
        } ShowAgain{FPanel};
        FPanel.setVisible(false);
        FTabControl.SetTabIndex(Index);
        FCurrentIndex = Index;
        DeactivateCurrent();
        CreateSubFrame(Index);
    }
    if (FCurrent != nullptr) {
        if (auto* Container = dynamic_cast<ISubFrameContainer*>(&FHost))
            Container->SubFrameActivated(FCurrent);
        FCurrent->EnableFrame();
    }
}

void TSubFrameManager::CreateSubFrame(int Index) {
    if (Index < 0 || static_cast<size_t>(Index) >= FSubFrames.size())
        return;
    const Bo_ns::TListObject& Entry = FSubFrames[static_cast<size_t>(Index)];
    const TPXFrameClass* Class = Entry.GetObject<TPXFrameClass>();
    // The number is taken whether or not the frame can be made.
    const int Number = SubFrameCounter.fetch_add(1);
    TBaseFrame* Frame = Class != nullptr && Class->Create ? Class->Create(nullptr) : nullptr;
    if (Frame == nullptr)
        return;
    Frame->setObjectName(QString::fromStdU16String(Platform::Format(u"%s_%s_%d", FPrefix, Class->ClassName, Number)));
    Frame->setParent(&FPanel);
    if (FPanel.layout() == nullptr) {
        auto* Layout = new QVBoxLayout(&FPanel);
        Layout->setContentsMargins(0, 0, 0, 0);
    }
    FPanel.layout()->addWidget(Frame);
    Frame->SetValue(static_cast<int32_t>(Entry.id));
    Frame->setVisible(true);
    FCurrent = Frame;
}

void TSubFrameManager::DeactivateCurrent() {
    TBaseFrame* Frame = FCurrent;
    if (Frame == nullptr)
        return;
    if (auto* Container = dynamic_cast<ISubFrameContainer*>(&FHost))
        Container->SubFrameDeactivating(Frame);
    else
        Frame->DisableFrame();
    FCurrent = nullptr;
    // A sub-frame whose own handler started this goes once that handler has returned.
    TBaseFrame::FreeFrame(Frame);
}

void TSubFrameManager::TabControlChange() {
    Vaqinfo_ns::TVAQExceptionStruct Guard("SubFrameManager", "TSubFrameManager::TabControlChange", 160,
                                          "SwitchFrame(TabControl->TabIndex)");
    try {
        Guard.Call([this] { SwitchFrame(FTabControl.TabIndex()); });
    } catch (...) {
        Platform::OutputDebugString(Guard.Message());
    }
}

void TSubFrameManager::Enable() {
    SwitchFrame(FCurrentIndex);
    if (FCurrent != nullptr)
        FCurrent->EnableFrame();
}

void TSubFrameManager::Disable() {
    if (FCurrent != nullptr)
        FCurrent->DisableFrame();
}

void TSubFrameManager::Clear() {
    FCurrentIndex = -1;
    FTabControl.ClearTabs();
    FSubFrames.Clear();
}

} // namespace Plexor_ns
