// The unit I/O lists: the selection and order of the units, the job's routine of kinds 1-4, and the captions, cell
// texts and row colours of the network, audio, MADI/Interlink and GPIO tables.
#include "Plexor/Printout/UnitIOLists.h"

#include "Plexor/Printout/IOTableState.h"

#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Core/HWInfoIntf.h"
#include "HWDB/Core/HWUnitPortManager.h"
#include "Platform/Format.h"
#include "Plexor/Printout/Printout.h"
#include "VAQData/Containers/BOVector.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace Plexor_ns {

using Pxd_ns::IIOUnit;
using Pxd_ns::IPXChannel;
using Pxd_ns::IPXObject;
using namespace iotable_ns;

namespace {

constexpr uint32_t IOListLog = Vaqinfo_ns::VAQ_CAT_PAINT | Vaqinfo_ns::VAQ_LVL_DEBUG;
// The channel filter of the audio and MADI tables: elements 2 (inputs) and 3 (outputs).
constexpr uint32_t PrintChannelFilter = (1u << 2) | (1u << 3);
constexpr Platform::TColor GreyRow = 0xEEEEEE;

constexpr TCell NetworkCells[] = {TCell::Port, TCell::Unit, TCell::Location};
constexpr TCell AudioCells[] = {TCell::Number, TCell::OriginalLabel, TCell::Label, TCell::Format, TCell::LevelAdjust,
                                TCell::SRC,    TCell::Dither,        TCell::Mode,  TCell::Mute,   TCell::Source};
constexpr TCell MadiCells[] = {TCell::Number,      TCell::OriginalLabel, TCell::Label, TCell::Format,
                               TCell::LevelAdjust, TCell::Mute,          TCell::Source};
constexpr TCell GpioCells[] = {TCell::Number, TCell::OriginalLabel, TCell::Label, TCell::Source};

// The table of a printout, by the column table it carries.
TTable TableOf(const TPrintoutDef* Printout) {
    if (Printout == nullptr)
        return TTable::None;
    if (Printout->Columns == NetworkColumns && Printout->ColumnCount == int32_t(std::size(NetworkColumns)))
        return TTable::Network;
    if (Printout->Columns == AudioColumns && Printout->ColumnCount == int32_t(std::size(AudioColumns)))
        return TTable::Audio;
    if (Printout->Columns == MadiColumns && Printout->ColumnCount == int32_t(std::size(MadiColumns)))
        return TTable::Madi;
    if (Printout->Columns == GpioColumns && Printout->ColumnCount == int32_t(std::size(GpioColumns)))
        return TTable::Gpio;
    return TTable::None;
}

Hwinfo_ns::IHWInfoDB* Database() {
    Pxd_ns::IPXHWDBPort* Port = Pxd_ns::GetHWDBPort();
    return Port != nullptr ? Port->GetInfoDB() : nullptr;
}

// The text of the object's named property; empty when it lacks it.
UnicodeString PropText(IPXObject* Object, std::u16string_view Name) {
    Bo_ns::IVAQPropertyManager* Properties = Object != nullptr ? Object->AsPropertyManager() : nullptr;
    return Properties != nullptr ? Properties->GetPropText(Name, nullptr, u"") : UnicodeString();
}

// The named property read into Value; false when the object lacks it.
bool PropData(IPXObject* Object, std::u16string_view Name, Bo_ns::TVAQPropertyData& Value) {
    Bo_ns::IVAQPropertyManager* Properties = Object != nullptr ? Object->AsPropertyManager() : nullptr;
    return Properties != nullptr && Properties->GetPropData(Name, Value);
}

UnicodeString NameOf(IPXObject* Object) {
    return Object != nullptr ? Object->GetName() : UnicodeString();
}

// The elements of a vector of the model, in their order, read as T.
template <class T>
std::vector<T*> ElementsOf(Bo_ns::IBOBaseVector* Vector) {
    std::vector<T*> Elements;
    if (Vector == nullptr)
        return Elements;
    for (uint32_t Index = 0, Count = Vector->Size(); Index < Count; ++Index)
        if (auto* Element = dynamic_cast<T*>(Vector->GetByIndex(Index)))
            Elements.push_back(Element);
    return Elements;
}

} // namespace

// ---- the order of the units

SortIOPrint::SortIOPrint() {
    Pxd_ns::GetHWDBQueries().KeyTerms(u"SortIOPrint", &FList);
}

uint32_t PrintPartType(IIOUnit* Unit) {
    Hwinfo_ns::IUnitPortManager* Manager = Unit != nullptr ? Unit->GetUnitPortManager() : nullptr;
    return Manager != nullptr ? static_cast<uint32_t>(Manager->GetUnitTypeID()) : 0;
}

uint32_t SortIOPrint::Position(IIOUnit* Unit) const {
    return static_cast<uint32_t>(FList.IndexOfID(PrintPartType(Unit)));
}

void SortIOPrint::Sort(std::deque<IIOUnit*>& Units) const {
    std::vector<std::pair<uint32_t, IIOUnit*>> Keyed;
    Keyed.reserve(Units.size());
    for (IIOUnit* Unit : Units)
        Keyed.emplace_back(Position(Unit), Unit);
    std::stable_sort(Keyed.begin(), Keyed.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
    for (size_t Index = 0; Index < Keyed.size(); ++Index)
        Units[Index] = Keyed[Index].second;
}

void RegisterUnitIOLists() {
    for (int32_t Kind : {pkDSPCore, pkAudio, pkMADI, pkGPIO})
        SetPrintoutRoutine(Kind, [](TPrintout& Job) { Job.PrintNetDevIO(); });
}

// ---- the job's side

TPrintout::~TPrintout() = default;

bool TPrintout::SelectPrintUnits(bool LogUnits) {
    if (FDevice == nullptr || FPrintout == nullptr)
        return false;
    FData->Units.clear();
    Bo_ns::TObjectsList Listed;
    Pxd_ns::GetHWDBQueries().KeyTerms(UnicodeString(FPrintout->UnitListKey), &Listed);
    if (LogUnits)
        VAQLog(IOListLog, u"PrintNetDevIO Units: %s", UnicodeString(Listed.ToText(u", ")));
    for (uint32_t Index = 0, Count = FDevice->GetIOUnitCount(); Index < Count; ++Index) {
        IIOUnit* Unit = FDevice->GetIOUnitAt(Index);
        if (Unit != nullptr && PrintPartType(Unit) != 0 && Listed.HasID(PrintPartType(Unit)))
            FData->Units.push_back(Unit);
    }
    if (FData->Units.empty())
        return false;
    SortIOPrint().Sort(FData->Units);
    return true;
}

void TPrintout::PrintNetDevIO() {
    if (!SelectPrintUnits(true))
        return;
    const TPrintoutDef& Entry = *FPrintout;
    BeginDoc(Entry.Landscape, Entry.Name);
    PrintPageFrame(Entry.Name);
    const int32_t X = Units(PrintBindingMargin + 30);
    const int32_t Y = Units(PrintTopMargin + 30);
    const int32_t Width = FPrinter.PageWidth() - Units(PrintBindingMargin + PrintRightMargin);
    const int32_t Height = FPrinter.PageHeight() - Units(PrintTitleBlockHeight + PrintTopMargin + PrintBottomMargin);

    BeginIOTables();
    TTableDrawer Drawer(&FCanvas, static_cast<float>(FPrintScale), Width, Height, Entry.Columns, Entry.ColumnCount,
                        Entry.Name);
    Drawer.OnCell = [this](IPXObject* Object, int32_t Row, const TPrintoutColumn* Columns, UnicodeString& Text,
                           int32_t Column) { return GetIOTableCell(Object, Row, Columns, Text, Column); };
    Drawer.OnNewPage = [this](const UnicodeString& Title) { OnIOTableNewPage(Title); };
    Drawer.OnCellColor = [this](IPXObject* Object, int32_t Row, const TPrintoutColumn* Columns, Platform::TColor& Color,
                                int32_t Column) { GetIOTableCellColor(Object, Row, Columns, Color, Column); };
    for (IIOUnit* Unit : FData->Units)
        if (IPXObject* Object = Unit->GetUnitPXObject())
            Drawer.DrawObject(Object, X, Y);
    EndIOTables();
    EndDoc();
}

void TPrintout::BeginIOTables() {
    FIOTable = std::make_unique<TIOTableState>();
    FIOTable->Table = TableOf(FPrintout);
    switch (FIOTable->Table) {
    case TTable::Network:
        FIOTable->Cells = NetworkCells;
        FIOTable->CellCount = int32_t(std::size(NetworkCells));
        break;
    case TTable::Audio:
        FIOTable->Cells = AudioCells;
        FIOTable->CellCount = int32_t(std::size(AudioCells));
        break;
    case TTable::Madi:
        FIOTable->Cells = MadiCells;
        FIOTable->CellCount = int32_t(std::size(MadiCells));
        break;
    case TTable::Gpio:
        FIOTable->Cells = GpioCells;
        FIOTable->CellCount = int32_t(std::size(GpioCells));
        break;
    case TTable::None:
        break;
    }
}

void TPrintout::EndIOTables() {
    FIOTable.reset();
}

void TPrintout::OnIOTableNewPage(const UnicodeString& Title) {
    FPrinter.NewPage();
    PrintPageFrame(Title);
}

namespace {

// The text of the value in the named string list of the hardware database, translated; cached per printout.
UnicodeString ListText(std::map<std::pair<std::u16string, uint32_t>, UnicodeString>& Cache, const char16_t* List,
                       uint32_t Value, bool Translate) {
    const auto Key = std::make_pair(std::u16string(List), Value);
    if (auto Found = Cache.find(Key); Found != Cache.end())
        return Found->second;
    UnicodeString Text;
    if (Hwinfo_ns::IHWInfoDB* DB = Database()) {
        Text = DB->GetStringListText(List, Value);
        if (Translate && !Text.empty()) {
            auto* Language = dynamic_cast<Hwinfo_ns::IVAQLanguageProvider*>(DB);
            Text = Language != nullptr ? Language->TranslateText(Text, UnicodeString()) : DB->GetLangString(Text);
        }
    }
    Cache.emplace(Key, Text);
    return Text;
}

} // namespace

int32_t TPrintout::GetIOTableCell(IPXObject* Object, int32_t Row, const TPrintoutColumn*, UnicodeString& Text,
                                  int32_t Column) {
    if (FIOTable == nullptr || Object == nullptr)
        return trRowsComplete;
    TIOTableState& State = *FIOTable;
    if (Object != State.UnitObject) {
        State.Connections.clear();
        State.GPIOs.clear();
        State.GPICount = 0;
        State.Row = -1;
        State.Channel = nullptr;
        State.ChannelObject = nullptr;
        State.UnitObject = Object;
        State.Unit = dynamic_cast<IIOUnit*>(Object);
        if (State.Unit != nullptr && State.Table == TTable::Network) {
            // A sorted copy: the unit's own order stays as stored.
            State.Connections = ElementsOf<Pxd_ns::IIOUnitPortConnect>(State.Unit->GetPortConnections());
            std::stable_sort(State.Connections.begin(), State.Connections.end(), [](auto* A, auto* B) {
                return A->AsPXObject()->AsBlockObject()->GetID() < B->AsPXObject()->AsBlockObject()->GetID();
            });
        }
        if (State.Unit != nullptr && State.Table == TTable::Gpio) {
            State.GPIOs = ElementsOf<Pxd_ns::IIOLogic>(State.Unit->GetGPIs());
            State.GPICount = State.GPIOs.size();
            for (Pxd_ns::IIOLogic* Output : ElementsOf<Pxd_ns::IIOLogic>(State.Unit->GetGPOs()))
                State.GPIOs.push_back(Output);
        }
    }
    IIOUnit* Unit = State.Unit;
    if (Unit == nullptr)
        return trRowsComplete;

    if (Column < 0) {
        if (Row > 1)
            return trRowsComplete;
        if (Row == 1)
            return trContinue;
        if (Column == TTableDrawer::ContinuationColumn)
            Text = u"Continued: ";
        IIOUnit* Parent = State.Table == TTable::Audio ? Unit->GetParentUnit() : nullptr;
        IPXObject* ParentObject = Parent != nullptr ? Parent->GetUnitPXObject() : nullptr;
        if (ParentObject != nullptr)
            Text += u"Module \"" + NameOf(ParentObject) + u"." + NameOf(Object) + u"\"";
        else
            Text += u"Module \"" + NameOf(Object) + u"\"";
        Bo_ns::TVAQPropertyData Location;
        if (PropData(Object, u"LocationID", Location) && Location.AsUInt16() > 0)
            Text += Platform::Format(u", located at %s", PropText(Object, u"LocationID"));
        return trContinue;
    }
    if (Column >= State.CellCount || Row < 0)
        return trRowsComplete;
    const TCell Cell = State.Cells[Column];

    switch (State.Table) {
    case TTable::Audio:
    case TTable::Madi: {
        if (Row != State.Row) {
            State.Row = Row;
            State.Channel = Unit->GetFilteredChannel(static_cast<uint32_t>(Row), PrintChannelFilter);
            State.ChannelObject = State.Channel != nullptr ? dynamic_cast<IPXObject*>(State.Channel) : nullptr;
            State.RowOptions = {};
            if (State.Channel != nullptr) {
                const int32_t IOType = State.Channel->GetIOType();
                auto Found = State.Options.find(IOType);
                if (Found == State.Options.end()) {
                    // The options that channels of the type offer: the key-term list of the type's name.
                    TIOTableState::TOptions Options;
                    const UnicodeString TypeName =
                        IOType != 0 ? ListText(State.ListTexts, u"IOTYPE", static_cast<uint32_t>(IOType), false)
                                    : UnicodeString();
                    if (!TypeName.empty()) {
                        Bo_ns::TObjectsList Terms;
                        Pxd_ns::GetHWDBQueries().KeyTerms(TypeName, &Terms);
                        for (const Bo_ns::TListObject& Term : Terms) {
                            const UnicodeString Name = Term.name.UpperCase();
                            Options.SRC |= Name == u"IO_OPTIONS.IOP_SRC";
                            Options.Dither |= Name == u"IO_OPTIONS.IOP_DITHER";
                            Options.Mode |= Name == u"IO_OPTIONS.IOP_DIGIOUTMODE";
                            Options.Mute |= Name == u"IO_OPTIONS.IOP_MUTELOGIC";
                        }
                    }
                    Found = State.Options.emplace(IOType, Options).first;
                }
                State.RowOptions = Found->second;
            }
        }
        if (State.Channel == nullptr || State.ChannelObject == nullptr)
            return trRowsComplete;
        IPXObject* Channel = State.ChannelObject;
        // An option's text: the property as a byte, an entry of the string list, translated.
        auto OptionText = [&](bool Offered, std::u16string_view Property, const char16_t* List) {
            Bo_ns::TVAQPropertyData Value;
            if (Offered && PropData(Channel, Property, Value))
                Text = ListText(State.ListTexts, List, Value.AsUInt8(), true);
        };
        switch (Cell) {
        case TCell::Number:
            Text = Platform::Format(u"%d", Row + 1);
            break;
        case TCell::OriginalLabel:
            Text = Channel->GetLabelText();
            break;
        case TCell::Label:
            Text = PropText(Channel, u"Label");
            break;
        case TCell::Format:
            Text = PropText(Channel, u"Format");
            break;
        case TCell::LevelAdjust: {
            Bo_ns::TVAQPropertyData Headroom;
            Text =
                Unit->GetLevelAdjustText(State.Channel, PropData(Channel, u"Headroom", Headroom) && Headroom.AsBool());
            break;
        }
        case TCell::SRC:
            OptionText(State.RowOptions.SRC, u"SRC", u"IOP_SRC");
            break;
        case TCell::Dither:
            OptionText(State.RowOptions.Dither, u"Dither", u"IOP_Dither");
            break;
        case TCell::Mode:
            OptionText(State.RowOptions.Mode, u"OutputMode", u"IOP_OM");
            break;
        case TCell::Mute:
            if (State.RowOptions.Mute && State.Channel->HasMuteLogic() > 0)
                Text = u"X";
            break;
        case TCell::Source:
            Text = PropText(Channel, u"Source");
            break;
        default:
            break;
        }
        return trContinue;
    }
    case TTable::Gpio: {
        if (static_cast<size_t>(Row) >= State.GPIOs.size())
            return trRowsComplete;
        IPXObject* Logic = State.GPIOs[static_cast<size_t>(Row)]->AsPXObject();
        if (Logic == nullptr)
            return trContinue;
        switch (Cell) {
        case TCell::Number:
            Text = Platform::Format(u"%d", Row + 1);
            break;
        case TCell::OriginalLabel:
            Text = Logic->GetLabelText();
            break;
        case TCell::Label:
            Text = PropText(Logic, u"Label");
            break;
        case TCell::Source:
            Text = PropText(Logic, u"Source");
            break;
        default:
            break;
        }
        return trContinue;
    }
    case TTable::Network: {
        if (static_cast<size_t>(Row) >= State.Connections.size())
            return trRowsComplete;
        IPXObject* Connection = State.Connections[static_cast<size_t>(Row)]->AsPXObject();
        const auto Port = static_cast<uint16_t>(Connection != nullptr ? Connection->AsBlockObject()->GetID() : 0);
        IIOUnit* Connected = Unit->GetConnectedUnit(Port);
        IPXObject* ConnectedObject = Connected != nullptr ? Connected->GetUnitPXObject() : nullptr;
        switch (Cell) {
        case TCell::Port:
            Text = Unit->GetPortName(Port);
            break;
        case TCell::Unit:
            Text = ConnectedObject != nullptr ? NameOf(ConnectedObject) : UnicodeString(u"-");
            break;
        case TCell::Location:
            Text = ConnectedObject != nullptr ? PropText(ConnectedObject, u"LocationID") : UnicodeString(u"-");
            break;
        default:
            break;
        }
        return trContinue;
    }
    case TTable::None:
        break;
    }
    return trRowsComplete;
}

void TPrintout::GetIOTableCellColor(IPXObject* Object, int32_t Row, const TPrintoutColumn*, Platform::TColor& Color,
                                    int32_t) {
    if (FIOTable == nullptr || Object != FIOTable->UnitObject)
        return;
    TIOTableState& State = *FIOTable;
    switch (State.Table) {
    case TTable::Audio:
    case TTable::Madi: {
        // The drawer asks the colour of the row whose texts it has just asked.
        if (Row != State.Row || State.Channel == nullptr)
            return;
        auto* Signals = dynamic_cast<Pxd_ns::ISignalProvidingObject*>(State.Channel);
        Pxd_ns::IAudioIDProvider* First = Signals != nullptr ? Signals->GetAudioIDProviderAt(0) : nullptr;
        Color = First != nullptr && First->GetDataAddrBit15() ? GreyRow : Platform::clWhite;
        return;
    }
    case TTable::Gpio:
        Color = static_cast<size_t>(Row) < State.GPICount ? Platform::clWhite : GreyRow;
        return;
    case TTable::Network:
        Color = Platform::clWhite;
        return;
    case TTable::None:
        return;
    }
}

} // namespace Plexor_ns
