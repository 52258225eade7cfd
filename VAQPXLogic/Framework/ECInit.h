// The init objects handed to a controller's constructor: the base naming the view control, and the single-source,
// single-logic, selector-logic, mixing, virtual-mixer and script forms.
#pragma once

#include "Platform/UnicodeString.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace EC_ns {

class TVAQViewControl;
class IVAQLogicPickerFrame;
class IVAQAudioPickerFrame;
class IVAQAudioLinkField;

// The view control the controller is made for; none gives no visualizer.
class TVAQEditCtrlBaseInit {
public:
    explicit TVAQEditCtrlBaseInit(TVAQViewControl* ViewControl = nullptr) : ViewControl(ViewControl) {}
    virtual ~TVAQEditCtrlBaseInit() = default;
    TVAQViewControl* ViewControl; // not owned
};

// An audio-source picker frame and the link field that receives the chosen source (neither owned).
class TVAQEditCtrlInitTypeSingleSource : public TVAQEditCtrlBaseInit {
public:
    TVAQEditCtrlInitTypeSingleSource(TVAQViewControl* ViewControl, IVAQAudioPickerFrame* PickerFrame,
                                     IVAQAudioLinkField* LinkField)
        : TVAQEditCtrlBaseInit(ViewControl), PickerFrame(PickerFrame), LinkField(LinkField) {}
    IVAQAudioPickerFrame* PickerFrame;
    IVAQAudioLinkField* LinkField;
};

// A logic picker frame and a target reference (the target opaque; neither owned).
class TVAQEditCtrlInitTypeSingleLogic : public TVAQEditCtrlBaseInit {
public:
    TVAQEditCtrlInitTypeSingleLogic(TVAQViewControl* ViewControl, IVAQLogicPickerFrame* LogicFrame, void* Target)
        : TVAQEditCtrlBaseInit(ViewControl), LogicFrame(LogicFrame), Target(Target) {}
    IVAQLogicPickerFrame* LogicFrame;
    void* Target;
};

// An audio-source picker frame and the link fields of a left and a right source (none owned).
class TVAQEditCtrlInitSelLogic : public TVAQEditCtrlBaseInit {
public:
    TVAQEditCtrlInitSelLogic(TVAQViewControl* ViewControl, IVAQAudioPickerFrame* PickerFrame, IVAQAudioLinkField* Left,
                             IVAQAudioLinkField* Right)
        : TVAQEditCtrlBaseInit(ViewControl), PickerFrame(PickerFrame), Left(Left), Right(Right) {}
    IVAQAudioPickerFrame* PickerFrame;
    IVAQAudioLinkField* Left;
    IVAQAudioLinkField* Right;
};

// Three values a mixing controller keeps from its creator.
class TVAQEditCtrlInitMixing : public TVAQEditCtrlBaseInit {
public:
    TVAQEditCtrlInitMixing(TVAQViewControl* ViewControl, int32_t First, int32_t Second, int32_t Third)
        : TVAQEditCtrlBaseInit(ViewControl), Values{First, Second, Third} {}
    std::array<int32_t, 3> Values;
};

// An audio-source picker frame and the link fields of the four talk sources of a virtual mixer (none owned).
class TVAQEditCtrlInitVM : public TVAQEditCtrlBaseInit {
public:
    TVAQEditCtrlInitVM(TVAQViewControl* ViewControl, IVAQAudioPickerFrame* PickerFrame,
                       const std::array<IVAQAudioLinkField*, 4>& TalkFields)
        : TVAQEditCtrlBaseInit(ViewControl), PickerFrame(PickerFrame), TalkFields(TalkFields) {}
    IVAQAudioPickerFrame* PickerFrame;
    std::array<IVAQAudioLinkField*, 4> TalkFields;
};

// A logic picker frame, picker data and the handlers of a script check: prepare (false stops, with the error text
// it wrote), finish (after a check that went through) and check (a program's bytes in, the checker's output out; a
// checker only lints the program, handed over as a file or on standard input, never on a command line or by a shell).
class TVAQEditCtrlInitScript : public TVAQEditCtrlBaseInit {
public:
    using TPrepareHandler = std::function<bool(UnicodeString& ErrorText)>;
    using TFinishHandler = std::function<void()>;
    using TCheckHandler = std::function<void(const std::string& Program, UnicodeString& Output)>;
    TVAQEditCtrlInitScript(TVAQViewControl* ViewControl, IVAQLogicPickerFrame* PickerFrame, void* PickerData)
        : TVAQEditCtrlBaseInit(ViewControl), PickerFrame(PickerFrame), PickerData(PickerData) {}
    IVAQLogicPickerFrame* PickerFrame;
    void* PickerData;
    TPrepareHandler OnPrepare;
    TFinishHandler OnFinish;
    TCheckHandler OnCheck;
};

} // namespace EC_ns
