// TEditControllerDeviceLinkPortsTree: the project's devices, their link units and the units' link ports as a tree of
// port rows, of which only the ports that can form a link with the other end already chosen may be selected.
#pragma once

#include "VAQPXLogic/Devices/DevicesControllerKinds.h"
#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

#include <memory>

namespace Pxd_ns {

class IDeviceLinks;
class IPXProject;
class TAudioID;

// Row kinds of the tree (a port row carries its port kind, below these).
inline constexpr int32_t PortsTreeDeviceRow = 100;
inline constexpr int32_t PortsTreeUnitRow = 101;
// The kind of a port that is no link port, and of a partner not chosen yet.
inline constexpr int32_t PortsTreeNoPortKind = 98;
// Selection options: output ports (direction bit set) may be selected; input ports may be selected when they pair
// with the partner.
inline constexpr uint8_t PortsTreeSelectOutputs = 2;
inline constexpr uint8_t PortsTreeSelectPairingInputs = 4;

// What the hosting window decides about the tree's selection.
struct TPortsTreeSettings {
    uint8_t SelectOptions = 0;
    // The device number whose device row and ports may not be selected.
    uint32_t ExcludedDevice = 0;
    int32_t PartnerKind = PortsTreeNoPortKind;
    // The audio id of the link's other end (not owned; it must outlive its use here or be released with
    // VAQ_WM_EC_OBJECT_RELEASE code 5); null: none.
    TAudioID* PartnerID = nullptr;
};

class TEditControllerDeviceLinkPortsTree : public TEditControllerPXBOBase {
public:
    TEditControllerDeviceLinkPortsTree(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
    ~TEditControllerDeviceLinkPortsTree() override;

    // The row's label whatever the column; "<NO Link Data>" without row.
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
    // The one way the settings change: the hosting window sets them all at once.
    void SetSettings(uint8_t SelectOptions, uint32_t ExcludedDevice, int32_t PartnerKind, TAudioID* PartnerID);
    const TPortsTreeSettings& GetSettings() const noexcept { return *FSettings; }
    IPXProject* GetProject() const noexcept { return FProject; }

protected:
    uint32_t GetOwnKind() override { return PortsTreeControllerKind; }
    // The current project.
    void GetDefaultContext(Bo_ns::IBlockObject*& Context) override;
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    // Options 4 and 5.
    void DoInitOptions() override;
    // Code 5 of VAQ_WM_EC_OBJECT_RELEASE naming the partner id empties the partner; every message goes on to the base.
    void DoHandleECMsg(EC_ns::TECMessage& Message) override;
    bool CanSelectObject(Bo_ns::IVAQEditObject* Object) override;
    // Devices, under each its link units, under each unit its link ports; rows are made new at every fill.
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent, uint16_t Level) override;
    bool HasChildren(const Bo_ns::TListObject& Row) override;
    bool FillsNestedLists() override { return true; }

private:
    std::unique_ptr<TPortsTreeSettings> FSettings;
    IDeviceLinks* FDeviceLinks = nullptr;
    IPXProject* FProject = nullptr;
};

} // namespace Pxd_ns
