// The link fields: read-only, flat edit fields that show a logic, pot or audio id and take a new source for it by
// drag and drop or from a picker window. A field keeps its own copies of the id it shows and of the id it last
// received; the owner of the field writes the received id where it belongs from OnIDChange (the logic and pot fields
// forget it afterwards, the audio field shows it until its link is set again).
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQPXLogic/Framework/ECPickerSeams.h"

#include <QLineEdit>

#include <functional>
#include <memory>

namespace Basecontrol {
struct TVAQDragData;
}
namespace Bo_ns {
class ICharFilter;
class IVAQEditObject;
} // namespace Bo_ns
namespace EC_ns {
class TVAQEditCtrlDragObject;
}

namespace Pxd_ns {
class IAudioID;
class TAudioID;
class TLogicID;
class TPotID;
} // namespace Pxd_ns

namespace Vaqobjecteditor_ns {

class TVAQLogicLink;

// The logic-sources frame that targets a logic link field; it hears of every assignment to the field.
class IVAQLogicLinkFrame {
public:
    virtual void LinkFieldAssigned(TVAQLogicLink* Field) = 0;

protected:
    ~IVAQLogicLinkFrame() = default;
};

// The one edit object a controller drag carries, or null for any other drag (never cast) or for none or several
// entries; DragObject receives the drag object of a controller drag.
Bo_ns::IVAQEditObject* LinkSingleDraggedObject(const Basecontrol::TVAQDragData& Data,
                                               EC_ns::TVAQEditCtrlDragObject** DragObject = nullptr);

// The text a field shows while it has no id.
inline constexpr const char16_t* LinkNotAssignedText = u"(not assigned)";

// The flat, read-only look and the drag hooks the three fields share.
class TVAQLinkFieldBase : public QLineEdit {
public:
    explicit TVAQLinkFieldBase(QWidget* Parent);
    ~TVAQLinkFieldBase() override;
    TVAQLinkFieldBase(const TVAQLinkFieldBase&) = delete;
    TVAQLinkFieldBase& operator=(const TVAQLinkFieldBase&) = delete;

    // The drag hooks; Accept false shows the no-drop cursor.
    virtual void DragOver(const Basecontrol::TVAQDragData& Data, bool& Accept) = 0;
    virtual void DragDrop(const Basecontrol::TVAQDragData& Data) = 0;
    // Gives the flat look again (after a form has set its properties).
    void Loaded();
};

class TVAQLogicLink : public TVAQLinkFieldBase {
public:
    using TIDChange = std::function<void(TVAQLogicLink* Sender)>;

    explicit TVAQLogicLink(QWidget* Parent);
    ~TVAQLogicLink() override;

    // Shows a copy of the id (none: the empty logic id).
    void SetLogicID(const Pxd_ns::TLogicID* ID);
    void AssignLogicID(const Pxd_ns::TLogicID* ID, bool Notify);
    void SetLogicFrame(IVAQLogicLinkFrame* Frame) { FLogicFrame = Frame; }
    IVAQLogicLinkFrame* GetLogicFrame() const { return FLogicFrame; }
    Pxd_ns::TLogicID* GetLogicID() const { return FLogicID.get(); }
    Pxd_ns::TLogicID* GetReceivedID() const { return FReceivedID.get(); }
    bool ShowsEmptyID() const { return FShowsEmpty; }
    void UpdateText();

    TIDChange OnIDChange;

    void DragOver(const Basecontrol::TVAQDragData& Data, bool& Accept) override;
    void DragDrop(const Basecontrol::TVAQDragData& Data) override;

private:
    std::unique_ptr<Pxd_ns::TLogicID> FLogicID;
    std::unique_ptr<Pxd_ns::TLogicID> FReceivedID;
    bool FShowsEmpty = true;
    IVAQLogicLinkFrame* FLogicFrame = nullptr;
};

class TVAQPotLink : public TVAQLinkFieldBase {
public:
    using TIDChange = std::function<void(TVAQPotLink* Sender)>;

    explicit TVAQPotLink(QWidget* Parent);
    ~TVAQPotLink() override;

    // Shows a copy of the id (none: the empty pot id).
    void SetPotID(const Pxd_ns::TPotID* ID);
    void AssignPotID(const Pxd_ns::TPotID* ID, bool Notify);
    void SetShowStereo(bool Value);
    void SetShowDevice(bool Value);
    bool GetShowStereo() const { return FShowStereo; }
    bool GetShowDevice() const { return FShowDevice; }
    Pxd_ns::TPotID* GetPotID() const { return FPotID.get(); }
    Pxd_ns::TPotID* GetReceivedID() const { return FReceivedID.get(); }
    void UpdateText();

    TIDChange OnIDChange;

    void DragOver(const Basecontrol::TVAQDragData& Data, bool& Accept) override;
    void DragDrop(const Basecontrol::TVAQDragData& Data) override;

private:
    std::unique_ptr<Pxd_ns::TPotID> FPotID;
    std::unique_ptr<Pxd_ns::TPotID> FReceivedID;
    bool FShowStereo = false;
    bool FShowDevice = false;
};

// The audio link field: shows the source an audio-id property holds and takes a new one by drag and drop, from the
// audio source picker or any tree that drags audio ids. For a stream name it is an editable text field whose typed
// text the owner applies (OnTextChange); otherwise it is read only.
class TVAQAudioLink : public TVAQLinkFieldBase, public EC_ns::IVAQAudioLinkField {
public:
    using TIDChange = std::function<void(TVAQAudioLink* Sender)>;
    // The text options: name the source's device, show a stereo pair as such.
    static constexpr uint32_t TextOptionDevice = 0x1;
    static constexpr uint32_t TextOptionStereo = 0x2;
    // The colour of typed text not yet applied.
    static constexpr int32_t ModifiedColor = 0x80FFFF;

    explicit TVAQAudioLink(QWidget* Parent);
    ~TVAQAudioLink() override;

    // Shows a copy of the id (none: the empty audio id) and forgets a source received before. A stream name makes
    // the field editable with the name's character filter; anything else makes it read only and clears the long
    // text and the text option.
    void SetLink(Pxd_ns::IAudioID* Link);
    // The field's copy of the id shown (never null); an empty id while it shows a stream name.
    Pxd_ns::TAudioID* GetLink() const { return FAudioID.get(); }
    // A source for the field: kept and shown when Dropped or when it is another value than the link's, and then
    // OnIDChange (only when Dropped) and OnTextChange are raised. The picker takes the field as its receiver again.
    void SetSource(Pxd_ns::IAudioID* ID, bool Dropped);
    void SetTextOption(uint32_t Value);
    uint32_t GetTextOption() const { return FTextOption; }
    void SetLongText(bool Value);
    bool GetLongText() const { return FLongText; }
    void SetShowDevice(bool Value);
    void SetShowStereo(bool Value);
    bool GetShowDevice() const { return (FTextOption & TextOptionDevice) != 0; }
    bool GetShowStereo() const { return (FTextOption & TextOptionStereo) != 0; }
    // While set, typed text is not applied.
    void SetApplyLock(bool Value) { FApplyLock = Value; }
    bool IsModified() const { return FModified; }
    bool IsStreamName() const { return FStreamName; }
    void SetPicker(EC_ns::IVAQAudioPickerFrame* Picker) { FPicker = Picker; }
    EC_ns::IVAQAudioPickerFrame* GetPicker() const { return FPicker; }

    Pxd_ns::TAudioID* GetAudioID() const { return FAudioID.get(); }
    // The source received last, not yet written back (an empty id when none).
    Pxd_ns::TAudioID* GetReceivedID() const { return FReceivedID.get(); }
    // Shows the source (else the link); true when the text changed (OnTextChange was raised).
    bool UpdateText();

    // ---- IVAQAudioLinkField
    void SetAudioID(Pxd_ns::IAudioID* ID) override { SetLink(ID); }
    void SetAudioIDChange(TAudioIDChange Change) override { FAudioIDChange = std::move(Change); }

    TIDChange OnIDChange;
    TIDChange OnTextChange;

    void DragOver(const Basecontrol::TVAQDragData& Data, bool& Accept) override;
    void DragDrop(const Basecontrol::TVAQDragData& Data) override;

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;

private:
    void MarkModified();
    void ApplyText();
    void SetBackground(int32_t Color);

    std::unique_ptr<Pxd_ns::TAudioID> FAudioID;
    std::unique_ptr<Pxd_ns::TAudioID> FReceivedID;
    TAudioIDChange FAudioIDChange;
    EC_ns::IVAQAudioPickerFrame* FPicker = nullptr;
    const Bo_ns::ICharFilter* FValidator = nullptr;
    UnicodeString FStreamText;
    uint32_t FTextOption = 0;
    bool FLongText = false;
    bool FStreamName = false;
    bool FHasSource = false;
    bool FApplyLock = false;
    bool FModified = false;
};

} // namespace Vaqobjecteditor_ns
