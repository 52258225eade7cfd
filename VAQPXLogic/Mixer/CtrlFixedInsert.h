// TEditControllerFixedInsert: the layers of a virtual mixer with each layer's fader channel and fixed insert source,
// set by an audio id dropped on a layer's row or through the audio picker.
#pragma once

#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

namespace EC_ns {
class IVAQAudioLinkField;
class IVAQAudioPickerFrame;
} // namespace EC_ns

namespace Pxd_ns {

class IAudioID;
class IBaseDevice;
class ILayer;
class IVirtualMixer;

class TEditControllerFixedInsert : public TEditControllerPXBOBase {
public:
    static constexpr uint32_t Kind = 0x01120044;
    // Points the audio picker at the first selected layer's insert source.
    static constexpr int32_t SourceSelectAction = 100;

    // With a single-source init object, the picker and link field it names are used for "Source...".
    TEditControllerFixedInsert(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);

    // 100: a mixer is set and a row is selected; the rest as the framework.
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject = nullptr) override;
    // Column 0 the layer's label, 1 its fader channel's label or "(none)", 2 the text of its "InsertSource" ("?"
    // for a row that is no layer); "" for every other column.
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;

    IVirtualMixer* GetMixer() const noexcept { return FMixer; }

protected:
    uint32_t GetOwnKind() override { return Kind; }
    // Only a virtual mixer, replaced by its block object; anything else is refused.
    bool CheckContext(Bo_ns::IBlockObject*& Context) override;
    // The mixer and its device; whether either changed.
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    // The layers of the mixer's faders.
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent, uint16_t Level) override;
    void RegisterActions() override;
    bool DoOnAction(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters, bool& Handled,
                    bool& UpdateView) override;
    // As "Source...".
    void OnCellDblClick(int32_t Row, int32_t Column) override;
    // Exactly one audio id from another view, dropped on a listed layer.
    void AcceptDrop(EC_ns::TVAQEditCtrlDragObject* DragObject) override;
    // The drop row becomes the selection and gets the dropped id as its insert source (one undo step).
    bool DropObjects(EC_ns::TVAQEditCtrlDragObject* DragObject) override;

private:
    // The layer the row stands for, or null.
    static ILayer* LayerOf(Bo_ns::IVAQEditObject* Row);
    // The dragged audio id of an acceptable drop, else null.
    IAudioID* DroppedSource(EC_ns::TVAQEditCtrlDragObject* DragObject);
    // Points the picker at the first selected layer's insert source and shows it; false when nothing was shown.
    bool SelectSource();

    IVirtualMixer* FMixer = nullptr;                 // the context, not owned
    IBaseDevice* FDevice = nullptr;                  // the mixer's device, not owned
    EC_ns::IVAQAudioPickerFrame* FPicker = nullptr;  // from the init object, not owned
    EC_ns::IVAQAudioLinkField* FLinkField = nullptr; // from the init object, not owned
};

} // namespace Pxd_ns
