// The I/O unit after a change of the hardware database's version and after loading: the rebuild from its part, the
// default label, the notes of its active modes, the mode switch passed to a linked partner, the mode and option
// changes that XML-defined controls ask for, and the removal of channels no provider covers.
#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Core/HWPartInfoIntf.h"
#include "HWDB/Expr/StringParser.h"
#include "Shared/Services/VAQApp.h"
#include "Shared/Services/VAQStringParser.h"
#include "VAQData/Identifiers/ResultInfo.h"
#include "VAQData/Identifiers/UID.h"
#include "VAQPXData/IO/IOChannel.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQUtil/VAQProgress.h"

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t UpdatePartWithoutSignal0 = 8568;
constexpr uint32_t UpdatePartMaxLevels = 2661;
constexpr uint32_t UpdatePartUncovered = 6383;
constexpr int32_t ModeNoteKind = 1;

// The in-init flag for the length of a scope, cleared again on every way out.
class TUnitInInitScope {
public:
    explicit TUnitInInitScope(uint8_t& Flag) noexcept : FFlag(Flag) { ++FFlag; }
    ~TUnitInInitScope() {
        if (FFlag != 0)
            --FFlag;
    }
    TUnitInInitScope(const TUnitInInitScope&) = delete;
    TUnitInInitScope& operator=(const TUnitInInitScope&) = delete;

private:
    uint8_t& FFlag;
};

// A mode note's name with its variables expanded against the unit, by the string-parser service when the
// process has one.
UnicodeString ExpandModeNote(TIOUnit& Unit, const UnicodeString& Text) {
    IVAQClass* Context = static_cast<TPXObject*>(&Unit);
    if (Vaqapp::IVAQApp* App = GetProcessVAQApp())
        if (auto* Parser = dynamic_cast<Vaqsvc_parser::IVAQStringParser*>(
                App->QueryService(&Vaqsvc_parser::IVAQStringParser::ServiceID, false)))
            return Parser->ExpandVariables(Context, Text, UnicodeString(), 0);
    return Hwinfo_ns::TStringParser::ExpandVariables(Context, Text);
}

} // namespace

// ---- database update

bool TIOUnit::BeforeHWInfoUpdate(int32_t OldVersion, int32_t NewVersion) {
    const TPreviousUnit Previous{FTypeID, FModeBits, 0xFFFFFFFF};
    TUnitInInitScope InInit(FInInit);
    // A sub-unit is rebuilt by its parent.
    if (FChildId != 0)
        return false;
    Hwinfo_ns::IHWInfo* Part = GetPartInfo();
    if (Part == nullptr)
        return false;
    RunStep(u"LimitModeBits");
    LimitModeBits(Part);
    RunStep(u"InitDefaultLabel");
    InitDefaultLabel();
    RunStep(u"RefreshXMLClass");
    if (ReloadXMLClass(false))
        InitXMLProperties(true);
    RunStep(u"InitProperties");
    InitProperties(Previous.TypeID, Previous.ModeBits);
    RunStep(u"Progress");
    Vaqinfo_ns::OPMSetTaskText(GetName(true));
    RunStep(u"SaveLogicLabels");
    SaveLogicLabels(Part);
    RunStep(u"UpdateEncoders");
    UpdateEncoders(Part, 0);
    RunStep(u"InitKeys");
    InitKeys();
    for (int Pass = 0; Pass < 2; ++Pass) {
        RunStep(u"InitInterfaces");
        InitInterfaces();
        RunStep(u"InitSubUnits");
        InitSubUnits(Part);
        RunStep(u"InitComponents");
        InitComponents(Part);
        RunStep(u"InitRelatedParts");
        InitRelatedParts(Part, Previous.TypeID, Previous.ModeBits);
    }
    if (SignalLayoutChecksum(GetSignalLayoutText()) != FSignalChecksum) {
        RunStep(u"InitAudio");
        InitAudio(Part, Previous.TypeID, Previous.ModeBits);
    }
    RunStep(u"InitLogic");
    InitLogic(Part, Previous.TypeID);
    RunStep(u"ReconnectAfterInit");
    ReconnectAfterInit();
    RunStep(u"PartTypeSpecials");
    if (FTypeID == UpdatePartWithoutSignal0) {
        Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
        auto* Record = Hwinfo_ns::AsPartInfo(Part);
        if (Record != nullptr && Queries.GetSignal(Part, 0, 1) == nullptr && FModeBits < 2)
            FModeBits = Record->GetDefaultModeFctBlockBits();
    } else if (FTypeID == UpdatePartMaxLevels) {
        InitMaxLevels();
    } else if (FTypeID == UpdatePartUncovered) {
        RemoveUncoveredChannels();
    }
    RunStep(u"HWInfoUpdateChilds");
    HWInfoUpdateChilds(OldVersion, NewVersion);
    RunStep(u"AddModeMessages");
    AddModeMessages(static_cast<uint32_t>(NewVersion), static_cast<uint32_t>(OldVersion), 1);
    return true;
}

// ---- after loading

void TIOUnit::AfterReadHook(TBlockFilter* Filter) {
    TPXXMLObject::AfterReadHook(Filter);
    AfterLoad();
}

void TIOUnit::AfterLoad() {
    ReapplyXMLClass();
    // The interface map and states, as the interfaces of the part in the unit's mode give them.
    InitInterfaceStates(u"IOU_AFTRLDG_L");
    if (FTypeID == UpdatePartUncovered)
        RemoveUncoveredChannels();
    EnterRegister();
    if (IBaseDevice* Device = GetDevice()) {
        const int32_t State = Device->GetFittingState();
        if (State == 3 || State == 4)
            Device->ResetFittingState();
    }
    StoreSignalLayoutCRC();
}

// ---- default label

void TIOUnit::InitDefaultLabel() {
    if (!GetOwnLabel().GetText().IsEmpty())
        return;
    auto* Part = Hwinfo_ns::AsPartInfo(GetPartInfo());
    if (Part == nullptr)
        return;
    UnicodeString Label = Part->GetName();
    uint32_t Count = 0;
    uint32_t Ordinal = 0;
    if (IBaseDevice* Device = GetDevice())
        Ordinal = Device->GetPartOrdinal(this, Count);
    if (!Label.IsEmpty() && Count != 0)
        Label += Platform::Format(u"-%d", static_cast<int32_t>(Ordinal));
    GetOwnLabel().SetText(Label);
}

// ---- mode notes

uint32_t TIOUnit::ListModeMessages(uint32_t A, uint32_t B, uint32_t Flag, TObjectsList* List) {
    if (IsTemplateID(GetID()))
        return 0;
    Hwinfo_ns::IHWInfo* Part = GetPartInfo();
    if (Part == nullptr)
        return 0;
    Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
    uint32_t Count = 0;
    for (int32_t Bit = 0; Bit < 32; ++Bit) {
        if ((FModeBits & (1u << Bit)) == 0)
            continue;
        auto* Provider = dynamic_cast<Hwinfo_ns::IHWDBMessageProvider*>(Queries.GetFctBlock(Part, Bit));
        if (Provider == nullptr)
            continue;
        TObjectsList Notes(nullptr, u"IOU_MODEMSGS_L");
        Provider->ListChangeMessages(A, B, Flag, &Notes);
        for (const TListObject& Note : Notes) {
            ++Count;
            if (List != nullptr)
                List->push_back(TListObject(GetID(), ExpandModeNote(*this, Note.name), Note.tag));
        }
    }
    return Count;
}

void TIOUnit::AddModeMessages(uint32_t A, uint32_t B, uint32_t Flag) {
    TObjectsList Notes(nullptr, u"IOU_ADDMODEMSGS_L");
    if (ListModeMessages(A, B, Flag, &Notes) == 0)
        return;
    IPXProject* Project = GetProject();
    TVAQResultInfos* Results = Project != nullptr ? Project->GetResultInfoList() : nullptr;
    if (Results == nullptr)
        return;
    TUID Path;
    GetUID(&Path);
    for (const TListObject& Note : Notes) {
        IVAQResultInfo* Message = Results->AppendMessage();
        if (Message == nullptr)
            continue;
        Message->SetDataOpType(ModeNoteKind);
        Message->SetMessage(static_cast<uint8_t>(Note.tag), Note.name);
        Message->SetUID(&Path);
    }
}

// ---- the mode switch of a linked partner

void TIOUnit::DeviceLinkModeSwitch(const TPreviousUnit& Previous) {
    Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
    TObjectsList Types(nullptr, u"DevLink_PartTypesModeSwitch");
    Queries.KeyTerms(u"DEVICELINK_PARTTYPES_MODESWITCH", &Types);
    bool Listed = false;
    for (const TListObject& Entry : Types)
        if ((Entry.id != 0
                 ? Entry.id
                 : static_cast<uint32_t>(::StrToIntDef(std::u16string_view(Entry.name.Trim()), -1))) == FTypeID) {
            Listed = true;
            break;
        }
    IUnitProjectServices* Services = GetUnitProjectServices();
    if (!Listed || Services == nullptr)
        return;
    IDeviceLink* Link = Services->FindUnitDeviceLink(this);
    if (Link == nullptr)
        return;
    IIOUnit* Partner = Services->GetDeviceLinkPartner(Link, this);
    if (Partner == nullptr)
        return;
    const uint32_t PartnerType = Partner->GetPartNumber();
    if (PartnerType != FTypeID && PartnerType == Previous.TypeID) {
        // The partner no longer matches this unit.
        Services->RemoveDeviceLink(Link);
        return;
    }
    const int32_t LinkType = Link->GetLinkType();
    if (LinkType == 2) {
        const bool ThisIsSource = Link->GetLinkEndUnit(false) == static_cast<IIOUnit*>(this);
        const int32_t Source = Link->GetLinkEndValue(false);
        const int32_t Target = Link->GetLinkEndValue(true);
        if (Source != Target)
            Link->SetLinkEndValue(ThisIsSource, ThisIsSource ? Source : Target);
    } else if (LinkType == 3 && PartnerType == FTypeID) {
        Partner->SetModeBits(FModeBits, Previous.Extra);
    }
}

// ---- XML-defined controls and options

bool TIOUnit::OnXMLAction(int32_t Kind, const UnicodeString& Data, const TXMLControl& Control) {
    if (Kind != 2)
        return false;
    const uint32_t Shifted = Control.BitPosition < 32 ? Control.Value << Control.BitPosition : 0;
    if (Data.Pos(u"MODEBITSCHANGE") > 0) {
        SetModeBits(Shifted, Control.Mask);
        return true;
    }
    if (Data.Pos(u"OPTIONSCHANGE") > 0) {
        SetOptions(static_cast<uint8_t>(Shifted), static_cast<uint8_t>(Control.Mask));
        return true;
    }
    return false;
}

bool TIOUnit::SetOptions(uint8_t Bits, uint8_t Mask) {
    const auto New = static_cast<uint8_t>((FOptions & ~Mask) | Bits);
    if (New == FOptions)
        return false;
    FOptions = New;
    UpdateProperties();
    return true;
}

// ---- channels no provider covers

void TIOUnit::RemoveUncoveredChannels() {
    for (uint32_t Index = 0; Index < FChannels.Size();) {
        TIOChannel* Channel = GetChannelAt(Index);
        if (Channel != nullptr && !Channel->IsCoveredByUnit())
            DeleteChannel(Index);
        else
            ++Index;
    }
}

} // namespace Pxd_ns
