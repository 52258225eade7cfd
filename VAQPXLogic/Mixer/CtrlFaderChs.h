// TEditControllerFaderChs: the list controller of a virtual mixer's fader channels, shown through the mixer's
// redirector onto the device's fader-channel list: add, insert, remove, cut, copy, paste and sort within the device
// limit and its free addresses, sources by drag and drop, clean feeds, and page-break rows twice as high.
#pragma once

#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

#include <functional>

namespace Pxd_ns {

class IVirtualMixer;
class IPXRedirector;
class IFaderCh;

class TEditControllerFaderChs : public TEditControllerPXBOBase {
public:
    static constexpr uint32_t Kind = 0x01120021;
    // The user messages: no logic address, no pot address, the limit reached, and the question whether the clean-feed
    // bus of an unmade clean-feed channel goes too.
    static constexpr uint32_t MsgNoLogicAddress = 0x21020025;
    static constexpr uint32_t MsgNoPotAddress = 0x6102004B;
    static constexpr uint32_t MsgLimitReached = 0xA0020063;
    static constexpr uint32_t MsgRemoveCleanFeedBus = 0x61020023;
    // The commands the frames and drops run (no menu entry): the source, microphone and alternative source to the
    // audio picker, the selection for the host, the logic (reads, changes nothing), clean feed and source.
    enum : int32_t {
        ecaPickSource = 100,
        ecaPickMicSource = 102,
        ecaHostSelection = 103,
        ecaPickAltSource = 104,
        ecaSetLogic = 105,
        ecaCleanFeed = 106,
        ecaSetSource = 107,
    };
    // Row heights: one line, and two for a channel with "Pagebreak"; the texts stand this far above a cell's bottom.
    static constexpr int32_t RowHeight = 18;
    static constexpr int32_t TextRise = 17;

    TEditControllerFaderChs(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
    // Tells the audio picker to forget this controller.
    ~TEditControllerFaderChs() override;

    // `<type name> "<display name>", <mixer name> Fader Channel Configuration`; without a mixer
    // "Fader Channel Configuration (context object invalid)".
    UnicodeString GetTypeCaption() override;
    UnicodeString GetElementName() override { return u"Fader Channel"; }
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject = nullptr) override;
    // 106: "Make FaderCh(s) CleanFeed" or "Unmake FaderCh(s) CleanFeed" by the parameter "Value".
    UnicodeString GetActionCaption(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters) override;
    // 105 "Set Faderchannel Logic", 106 "Set Faderchannel CleanFeed", 107 "Set Faderchannel Source".
    UnicodeString GetActionTypeName(int32_t ActionID) override;
    // 0 the ID, 1 the name, 2 the source (the pair's text for a stereo channel), 3 the text of the picked property
    // kind; the drop row shows its own text in column 1.
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
    int32_t GetRowHeight(int32_t Row, int32_t DefaultHeight) override;
    // A channel's texts but column 0 stand on the lower line of the cell, drawn here.
    void DrawCellText(Bo_ns::IVAQEditObject* Row, Vaqpaint_ns::IVAQCanvas& Canvas, int32_t Column,
                      const UnicodeString& Text, const Platform::TRect& Cell, bool& DefaultDraw) override;
    // A double click hands the channel's source to the audio picker (100).
    void OnCellDblClick(int32_t Row, int32_t Column) override;
    // Own rows moved; an audio id onto a channel whose "Source" takes it, or onto the drop row while Add is enabled.
    void AcceptDrop(EC_ns::TVAQEditCtrlDragObject* DragObject) override;
    bool DropObjects(EC_ns::TVAQEditCtrlDragObject* DragObject) override;
    // A fader channel of any mixer.
    bool IsOwnObject(Bo_ns::IVAQEditObject* Object, Bo_ns::IVAQEditObject*& Own) override;
    // The device's fader-channel list (what the framework saves for undo and pastes against).
    Bo_ns::IBOBaseVector* GetEditedVector() override;

    // The handlers of Add, Insert and Remove.
    void OnAddExecute(Platform::TCustomAction* Sender);
    virtual void InsertFaderCh(Platform::TCustomAction* Sender);
    void OnRemoveExecute(Platform::TCustomAction* Sender);

    // Told after a Remove with the fader channel list, when set.
    std::function<void(Bo_ns::IBlockObject* List, bool Changed)> OnListChange;

    IVirtualMixer* GetMixer() const noexcept { return FMixer; }
    IPXRedirector* GetFaderChList() const noexcept { return FList; }
    int32_t GetMaximum() const noexcept { return FMaximum; }
    // The number of fader channels of the mixer's device (all mixers), 0 without.
    uint32_t CountDeviceFaderChs();

protected:
    uint32_t GetOwnKind() override { return Kind; }
    // A redirector stays the context; a fader channel gives its mixer's fader-channel redirector; nothing else.
    bool CheckContext(Bo_ns::IBlockObject*& Context) override;
    // The redirector, its mixer and the mixer's "RESOURCE.MAX_FADER_CHS"; whether any changed.
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    // Options 3, 15 and 17; undo steps for 105, 106 and 107 beside Add and Remove.
    void DoInitOptions() override;
    void RegisterActions() override;
    bool CanPaste() override;
    void OnVisualizerSet() override;
    void OnEditModeChange(int8_t NewMode, int8_t OldMode) override;
    bool DoOnAction(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters, bool& Handled,
                    bool& UpdateView) override;
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent, uint16_t Level) override;
    // A new channel at the end of the device's list in this mixer, with the single audio id of the parameters as its
    // "Source".
    bool CreateNewElement(Bo_ns::IBlockObject*& Element, EC_ns::TVAQEditCtrlDragObject* Parameters) override;
    // The mixer deletes the channel.
    bool RemoveListObject(const Bo_ns::TListObject& Entry) override;
    // Through the redirector, in one undo step "Move ".
    int32_t MoveObjects(int32_t Index, const Bo_ns::TObjectsList& Rows) override;
    // A new channel per object with its properties; a cut's originals go once every copy exists.
    int32_t PasteObjects(const Bo_ns::TObjectsList& Objects, bool Cut,
                         std::vector<Bo_ns::IVAQEditObject*>& Pasted) override;

private:
    bool BelowMaximum();
    // The free-address checks before an add: logic block, then (with Pot) one pot address; false after the message.
    bool CheckAddresses(bool Pot);
    // The channels the action works on: its object list, else the selection.
    std::vector<IFaderCh*> ActionChannels(EC_ns::TVAQEditCtrlDragObject* Parameters);
    bool DoCleanFeed(EC_ns::TVAQEditCtrlDragObject* Parameters);
    bool DoSetSource(EC_ns::TVAQEditCtrlDragObject* Parameters);
    bool DoPickSource(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters);
    bool SortList(bool Descending);
    // Runs 107 for the channel with the audio id; whether it set anything.
    bool AssignSource(IFaderCh* Target, Bo_ns::IVAQClass* AudioID);

    IVirtualMixer* FMixer = nullptr; // not owned
    IPXRedirector* FList = nullptr;  // not owned; the edited container
    int32_t FMaximum = -1;           // -1 until a context is taken
};

} // namespace Pxd_ns
