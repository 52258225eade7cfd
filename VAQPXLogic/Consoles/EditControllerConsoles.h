// TEditControllerConsoles: the consoles of a virtual mixer, one row per console: added, renamed, removed and moved
// within the device's limit, with the console that holds a key or unit found for the first selection.
#pragma once

#include "VAQPXLogic/IOUnits/EditControllerPXIOUnit.h"

namespace Pxd_ns {

class IPXRedirector;
class IVirtualMixer;

inline constexpr uint32_t EditControllerConsolesKind = 0x0112004E;

// Own actions: the selected console one place towards the front or the end. Disabled for menus and buttons; run by
// id they move.
enum : int32_t {
    ecaConsoleMoveLeft = 100,
    ecaConsoleMoveRight = 101,
};

class TEditControllerConsoles : public TEditControllerPXIOUnit {
public:
    TEditControllerConsoles(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
    ~TEditControllerConsoles() override;

    uint32_t GetControllerKind() override { return EditControllerConsolesKind; }
    UnicodeString GetTypeCaption() override { return u"Console units"; }
    UnicodeString GetElementName() override { return u"Console unit"; }
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject = nullptr) override;
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
    // The console unit of the first selected console, or null.
    IIOUnit* GetSelectedUnit() override;
    // The console list of the mixer above the object (the object itself when it is a console list); null when none.
    void GetDefaultContext(Bo_ns::IBlockObject*& Context) override;
    // A key or unit (directly, or found through the data-objects provider) stands for the console that holds it.
    bool LocateObject(Bo_ns::IVAQEditObject*& Object) override;

    IPXRedirector* GetConsoleList() const noexcept { return FConsoleList; }
    IVirtualMixer* GetMixer() const noexcept { return FMixer; }
    uint32_t GetMaxConsoles() const noexcept { return FMaxConsoles; }

protected:
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent, uint16_t Level) override;
    void RegisterActions() override;
    void DoOnSelectChange() override {}
    void DoInitOptions() override {}
    bool DoLabelEdit(Bo_ns::IVAQEditObject* Row, const UnicodeString& Text,
                     EC_ns::TVAQEditCtrlDragObject* Parameters) override;
    bool DoOnAction(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters, bool& Handled,
                    bool& UpdateView) override;
    void DoOnNotifyActionState(EC_ns::TVAQEditControllerBase* Sender, int32_t ActionID, uint8_t State,
                               EC_ns::TVAQEditCtrlDragObject* Parameters) override;
    // The rename writes the console unit's "Label": its image is what the undo step keeps.
    Bo_ns::IBlockObject* CastToBlockObject(const Bo_ns::TListObject* Row, int32_t ActionID) override;
    Bo_ns::IBOBaseVector* GetEditedVector() override;
    bool CreateNewElement(Bo_ns::IBlockObject*& Element, EC_ns::TVAQEditCtrlDragObject* Parameters) override;
    bool RemoveListObject(const Bo_ns::TListObject& Entry) override;

private:
    bool MoveConsole(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters);
    // The device of the mixer, or null.
    class TBaseDevice* MixerDevice();

    IPXRedirector* FConsoleList = nullptr;
    IVirtualMixer* FMixer = nullptr;
    uint32_t FMaxConsoles = 0;
    // The console the running add made.
    Bo_ns::IVAQEditObject* FAdded = nullptr;
};

} // namespace Pxd_ns
