// TFittingTreeFrm: how a console's processing sits on its DSPs, as a tree with CSV export and as a bar graph per
// module and DSP with the list of processings; and TFittingForm, the "Fitting" tool window it fills.
#pragma once

#include "Plexor/EditorFrames/Core/FittingModel.h"
#include "Plexor/Windows/PXWindowRegistry.h"

#include <QImage>
#include <QWidget>

#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QScrollArea;
class QTabWidget;
class QToolBar;

namespace Pxd_ns {
class IBaseDevice;
}

namespace Vaqtree_ns {
class TVTFilterableStringTree;
}

namespace Editorframes_ns {

class TFittingTreeFrm : public QWidget {
public:
    // Special: the strategy box and the reorder keys (the application's mode at construction when -1).
    explicit TFittingTreeFrm(QWidget* Owner, int32_t Special = -1);
    ~TFittingTreeFrm() override;

    // The device's fitting (none: nothing shown), then a refresh.
    void SetDevice(Pxd_ns::IBaseDevice* Device);
    // The same with a reader of the frame's own (tests).
    void SetSource(std::unique_ptr<IFitSource> Source);
    IFitSource* Source() const { return FSource.get(); }

    // Re-fits and shows the result; without a fitting empties the tree.
    void RefreshActnExecute();
    // Shows the fitting as it stands, without re-fitting.
    void UpdateView();
    // Asks for a file and writes the tree as CSV; false when cancelled or failed.
    bool ExportCSVExecute();
    void cbStrategySelect(int Index);
    void FillProcessingList();
    void DrawGraph();

    const std::vector<TFitRow>& Rows() const { return FRows; }
    const std::array<UnicodeString, FitColumnCount>& Captions() const { return FCaptions; }
    const std::vector<TProcDrawInfo>& DrawRecords() const { return FRecords; }
    const QImage& Picture() const { return FPicture; }
    Vaqtree_ns::TVTFilterableStringTree* Tree() const { return VSTFit; }
    QListWidget* ProcList() const { return ProcListBox; }
    QComboBox* StrategyBox() const { return cbStrategy; }
    QLabel* UsedStrategyLabel() const { return lblUsedStrat; }
    QWidget* StrategyPanel() const { return PanelFittingControl; }
    QTabWidget* Pages() const { return PageControl1; }
    QAction* RefreshAction() const { return RefreshActn; }
    QAction* ExportAction() const { return ExportCSV; }

protected:
    void resizeEvent(QResizeEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void FillTree();
    bool ProcListBoxKeyPress(char Key);

    std::unique_ptr<IFitSource> FSource;
    std::vector<TFitRow> FRows;
    // Per row its child rows; the rows of level 0 under the root.
    std::vector<std::vector<uint32_t>> FChildren;
    std::vector<uint32_t> FTop;
    std::array<UnicodeString, FitColumnCount> FCaptions;
    std::vector<TProcDrawInfo> FRecords;
    QImage FPicture;
    bool FSpecial = false;

    QToolBar* ToolBar1;
    QAction* RefreshActn;
    QAction* ExportCSV;
    QWidget* PanelFittingControl;
    QComboBox* cbStrategy;
    QLabel* lblUsedStrat;
    QTabWidget* PageControl1;
    QListWidget* ProcListBox;
    QScrollArea* ScrollBox1;
    QLabel* Img;
    Vaqtree_ns::TVTFilterableStringTree* VSTFit;
};

// The "Fitting" window: a tool window filled by the frame; activating it refreshes the view.
class TFittingForm : public QWidget {
public:
    static constexpr int ClientWidth = 623;
    static constexpr int ClientHeight = 502;

    explicit TFittingForm(QWidget* Owner, int32_t Special = -1);
    TFittingTreeFrm* Frame() const { return FittingTreeFrm; }
    void FormActivate();

protected:
    void changeEvent(QEvent* Event) override;

private:
    TFittingTreeFrm* FittingTreeFrm;
};

// The "TFittingForm" entry as the main window drives it.
std::unique_ptr<Plexor_ns::IPXToolWindow> MakeFittingToolWindow(QWidget* Owner);

} // namespace Editorframes_ns
