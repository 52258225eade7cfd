// TItemID: resolution, assignment, text forms, validation and repair of a single item id.
#include "VAQData/Identifiers/ItemID.h"

#include "VAQData/Core/ObjectList.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemRegisterIntf.h"
#include "VAQData/Identifiers/ResultInfo.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <atomic>

namespace Bo_ns {

namespace {
std::atomic<IItemIDAppLink*> AppLink{nullptr};
} // namespace

void SetItemIDAppLink(IItemIDAppLink* Link) noexcept {
    AppLink.store(Link);
}
IItemIDAppLink* GetItemIDAppLink() noexcept {
    return AppLink.load();
}

TItemID::TItemID(IBlockObject* Parent, IItemRegister* Register, IVAQClass* Scope, IVAQItemIDDef* Definition)
    : TItemIDRefBase(Parent, Register, Scope, Definition) {
    SetClassInfo(&ClassID_TItemID);
    Notify(iccChanged);
}

TItemID::TItemID(IBlockObject* Parent, TVAQClassInfo* ClassInfo) : TItemIDRefBase(Parent, ClassInfo) {
    const TVAQPropertyData& Initial = GetClassInfo()->GetParams().Get(irpInitial);
    switch (Initial.GetKind()) {
    case pdkInt16:
    case pdkInt32:
    case pdkUInt32:
        SetValueNotify(Initial.AsUInt32());
        break;
    case pdkInt8:
        SetValueNotify(static_cast<uint32_t>(static_cast<int32_t>(Initial.AsInt8())));
        break;
    case pdkUInt8:
        SetValueNotify(Initial.AsUInt8());
        break;
    case pdkUInt16:
        SetValueNotify(Initial.AsUInt16());
        break;
    case pdkObject:
        Assign(Initial.AsObject());
        break;
    default:
        SetValueNotify(FSchema->DefaultID);
        break;
    }
}

TItemID::~TItemID() = default;

IVAQClass* TItemID::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    return new TItemID(Parent, ClassInfo);
}

IItemIDProvider* TItemID::GetProvider(uint32_t) {
    if (FItemRegister == nullptr)
        return nullptr;
    if (IItemIDProvider* Cached = FItemRegister->GetCachedProvider(this))
        return Cached;
    const unsigned Value = FValue;
    return FItemRegister->FindProviderID(FSchema, this, &Value);
}

bool TItemID::Assign(IVAQClass* Source) {
    if (Source == nullptr)
        return false;
    if (auto* Other = dynamic_cast<TItemID*>(Source))
        return SetValueNotify(Other->GetValue());
    if (auto* Provider = dynamic_cast<IItemIDProvider*>(Source))
        return SetValueNotify(Provider->GetID());
    if (auto* Text = dynamic_cast<TBVarString2*>(Source)) {
        const UnicodeString Value = Text->GetString();
        return !Value.empty() && AssignText(Value);
    }
    return false;
}

bool TItemID::AssignText(const UnicodeString& Text) {
    uint32_t Number = UNDEFINED_NUMBER;
    if (!ParseHexNumText(Text, Number))
        Number = UNDEFINED_NUMBER;
    const bool Accepted = Number != UNDEFINED_NUMBER && (Number == FSchema->DefaultID || Number == FSchema->SpecialID ||
                                                         (Number >= FSchema->MinID && Number <= FSchema->MaxID));
    if (Accepted)
        return SetValueNotify(Number);
    uint32_t Parsed = 0;
    IItemIDAppLink* Link = GetItemIDAppLink();
    if (Link != nullptr && Link->EvaluateText(GetParent(), Text, Parsed))
        return SetValueNotify(Parsed);
    return SetValueNotify(FSchema->DefaultID);
}

UnicodeString TItemID::GetText(bool Flag) {
    IItemIDProvider* Provider = GetProvider();
    const UnicodeString ProviderText =
        Provider != nullptr ? Provider->GetName(GetParent()) : UnicodeString(u"(invalid)");
    if (!Flag)
        return ProviderText;
    const uint8_t Kind = FSchema->Converter != nullptr ? FSchema->Converter->GetStorageKind(nullptr, GetParent()) : 0;
    switch (Kind) {
    case 1:
        return Platform::Format(u"(0x%02x) %s", FValue, ProviderText);
    case 2:
        return Platform::Format(u"(0x%04x) %s", FValue, ProviderText);
    default:
        return Platform::Format(u"(0x%08x) %s", FValue, ProviderText);
    }
}

void TItemID::Clear() {
    const TObjectIDFilter* Filter = FDefinition->GetFilter();
    FValue = Filter != nullptr ? Filter->GetDefaultID(this) : FSchema->DefaultID;
}

int32_t TItemID::Validate() {
    IItemIDProvider* Provider = GetProvider();
    if (Provider == nullptr)
        return ivcNoProvider;
    const TObjectIDFilter* Filter = FDefinition->GetFilter();
    if (Filter == nullptr)
        return ivcValid;
    TIDFilterResult Result;
    Result.Status = 1;
    if (Filter->Accept(GetParent(), Provider, FSchema, &Result))
        return ivcValid;
    return Result.Status == 1 ? ivcNotAccepted : Result.Status;
}

void TItemID::Report(TVAQResultInfo* Result, const UnicodeString& Text) {
    if (Result == nullptr)
        return;
    Result->SetMessage(risWarning, Text);
    VAQLog(ItemIDFixLogCode, u"%s", Result->GetText(nullptr));
}

int32_t TItemID::Fix(TVAQResultInfo* Result, int32_t Code) {
    if (Code == 0)
        Code = Validate();
    switch (Code) {
    case ivcChooseValue: {
        TObjectsList Providers;
        if (FItemRegister != nullptr)
            FItemRegister->ListProviderIDs(FSchema, &Providers);
        bool Taken = false;
        for (const TListObject& Entry : Providers) {
            IItemIDProvider* Provider = Entry.GetObject<IItemIDProvider>();
            if (Provider == nullptr || Provider->GetID() == FSchema->DefaultID)
                continue;
            SetValueNotify(Provider->GetID());
            Report(Result, Platform::Format(u"Valid %s Value auto-selected", FSchema->Name));
            Taken = true;
        }
        return Taken ? 1 : 0;
    }
    case ivcNotAllowed: {
        if (Result != nullptr) {
            IItemIDAppLink* Link = GetItemIDAppLink();
            if (Link == nullptr || Link->GetModeValue() >= 0)
                Result->SetMessage(
                    risWarning,
                    Platform::Format(u"VAQ: %s 0x%08x is not allowed here. (Cleared silently)", FSchema->Name, FValue));
            VAQLog(ItemIDFixLogCode, u"%s", Result->GetText(nullptr));
        }
        ResetToDefault();
        return 2;
    }
    case ivcNotAccepted:
        if (IItemIDProvider* Provider = GetProvider())
            Report(Result,
                   Platform::Format(u"%s is not (longer) allowed here. (Cleared)", Provider->GetName(GetParent())));
        ResetToDefault();
        return 1;
    case ivcNoProvider:
        Report(Result, Platform::Format(u"%s 0x%08x does not (longer) exist. (Cleared)", FSchema->Name, FValue));
        ResetToDefault();
        return 1;
    default:
        return 0;
    }
}

bool TItemID::FillUID(IUID* UID) {
    IBlockObject* Owner = GetParent();
    return UID != nullptr && Owner != nullptr && Owner->GetUID(UID);
}

bool TItemID::GetUID(IUID* UID) {
    IBlockObject* Owner = GetParent();
    return Owner != nullptr && Owner->GetUID(UID);
}

UnicodeString TItemID::GetDescription() {
    IItemIDProvider* Provider = GetProvider();
    if (Provider == nullptr)
        return u"Unknown";
    const TObjectIDSchema* Schema = Provider->GetSchema();
    return Platform::Format(u"%s %s", Schema != nullptr ? Schema->Name : u"", Provider->GetName(GetParent()));
}

} // namespace Bo_ns
