// TLogicIDsViewFrm: the "Audio and Logic IDs View" tool window: the logic, audio and pot id ranges and ids of every
// device of the project, rebuilt whenever a page is shown or refreshed, the item-id providers at the highest
// developer level, and the relocation of a device's logic-provider range.
#pragma once

#include "Plexor/EditorFrames/Core/IDsViewRows.h"
#include "Plexor/Windows/PXWindowRegistry.h"

#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QGroupBox;
class QMenuBar;
class QSplitter;
class QTabWidget;
class QToolBar;

namespace Vaqtree_ns {
class TVTFilterableStringTree;
class TVAQStringTree;
} // namespace Vaqtree_ns

namespace Pxd_ns {
class IPXProject;
}

namespace EC_ns {
class IVAQEC_Container;
class TVAQEditCtrlBaseInit;
class TVAQEditControllerBase;
class TVAQViewControl;
} // namespace EC_ns

class IVAQEditorContainerProvider;

namespace Editorframes_ns {

class TLogicIDsViewFrm : public QWidget {
public:
    using TInputQuery = TRelocateAsk;

    explicit TLogicIDsViewFrm(QWidget* Owner);
    ~TLogicIDsViewFrm() override;

    // Refreshes the page (null or any other widget: the active page).
    void RefreshActnExecute(QWidget* Sender);
    void RefreshLogicIDs2();
    void RefreshAudioIDs();
    void RefreshPotIDs2();
    void IDProviderEC_SetON(bool On);
    void RelocateLogicExecute();
    bool RelocateLogicUpdate();
    void OnTopActnExecute();
    // The project of the last refresh; a new project empties every list.
    void SetProject(Pxd_ns::IPXProject* Project);
    Pxd_ns::IPXProject* GetProject() const noexcept { return FProject; }

    // The developer mode level (unset: the application's) and the prompt of the relocation (unset: a text dialog).
    void SetLevelSource(std::function<uint32_t()> Source) { FLevelSource = std::move(Source); }
    void SetInputQueryProvider(TInputQuery Query) { FInputQuery = std::move(Query); }

    const TIDsViewLists& Lists() const noexcept { return *FLists; }
    EC_ns::TVAQEditControllerBase* IDProviderController() const noexcept { return FIDProviderEC; }

    QTabWidget* PageControl1;
    QWidget *TabSheet1, *TabSheet2, *TabSheet4, *TabSheet3, *IDProvider;
    QGroupBox *Panel1, *Panel11, *Panel10, *GroupBox4;
    Vaqtree_ns::TVTFilterableStringTree *VSTLIDRanges, *VSTLIDs, *VSTInputAPIDRanges, *VSTInputAPIDs,
        *VSTOutputAPIDRanges, *VSTOutputAPIDs, *VSTPIDRanges, *VSTPIDs, *VST_IDProvider;
    QAction *CloseActn, *RefreshActn, *OnTopActn, *RelocateLogic;

protected:
    void showEvent(QShowEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;

private:
    uint32_t Level() const;
    Pxd_ns::IPXProject* ActiveProject();
    void PageControl1Change(int Index);
    void WireRowTree(Vaqtree_ns::TVAQStringTree* Tree, const TTreeRows& Rows);
    void WireAudioTree(Vaqtree_ns::TVAQStringTree* Tree, int32_t Direction);
    void WireRangeTree(Vaqtree_ns::TVAQStringTree* Tree, int32_t Direction);
    void ClearTrees();
    void Guarded(const char16_t* Call, const std::function<void()>& Work);
    // The selected range's provider, when it is still a range of the project.
    Pxd_ns::ILogicProviderID* SelectedRange();

    std::unique_ptr<TIDsViewLists> FLists;
    IVAQEditorContainerProvider* FProvider = nullptr;
    EC_ns::IVAQEC_Container* FContainer = nullptr;
    std::unique_ptr<EC_ns::TVAQViewControl> FIDProviderView;
    std::unique_ptr<EC_ns::TVAQEditCtrlBaseInit> FIDProviderInit;
    // Owned by the container once registered.
    EC_ns::TVAQEditControllerBase* FIDProviderEC = nullptr;
    Pxd_ns::IPXProject* FProject = nullptr;
    std::function<uint32_t()> FLevelSource;
    TInputQuery FInputQuery;
    int FLastPage = -1;
};

// The "TLogicIDsViewFrm" entry as the main window drives it.
std::unique_ptr<Plexor_ns::IPXToolWindow> MakeIDsViewToolWindow(QWidget* Owner);

} // namespace Editorframes_ns
