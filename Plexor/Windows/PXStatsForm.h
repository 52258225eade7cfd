// TTickStatsFrm: the project statistics window: per console and mixer the counts of what the console uses, in 26
// labelled rows, copied to the clipboard as ";"-separated text.
#pragma once

#include "Platform/UnicodeString.h"

#include <QDialog>

#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QPushButton;
class QTreeWidget;

namespace Pxd_ns {
class IBaseDevice;
class IPXProject;
class IVirtualMixer;
} // namespace Pxd_ns

namespace Plexor_ns {

inline constexpr int StatsRowCount = 26;

// The values of one column: a row without a value is empty.
using TStatsColumn = std::array<std::optional<int64_t>, StatsRowCount>;

// The labels of the rows, in order.
const std::array<const char16_t*, StatsRowCount>& StatsRowLabels();

// Reads the column of the device's mixer slot (Mixer null: no mixer there; First: the device's first column, which
// carries the device values). Reads through the model's interfaces.
TStatsColumn ReadStatsColumn(Pxd_ns::IPXProject* Project, Pxd_ns::IBaseDevice* Device, Pxd_ns::IVirtualMixer* Mixer,
                             bool First);

// The clipboard text of a table: captions (column 0 the labels' column) and rows of cells, as the window copies it.
UnicodeString StatsClipboardText(const std::vector<UnicodeString>& Captions,
                                 const std::vector<std::vector<UnicodeString>>& Rows, bool WithLabels);

class TTickStatsFrm : public QDialog {
public:
    using TColumnReader = std::function<TStatsColumn(Pxd_ns::IPXProject* Project, Pxd_ns::IBaseDevice* Device,
                                                     Pxd_ns::IVirtualMixer* Mixer, bool First)>;

    explicit TTickStatsFrm(QWidget* Owner = nullptr);

    // Keeps the project; with one, the table is built again from its consoles (under the project's shared lock).
    void SetProject(Pxd_ns::IPXProject* Project);
    // Appends the columns of one console.
    void InsertDevice(Pxd_ns::IBaseDevice* Device);
    void Button1Click();
    void Button2Click();
    // The reader of the columns (tests); empty: ReadStatsColumn.
    void SetColumnReader(TColumnReader Reader) { FReader = std::move(Reader); }

    QTreeWidget* List() const noexcept { return FList; }
    QCheckBox* CheckBox1() const noexcept { return FCheck; }
    // The text Button2Click puts on the clipboard.
    UnicodeString ClipboardText() const;

private:
    // A table being built away from the list (every cell set on a shown list makes the view measure its row again).
    struct TBuild;

    QTreeWidget* FList = nullptr;
    TBuild* FBuild = nullptr;
    QCheckBox* FCheck = nullptr;
    Pxd_ns::IPXProject* FProject = nullptr;
    TColumnReader FReader;
};

} // namespace Plexor_ns
