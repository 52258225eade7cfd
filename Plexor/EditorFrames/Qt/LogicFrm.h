// TLogicFrm: the "Logic View" tool window: the logic monitor sets of the project in a selector, the selected set's
// logic sources with their live states and histories, and the protocol of their changes.
#pragma once

#include "Platform/UnicodeString.h"
#include "Plexor/Windows/PXWindowRegistry.h"

#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class IVAQEditorContainerProvider;

namespace Vaqtree_ns {
class TVTFilterableStringTree;
}

namespace EC_ns {
class IVAQEC_Container;
class TVAQEditCtrlBaseInit;
class TVAQViewControl;
} // namespace EC_ns

namespace Pxd_ns {
class TEditControllerLogicMonitor;
class TEditControllerLogicMonitorSet;
} // namespace Pxd_ns

namespace Editorframes_ns {

class TLogicFrm : public QWidget {
public:
    // The protocol keeps at most this many lines after a change, cut back to the smaller number at once.
    static constexpr int ProtocolLimit = 200;
    static constexpr int ProtocolKeep = 150;
    using TInputQuery =
        std::function<bool(const UnicodeString& Caption, const UnicodeString& Prompt, UnicodeString& Value)>;

    explicit TLogicFrm(QWidget* Owner);
    ~TLogicFrm() override;

    void CheckBox1Click();
    void CheckBox2Click();
    void LogicMemoChange();
    void VSTMonitorMouseMove(int X);
    // Appends one protocol line.
    void AddProtocolLine(const UnicodeString& Text);
    // The prompt of the rename (unset: a text dialog).
    void SetInputQueryProvider(TInputQuery Query) { FInputQuery = std::move(Query); }

    Pxd_ns::TEditControllerLogicMonitor* MonitorController() const noexcept { return FMonitor; }
    Pxd_ns::TEditControllerLogicMonitorSet* SetController() const noexcept { return FSet; }

    QComboBox* SetBox;
    QToolButton *ToolButton1, *ToolButton2, *ToolButton4;
    QTabWidget* PageControl1;
    QWidget *TabGraph, *TabLog;
    Vaqtree_ns::TVTFilterableStringTree* VSTMonitor;
    QPushButton *Button2, *Button3, *Button4;
    QCheckBox *CheckBox1, *CheckBox2;
    QPlainTextEdit* LogicMemo;

protected:
    void showEvent(QShowEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    bool RenameHook(int32_t ActionID, void* Parameters);
    void FillSetBox();

    IVAQEditorContainerProvider* FProvider = nullptr;
    EC_ns::IVAQEC_Container* FContainer = nullptr;
    std::unique_ptr<EC_ns::TVAQViewControl> FTreeView;
    std::unique_ptr<EC_ns::TVAQEditCtrlBaseInit> FSetBoxInit, FTreeInit;
    Pxd_ns::TEditControllerLogicMonitorSet* FSet = nullptr;
    Pxd_ns::TEditControllerLogicMonitor* FMonitor = nullptr;
    TInputQuery FInputQuery;
    bool FFilling = false;
};

// The "TLogicFrm" entry as the main window drives it.
std::unique_ptr<Plexor_ns::IPXToolWindow> MakeLogicViewToolWindow(QWidget* Owner);

} // namespace Editorframes_ns
