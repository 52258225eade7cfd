#include "Components/VAQPXControls/Core/VAQUnitPainter/UPCmdInfo.h"

#include "HWDB/Core/HWInterfaceIntf.h"
#include "HWDB/Database/HWInfoDBQueries.h"
#include "HWDB/Records/HWPartInfo.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQPXData/IO/IOUnit.h"

namespace Pxd_ns {

uint16_t UPPortTextRecord(IIOUnit* Unit, uint16_t Port, UnicodeString& Text) {
    Text = UnicodeString();
    TIOUnit* Own = TIOUnit::AsIOUnit(Unit);
    if (Own == nullptr || Port == 0)
        return 0;
    Hwinfo_ns::IHWInterface* Interface = Own->GetPortInterface(Port);
    Hwinfo_ns::IHWInterface* Named = Own->MapInterfaceToParent(Interface);
    TIOUnit* Holder = Own->GetOwnerUnit();
    Bo_ns::IBlockObject* Record =
        Named != nullptr && Named->GetHWInfo() != nullptr ? Named->GetHWInfo()->GetBlockObjectIntf() : nullptr;
    if (Named == Interface || Record == nullptr || Holder == nullptr || Holder == Own) {
        Text = Own->GetInterfaceText(Port);
        return Port;
    }
    // The package's (or parent's) port that stands for this one: its number, and its text as the holder shows it.
    const auto Number = static_cast<uint16_t>(Record->GetID());
    Text = Holder->GetInterfaceText(Number);
    return Number;
}

UnicodeString UPUnitCmdInfoText(IIOUnit* Unit, uint16_t Port) {
    if (Unit == nullptr)
        return UnicodeString();
    const UnicodeString Label = Unit->GetUnitName();
    if (Port == 0)
        return Label;
    UnicodeString PortText;
    const uint16_t Number = UPPortTextRecord(Unit, Port, PortText);
    return Platform::Format(u"%s - %u\n-%s", Label, static_cast<uint32_t>(Number), PortText);
}

UnicodeString UPPartCmdInfoText(Hwinfo_ns::IHWInfoDB* DataBase, Hwinfo_ns::IHWInfo* Part, uint16_t Port,
                                uint32_t IAType) {
    auto* Record = dynamic_cast<Hwinfo_ns::THWPartInfo*>(Part);
    if (Record == nullptr)
        return UnicodeString();
    UnicodeString Text = Platform::Format(u"%u/%s - %s", static_cast<uint32_t>(Record->GetTypeID()), Record->GetName(),
                                          Record->GetDescription());
    if (Port != 0 && (IAType & ipaLink) != 0) {
        Hwinfo_ns::THWInfoDBQueries Queries(DataBase);
        Hwinfo_ns::IHWInfo* PortRecord = Queries.GetInterface(Part, Port, Record->GetAllFctBlockBits());
        Bo_ns::IVAQPropertyManager* Props = PortRecord != nullptr ? PortRecord->GetPropertyManagerIntf() : nullptr;
        Text +=
            Platform::Format(u"\n- %s", Props != nullptr ? Props->GetPropText(u"Name", nullptr, u"") : UnicodeString());
    }
    return Text;
}

TPaintCmd UPCmdInfoTool(const TPaintCmd& Highlighted, const UnicodeString& Text) {
    TPaintCmd Tool;
    Tool.SetCmdType(21);
    Tool.IAType = ipaNone;
    Tool.PColor = 0xFF000000;
    Tool.BColor = 0xFFFFFF99;
    Tool.X1 = Highlighted.X1;
    Tool.Y1 = Highlighted.Y1;
    Tool.Y2 = 11.0f;
    Tool.Text = Text;
    return Tool;
}

} // namespace Pxd_ns
