// TEditControllerMixing: the list controller of a virtual mixer's buses: its PGM, AUX and PFL sum buses and its clean
// feeds in one list, added through four actions of their own within the device's bus limits, removed, cut, copied,
// pasted, and its sum buses moved on a console.
#pragma once

#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

#include <array>

namespace Pxd_ns {

class IVirtualMixer;
class ISumBus;

class TEditControllerMixing : public TEditControllerPXBOBase {
public:
    static constexpr uint32_t Kind = 0x01120023;
    // The add actions: a PGM, a PFL, an AUX bus and a clean feed.
    enum : int32_t {
        ecaAddPGM = 100,
        ecaAddPFL = 101,
        ecaAddAux = 102,
        ecaAddCleanFeed = 103,
    };

    TEditControllerMixing(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
    ~TEditControllerMixing() override;

    UnicodeString GetElementName() override { return u"Bus"; }
    // 100-103 by the device's bus counts, taken again first; 53 and 54 for a selection (or dragged rows) of sum buses
    // of a console's mixer; 3, 5, 7 a selection; 4 the clipboard fits; 50, 52 always.
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject = nullptr) override;
    // 100 "Add PGM bus", 101 "Add PFL bus", 102 "Add Aux bus", 103 "Add N-1 bus", else the base's.
    UnicodeString GetActionTypeName(int32_t ActionID) override;
    // 0 the position from 1, 1 the type tag, 2 the display name, 3 the text of the picked property kind.
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
    // The device's sum-bus list (what the framework saves for a removal and pastes against); null without mixer.
    Bo_ns::IBOBaseVector* GetEditedVector() override;
    // For a row of the mixer's sum-bus view, the device's sum-bus list that the view shows (rows move through the
    // view); none for a clean feed.
    Bo_ns::IBOBaseVector* GetSortableContainerOf(const Bo_ns::TListObject& Row) override;

    IVirtualMixer* GetMixer() const noexcept { return FMixer; }
    // The three values of a mixing init object it was made with (zeros without); nothing here reads them.
    const std::array<int32_t, 3>& GetInitValues() const noexcept { return FInitValues; }
    // The counts of the last recount: buses (clean feeds, PGM, AUX and PFL buses of all mixers), bus objects (clean
    // feeds and every sum bus), the mixer's PFL buses, the device's PGM buses, and whether a clean feed fits.
    uint32_t GetBusCount() const noexcept { return FBusCount; }
    uint32_t GetBusObjectCount() const noexcept { return FBusObjectCount; }
    uint32_t GetPFLCount() const noexcept { return FPFLCount; }
    uint32_t GetPGMCount() const noexcept { return FPGMCount; }
    bool IsCleanFeedInsertable() const noexcept { return FCleanFeedInsertable; }

protected:
    uint32_t GetOwnKind() override { return Kind; }
    // The mixer and its six limits; the counts taken again. Whether the mixer or a limit changed.
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    // A remote controller's selection is taken only when it is a virtual mixer; anything else gives no context.
    Bo_ns::IBlockObject* ContextFromRemote(Bo_ns::IBlockObject* Selected, bool& Handled) override;
    void RegisterActions() override;
    // The clipboard's first object is a sum bus or a clean feed.
    bool CanPaste() override;
    // 100-103 run the framework's add step with their type.
    bool DoOnAction(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters, bool& Handled,
                    bool& UpdateView) override;
    // With a mixer: the counts taken again, then its sum buses and its clean feeds.
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent, uint16_t Level) override;
    // A bus of the running add action's type, while that action is enabled.
    bool CreateNewElement(Bo_ns::IBlockObject*& Element, EC_ns::TVAQEditCtrlDragObject* Parameters) override;
    // The mixer deletes the bus by its ID and list; its list is renumbered from 0.
    bool RemoveListObject(const Bo_ns::TListObject& Entry) override;
    // Through the sum-bus view, in one undo step "Move ".
    int32_t MoveObjects(int32_t Index, const Bo_ns::TObjectsList& Rows) override;
    // One new bus per object through its type's add action while that action is enabled (counted again before each),
    // taking the object's label and properties; a cut's originals go once every copy exists.
    int32_t PasteObjects(const Bo_ns::TObjectsList& Objects, bool Cut,
                         std::vector<Bo_ns::IVAQEditObject*>& Pasted) override;

private:
    // Takes the device's bus counts again and sets the add actions' hints.
    void Recount();
    // Whether the add action's limits leave room (counted again first).
    bool AddEnabled(int32_t ActionID);
    // The rows the drag permissions look at: the drag object's, else the selection; whether they are sum buses of a
    // console's mixer (none a clean feed, not empty).
    bool CanDragRows(const Bo_ns::TObjectsList& Rows);
    // A new bus for the add action; null when its action is disabled or the mixer makes none.
    ISumBus* CreateBus(int32_t ActionID);

    IVirtualMixer* FMixer = nullptr; // not owned: the context
    uint32_t FMaxBuses = 0;
    uint32_t FMaxCleanFeeds = 0;
    uint32_t FMaxPFLBuses = 0;
    uint32_t FCleanFeedProviderCount = 0;
    uint32_t FMaxBusObjects = 0;
    uint32_t FMaxPGMBuses = 0;
    uint32_t FBusCount = 0;
    uint32_t FBusObjectCount = 0;
    uint32_t FPFLCount = 0;
    uint32_t FPGMCount = 0;
    bool FCleanFeedInsertable = false;
    // The add action whose framework step runs (0: none).
    int32_t FRunningAdd = 0;
    std::array<int32_t, 3> FInitValues{};
};

} // namespace Pxd_ns
