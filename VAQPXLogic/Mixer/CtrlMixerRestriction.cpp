// The mixer restriction controller: restrictable functions by key, restricted groups and ticks per group selection.
#include "VAQPXLogic/Mixer/CtrlMixerRestriction.h"

#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXLogic/PX/AppCurrentObject.h"
#include "VAQPXLogic/PX/ListControllerShape.h"

#include <algorithm>

namespace Pxd_ns {

using namespace EC_ns;

namespace {

const TECActionSet& RestrictionActions() {
    static const TECActionSet Set = MakeActionSet({ecaMultiSelect});
    return Set;
}

// The user groups column 1 names, in its order: the console's groups, then "Any User".
constexpr uint32_t ShownGroups[] = {0, 1, 2, 3, 4, 5, 6, 7, 15};

// The item id the object provides, if it provides one.
bool ItemIDOf(Bo_ns::IBlockObject* Object, uint32_t& ID) {
    auto* Providing = Object != nullptr ? dynamic_cast<Bo_ns::IItemIDProviding*>(Object) : nullptr;
    Bo_ns::IItemIDProvider* Provider = Providing != nullptr ? Providing->GetItemIDProvider() : nullptr;
    if (Provider == nullptr)
        return false;
    ID = Provider->GetID();
    return true;
}

} // namespace

TEditControllerMixerRestriction::TEditControllerMixerRestriction(IVAQEC_Container* Container,
                                                                 TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init) {
    EnabledActions() |= RestrictionActions();
}

TEditControllerMixerRestriction::~TEditControllerMixerRestriction() {
    // The framework's rows refer to the row objects: they go first.
    ClearObjectLists();
}

void TEditControllerMixerRestriction::SetRestrictionKey(const UnicodeString& Key) {
    FKey = Key;
    if (GetEditMode() != cmEdit)
        UpdateObjectsList();
}

void TEditControllerMixerRestriction::DoInitOptions() {
    TEditControllerPXBOBase::DoInitOptions();
    SetOption(ecoOwnReferences);
}

bool TEditControllerMixerRestriction::InitContext(TVAQEditControllerBase*) {
    Bo_ns::IBlockObject* Context = GetContext();
    auto* Mixer = Context != nullptr ? dynamic_cast<IVirtualMixer*>(Context) : nullptr;
    const bool Changed = Mixer != FMixer;
    FMixer = Mixer;
    return Changed || FMixer != nullptr;
}

Bo_ns::IBlockObject* TEditControllerMixerRestriction::ContextFromRemote(Bo_ns::IBlockObject* Selected, bool& Handled) {
    Handled = true;
    if (Selected != nullptr && dynamic_cast<IVirtualMixer*>(Selected) != nullptr)
        return Selected;
    return GetAppCurrentObject(1);
}

bool TEditControllerMixerRestriction::GetContextFromMaster(TVAQEditControllerBase* Master, Bo_ns::IBlockObject*& Out) {
    Bo_ns::IBlockObject* Selected = Master != nullptr ? ToBlockObject(Master->GetFirstSelectedEntry()) : nullptr;
    bool Handled = false;
    Out = ContextFromRemote(Selected, Handled);
    if (Out != GetContext())
        return true;
    RefreshGUI(true);
    return false;
}

bool TEditControllerMixerRestriction::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* DragObject) {
    if (ActionID == ecaMultiSelect)
        return FMixer != nullptr && !FKey.empty();
    return TEditControllerPXBOBase::IsActionEnabled(ActionID, DragObject);
}

void TEditControllerMixerRestriction::FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject*,
                                                     uint16_t Level) {
    // The new rows are made while the old ones still exist, so no new one takes an address the framework still
    // holds as a selection key; the old ones go at the end.
    std::vector<TRow> Rows;
    IPXHWDBPort* Port = GetHWDBPort();
    if (Level == 0 && FMixer != nullptr && !FKey.empty() && Port != nullptr) {
        std::vector<uint32_t> IDs;
        std::vector<UnicodeString> Names;
        Port->GetKeyTerms(FKey, IDs);
        Port->GetKeyTermNames(FKey, Names);
        const size_t Count = std::min(IDs.size(), Names.size());
        Rows.reserve(Count);
        for (size_t Index = 0; Index < Count; ++Index) {
            TRow Row;
            Row.Object =
                std::make_unique<Bo_ns::TVAQEditObjectDummy>(Names[Index], static_cast<int32_t>(IDs[Index]), 0);
            Row.Feature = IDs[Index];
            List.push_back(
                Bo_ns::TListObject(static_cast<Bo_ns::IVAQEditObject*>(Row.Object.get()), IDs[Index], Names[Index]));
            Rows.push_back(std::move(Row));
        }
    }
    if (Level == 0)
        FRows.swap(Rows);
}

uint32_t TEditControllerMixerRestriction::FeatureOf(Bo_ns::IVAQEditObject* Row) const {
    for (const TRow& Each : FRows)
        if (Row != nullptr && (Each.Object.get() == Row || Each.Object->IsSame(Row)))
            return Each.Feature;
    return AnyFeature;
}

bool TEditControllerMixerRestriction::IsRestricted(uint32_t Feature, uint32_t Group) {
    return FMixer != nullptr && Feature != AnyFeature && FMixer->GetRestriction(Feature, Group);
}

UnicodeString TEditControllerMixerRestriction::GroupName(uint32_t Group) {
    IPXObject* Mixer = FMixer != nullptr ? FMixer->GetPXObject() : nullptr;
    IPXProject* Project = Mixer != nullptr ? Mixer->GetProject() : nullptr;
    IPXObject* GlobalObject = Project != nullptr ? Project->GetGlobalData() : nullptr;
    auto* Global = GlobalObject != nullptr ? dynamic_cast<IGlobalData*>(GlobalObject) : nullptr;
    IAdministration* Administration = Global != nullptr ? Global->GetAdministration() : nullptr;
    if (Administration == nullptr)
        return UnicodeString();
    if (Bo_ns::IBOBaseVector* Groups = Administration->GetAuthGroups())
        for (uint32_t Index = 0, Count = Groups->Size(); Index < Count; ++Index) {
            Bo_ns::IBlockObject* Element = Groups->GetByIndex(Index);
            uint32_t ID = 0;
            if (ItemIDOf(Element, ID) && ID == Group)
                if (auto* Edit = dynamic_cast<Bo_ns::IVAQEditObject*>(Element))
                    return Edit->GetLabel();
        }
    return Administration->GetAuthGroupName(Group);
}

UnicodeString TEditControllerMixerRestriction::GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) {
    if (Row == nullptr)
        return UnicodeString();
    if (Column == 0) {
        IPXHWDBPort* Port = GetHWDBPort();
        const UnicodeString Text = Row->GetLabel();
        return Port != nullptr ? Port->GetDisplayText(Text) : Text;
    }
    if (Column != 1)
        return UnicodeString();
    const uint32_t Feature = FeatureOf(Row);
    UnicodeString Names;
    bool First = true;
    for (uint32_t Group : ShownGroups) {
        if (!IsRestricted(Feature, Group))
            continue;
        if (!First)
            Names += u", ";
        Names += GroupName(Group);
        First = false;
    }
    return Names;
}

bool TEditControllerMixerRestriction::FirstRemoteGroup(uint32_t& Group) {
    TVAQEditControllerBase* Remote = GetRmtEC();
    if (Remote == nullptr)
        return false;
    Bo_ns::TObjectsList& Selected = Remote->GetSelectedList();
    return !Selected.empty() && ItemIDOf(ToBlockObject(&Selected[0]), Group);
}

int32_t TEditControllerMixerRestriction::GetCheckState(int32_t Row) {
    uint32_t Group = 0;
    if (!FirstRemoteGroup(Group))
        return 0;
    return IsRestricted(FeatureOf(GetObjectAt(Row)), Group) ? 2 : 0;
}

void TEditControllerMixerRestriction::OnCheckStateChanged(int32_t, int32_t State) {
    TVAQEditControllerBase* Remote = GetRmtEC();
    if (FMixer == nullptr || GetOptionFlag() != 0 || Remote == nullptr)
        return;
    const bool On = State == 2;
    Bo_ns::TObjectsList Groups;
    Remote->CopyObjectList(Remote->GetSelectedList(), Groups);
    std::vector<uint32_t> Features;
    for (const Bo_ns::TListObject& Entry : GetSelectedList()) {
        const uint32_t Feature = FeatureOf(Entry.GetEditObject());
        if (Feature != AnyFeature)
            Features.push_back(Feature);
    }
    Bo_ns::IUndoManager* Undo = GetUndoManager();
    if (Undo != nullptr)
        Undo->BeginEdit();
    bool Changed = false;
    try {
        for (const Bo_ns::TListObject& Entry : Groups) {
            uint32_t Group = 0;
            if (!ItemIDOf(ToBlockObject(&Entry), Group))
                continue;
            for (uint32_t Feature : Features)
                Changed = FMixer->SetRestriction(Feature, Group, On) || Changed;
        }
    } catch (...) {
        CloseEditStep(Undo, u"Update Mixer Restriction", false);
        throw;
    }
    CloseEditStep(Undo, u"Update Mixer Restriction", Changed);
    RefreshGUI(true);
}

} // namespace Pxd_ns
