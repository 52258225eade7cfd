// TEditControllerMixerRestriction: the restrictable DSP control functions of one virtual mixer as check-box rows; a
// tick restricts the functions of the selected rows for every authorisation group selected in the remote controller.
#pragma once

#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

#include <memory>
#include <vector>

namespace Bo_ns {
class TVAQEditObjectDummy;
}

namespace Pxd_ns {

class IVirtualMixer;

class TEditControllerMixerRestriction : public TEditControllerPXBOBase {
public:
    static constexpr uint32_t Kind = 0x01120046;
    // The feature id that asks the mixer about any feature; a term of it stands for no feature.
    static constexpr uint32_t AnyFeature = 0xFFFF;

    TEditControllerMixerRestriction(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
    ~TEditControllerMixerRestriction() override;

    // The key the hardware description lists the restrictable functions under; outside cmEdit the rows are built
    // again at once, in cmEdit at the next rebuild.
    void SetRestrictionKey(const UnicodeString& Key);
    const UnicodeString& GetRestrictionKey() const noexcept { return FKey; }
    IVirtualMixer* GetMixer() const noexcept { return FMixer; }

    // 52 only with a mixer and a key; every other id the framework's.
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject = nullptr) override;
    // 0 the function's text translated, 1 the names of the restricted groups 0-7 then 15 joined by ", ".
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
    int32_t GetCheckType(int32_t Row) override { return 2; }
    // 2 when the first group selected in the remote controller is restricted from the row's function, else 0.
    int32_t GetCheckState(int32_t Row) override;
    // State 2 restricts, any other lifts: every selected row for every selected group, one undo step
    // "Update Mixer Restriction".
    void OnCheckStateChanged(int32_t Row, int32_t State) override;

    // The feature id of the row object, or AnyFeature when it is none of this controller's rows.
    uint32_t FeatureOf(Bo_ns::IVAQEditObject* Row) const;

protected:
    uint32_t GetOwnKind() override { return Kind; }
    // The framework's options and 5 (the rows are the controller's own objects).
    void DoInitOptions() override;
    // The context as mixer; a change whenever a mixer is set, so the rows follow the key.
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    // The remote's first selected object when it is a mixer, else the application's current object (slot 1).
    Bo_ns::IBlockObject* ContextFromRemote(Bo_ns::IBlockObject* Selected, bool& Handled) override;
    // The same context again only repaints the ticks; the rows and their selection stay.
    bool GetContextFromMaster(EC_ns::TVAQEditControllerBase* Master, Bo_ns::IBlockObject*& Out) override;
    // One row per term of the key (feature id, text), made anew at each rebuild.
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent, uint16_t Level) override;

private:
    struct TRow {
        std::unique_ptr<Bo_ns::TVAQEditObjectDummy> Object;
        uint32_t Feature = 0;
    };
    // The user group the first selected object of the remote provides; false without one.
    bool FirstRemoteGroup(uint32_t& Group);
    bool IsRestricted(uint32_t Feature, uint32_t Group);
    UnicodeString GroupName(uint32_t Group);

    UnicodeString FKey;
    IVirtualMixer* FMixer = nullptr; // not owned; the context
    std::vector<TRow> FRows;
};

} // namespace Pxd_ns
