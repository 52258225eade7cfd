// The print dialog: its trees with check boxes and automatic tri-state marks, the printer's information and set-up,
// the scale offset, the printout jobs it runs, its messages and its registration; the program's printer set-up.
#include "Plexor/Windows/PXPrintoutDlg.h"

#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "Components/Controls/Qt/Printers/VAQQtPrinters.h"
#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "Platform/Format.h"
#include "Plexor/PX5App.h"
#include "Plexor/PXConfig.h"
#include "Plexor/Printout/Printout.h"
#include "Plexor/Windows/PXMainForm.h"
#include "Plexor/Windows/PXWindowRegistry.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/PXProjectManagerIntf.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <filesystem>
#include <stdexcept>

namespace Plexor_ns {

using Vaqtree_ns::TVTFilterableStringTree;
using Vaqtree_ns::TVTNode;

namespace {

constexpr uint32_t PrintDialogLogError = Vaqinfo_ns::VAQ_CAT_PAINT | Vaqinfo_ns::VAQ_LVL_ERROR;

const Vaqinfo_ns::TVAQMessageRow PrintMessages[] = {
    {MsgNoPrinter, u"No printer installed."},
    {MsgNoDevices, u"No devices selected."},
    {MsgNoPrintouts, u"No printouts selected."},
    {MsgPrintFailed, u"An error occured while trying to print:\n\n%s\n\n The print job has been aborted."},
    // The program's plain message (the main window's and the transfers' tables hold the same row).
    {MsgPrintDialogFailed, u"%s"},
};

template <class... A>
void ShowMessage(uint32_t ID, const A&... Args) {
    Vaqinfo_ns::InfoFormatter().RegisterMessages(PrintMessages, static_cast<int>(std::size(PrintMessages)));
    Vaqinfo_ns::InfoFormatter().ShowMessageID(ID, u"O", Args...);
}

// Qt's check states.
constexpr int32_t Unchecked = 0;
constexpr int32_t PartlyChecked = 1;
constexpr int32_t Checked = 2;

// What each node of either tree keeps: its object (a block object, or a printout entry), its check state and
// whether its box follows its children.
struct TCheckRecord {
    const void* Data;
    int32_t Check;
    bool TriState;
};

TCheckRecord& Record(TVTNode* Node) {
    return *reinterpret_cast<TCheckRecord*>(Node->Data());
}

Bo_ns::IBlockObject* ObjectOf(TVTNode* Node) {
    return static_cast<Bo_ns::IBlockObject*>(const_cast<void*>(Record(Node).Data));
}

const TPrintoutDef* EntryOf(TVTNode* Node) {
    return static_cast<const TPrintoutDef*>(Record(Node).Data);
}

// The printouts of a device are chosen below, not in the device tree: a device's node has no children.
bool IsDevice(Bo_ns::IBlockObject* Object) {
    return Object != nullptr && dynamic_cast<Pxd_ns::IBaseDevice*>(Object) != nullptr;
}

// Raised when the provider lists no printer: the one failure of the showing that says so.
struct ENoPrinter : std::runtime_error {
    ENoPrinter() : std::runtime_error("No printer installed.") {}
};

// The folder of the project's file; empty while it has none.
UnicodeString ProjectFolder(Pxd_ns::IPXProject* Project) {
    if (Project == nullptr)
        return {};
    Pxd_ns::IPXProjectManager* Manager = Project->GetProjectManager();
    const UnicodeString File = Manager != nullptr ? Manager->GetProjectFileName() : Project->GetProjectFileName();
    const std::filesystem::path Path(File.ToUtf8());
    return Path.has_parent_path() && Path.is_absolute() ? UnicodeString::FromUtf8(Path.parent_path().string())
                                                        : UnicodeString();
}

void SetUpTree(TVTFilterableStringTree& Tree) {
    Tree.setHeaderHidden(true);
    Tree.SetInternalEditVisible(false);
    Tree.OnGetCheckState = [](TVTNode* Node) { return Record(Node).Check; };
}

// ---- the program's printer set-up

class TPXPrinterSetupDlg final : public IPXPrinterSetup {
public:
    bool Execute(QWidget* Owner, const std::vector<UnicodeString>& Printers, TPXPrinterChoice& Choice) override {
        QDialog Dialog(Owner);
        Dialog.setObjectName(QStringLiteral("PrinterSetupDlg"));
        Dialog.setWindowTitle(QStringLiteral("Printer Settings"));
        auto* Form = new QFormLayout(&Dialog);
        auto* Names = new QComboBox(&Dialog);
        Names->setObjectName(QStringLiteral("Printers"));
        for (const UnicodeString& Name : Printers)
            Names->addItem(Vaqforms_ns::ToQString(Name));
        Names->setCurrentIndex(Choice.Printer);
        auto* Copies = new QSpinBox(&Dialog);
        Copies->setObjectName(QStringLiteral("Copies"));
        Copies->setRange(1, 999);
        Copies->setValue(std::clamp(Choice.Copies, 1, 999));
        auto* Collate = new QCheckBox(QStringLiteral("Collate"), &Dialog);
        Collate->setObjectName(QStringLiteral("Collate"));
        Collate->setChecked(Choice.Collate);
        Form->addRow(QStringLiteral("Printer:"), Names);
        Form->addRow(QStringLiteral("Copies:"), Copies);
        Form->addRow(QString(), Collate);
        auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &Dialog);
        QObject::connect(Buttons, &QDialogButtonBox::accepted, &Dialog, &QDialog::accept);
        QObject::connect(Buttons, &QDialogButtonBox::rejected, &Dialog, &QDialog::reject);
        Form->addRow(Buttons);
        if (Dialog.exec() != QDialog::Accepted)
            return false;
        Choice = {Names->currentIndex(), Copies->value(), Collate->isChecked()};
        return true;
    }
};

} // namespace

std::unique_ptr<IPXPrinterSetup> MakePrinterSetup() {
    return std::make_unique<TPXPrinterSetupDlg>();
}

// ---- the dialog

TPrintoutDlg::TPrintoutDlg(QWidget* Owner, TPrintoutDlgServices Services)
    : QDialog(Owner), FServices(std::move(Services)) {
    setObjectName(QStringLiteral("PrintoutDlg"));
    setWindowTitle(QStringLiteral("Print"));
    if (Owner != nullptr)
        setFont(Owner->font());
    resize(407, 562);
    auto* Layout = new QVBoxLayout(this);

    auto* Devices = new QGroupBox(QStringLiteral("Devices"), this);
    Devices->setObjectName(QStringLiteral("GBDevices"));
    FDevices = new TVTFilterableStringTree(Devices, sizeof(TCheckRecord));
    FDevices->setObjectName(QStringLiteral("Devices"));
    SetUpTree(*FDevices);
    (new QVBoxLayout(Devices))->addWidget(FDevices);
    Layout->addWidget(Devices, 3);

    auto* Printouts = new QGroupBox(QStringLiteral("Printouts"), this);
    Printouts->setObjectName(QStringLiteral("GBPrintouts"));
    FPrintouts = new TVTFilterableStringTree(Printouts, sizeof(TCheckRecord));
    FPrintouts->setObjectName(QStringLiteral("Printouts"));
    FPrintouts->setIndentation(16);
    FPrintouts->setRootIsDecorated(false);
    FPrintouts->setItemsExpandable(false);
    SetUpTree(*FPrintouts);
    (new QVBoxLayout(Printouts))->addWidget(FPrintouts);
    Layout->addWidget(Printouts, 3);

    auto* Printer = new QGroupBox(QStringLiteral("Printer Settings"), this);
    Printer->setObjectName(QStringLiteral("GBPrinter"));
    auto* Grid = new QGridLayout(Printer);
    auto Value = [&](const char* Name, int Row, const QString& Caption) {
        Grid->addWidget(new QLabel(Caption, Printer), Row, 0);
        auto* Label = new QLabel(Printer);
        Label->setObjectName(QString::fromLatin1(Name));
        Grid->addWidget(Label, Row, 1, 1, 2);
        return Label;
    };
    FPrinterName = Value("Printer", 0, QStringLiteral("Printer:"));
    FCopiesText = Value("LblCopies", 1, QStringLiteral("Copies:"));
    FCollateText = Value("Collate", 2, QStringLiteral("Collate:"));
    FScaleLabel = new QLabel(QStringLiteral("Scaleoffset [\u2030]:"), Printer);
    FScaleLabel->setObjectName(QStringLiteral("LblScaleOfst"));
    FScaleOffset = new QSpinBox(Printer);
    FScaleOffset->setObjectName(QStringLiteral("SpedtPrinterScaleOfst"));
    FScaleOffset->setRange(-999, 1000);
    FSaveOffset = new QPushButton(QStringLiteral("Save Offset"), Printer);
    FSaveOffset->setObjectName(QStringLiteral("SaveScaleOffset"));
    FSaveOffset->setAutoDefault(false);
    Grid->addWidget(FScaleLabel, 3, 0);
    Grid->addWidget(FScaleOffset, 3, 1);
    Grid->addWidget(FSaveOffset, 3, 2);
    FSetup = new QPushButton(QStringLiteral("&Settings ..."), Printer);
    FSetup->setObjectName(QStringLiteral("PrinterSetup"));
    FSetup->setAutoDefault(false);
    Grid->addWidget(FSetup, 0, 3);
    Grid->setColumnStretch(1, 1);
    Layout->addWidget(Printer);

    auto* Buttons = new QHBoxLayout;
    FTestpage = new QPushButton(QStringLiteral("Print &Testpage"), this);
    FTestpage->setObjectName(QStringLiteral("PrintTestpage"));
    FTestpage->setAutoDefault(false);
    FPrint = new QPushButton(QStringLiteral("&Print"), this);
    FPrint->setObjectName(QStringLiteral("Print"));
    FPrint->setDefault(true);
    FCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    FCancel->setObjectName(QStringLiteral("Cancel"));
    FCancel->setAutoDefault(false);
    Buttons->addWidget(FTestpage);
    Buttons->addStretch(1);
    Buttons->addWidget(FPrint);
    Buttons->addWidget(FCancel);
    Layout->addLayout(Buttons);

    // The scale offset and the test page are for the special modes.
    const bool Special = FServices.Mode > 0;
    for (QWidget* Widget : {static_cast<QWidget*>(FScaleOffset), static_cast<QWidget*>(FSaveOffset),
                            static_cast<QWidget*>(FTestpage), static_cast<QWidget*>(FScaleLabel)})
        Widget->setVisible(Special);

    connect(FSetup, &QPushButton::clicked, this, [this] { PrinterSetupClick(); });
    connect(FPrint, &QPushButton::clicked, this, [this] { PrintClick(); });
    connect(FTestpage, &QPushButton::clicked, this, [this] { PrintTestpageClick(); });
    connect(FSaveOffset, &QPushButton::clicked, this, [this] { SaveScaleOffsetClick(); });
    connect(FCancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });

    FDevices->OnChecked = [this](TVTNode* Node, int32_t State) { SetChecked(FDevices, Node, State); };
    FPrintouts->OnChecked = [this](TVTNode* Node, int32_t State) { SetChecked(FPrintouts, Node, State); };
    BuildPrintouts();
}

TPrintoutDlg::~TPrintoutDlg() = default;

int32_t TPrintoutDlg::CheckState(TVTNode* Node) {
    return Node != nullptr ? Record(Node).Check : Unchecked;
}

// ---- check marks

// The box's state set by the user: a box that follows its children passes it down to all of them, and every parent
// above follows its children (all checked, none checked, or partly).
void TPrintoutDlg::SetChecked(TVTFilterableStringTree* Tree, TVTNode* Node, int32_t State) {
    Vaqtree_ns::TVTNodeStore& Nodes = Tree->Nodes();
    const int32_t Mark = State == Unchecked ? Unchecked : Checked;
    std::function<void(TVTNode*)> Down = [&](TVTNode* At) {
        Record(At).Check = Mark;
        if (Record(At).TriState)
            for (uint32_t Index = 0; Index < Nodes.ChildCount(At); ++Index)
                Down(Nodes.Child(At, Index));
    };
    Down(Node);
    for (TVTNode* Parent = Node->Parent(); Parent != nullptr && Parent != Nodes.Root(); Parent = Parent->Parent()) {
        if (!Record(Parent).TriState)
            break;
        bool Any = false, All = true;
        for (uint32_t Index = 0; Index < Nodes.ChildCount(Parent); ++Index) {
            const int32_t Child = Record(Nodes.Child(Parent, Index)).Check;
            Any = Any || Child != Unchecked;
            All = All && Child == Checked;
        }
        Record(Parent).Check = All ? Checked : Any ? PartlyChecked : Unchecked;
    }
    Tree->viewport()->update();
}

// ---- the trees

void TPrintoutDlg::BuildDevices() {
    Vaqtree_ns::TVTNodeStore& Nodes = FDevices->Nodes();
    Pxd_ns::IPXProject* Project = FProject;
    Pxd_ns::IPXObject* GlobalData = Project != nullptr ? Project->GetGlobalData() : nullptr;
    Bo_ns::IBlockObject* Hidden = GlobalData != nullptr ? GlobalData->AsBlockObject() : nullptr;
    Nodes.OnInitNode = [Project, Hidden](TVTNode* Parent, TVTNode* Node, uint16_t& States) {
        Bo_ns::IBlockObject* Object = nullptr;
        if (Parent == nullptr)
            Object = Project != nullptr && Project->AsPXO() != nullptr ? Project->AsPXO()->AsBlockObject() : nullptr;
        else if (auto* Tree = dynamic_cast<Bo_ns::ITreeObject*>(ObjectOf(Parent)))
            Object = Tree->GetTreeChild(Node->Index());
        auto* Tree = Object != nullptr ? dynamic_cast<Bo_ns::ITreeObject*>(Object) : nullptr;
        const bool HasChildren = !IsDevice(Object) && Tree != nullptr && Tree->GetTreeChildCount() > 0;
        Record(Node) = {Object, Checked, HasChildren};
        if (HasChildren)
            States |= Vaqtree_ns::nsHasChildren;
        if (Object == nullptr || Object == Hidden)
            States &= static_cast<uint16_t>(~Vaqtree_ns::nsVisible);
        States |= Vaqtree_ns::nsExpanded;
    };
    Nodes.OnInitChildren = [](TVTNode* Node, uint32_t& Count) {
        Bo_ns::IBlockObject* Object = ObjectOf(Node);
        auto* Tree = Object != nullptr ? dynamic_cast<Bo_ns::ITreeObject*>(Object) : nullptr;
        Count = IsDevice(Object) || Tree == nullptr ? 0 : Tree->GetTreeChildCount();
    };
    Nodes.OnGetText = [](TVTNode* Node, int32_t, Vaqtree_ns::TVTTextType, UnicodeString& Text) {
        Bo_ns::IBlockObject* Object = ObjectOf(Node);
        auto* PX = Object != nullptr ? dynamic_cast<Pxd_ns::IPXObject*>(Object) : nullptr;
        Text = PX != nullptr ? PX->GetName() : UnicodeString();
    };
    FDevices->BeginUpdate();
    Nodes.SetChildCount(Nodes.Root(), 0);
    Nodes.SetChildCount(Nodes.Root(), 1);
    for (TVTNode* Node = Nodes.GetFirst(); Node != nullptr; Node = Nodes.GetNext(Node)) {
    }
    FDevices->EndUpdate();
    FDevices->SyncRows();
    FDevices->expandAll();
}

void TPrintoutDlg::BuildPrintouts() {
    Vaqtree_ns::TVTNodeStore& Nodes = FPrintouts->Nodes();
    Nodes.OnInitNode = [](TVTNode* Parent, TVTNode* Node, uint16_t& States) {
        const TPrintoutDef* Entry = Parent == nullptr ? &PrintoutList() : EntryOf(Parent)->Children + Node->Index();
        const bool Group = Entry->Children != nullptr;
        Record(Node) = {Entry, Group || !Entry->Checked ? Unchecked : Checked, Group};
        if (Group)
            States |= Vaqtree_ns::nsHasChildren;
        if (Entry->Name == nullptr || Entry->Name[0] == 0)
            States &= static_cast<uint16_t>(~Vaqtree_ns::nsVisible);
        States |= Vaqtree_ns::nsExpanded;
    };
    Nodes.OnInitChildren = [](TVTNode* Node, uint32_t& Count) {
        const TPrintoutDef* Entry = EntryOf(Node);
        Count = Entry->Children != nullptr ? static_cast<uint32_t>(std::max(0, Entry->Kind)) : 0;
    };
    Nodes.OnGetText = [](TVTNode* Node, int32_t, Vaqtree_ns::TVTTextType, UnicodeString& Text) {
        Text = UnicodeString(EntryOf(Node)->Name);
    };
    FPrintouts->BeginUpdate();
    Nodes.SetChildCount(Nodes.Root(), 1);
    std::vector<TVTNode*> Leaves;
    for (TVTNode* Node = Nodes.GetFirst(); Node != nullptr; Node = Nodes.GetNext(Node))
        if (!Record(Node).TriState)
            Leaves.push_back(Node);
    // The groups' boxes follow the leaves' marks.
    for (TVTNode* Leaf : Leaves)
        SetChecked(FPrintouts, Leaf, Record(Leaf).Check);
    FPrintouts->EndUpdate();
    FPrintouts->SyncRows();
    FPrintouts->expandAll();
}

// ---- showing

void TPrintoutDlg::showEvent(QShowEvent* Event) {
    QDialog::showEvent(Event);
    try {
        FormShow();
    } catch (const std::exception& Error) {
        const bool NoPrinter = dynamic_cast<const ENoPrinter*>(&Error) != nullptr;
        if (NoPrinter)
            ShowMessage(MsgNoPrinter);
        else {
            VAQLog(PrintDialogLogError, u"TPrintoutDlg::FormShow - %s", UnicodeString::FromUtf8(Error.what()));
            ShowMessage(MsgPrintDialogFailed, Platform::Format(u"The print dialog could not be prepared: %s",
                                                               UnicodeString::FromUtf8(Error.what())));
        }
        // Closed as soon as it has appeared.
        QMetaObject::invokeMethod(
            this, [this] { done(QDialog::Rejected); }, Qt::QueuedConnection);
    }
}

void TPrintoutDlg::FormShow() {
    if (FServices.Printers == nullptr || FServices.Printers->PrinterNames().empty())
        throw ENoPrinter();
    SetCopies(1);
    FCollate = false;
    FProject = FServices.Project ? FServices.Project() : nullptr;
    UpdatePrinterInfo();
    BuildDevices();
    FScaleOffset->setValue(FServices.Settings != nullptr ? FServices.Settings->GetSettings(u"PrintScaleOffset", 1) : 1);
}

void TPrintoutDlg::SetCopies(int32_t Count) {
    FCopies = std::clamp(Count, 1, 999);
}

void TPrintoutDlg::UpdatePrinterInfo() {
    const std::vector<UnicodeString> Names = FServices.Printers->PrinterNames();
    const int32_t Index = FServices.Printers->PrinterIndex();
    FPrinterName->setText(Index >= 0 && Index < static_cast<int32_t>(Names.size())
                              ? Vaqforms_ns::ToQString(Names[static_cast<size_t>(Index)])
                              : QString());
    FCopiesText->setText(QString::number(FCopies));
    FCollateText->setText(FCollate ? QStringLiteral("Yes") : QStringLiteral("No"));
}

void TPrintoutDlg::PrinterSetupClick() {
    bool Number = false;
    const int Shown = FCopiesText->text().toInt(&Number);
    SetCopies(Number ? Shown : 1);
    TPXPrinterChoice Choice{FServices.Printers->PrinterIndex(), FCopies, FCollate};
    if (FServices.Setup != nullptr && FServices.Setup->Execute(this, FServices.Printers->PrinterNames(), Choice)) {
        FServices.Printers->SetPrinterIndex(Choice.Printer);
        SetCopies(Choice.Copies);
        FCollate = Choice.Collate;
    }
    UpdatePrinterInfo();
}

// ---- printing

void TPrintoutDlg::RunJob(const std::function<std::unique_ptr<TPrintout>(Vaqprint_ns::IVAQPrinter&)>& Make) {
    try {
        FServices.Printers->SetOutputFolder(ProjectFolder(FProject));
        Vaqprint_ns::IVAQPrinter& Printer = FServices.Printers->Printer();
        Printer.SetCopies(FCopies);
        Printer.SetCollate(FCollate);
        std::unique_ptr<TPrintout> Job = Make(Printer);
        Job->SetScaleOffset(FScaleOffset->value());
        TPrintoutTitleInfo Info;
        if (FServices.Settings != nullptr)
            for (int32_t Line = 1; Line <= 6; ++Line)
                Info.Address[static_cast<size_t>(Line - 1)] = FServices.Settings->GetPrintAddress(Line);
        if (FServices.Clock)
            Info.Clock = FServices.Clock;
        Job->SetTitleInfo(std::move(Info));
        Job->Print();
    } catch (const std::exception& Error) {
        VAQLog(PrintDialogLogError, u"TPrintoutDlg - printing failed: %s", UnicodeString::FromUtf8(Error.what()));
        ShowMessage(MsgPrintFailed, UnicodeString::FromUtf8(Error.what()));
    }
    done(QDialog::Accepted);
}

void TPrintoutDlg::PrintClick() {
    std::vector<Bo_ns::IBlockObject*> Devices;
    std::vector<TPrintoutDef> Printouts;
    Vaqtree_ns::TVTNodeStore& DeviceNodes = FDevices->Nodes();
    for (TVTNode* Node = DeviceNodes.GetFirst(); Node != nullptr; Node = DeviceNodes.GetNext(Node))
        if (IsDevice(ObjectOf(Node)) && Record(Node).Check == Checked)
            Devices.push_back(ObjectOf(Node));
    Vaqtree_ns::TVTNodeStore& PrintoutNodes = FPrintouts->Nodes();
    for (TVTNode* Node = PrintoutNodes.GetFirst(); Node != nullptr; Node = PrintoutNodes.GetNext(Node))
        if (EntryOf(Node)->Children == nullptr && Record(Node).Check == Checked)
            Printouts.push_back(*EntryOf(Node));
    if (Devices.empty())
        return ShowMessage(MsgNoDevices);
    if (Printouts.empty())
        return ShowMessage(MsgNoPrintouts);
    RunJob([&](Vaqprint_ns::IVAQPrinter& Printer) {
        return std::make_unique<TPrintout>(Printer, FProject, &Devices, Printouts);
    });
}

void TPrintoutDlg::PrintTestpageClick() {
    RunJob([&](Vaqprint_ns::IVAQPrinter& Printer) {
        return std::make_unique<TPrintout>(Printer, FProject, std::vector<TPrintoutDef>{TestPageDef()});
    });
}

void TPrintoutDlg::SaveScaleOffsetClick() {
    if (FServices.Settings != nullptr)
        FServices.Settings->SetSettings(u"PrintScaleOffset", FScaleOffset->value());
}

// ---- registration

void InstallPrintoutDialog(TPXMainForm& Form) {
    (void)Form;
    class TDialogWindow final : public IPXToolWindow {
    public:
        explicit TDialogWindow(TPrintoutDlg* Dialog) : FDialog(Dialog) {}
        ~TDialogWindow() override { delete FDialog; }
        QWidget* Window() override { return FDialog; }

    private:
        TPrintoutDlg* FDialog;
    };
    WindowRegistry().Register(PrintoutDialogName, [](QWidget* Owner) -> std::unique_ptr<IPXToolWindow> {
        auto* Owning = dynamic_cast<TPXMainForm*>(Owner);
        TPX5App* App = Owning != nullptr ? Owning->App() : nullptr;
        if (App == nullptr)
            return nullptr;
        TPrintoutDlgServices Services;
        Services.Project = [App] { return App->GetCurrentProject(); };
        Services.Settings = App->GetSettings();
        Services.Printers = std::make_unique<Vaqprint_ns::TVAQQtPrinterProvider>();
        Services.Setup = MakePrinterSetup();
        Services.Mode = EC_ns::GetECAppHiddenMode();
        return std::make_unique<TDialogWindow>(new TPrintoutDlg(Owner, std::move(Services)));
    });
}

} // namespace Plexor_ns
