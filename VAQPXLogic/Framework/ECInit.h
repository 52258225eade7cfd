// The init objects handed to a controller's constructor: the base naming the view control, and the single-source,
// single-logic and script forms.
#pragma once

#include <functional>

namespace EC_ns {

class TVAQViewControl;
class IVAQLogicPickerFrame;

// The view control the controller is made for; none gives no visualizer.
class TVAQEditCtrlBaseInit {
public:
    explicit TVAQEditCtrlBaseInit(TVAQViewControl* ViewControl = nullptr) : ViewControl(ViewControl) {}
    virtual ~TVAQEditCtrlBaseInit() = default;
    TVAQViewControl* ViewControl; // not owned
};

// An audio-source picker frame and the link field that receives the chosen source (both opaque
// window-layer objects, not owned).
class TVAQEditCtrlInitTypeSingleSource : public TVAQEditCtrlBaseInit {
public:
    TVAQEditCtrlInitTypeSingleSource(TVAQViewControl* ViewControl, void* PickerFrame, void* LinkField)
        : TVAQEditCtrlBaseInit(ViewControl), PickerFrame(PickerFrame), LinkField(LinkField) {}
    void* PickerFrame;
    void* LinkField;
};

// A logic picker frame and a target reference (the target opaque; neither owned).
class TVAQEditCtrlInitTypeSingleLogic : public TVAQEditCtrlBaseInit {
public:
    TVAQEditCtrlInitTypeSingleLogic(TVAQViewControl* ViewControl, IVAQLogicPickerFrame* LogicFrame, void* Target)
        : TVAQEditCtrlBaseInit(ViewControl), LogicFrame(LogicFrame), Target(Target) {}
    IVAQLogicPickerFrame* LogicFrame;
    void* Target;
};

// A picker frame, picker data and the prepare, finish and check handlers.
class TVAQEditCtrlInitScript : public TVAQEditCtrlBaseInit {
public:
    using THandler = std::function<bool(void* PickerData)>;
    TVAQEditCtrlInitScript(TVAQViewControl* ViewControl, void* PickerFrame, void* PickerData)
        : TVAQEditCtrlBaseInit(ViewControl), PickerFrame(PickerFrame), PickerData(PickerData) {}
    void* PickerFrame;
    void* PickerData;
    THandler OnPrepare;
    THandler OnFinish;
    THandler OnCheck;
};

} // namespace EC_ns
