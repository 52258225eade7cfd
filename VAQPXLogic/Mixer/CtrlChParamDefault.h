// TEditControllerChParamDefault: the default channel parameters of every DSP plug-in instance a fader channel of one
// virtual mixer can carry, set and reset through the plug-in editor interface.
#pragma once

#include "VAQPXLogic/Mixer/DSPPluginEditorIntf.h"
#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

#include <memory>

namespace Pxd_ns {

class IVirtualMixer;
class IDSPPlugin;
class TDSPPluginVec;

class TEditControllerChParamDefault : public TEditControllerPXBOBase, public IVAQDSPPluginEditor {
public:
    static constexpr uint32_t Kind = 0x01120047;
    // The plug-in instances listed, in row order.
    static constexpr uint32_t RowCount = 145;

    TEditControllerChParamDefault(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
    ~TEditControllerChParamDefault() override;

    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject = nullptr) override;
    // 0 the plug-in's name (with the instance number or the range of program buses), 1 the mixer's defaults as text
    // or "(not provided, using device defaults)", every other "".
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;

    // ---- plug-in editor
    // "RESOURCE.MAX_BUSES" of the mixer, 0 without one.
    uint32_t GetMaxBuses() override;
    // "Set FaderCh Default Parameter": the parameter Tag of each selected row's instance; the selection stays.
    bool SetParamForSelection(uint8_t Tag, int32_t Value) override;
    // "Reset Ch Param to FW Default": the mixer forgets the defaults of the selected rows; the selection stays.
    bool ResetSelection() override;

    // Sets one parameter, Key = type << 16 | instance << 8 | parameter index (index 0 of an EQ goes to all four EQs),
    // inside the caller's undo operation. An instance without defaults of its own gets an entry; an entry that ends
    // at the firmware defaults is removed. Whether anything changed.
    virtual bool SetOneParameter(uint32_t Key, int32_t Value);

    IVirtualMixer* GetMixer() const noexcept { return FMixer; }

protected:
    uint32_t GetOwnKind() override { return Kind; }
    // A mixer, or one of its channel defaults (which gives its mixer); nothing else.
    bool CheckContext(Bo_ns::IBlockObject*& Context) override;
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    // One row per listed instance: the mixer's own entry for its key, else the built-in one; the tag is the key.
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent, uint16_t Level) override;

private:
    // The mixer's entry for the key (type << 8 | instance), or null.
    IDSPPlugin* MixerDefault(uint32_t Key);
    // The keys of the selected rows, in row order.
    std::vector<uint32_t> SelectedKeys();
    // Rebuilds the rows and, with the view locked, selects the given ones again at the unlock.
    void Relist(const std::vector<int32_t>& Selection);

    std::unique_ptr<TDSPPluginVec> FBuiltIn; // the instances at their firmware defaults, in row order
    IVirtualMixer* FMixer = nullptr;         // not owned; the context
    uint32_t FProgramBuses = 0;              // "RESOURCE.MAX_PGM_BUSES" of the mixer when the rows were made
};

} // namespace Pxd_ns
