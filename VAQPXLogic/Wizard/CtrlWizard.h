// TEditControllerWizard: the controller behind the console wizard's pages: it lists the device's wizard
// configuration, runs the pages' commands on the status elements, buses and sources, mirrors fader-key changes of the
// keys controller onto the keys mapped to them and answers the wizard-object query.
#pragma once

#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

#include <functional>

namespace Pxd_ns {

class IBaseDevice;
class IIOUnit;
class IWizardData;
class ISumBus;
class ITFTView;

class TEditControllerWizard : public TEditControllerPXBOBase {
public:
    static constexpr uint32_t Kind = 0x01120078;
    // The commands of the pages (run through ExecuteAction with named parameters).
    enum : int32_t {
        CmdStatusLabel = 100,   // "ElemIndex", "Value" (text)
        CmdStatusColour = 101,  // "ElemIndex", "Value" (its low byte)
        CmdStatusLogic = 102,   // "ElemIndex", "Value" (a logic id)
        CmdSwitchElement = 103, // "ElementID", "Value" (bool)
        CmdElementAudio = 104,  // "ElementID", "Value" (an audio id)
        CmdElementLogic = 105,  // "ElementID", "Value" (a logic id)
        CmdBusStereo = 106,     // "StrBusUID", "Value" (1 stereo, 0 mono)
        CmdBusLogic = 107,      // "StrBusUID", "LogicID", "PName", "PTagID"
        CmdBusValue = 108,      // "StrBusUID", "Value", "PName"
        CmdBusObject = 109,     // "StrBusUID", "Value" (an object), "PName"
        CmdSourceList = 110,    // "Add", "AudioID", "IdxSrcList"
    };
    // The wizard-object query on the controller's message window: WParam the module number, the result the unit.
    static constexpr UINT MsgWizardObject = 1334;
    // The keys controller, whose succeeded actions are mirrored.
    static constexpr uint32_t KeysKind = 0x0112006A;
    // The element type of a label.
    static constexpr uint16_t LabelElement = 1;

    // The hosting page's answer for the unit the query found (the message result).
    using TObjectQueryHandler = std::function<LRESULT(IIOUnit* Found)>;

    TEditControllerWizard(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
    ~TEditControllerWizard() override;

    UnicodeString GetElementName() override { return u"Wizard"; }
    // The hosting page's handler of the query (an empty one clears it).
    void SetObjectQueryHandler(TObjectQueryHandler Handler) { FObjectQuery = std::move(Handler); }
    const TObjectQueryHandler& GetObjectQueryHandler() const noexcept { return FObjectQuery; }
    IBaseDevice* GetDevice() const noexcept { return FDevice; }
    // The unit the query answers for the module number without a handler; null without device.
    IIOUnit* FindWizardObject(uint32_t Which);
    // The module numbers the query answers a unit for, in the order of its table.
    static constexpr uint32_t WizardObjectNumbers[] = {1, 2, 3, 4, 5, 14, 15, 17, 18, 20, 24, 25};
    // The first module number whose unit has the unit id (the low word of its block id); 0 for none.
    uint32_t WizardObjectNumberOf(uint16_t UnitID);

protected:
    uint32_t GetOwnKind() override { return Kind; }
    // An offered device stays; any other object is replaced, while the application runs, by the application's
    // current object (slot 0). A device is taken, anything else refused.
    bool CheckContext(Bo_ns::IBlockObject*& Context) override;
    // The context as device; whether it changed.
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    // With a device: one row, its wizard configuration.
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent, uint16_t Level) override;
    // 100-110 run their command and count as handled whatever it changed; other ids go to the framework.
    bool DoOnAction(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters, bool& Handled,
                    bool& UpdateView) override;
    // A succeeded action of the keys controller mirrors the changed fader keys onto their mapped keys.
    void DoOnNotifyActionState(EC_ns::TVAQEditControllerBase* Sender, int32_t ActionID, uint8_t State,
                               EC_ns::TVAQEditCtrlDragObject* Parameters) override;
    // The wizard-object query; every other message goes to the framework.
    void DoHandleECMsg(EC_ns::TECMessage& Message) override;
    // The device's wizard configuration, which the commands write; null without device.
    virtual IWizardData* GetWizardData();
    // Asks the view to rebuild its layout.
    virtual void RebuildLayout(ITFTView* View);

private:
    // The framework's set-property action inside an undo step of its own.
    bool SetPropertyStep(EC_ns::TVAQEditCtrlDragObject* Parameters, bool& Handled, bool& UpdateView);
    // Commands 100-102 on the status element ElemIndex of every main view.
    void SetStatusElements(int32_t Command, EC_ns::TVAQEditCtrlDragObject& Parameters);
    void RunElementCommand(int32_t Command, EC_ns::TVAQEditCtrlDragObject& Parameters);
    void RunBusCommand(int32_t Command, EC_ns::TVAQEditCtrlDragObject& Parameters);
    // The sum bus of the device whose path is the text, or null.
    ISumBus* BusOfText(const UnicodeString& Text);
    void MirrorFaderKeys(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject& Parameters);
    // Every view of the device's TFT scheme whose view type is the type rebuilds its layout.
    void UpdateViewsOfType(uint8_t Type);

    IBaseDevice* FDevice = nullptr; // not owned; the context
    TObjectQueryHandler FObjectQuery;
};

} // namespace Pxd_ns
