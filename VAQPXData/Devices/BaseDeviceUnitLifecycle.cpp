// TBaseDevice's answers to its units' transitions: the update bracket and the refresh of its views of the units,
// the class and mode notices, the ordinal of a default label, and what it lets go of when a unit is deleted.
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Devices/BaseDevice.h"

#include <utility>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {
constexpr const char16_t* UnitLifecycleNetsCaption = u"Console Nets";
} // namespace

void TBaseDevice::RefreshUnitViews() {
    FWidescreen = WidescreenUnknown;
    ClearPartUnitCache();
    // The list holds logic sources of the units, which a rebuild may have deleted; it is made anew on demand.
    FInputLogics.clear();
}

void TBaseDevice::BeginUnitUpdate(IIOUnit* Unit) {
    if (FUnitUpdateDepth++ == 0)
        FUnitUpdateUnit = Unit;
    else if (Unit != FUnitUpdateUnit)
        FUnitUpdateUnit = nullptr;
    // The unit has its new type: the roles follow it from here on.
    if (Unit != nullptr)
        PartUnitChanged(Unit);
}

void TBaseDevice::EndUnitUpdate(IIOUnit*) {
    if (FUnitUpdateDepth == 0)
        return;
    if (--FUnitUpdateDepth != 0)
        return;
    IIOUnit* Unit = std::exchange(FUnitUpdateUnit, nullptr);
    if (Unit == nullptr) {
        RefreshUnitViews();
        return;
    }
    // One unit was rebuilt: only it can have taken a role over or given one up.
    FWidescreen = WidescreenUnknown;
    PartUnitChanged(Unit);
    FInputLogics.clear();
}

void TBaseDevice::RefreshAfterUnitInit(IIOUnit* Unit) {
    FWidescreen = WidescreenUnknown;
    PartUnitChanged(Unit);
    // The list holds logic sources of the units, which a rebuild may have deleted; it is made anew on demand.
    FInputLogics.clear();
}

void TBaseDevice::UnitClassChanged(IIOUnit* Unit, int32_t OldClass, int32_t NewClass) {
    PartUnitChanged(Unit);
    if (Unit == nullptr)
        return;
    const int32_t Console = TConsoleNet::ConsoleCategory;
    const bool HasNet = FConsoleNets.FindNetOfUnit(Unit) != nullptr;
    const bool Adds = NewClass == Console && OldClass != Console && !HasNet;
    const bool Removes = OldClass == Console && NewClass != Console && HasNet;
    if (!Adds && !Removes)
        return;
    if (IUndoManager* Undo = UndoOf())
        Undo->SaveObject(&FConsoleNets, UnitLifecycleNetsCaption, u"", u"");
    FConsoleNets.UnitCategoryChanged(Unit, NewClass, OldClass);
}

void TBaseDevice::UnitModeChanged(IIOUnit*) {
    // The part defines that choose the part units depend on the mode.
    RefreshUnitViews();
}

uint32_t TBaseDevice::GetPartOrdinal(IIOUnit* Unit, uint32_t& Count) {
    Count = 0;
    if (Unit == nullptr || Unit->IsReservedNumber())
        return 0;
    return GetUnitOrdinal(Unit, 255, Count);
}

void TBaseDevice::ReleaseUnitHolds(IIOUnit* Unit) {
    if (Unit != nullptr && FConsoleNets.FindNetOfUnit(Unit) != nullptr) {
        if (IUndoManager* Undo = UndoOf())
            Undo->SaveObject(&FConsoleNets, UnitLifecycleNetsCaption, u"", u"");
        FConsoleNets.RemoveNetOfUnit(Unit);
    }
    RefreshUnitViews();
}

void TBaseDevice::ReleaseUnitID(IIOUnit* Unit) {
    if (Unit == nullptr)
        return;
    const auto ID = static_cast<uint16_t>(Unit->GetUnitBlockID());
    if (auto It = FUnitRegister.find(ID); It != FUnitRegister.end() && It->second == Unit)
        FUnitRegister.erase(It);
    // A unit that takes the id later must not answer for a role of this one.
    Vaqutil_ns::TBAutoLock Lock(&FPartUnitLock, 1, "TBaseDevice::ReleaseUnitID");
    for (auto& [Role, Answer] : FPartUnitCache)
        if (Answer.UnitID == ID)
            Answer.UnitID = 0;
}

void TBaseDevice::UnitIDsChanged(uint32_t, uint32_t) {
    RefreshUnitViews();
}

} // namespace Pxd_ns
