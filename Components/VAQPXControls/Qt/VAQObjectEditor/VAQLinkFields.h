// The link fields: read-only, flat edit fields that show a logic, pot or audio id and take a new source for it by
// drag and drop or from a picker window. A field keeps its own copies of the id it shows and of the id it last
// received; the received id is valid only while OnIDChange runs, the owner of the field writes it where it belongs.
#pragma once

#include "Platform/UnicodeString.h"

#include <QLineEdit>

#include <functional>
#include <memory>

namespace Basecontrol {
struct TVAQDragData;
}
namespace Bo_ns {
class IVAQEditObject;
}
namespace EC_ns {
class TVAQEditCtrlDragObject;
}

namespace Pxd_ns {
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

class TVAQAudioLink : public TVAQLinkFieldBase {
public:
    using TIDChange = std::function<void(TVAQAudioLink* Sender)>;

    explicit TVAQAudioLink(QWidget* Parent);
    ~TVAQAudioLink() override;

    // Shows a copy of the id (none: the empty audio id); a source received before is forgotten.
    void SetAudioID(const Pxd_ns::TAudioID* ID);
    // Keeps a copy of the id as the received source and raises OnIDChange.
    void AssignAudioID(const Pxd_ns::TAudioID* ID);
    void SetShowDevice(bool Value);
    void SetShowStereo(bool Value);
    bool GetShowDevice() const { return FShowDevice; }
    bool GetShowStereo() const { return FShowStereo; }
    Pxd_ns::TAudioID* GetAudioID() const { return FAudioID.get(); }
    Pxd_ns::TAudioID* GetReceivedID() const { return FReceivedID.get(); }
    void UpdateText();

    TIDChange OnIDChange;
    std::function<void(TVAQAudioLink* Sender)> OnTextChange;

    void DragOver(const Basecontrol::TVAQDragData& Data, bool& Accept) override;
    void DragDrop(const Basecontrol::TVAQDragData& Data) override;

private:
    std::unique_ptr<Pxd_ns::TAudioID> FAudioID;
    std::unique_ptr<Pxd_ns::TAudioID> FReceivedID;
    bool FShowDevice = false;
    bool FShowStereo = false;
};

} // namespace Vaqobjecteditor_ns
