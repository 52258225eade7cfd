// TEditControllerChMapping: the channel mapping of a device's mixer snapshots: one row per snapshot channel, one
// column per virtual mixer naming the fader channel the snapshot channel stands for there; the label and the cells
// are edited in place.
#pragma once

#include "VAQPXLogic/Framework/ViewInterfaces.h"
#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

namespace Pxd_ns {

class IBaseDevice;

class TEditControllerChMapping : public TEditControllerPXBOBase, public EC_ns::IVSTInplaceEdit {
public:
    static constexpr uint32_t Kind = 0x0112003E;
    // The longest label the label editor takes.
    static constexpr int32_t MaxLabelLength = 16;
    static constexpr uint32_t MaxMixers = 255;

    TEditControllerChMapping(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init)
        : TEditControllerPXBOBase(Container, Init) {}

    UnicodeString GetElementName() override { return u"Channel Mapping"; }
    void* GetInterface(const Bo_ns::TVAQClassID& InterfaceID) override;
    // Column 0 the row's position from 1; 1 (and -1) its label; c >= 2 the label of the fader channel that entry
    // c - 2 names, "(none)" for 0 and "(unknown)" for an id no channel of the device has.
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;

    // A double click on an editable cell opens its editor in the view.
    void OnCellDblClick(int32_t Row, int32_t Column) override;
    // Writes the value into entry Mixer of every selected snapshot channel that holds another, as one undo step
    // "Set MX Snapshot Channel Mapping"; nothing while the option flag is set or for a mixer index of 255 or more.
    // Whether anything changed.
    bool SetMapping(uint32_t Mixer, uint16_t Value);

    IBaseDevice* GetDevice() const noexcept { return FDevice; }

    // ---- IVSTInplaceEdit
    // Every column but 0.
    bool DoEditing(int32_t Row, int32_t Column) override;
    // Column 1 a text editor of at most 16 characters holding the label; column c >= 2 a list of "(none)" (0) and
    // the fader channels of mixer c - 2 no other row names in that column, the row's own one selected.
    EC_ns::TECInplaceEditor DoCreateEditor(int32_t Row, int32_t Column) override;
    // Column 1 renames the row (one undo step "Rename MX Snapshot Channel Mapping"); column c >= 2 sets the chosen
    // channel for mixer c - 2 (SetMapping).
    void DoEditChanged(int32_t Row, int32_t Column, const EC_ns::TECInplaceResult& Result) override;

protected:
    uint32_t GetOwnKind() override { return Kind; }
    // A device gives its snapshot channels; anything else is refused.
    bool CheckContext(Bo_ns::IBlockObject*& Context) override;
    // The snapshot channel list and its device; whether either changed.
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;

private:
    Bo_ns::IBOBaseVector* FVector = nullptr; // the context, not owned
    IBaseDevice* FDevice = nullptr;          // not owned
};

} // namespace Pxd_ns
