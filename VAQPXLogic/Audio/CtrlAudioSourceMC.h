// TEditControllerAudioSourceMC: the source audio ids of a multi-channel object (a downmix, a level detector or a
// fader channel), one row per channel, assigned one by one or a whole multi-channel source at once.
#pragma once

#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

#include <cstdint>
#include <vector>

namespace Bo_ns {
template <class T, class TRegister>
class TBVIVector;
class TValueRegister;
} // namespace Bo_ns

namespace EC_ns {
class IVAQAudioLinkField;
class IVAQAudioPickerFrame;
} // namespace EC_ns

namespace Pxd_ns {

class IAudioID;
class TAudioID;

class TEditControllerAudioSourceMC : public TEditControllerPXBOBase {
public:
    using TSourceVector = Bo_ns::TBVIVector<TAudioID, Bo_ns::TValueRegister>;

    static constexpr uint32_t Kind = 0x01120051;
    // The level-detector list, whose format changes empty the sources listed here.
    static constexpr uint32_t LevelDetectKind = 0x01120027;
    // Points the audio picker at the selected row.
    static constexpr int32_t SourceSelectAction = 101;

    // With a single-source init object, the picker it names is pointed at the rows and the link field's choices are
    // assigned here.
    TEditControllerAudioSourceMC(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
    ~TEditControllerAudioSourceMC() override;

    // 101: exactly one row selected; the rest as the framework.
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject = nullptr) override;
    // Column 0 the id's short text, column 1 its long text; "" for every other column and a row that is no source.
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;

    // Assigns the source to the first selected row, or, on row 0 of rows that are all empty with a source that is
    // the first channel of its group, each channel of the source to one row from row 0 on; one undo step "Audio
    // Source" or "Audio Sources". Whether a row changed.
    bool AssignSource(IAudioID* Source);
    // The edited vector, or null.
    TSourceVector* GetSources() const noexcept { return FSources; }
    // The number of channels of an audio-id format (0 mono, 1 stereo, 2 5.1, 3 none; others none).
    static uint32_t ChannelsOfFormat(uint32_t Format) noexcept;

protected:
    uint32_t GetOwnKind() override { return Kind; }
    // A downmix, a level detector or a fader channel is replaced by its vector of sources.
    bool CheckContext(Bo_ns::IBlockObject*& Context) override;
    // The context as a vector of audio ids; whether it changed.
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    // One row per element of the vector.
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent, uint16_t Level) override;
    void RegisterActions() override;
    bool DoOnAction(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters, bool& Handled,
                    bool& UpdateView) override;
    // As "Select...".
    void OnCellDblClick(int32_t Row, int32_t Column) override;
    // One audio id from another view, dropped on a listed row.
    void AcceptDrop(EC_ns::TVAQEditCtrlDragObject* DragObject) override;
    // The drop row becomes the selection and gets the dropped source.
    bool DropObjects(EC_ns::TVAQEditCtrlDragObject* DragObject) override;
    // The link field shows the first selected row's source.
    void DoOnSelectChange() override;
    // A level detector's format change that went through empties the listed sources and lists them again once.
    void DoOnNotifyActionState(EC_ns::TVAQEditControllerBase* Sender, int32_t ActionID, uint8_t State,
                               EC_ns::TVAQEditCtrlDragObject* Parameters) override;

private:
    // The assignment with the given row as the first selected one.
    bool AssignSourceAt(IAudioID* Source, int32_t Row);
    // The element the row stands for, or null when it is none of the vector's (the rows are compared by address
    // only, so a row left from an older list is never read).
    TAudioID* ElementOf(const Bo_ns::IVAQEditObject* Row) const;
    // The row of the first selected object, or -1.
    int32_t FirstSelectedRow();
    // The dragged source of an acceptable drop, else null.
    IAudioID* DroppedSource(EC_ns::TVAQEditCtrlDragObject* DragObject);
    // Points the picker at the first selected row and shows it; false when there is no such row or no picker.
    bool SelectSource();
    bool IsFormatChange(EC_ns::TVAQEditControllerBase* Sender, int32_t ActionID,
                        EC_ns::TVAQEditCtrlDragObject* Parameters);

    TSourceVector* FSources = nullptr;                      // the context, not owned
    EC_ns::IVAQAudioPickerFrame* FPicker = nullptr;         // from the init object, not owned
    EC_ns::IVAQAudioLinkField* FLinkField = nullptr;        // from the init object, not owned
    bool FFormatLocked = false;                             // the view was locked for a format change
    EC_ns::TVAQEditControllerBase* FFormatSender = nullptr; // the controller that changed it, not owned
    std::vector<int32_t> FFormatSelection;                  // the rows selected before it
};

} // namespace Pxd_ns
