// The project statistics window: its layout, the table built from the project's consoles, each console read inside
// a call guard, and the table's clipboard text.
#include "PXStatsForm.h"

#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "Platform/Clipboard.h"
#include "Platform/Format.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Identifiers/ValueRegister.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Intf/TFTIntf.h"
#include "VAQUtil/VAQDbgHelp.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQSync.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>
#include <vector>

namespace Plexor_ns {

namespace {

constexpr int32_t ConsoleKind = 7;
constexpr int32_t GlobalLogicKind = 24;

int64_t SizeOf(Bo_ns::IBOBaseVector* Vector) {
    return Vector != nullptr ? static_cast<int64_t>(Vector->Size()) : 0;
}

Pxd_ns::IBaseDevice* DeviceAbove(Bo_ns::IBlockObject* Object) {
    for (Bo_ns::IBlockObject* Up = Object; Up != nullptr; Up = Up->GetParent())
        if (auto* Device = dynamic_cast<Pxd_ns::IBaseDevice*>(Up))
            return Device;
    return nullptr;
}

// The device's TFT scheme: its child that is one.
Pxd_ns::ITFTScheme* SchemeOf(Pxd_ns::IBaseDevice* Device) {
    auto* Block = dynamic_cast<Bo_ns::IBlockObject*>(Device);
    if (Block == nullptr)
        return nullptr;
    Bo_ns::TObjectsList Children;
    Block->ListChilds(&Children, false, nullptr);
    for (const Bo_ns::TListObject& Child : Children) {
        Bo_ns::IBlockObject* Object = Child.IsType(typeid(Bo_ns::IBlockObject))
                                          ? Child.GetObject<Bo_ns::IBlockObject>()
                                          : dynamic_cast<Bo_ns::IBlockObject*>(Child.GetEditObject());
        if (auto* Scheme = dynamic_cast<Pxd_ns::ITFTScheme*>(Object))
            return Scheme;
    }
    return nullptr;
}

// Row 5: the logic ids held by the device that are global logic or provided by another device.
class TForeignLogicCounter final : public Bo_ns::IValueLister {
public:
    explicit TForeignLogicCounter(Pxd_ns::IBaseDevice* Device) : FDevice(Device) {}
    bool ListValue(Bo_ns::IRegisteredValue* Value) override {
        auto* ID = dynamic_cast<Pxd_ns::ILogicID*>(Value);
        if (ID == nullptr || DeviceAbove(Value->GetOwner()) != FDevice)
            return true;
        Pxd_ns::ILogicProviderID* Provider = ID->GetProvider();
        if (Provider == nullptr)
            return true;
        Pxd_ns::IPXObject* Owner = Provider->GetOwner();
        Pxd_ns::IBaseDevice* From = Owner != nullptr ? DeviceAbove(Owner->AsBlockObject()) : nullptr;
        if (Provider->GetLogicKind() == GlobalLogicKind || (From != nullptr && From != FDevice))
            ++Count;
        return true;
    }
    int64_t Count = 0;

private:
    Pxd_ns::IBaseDevice* FDevice;
};

// A cell of the delimited text: quoted when it holds a character 1-32, '"' or ';'.
UnicodeString DelimitedCell(const UnicodeString& Cell) {
    bool Quote = false;
    for (char16_t C : Cell)
        Quote = Quote || (C >= 1 && C <= 32) || C == u'"' || C == u';';
    if (!Quote)
        return Cell;
    UnicodeString Result = u"\"";
    for (char16_t C : Cell) {
        if (C == u'"')
            Result += u'"';
        Result += C;
    }
    Result += u'"';
    return Result;
}

} // namespace

const std::array<const char16_t*, StatsRowCount>& StatsRowLabels() {
    static const std::array<const char16_t*, StatsRowCount> Labels = {
        u"Anzahl Mixer/Device",
        u"Anzahl Fader (L-FADER)/Mixer",
        u"Anzahl (PFL+AUX+PGM)/Mixer",
        u"Anzahl N-1/Mixer",
        u"Anzahl LogicFunktion",
        u"Genutzte LogicFunktion anderer Ger\u00e4te + GL",
        u"Anzahl (OF+SOF)",
        u"Anzahl Fixed Processing",
        u"Anzahl Level-Detects",
        u"Anzahl Logic Delays",
        u"Anzahl Scripts",
        u"Anzahl Virtual Keys",
        u"Anzahl Resourcenteilnehmer, wenn Master",
        u"Talkbackmatrix (gr\u00f6\u00dfe)",
        u"Anzahl Inputs in allen LogicFcts",
        u"Used DSP Cycles",
        u"Used DSP Memory (Code+Data)",
        u"Anzahl TFT Views",
        u"Anzahl TFT Views Container",
        u"Anzahl TFT Elementanzahl",
        u"Anzahl 5.1 Busse/Device",
        u"Anzahl Bus signal types (Voice+Music)/Device",
        u"Anzahl Fader Channels/Device",
        u"Anzahl benutzter Logikadr/Device (4000 max)",
        u"Anzahl Selectoren/Device",
        u"Anzahl Selector logics/Device",
    };
    return Labels;
}

TStatsColumn ReadStatsColumn(Pxd_ns::IPXProject* Project, Pxd_ns::IBaseDevice* Device, Pxd_ns::IVirtualMixer* Mixer,
                             bool First) {
    TStatsColumn Column;
    if (Mixer != nullptr) {
        std::vector<Pxd_ns::ISumBus*> Buses;
        std::vector<Pxd_ns::ISumBus*> CleanFeeds;
        Mixer->ListMixerSumBuses(Buses);
        Mixer->ListMixerCleanFeeds(CleanFeeds);
        Column[1] = Mixer->GetFaderObjectCount();
        Column[2] = static_cast<int64_t>(Buses.size());
        Column[3] = static_cast<int64_t>(CleanFeeds.size());
    }
    if (!First || Device == nullptr)
        return Column;
    Pxd_ns::ILogic* Logic = Device->GetDeviceLogic();
    Pxd_ns::IAudio* Audio = Device->GetDeviceAudio();
    Column[0] = Device->GetVirtualMixerCount();
    Column[4] = Logic != nullptr ? SizeOf(Logic->GetLogicFcts()) : 0;
    TForeignLogicCounter Foreign(Device);
    if (Bo_ns::TValueRegister* Register = Project != nullptr ? Project->GetValueRegister(1) : nullptr)
        Register->List(Foreign);
    Column[5] = Foreign.Count;
    Column[6] = Audio != nullptr ? SizeOf(Audio->GetOutputFcts()) + SizeOf(Audio->GetSuperOutputFcts()) : 0;
    Column[7] = Audio != nullptr ? SizeOf(Audio->GetFixedProcs()) : 0;
    Column[8] = Logic != nullptr ? SizeOf(Logic->GetLevelDetects()) : 0;
    Column[9] = Logic != nullptr ? SizeOf(Logic->GetLogicDelays()) : 0;
    Column[10] = Logic != nullptr ? SizeOf(Logic->GetScripts()) : 0;
    Pxd_ns::IKeyCarrierCollector* Keys = Device->GetKeyCarrierCollector();
    Pxd_ns::IKeyCarrier* VirtualKeys = Keys != nullptr ? Keys->AsKeyCarrier() : nullptr;
    Column[11] = VirtualKeys != nullptr ? VirtualKeys->GetKeyCount() : 0;
    auto* Global = dynamic_cast<Pxd_ns::IGlobalData*>(Project != nullptr ? Project->GetGlobalData() : nullptr);
    int64_t Participants = 0;
    if (Bo_ns::IBOBaseVector* Resources = Global != nullptr ? Global->GetGlobalResources() : nullptr)
        for (uint32_t I = 0; I < Resources->Size(); ++I) {
            auto* Resource = dynamic_cast<Pxd_ns::IGlobalResource*>(Resources->GetByIndex(I));
            if (Resource != nullptr && Resource->GetMaster() == Device)
                Participants += SizeOf(Resource->GetSubscribers());
        }
    Column[12] = Participants;
    Pxd_ns::ITalkbackSystem* Talkback = Global != nullptr ? Global->GetTalkbackSystem() : nullptr;
    if (Talkback != nullptr && Talkback->GetMatrixDevice() == Device)
        Column[13] = Talkback->GetMatrix() != nullptr ? SizeOf(Talkback->GetMatrix()->GetMembers()) : 0;
    Column[14] = Logic != nullptr ? Logic->CountLogicFctSources() : 0;
    Pxd_ns::IFittingProcessor* DSP = Device->GetDSPFitter();
    Column[15] = DSP != nullptr ? DSP->GetTotalTicks() : 0;
    Column[16] = DSP != nullptr ? DSP->GetTotalMemory() : 0;
    Pxd_ns::ITFTScheme* Scheme = SchemeOf(Device);
    Bo_ns::IBOBaseVector* Views = Scheme != nullptr ? Scheme->GetViews() : nullptr;
    Column[17] = SizeOf(Views);
    Column[18] = Scheme != nullptr ? SizeOf(Scheme->GetContainerTypes()) : 0;
    int64_t Elements = 0;
    for (uint32_t I = 0; Views != nullptr && I < Views->Size(); ++I)
        if (auto* View = dynamic_cast<Pxd_ns::ITFTView*>(Views->GetByIndex(I)))
            Elements += SizeOf(View->GetControls());
    Column[19] = Elements;
    int64_t Surround = 0;
    int64_t Typed = 0;
    if (Bo_ns::IBOBaseVector* Sums = Audio != nullptr ? Audio->GetPgmBuses() : nullptr)
        for (uint32_t I = 0; I < Sums->Size(); ++I) {
            Bo_ns::IBlockObject* Object = Sums->GetByIndex(I);
            auto* Bus = dynamic_cast<Pxd_ns::ISumBus*>(Object);
            if (Bus == nullptr)
                continue;
            Surround += Bus->GetBusFormat() == 2 ? 1 : 0;
            if (auto* Props = dynamic_cast<Bo_ns::IVAQPropertyManager*>(Object)) {
                const int32_t Type = Props->GetPropValue<int32_t>(u"SignalType");
                Typed += Type == 1 || Type == 2 ? 1 : 0;
            }
        }
    Column[20] = Surround;
    Column[21] = Typed;
    Column[22] = Audio != nullptr ? SizeOf(Audio->GetFaderChs()) : 0;
    Column[23] = 0;
    Column[24] = Audio != nullptr ? SizeOf(Audio->GetSelectors()) : 0;
    Column[25] = Logic != nullptr ? SizeOf(Logic->GetSelectorLogics()) : 0;
    return Column;
}

UnicodeString StatsClipboardText(const std::vector<UnicodeString>& Captions,
                                 const std::vector<std::vector<UnicodeString>>& Rows, bool WithLabels) {
    UnicodeString Text;
    for (size_t C = WithLabels ? 0 : 1; C < Captions.size(); ++C) {
        // Quoted as a cell is: a caption with ';' would otherwise split the header's columns.
        Text += DelimitedCell(Captions[C]);
        Text += u';';
    }
    Text += u'\n';
    for (const std::vector<UnicodeString>& Row : Rows) {
        if (Row.empty())
            continue;
        if (WithLabels) {
            Text += Row[0];
            Text += u';';
        }
        if (Row.size() == 2 && Row[1].empty()) {
            Text += u"\"\"";
        } else {
            for (size_t C = 1; C < Row.size(); ++C) {
                if (C > 1)
                    Text += u';';
                Text += DelimitedCell(Row[C]);
            }
        }
        Text += u'\n';
    }
    return Text;
}

TTickStatsFrm::TTickStatsFrm(QWidget* Owner) : QDialog(Owner) {
    setObjectName(QStringLiteral("TickStatsFrm"));
    setWindowTitle(QStringLiteral("Ticket Stats"));
    setModal(false);
    resize(643, 341);
    QFont Font(QStringLiteral("Tahoma"));
    Font.setPixelSize(11);
    setFont(Font);
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    auto* Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* Panel1Layout = new QVBoxLayout(Panel1);
    Panel1Layout->setContentsMargins(5, 5, 5, 5);
    FList = new QTreeWidget(Panel1);
    FList->setObjectName(QStringLiteral("List"));
    FList->setRootIsDecorated(false);
    FList->setColumnCount(0);
    FList->setHeaderHidden(false);
    Panel1Layout->addWidget(FList);
    Layout->addWidget(Panel1, 1);
    auto* Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(41);
    auto* Panel2Layout = new QHBoxLayout(Panel2);
    Panel2Layout->setContentsMargins(5, 5, 5, 5);
    FCheck = new QCheckBox(QStringLiteral("Reihen mit Beschriftung kopieren"), Panel2);
    FCheck->setObjectName(QStringLiteral("CheckBox1"));
    Panel2Layout->addWidget(FCheck);
    Panel2Layout->addStretch(1);
    auto* Copy = new QPushButton(QStringLiteral("Clipboard"), Panel2);
    Copy->setObjectName(QStringLiteral("Button2"));
    auto* Close = new QPushButton(QStringLiteral("Close"), Panel2);
    Close->setObjectName(QStringLiteral("Button1"));
    Panel2Layout->addWidget(Copy);
    Panel2Layout->addWidget(Close);
    Layout->addWidget(Panel2);
    connect(Copy, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Close, &QPushButton::clicked, this, [this] { Button1Click(); });
}

struct TTickStatsFrm::TBuild {
    std::unique_ptr<QTreeWidgetItem> Header = std::make_unique<QTreeWidgetItem>();
    std::vector<std::unique_ptr<QTreeWidgetItem>> Rows;
    int Columns = 0;
};

void TTickStatsFrm::SetProject(Pxd_ns::IPXProject* Project) {
    FProject = Project;
    if (Project == nullptr)
        return;
    auto* Root = dynamic_cast<Bo_ns::IBlockObject*>(Project);
    // Jobs may change the model meanwhile: the whole read holds the project's shared lock.
    Vaqutil_ns::TBAutoLock Lock(dynamic_cast<Vaqutil_ns::IVAQSyncObject*>(Root), 0, "TTickStatsFrm::SetProject");
    FList->setUpdatesEnabled(false);
    FList->clear();
    FList->setColumnCount(0);
    // The columns are made on rows the list does not hold yet, and handed to it together.
    TBuild Build;
    FBuild = &Build;
    Bo_ns::IBOBaseVector* Devices = Project->GetAllDeviceList();
    for (uint32_t I = 0; Devices != nullptr && I < Devices->Size(); ++I) {
        auto* Device = dynamic_cast<Pxd_ns::IBaseDevice*>(Devices->GetByIndex(I));
        if (Device == nullptr || Device->GetDeviceKind() != ConsoleKind)
            continue;
        Vaqinfo_ns::TVAQExceptionStruct Guard("ProjStatsForm", "TTickStatsFrm::SetProject", 67, "InsertDevice(BD)");
        try {
            Guard.Call([&] { InsertDevice(Device); });
        } catch (...) {
            // Reported by the guard; the columns the device added stay, the next device follows.
            VAQLog(0x103, u"TTickStatsFrm::SetProject - %s", Guard.Message());
        }
    }
    FBuild = nullptr;
    if (Build.Columns > 0) {
        FList->setHeaderItem(Build.Header.release());
        FList->setColumnCount(Build.Columns);
        FList->setColumnWidth(0, 150);
        for (int Column = 1; Column < Build.Columns; ++Column)
            FList->setColumnWidth(Column, 80);
        QList<QTreeWidgetItem*> Rows;
        for (std::unique_ptr<QTreeWidgetItem>& Row : Build.Rows)
            Rows.append(Row.release());
        FList->addTopLevelItems(Rows);
    }
    FList->setUpdatesEnabled(true);
}

void TTickStatsFrm::InsertDevice(Pxd_ns::IBaseDevice* Device) {
    QTreeWidgetItem* Header = FBuild != nullptr ? FBuild->Header.get() : FList->headerItem();
    const auto Row = [this](int Index) {
        return FBuild != nullptr ? FBuild->Rows[size_t(Index)].get() : FList->topLevelItem(Index);
    };
    // A new column: counted before its values are read, so that it stays when a read fails.
    const auto AddColumn = [this](int Width) {
        const int Column = FBuild != nullptr ? FBuild->Columns++ : FList->columnCount();
        if (FBuild == nullptr) {
            FList->setColumnCount(Column + 1);
            FList->setColumnWidth(Column, Width);
        }
        return Column;
    };
    if ((FBuild != nullptr ? FBuild->Columns : FList->columnCount()) == 0) {
        Header->setText(AddColumn(150), QString());
        for (const char16_t* Label : StatsRowLabels()) {
            if (FBuild != nullptr)
                FBuild->Rows.push_back(std::make_unique<QTreeWidgetItem>(QStringList(Vaqforms_ns::ToQString(Label))));
            else
                new QTreeWidgetItem(FList, QStringList(Vaqforms_ns::ToQString(Label)));
        }
    }
    const uint32_t Mixers = Device->GetVirtualMixerCount();
    const uint32_t Columns = Mixers > 0 ? Mixers : 1;
    for (uint32_t M = 0; M < Columns; ++M) {
        const int Column = AddColumn(80);
        Pxd_ns::IVirtualMixer* Mixer = Device->GetVirtualMixerAt(static_cast<uint8_t>(M));
        Header->setText(Column, Mixer != nullptr ? Vaqforms_ns::ToQString(Mixer->GetMixerName())
                                                 : QStringLiteral("(no mixer)"));
        const TStatsColumn Values =
            FReader ? FReader(FProject, Device, Mixer, M == 0) : ReadStatsColumn(FProject, Device, Mixer, M == 0);
        for (int Index = 0; Index < StatsRowCount; ++Index)
            if (Values[size_t(Index)].has_value())
                Row(Index)->setText(Column, Vaqforms_ns::ToQString(
                                                Platform::Format(u"%d", static_cast<int32_t>(*Values[size_t(Index)]))));
    }
}

void TTickStatsFrm::Button1Click() {
    close();
}

UnicodeString TTickStatsFrm::ClipboardText() const {
    std::vector<UnicodeString> Captions;
    for (int C = 0; C < FList->columnCount(); ++C)
        Captions.push_back(Vaqforms_ns::FromQString(FList->headerItem()->text(C)));
    std::vector<std::vector<UnicodeString>> Rows;
    for (int R = 0; R < FList->topLevelItemCount(); ++R) {
        std::vector<UnicodeString> Row;
        for (int C = 0; C < FList->columnCount(); ++C)
            Row.push_back(Vaqforms_ns::FromQString(FList->topLevelItem(R)->text(C)));
        Rows.push_back(std::move(Row));
    }
    return StatsClipboardText(Captions, Rows, FCheck->isChecked());
}

void TTickStatsFrm::Button2Click() {
    Platform::SetClipboardText(ClipboardText());
}

} // namespace Plexor_ns
