// TProgressMonTreeFrm: the process progress monitor's frame on Qt: a bar with a turning indicator and a tree or list
// of tasks and messages over the toolkit-free model.
#pragma once

#include "Components/Controls/Core/ProgressMonModel.h"

#include <QAbstractItemModel>
#include <QWidget>

#include <functional>

class QLabel;
class QProgressBar;
class QTreeView;

namespace Vaqinfo_ns {

// The tree view's model: asks the monitor's model for its nodes lazily and is reset with every refresh.
class TProgressMonItemModel : public QAbstractItemModel {
public:
    explicit TProgressMonItemModel(TProgressMonModel& model, QObject* parent = nullptr)
        : QAbstractItemModel(parent), FModel(model) {}
    void Reset();
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    TOpmNode NodeOf(const QModelIndex& index) const;

private:
    QModelIndex IndexOf(const TOpmNode& node, int column) const;
    TProgressMonModel& FModel;
};

class TProgressMonTreeFrm : public QWidget, public IProgressMonView {
public:
    using TTickSource = TProgressMonModel::TTickSource;
    explicit TProgressMonTreeFrm(QWidget* parent = nullptr, TTickSource ticks = {});
    ~TProgressMonTreeFrm() override;

    TProgressMonModel& Model() { return FModel; }
    // The monitor that the hosting form registers with the facade.
    TOPMTreeMonAdapter& Monitor() { return FModel.Monitor(); }
    QProgressBar* Bar() const { return FBar; }
    QLabel* Spinner() const { return FSpinner; }
    QTreeView* Tree() const { return FTree; }
    TProgressMonItemModel* ItemModel() const { return FItems; }
    void CopyToClipboard(bool withApplicationInfo) { FModel.CopyToClipboard(withApplicationInfo); }

    // IProgressMonView
    void RebuildNodes() override;
    void SetSpinnerText(const UnicodeString& text) override;
    void SetBarPosition(int32_t percent) override;
    void ShowMonitor() override;
    void HideHost() override;
    void SetFrameHeight(int32_t height) override;

private:
    void ExpandRunning(const QModelIndex& parent);

    TProgressMonModel FModel;
    QProgressBar* FBar = nullptr;
    QLabel* FSpinner = nullptr;
    QTreeView* FTree = nullptr;
    TProgressMonItemModel* FItems = nullptr;
};

} // namespace Vaqinfo_ns
