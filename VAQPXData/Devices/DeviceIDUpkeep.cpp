// TBaseDevice: the upkeep of the ids that refer to the device (a new device number, audio ids removed, renumbered or
// updated), the queries over them, the device's lists of hidden logic ids and allowed TFT key logics, the report of
// duplicate logic provider ids and the repairs after loading older data.
#include "VAQPXData/Devices/BaseDevice.h"

#include "Platform/Format.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQData/Identifiers/ResultInfo.h"
#include "VAQData/Identifiers/ValueRegister.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Ids/APIDFilters.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Ids/PotID.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Intf/PXProjectIntf.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t IdUpkeepLogicRegister = 1;
constexpr uint32_t IdUpkeepAudioRegister = 2;
constexpr uint32_t IdUpkeepPotRegister = 3;
// The logic kind of an address no provider answers for, and that of the project's global logics.
constexpr uint8_t IdUpkeepUnprovidedKind = 31;
constexpr uint8_t IdUpkeepGlobalLogicKind = 24;
// The pot kind of the project's global pots.
constexpr int32_t IdUpkeepGlobalPotKind = 5;
// The longest file name most file systems take, in bytes.
constexpr size_t IdUpkeepMaxFileName = 255;

// The members of the project's register of the kind that are of type T, read under the register's
// shared lock; they are changed after it is released.
template <class T>
std::vector<T*> IdUpkeepCollect(IPXProject* Project, uint32_t Kind) {
    std::vector<T*> Found;
    TValueRegister* Register = ProjectValueRegister(Project, Kind);
    if (Register == nullptr)
        return Found;
    struct TLister : IValueLister {
        std::vector<T*>& Out;
        explicit TLister(std::vector<T*>& Out) : Out(Out) {}
        bool ListValue(IRegisteredValue* Value) override {
            if (auto* ID = dynamic_cast<T*>(Value))
                Out.push_back(ID);
            return true;
        }
    } Lister(Found);
    Register->List(Lister);
    return Found;
}

// One undo step on the object that holds an id, before the id changes; nothing outside an edit.
void IdUpkeepRecord(IPXProject* Project, IBlockObject* Holder, const char16_t* Caption) {
    if (Project == nullptr || Holder == nullptr)
        return;
    if (IUndoManager* Undo = Project->GetProjectUndoManager())
        Undo->SaveObject(Holder, Caption, u"", u"");
}

// The project object that holds a value: its owner, or the owner of the container it sits in.
IPXObject* IdUpkeepHolderOf(IRegisteredValue* Value) {
    IBlockObject* Owner = Value != nullptr ? Value->GetOwner() : nullptr;
    for (int Depth = 0; Owner != nullptr && Depth < 2; ++Depth, Owner = Owner->GetParent())
        if (auto* Object = dynamic_cast<IPXObject*>(Owner))
            return Object;
    return nullptr;
}

// Accepts the references whose holder is a global label.
class TGlobalLabelOfThisDevice : public IItemIDRefFilter {
public:
    bool Accept(IItemIDRefBase* Reference) override {
        IRegisteredValue* Value = Reference != nullptr ? Reference->AsRegisteredValue() : nullptr;
        IBlockObject* Owner = Value != nullptr ? Value->GetOwner() : nullptr;
        return Owner != nullptr && dynamic_cast<IGlobalLabel*>(Owner) != nullptr;
    }
};

// The device's label reduced to the ASCII letters and digits.
std::string IdUpkeepFileLabel(const UnicodeString& Label) {
    std::string Kept;
    for (char16_t Unit : std::u16string_view(Label.c_str(), Label.size()))
        if ((Unit >= u'A' && Unit <= u'Z') || (Unit >= u'a' && Unit <= u'z') || (Unit >= u'0' && Unit <= u'9'))
            Kept.push_back(static_cast<char>(Unit));
    return Kept;
}

} // namespace

// ---- the guard of "SendLogicControl"

void TBaseDevice::SendLogicControlBeforeChange(IVAQProperty*, const TVAQPropertyData& OldValue,
                                               const TVAQPropertyData& NewValue, int32_t Event) {
    if (Event != tevBeforeChange || NewValue.AsUInt32() == 0)
        return;
    // A project with more senders than it allows has a negative count: no further one then.
    IPXProject* Project = GetProject();
    if (Project == nullptr || Project->GetFreeLogicSenders() > 0)
        return;
    const_cast<TVAQPropertyData&>(NewValue).Assign(OldValue, true);
}

// ---- a new device number

void TBaseDevice::PrepareDeviceNumberChange(uint8_t Number) {
    FKeptLogicIDs = std::make_unique<std::unordered_set<const void*>>();
    if (Number == 0)
        return;
    for (TLogicID* ID : IdUpkeepCollect<TLogicID>(GetProject(), IdUpkeepLogicRegister))
        if (ID->GetDeviceNumber() == Number && ID->GetKind() == IdUpkeepUnprovidedKind)
            FKeptLogicIDs->insert(static_cast<const void*>(ID));
}

void TBaseDevice::ChangeDeviceNumber(uint8_t OldNumber, uint8_t NewNumber) {
    // The kept set lives to the end of this change, however it ends.
    struct TKeptRelease {
        std::unique_ptr<std::unordered_set<const void*>>& Kept;
        ~TKeptRelease() { Kept.reset(); }
    } Release{FKeptLogicIDs};
    IPXProject* Project = GetProject();
    if (Project != nullptr)
        if (IExtraData* Extra = Project->GetProjectExtraData())
            Extra->SetNewDeviceNumber(NewNumber);
    FAPIDRegister.UpdateDeviceID(NewNumber);
    // Device number 0 names no device: ids without one stay as they are.
    if (OldNumber == 0)
        return;
    for (TAudioID* ID : IdUpkeepCollect<TAudioID>(Project, IdUpkeepAudioRegister))
        if (ID->GetValue() != 0 && ID->GetDeviceID() == OldNumber)
            ID->SetDeviceID(NewNumber);
    for (TLogicID* ID : IdUpkeepCollect<TLogicID>(Project, IdUpkeepLogicRegister)) {
        if (ID->GetDeviceNumber() != OldNumber)
            continue;
        if (FKeptLogicIDs != nullptr && FKeptLogicIDs->count(static_cast<const void*>(ID)) != 0)
            continue;
        IdUpkeepRecord(Project, ID->GetParent(), u"Change Device Number");
        ID->SetDeviceNumber(NewNumber);
    }
    for (TPotID* ID : IdUpkeepCollect<TPotID>(Project, IdUpkeepPotRegister)) {
        if (ID->GetDeviceID() != OldNumber)
            continue;
        IdUpkeepRecord(Project, ID->GetParent(), u"Change Device Number");
        ID->SetDeviceID(NewNumber);
    }
}

// ---- audio ids

void TBaseDevice::RemoveAudioID(TAudioID& Removed) {
    IPXProject* Project = GetProject();
    const uint32_t RemovedValue = Removed.GetValue();
    std::vector<TAudioID*> Clear;
    bool ClearRemoved = false;
    for (TAudioID* ID : IdUpkeepCollect<TAudioID>(Project, IdUpkeepAudioRegister)) {
        if (ID->GetSourceObject() == nullptr || !TAudioID::IsSameSource(Removed, *ID))
            continue;
        const bool Take = ID->GetValue() != 0 || ID->GetFormat() != 0 || ID->GetValue() == RemovedValue;
        if (!Take)
            continue;
        // The removed id itself goes last: the others are compared with it first.
        if (ID == &Removed)
            ClearRemoved = true;
        else
            Clear.push_back(ID);
    }
    if (ClearRemoved)
        Clear.push_back(&Removed);
    for (TAudioID* ID : Clear) {
        IdUpkeepRecord(Project, ID->GetParent(), u"Remove AudioID");
        ID->ClearValue();
    }
}

void TBaseDevice::RenumberAudioIDs(IAudioIDProvider* Provider, uint32_t Count) {
    if (Provider == nullptr || Count == 0)
        return;
    IPXProject* Project = GetProject();
    const uint32_t First = Provider->GetAddr();
    const uint32_t Last = First + Count - 1;
    const uint8_t Device = GetDeviceID();
    // Only an address inside the range's span (its size, at least the six channels of the widest
    // channel format) can name the range: the provider of any other is not looked for.
    const uint32_t SpanEnd = First + std::max<uint32_t>(Provider->GetSize(), 6);
    const bool Output = Provider->IsOutput();
    std::vector<TAudioID*> Cleared;
    std::vector<TAudioID*> Moved;
    for (TAudioID* ID : IdUpkeepCollect<TAudioID>(Project, IdUpkeepAudioRegister)) {
        const uint32_t Number = ID->GetAddr();
        if (ID->GetValue() == 0 || ID->GetDeviceID() != Device || Number < First || Number >= SpanEnd ||
            ID->IsOutput() != Output || ID->GetProvider() != Provider)
            continue;
        if (Number >= First && Number <= Last)
            Cleared.push_back(ID);
        else if (Number > Last)
            Moved.push_back(ID);
    }
    for (TAudioID* ID : Cleared) {
        IdUpkeepRecord(Project, ID->GetParent(), u"Renumber AudioID");
        ID->ClearValue();
    }
    for (TAudioID* ID : Moved) {
        IdUpkeepRecord(Project, ID->GetParent(), u"Renumber AudioID");
        ID->SetAddr(ID->GetAddr() - Count);
    }
}

void TBaseDevice::UpdateAudioID(TAudioID& Old, TAudioID& New) {
    if (Old.GetValue() == New.GetValue())
        return;
    IPXProject* Project = GetProject();
    struct TChange {
        TAudioID* ID;
        bool Stereo;
        uint32_t SubChannel;
    };
    std::vector<TChange> Changes;
    bool ChangeOld = false;
    for (TAudioID* ID : IdUpkeepCollect<TAudioID>(Project, IdUpkeepAudioRegister)) {
        if (!TAudioID::IsSameChannel(*ID, Old))
            continue;
        if (ID == &Old)
            ChangeOld = true;
        else
            Changes.push_back({ID, ID->GetFormat() == 1, ID->GetSubChannel()});
    }
    // The old id itself changes last: the others are compared with it first.
    if (ChangeOld)
        Changes.push_back({&Old, Old.GetFormat() == 1, Old.GetSubChannel()});
    for (const TChange& Change : Changes) {
        IdUpkeepRecord(Project, Change.ID->GetParent(), u"Update AudioID");
        Change.ID->AssignValue(New);
        // A reference to one channel of a two-channel source stays on its channel; a new id of one
        // channel leaves it as assigned.
        if (Change.Stereo && Change.ID->GetFormat() != 0)
            Change.ID->SetSubChannel(Change.SubChannel);
    }
}

void TBaseDevice::ResetItemIDs() {
    if (FItemIDProvider != nullptr)
        FItemIDProvider->ResetToSpecial();
    InitNewDevice();
}

// ---- queries over the ids

uint32_t TBaseDevice::GetHighestUsedNumber(bool FromGlobalObjects) {
    IPXProject* Project = GetProject();
    const uint8_t Device = GetDeviceID();
    uint32_t Highest = 0;
    if (FromGlobalObjects) {
        IPXObject* Node = Project != nullptr ? Project->GetGlobalData() : nullptr;
        auto* Global = Node != nullptr ? dynamic_cast<IGlobalData*>(Node) : nullptr;
        IBOBaseVector* Logics = Global != nullptr ? Global->GetGlobalLogics() : nullptr;
        for (uint32_t Index = 0, Count = Logics != nullptr ? Logics->Size() : 0; Index < Count; ++Index) {
            IBlockObject* Element = Logics->GetByIndex(Index);
            auto* Object = Element != nullptr ? dynamic_cast<IPXObject*>(Element) : nullptr;
            TLogicID* Source = Object != nullptr ? TLogicID::GetLogicIDProperty(Object, u"Source") : nullptr;
            if (Source != nullptr && Source->IsAssigned() && Source->GetDeviceNumber() == Device)
                Highest = std::max(Highest, Element->GetID());
        }
        return Highest;
    }
    // Global logics carry no device number: an id belongs to the device that holds it.
    for (TLogicID* ID : IdUpkeepCollect<TLogicID>(Project, IdUpkeepLogicRegister))
        if (ID->IsAssigned() && ID->FindOwnerDevice() == static_cast<IBaseDevice*>(this) &&
            ID->GetKind() == IdUpkeepGlobalLogicKind)
            Highest = std::max<uint32_t>(Highest, ID->GetAddress());
    return Highest;
}

bool TBaseDevice::HasForeignReferences(bool Incoming) {
    IPXProject* Project = GetProject();
    const uint8_t Device = GetDeviceID();
    IBaseDevice* Self = this;
    // An id counts when nothing holds it, or its holder belongs to this project; one held in another
    // project (a copy on its way in) is passed over. The device of an id is its holder's.
    auto Considered = [Project](IRegisteredValue* Value, IBaseDevice*& Holder) {
        IPXObject* Object = IdUpkeepHolderOf(Value);
        Holder = Object != nullptr ? Object->GetDevice() : nullptr;
        if (Holder == nullptr && Object != nullptr)
            Holder = dynamic_cast<IBaseDevice*>(Object);
        return Object == nullptr || Object->GetProject() == Project;
    };
    auto Refers = [&](uint8_t Target, IBaseDevice* Holder) {
        if (Incoming)
            return Holder != Self && Target == Device;
        return Holder == Self && Target != 0 && Target != Device;
    };
    for (TLogicID* ID : IdUpkeepCollect<TLogicID>(Project, IdUpkeepLogicRegister)) {
        IBaseDevice* Holder = nullptr;
        if (ID->IsAssigned() && Considered(ID, Holder) && Refers(ID->GetDeviceNumber(), Holder))
            return true;
    }
    for (TAudioID* ID : IdUpkeepCollect<TAudioID>(Project, IdUpkeepAudioRegister)) {
        IBaseDevice* Holder = nullptr;
        if (ID->GetValue() != 0 && Considered(ID, Holder) && Refers(ID->GetDeviceID(), Holder))
            return true;
    }
    for (TPotID* ID : IdUpkeepCollect<TPotID>(Project, IdUpkeepPotRegister)) {
        IBaseDevice* Holder = nullptr;
        if (ID->GetValue() == 0 || !Considered(ID, Holder))
            continue;
        if (Incoming ? Holder != Self && ID->GetDeviceID() == Device
                     : Holder == Self && ID->GetKind() == IdUpkeepGlobalPotKind)
            return true;
    }
    return false;
}

int32_t TBaseDevice::CountGlobalLabels() {
    if (FItemIDProvider == nullptr)
        return 0;
    TValueRegister Labels;
    TGlobalLabelOfThisDevice Filter;
    FItemIDProvider->ListReferences(&Labels, &Filter);
    return static_cast<int32_t>(Labels.size());
}

// ---- the wizard's lists of logic ids

bool TBaseDevice::IsLogicIDVisible(uint32_t ID) {
    TListObject Entry;
    return !FHiddenLogicIDs.FindByTag(ID, Entry);
}

bool TBaseDevice::IsTFTKeyLogicAllowed(uint32_t A, uint32_t B) {
    return FAllowedTFTKeyLogics.empty() || FAllowedTFTKeyLogics.IndexOfIDAndTag(A, B) >= 0;
}

void TBaseDevice::RebuildWizardLogicLists() {
    FHiddenLogicIDs.Clear();
    FAllowedTFTKeyLogics.Clear();
    if (GetWizType() == 0)
        return;
    IPXHWDBPort* Port = GetHWDBPort();
    if (Port == nullptr)
        return;
    // Each key term is an entry with the term as id and as tag.
    auto Fill = [Port](std::u16string_view ListName, TObjectsList& List) {
        std::vector<uint32_t> Terms;
        if (!Port->GetKeyTerms(ListName, Terms))
            return;
        for (uint32_t Term : Terms)
            List.push_back(TListObject(Term, UnicodeString(), Term));
    };
    Fill(u"WIZARD_NANB_HIDE_LOGICIDS", FHiddenLogicIDs);
    Fill(u"WIZARD_NANB_ALLOW_TFTKEYLOGICS", FAllowedTFTKeyLogics);
}

// ---- the report of duplicate logic provider ids

int32_t TBaseDevice::WriteLogicDeduplicateFile(bool Fix, UnicodeString* OutPath) {
    if (OutPath != nullptr)
        *OutPath = UnicodeString();
    IPXProject* Project = GetProject();
    const UnicodeString ProjectFile = Project != nullptr ? Project->GetProjectFileName() : UnicodeString();
    // A project that was never saved has no folder: the report is not written anywhere else (nor
    // below the working folder for a file name without a full path).
    const std::filesystem::path Folder = std::filesystem::path(ProjectFile.ToUtf8()).parent_path();
    TLogicProviderIDs* Registry = GetLogicProviderIDs();
    if (ProjectFile.empty() || !Folder.is_absolute() || Registry == nullptr)
        return 0;
    std::string Label = IdUpkeepFileLabel(GetName());
    const std::string Prefix = "LOGIC_DEDUPLICATE_";
    const std::string Suffix = ".txt";
    if (Prefix.size() + Label.size() + Suffix.size() > IdUpkeepMaxFileName)
        Label.resize(IdUpkeepMaxFileName - Prefix.size() - Suffix.size());
    const std::filesystem::path File = Folder / (Prefix + Label + Suffix);
    const UnicodeString Path = UnicodeString::FromUtf8(File.string());
    if (OutPath != nullptr)
        *OutPath = Path;
    return Registry->ListDoubleLogics(Fix, Path);
}

// ---- repairs after loading

void TBaseDevice::CorrectLogicBaseAddresses() {
    const int32_t Result = CompressLogicIDs(false);
    if (Result == 0)
        return;
    IPXProject* Project = GetProject();
    TVAQResultInfos* Results = Project != nullptr ? Project->GetResultInfoList() : nullptr;
    IVAQResultInfo* Message = Results != nullptr ? Results->AppendMessage() : nullptr;
    if (Message == nullptr)
        return;
    if (Result > 0)
        Message->SetMessage(3, Platform::Format(u"Corrected %d logic base address(es) in device %s  (see Ticket #2948)",
                                                Result, GetName()));
    else
        Message->SetMessage(3, Platform::Format(u"Logic address correction failed in device %s. Please contact VAQ "
                                                u"Support. (see Ticket #2947)",
                                                GetName()));
}

void TBaseDevice::RemoveInvalidOutputRoutings() {
    auto* Audio = FAudio != nullptr ? dynamic_cast<IAudio*>(FAudio) : nullptr;
    IBOBaseVector* Routings = Audio != nullptr ? Audio->GetOutputRoutings() : nullptr;
    if (Routings == nullptr)
        return;
    TListPhysOutputs Outputs;
    FAPIDRegister.Filter(Outputs);
    const UnicodeString Name = GetName();
    UnicodeString Report;
    int32_t Removed = 0;
    for (uint32_t Index = 0; Index < Routings->Size();) {
        IBlockObject* Element = Routings->GetByIndex(Index);
        auto* Routing = Element != nullptr ? dynamic_cast<IOutputRouting*>(Element) : nullptr;
        IAudioID* Source = Routing != nullptr ? Routing->GetRoutingSource() : nullptr;
        const uint32_t Value = Source != nullptr ? Source->GetAudioIDValue() : 0;
        TAddrFindInRange InRange(Value & AudioIDBits::AddrMask);
        const bool Kept = std::any_of(Outputs.GetList().begin(), Outputs.GetList().end(),
                                      [&InRange](IAudioIDProvider* Provider) { return InRange.Test(Provider); });
        if (Kept || Element == nullptr) {
            ++Index;
            continue;
        }
        Report += Platform::Format(
            u"Device %s Removing OutputRouting with ID %08x - no CardIO AudioID registration found\n", Name, Value);
        Routings->Delete(Element);
        ++Removed;
    }
    if (Removed == 0)
        return;
    Report += Platform::Format(u"Device %s Removed %d invalid OutputRoutings", Name, Removed);
    if (IPXProject* Project = GetProject())
        Project->AddHistoryMessage(Report, true);
}

} // namespace Pxd_ns
