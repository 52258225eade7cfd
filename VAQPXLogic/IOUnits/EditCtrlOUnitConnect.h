// TVAQEditCtrlOUnitConnect: the ports another unit's port can be connected with, listed for one port of one unit (the
// context port); a double click on a row connects the port there, reconnects it or disconnects it.
#pragma once

#include "VAQPXLogic/IOUnits/EditCtrlOUnitBase.h"

#include <memory>
#include <vector>

namespace Pxd_ns {

// Made by the port options frame, not by the factory.
inline constexpr uint32_t EditCtrlOUnitConnectKind = 0x0112005C;

class TVAQEditCtrlOUnitConnect : public TVAQEditCtrlOUnitBase {
public:
    TVAQEditCtrlOUnitConnect(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
    ~TVAQEditCtrlOUnitConnect() override;

    uint32_t GetControllerKind() override { return EditCtrlOUnitConnectKind; }

    // Only while on are candidates listed; a new value lists again and refreshes the view (not while switched off).
    bool GetListCandidates() const noexcept { return FListCandidates; }
    void SetListCandidates(bool On);

    void DoRowDblClick(int32_t Row, int32_t Column) override;

protected:
    // The row of the port the context port is connected to now cannot be selected.
    bool CanSelectObject(Bo_ns::IVAQEditObject* Object) override;
    // A selection here is not handed to the unit edit control.
    void DoOnSelectChange() override {}
    void DoInitOptions() override;
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent, uint16_t Level) override;

private:
    bool FListCandidates = false;
    // The identifiers of the rows.
    std::vector<std::unique_ptr<TBUnitItemIdent>> FRows;
};

} // namespace Pxd_ns
