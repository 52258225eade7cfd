// TItemIDBits: provider lookup per bit, bit operations, text forms, validation and repair of a bit set of item ids.
#include "VAQData/Identifiers/ItemIDBits.h"

#include "Platform/Exception.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemRegisterIntf.h"
#include "VAQData/Identifiers/ResultInfo.h"
#include "VAQData/Values/BVarString2.h"

namespace Bo_ns {

namespace {

constexpr uint32_t Mask(uint32_t Index) noexcept {
    return 1u << (Index % 32u);
}

uint32_t FirstIDOf(IVAQItemIDDef* Definition) {
    const auto* Bits = dynamic_cast<const IVAQItemIDBitsDef*>(Definition);
    if (Bits == nullptr)
        throw Platform::Exception(u"TItemIDBits: a bit set needs a bit-set definition");
    return Bits->GetFirstID();
}

} // namespace

TVAQItemIDBitsDef::TVAQItemIDBitsDef(const TObjectIDSchema* Schema, const TObjectIDFilter* Filter, uint32_t FirstID,
                                     uint32_t Flags) noexcept
    : TBaseVAQDataTypeDef(&ClassID_TItemIDBits, dtkObject),
      FSchema(Schema),
      FFilter(Filter),
      FFirstID(FirstID),
      FFlags(Flags) {}

TVAQItemIDBitsDef::~TVAQItemIDBitsDef() = default;

TItemIDBits::TItemIDBits(IBlockObject* Parent, TVAQClassInfo* ClassInfo)
    : TItemIDRefBase(Parent, ClassInfo), FFirstID(FirstIDOf(FDefinition)) {
    SetValueNotify(0);
}

TItemIDBits::~TItemIDBits() = default;

IVAQClass* TItemIDBits::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    return new TItemIDBits(Parent, ClassInfo);
}

uint32_t TItemIDBits::GetUsableBits() const {
    const uint32_t Bits = 8 * GetStoredSize(nullptr);
    return Bits < 32 ? Bits : 32;
}

bool TItemIDBits::BitOfID(uint32_t ID, uint32_t& Bit) const {
    if (ID < FFirstID || ID - FFirstID >= GetUsableBits())
        return false;
    Bit = ID - FFirstID;
    return true;
}

IItemIDProvider* TItemIDBits::GetProvider(uint32_t Index) {
    if (FItemRegister == nullptr)
        return nullptr;
    const unsigned ID = FFirstID + Index % 32u;
    return FItemRegister->FindProviderID(FSchema, this, &ID);
}

bool TItemIDBits::IsBitSet(uint32_t Index) const {
    return (FValue & Mask(Index)) != 0;
}

bool TItemIDBits::SetBit(uint32_t Index) {
    return SetValueNotify(FValue | Mask(Index));
}

bool TItemIDBits::ClearBit(uint32_t Index) {
    return SetValueNotify(FValue & ~Mask(Index));
}

bool TItemIDBits::MoveBit(uint32_t From, uint32_t To) {
    const bool State = IsBitSet(From);
    uint32_t Number = FValue & ~(Mask(From) | Mask(To));
    if (State)
        Number |= Mask(To);
    return SetValueNotify(Number);
}

bool TItemIDBits::RegisterIfReferencing(IItemIDProvider* Provider, TValueRegister* Register) {
    bool Any = false;
    const uint32_t Usable = GetUsableBits();
    for (uint32_t Bit = 0; Bit < Usable; ++Bit) {
        if (IsBitSet(Bit) && GetProvider(Bit) == Provider) {
            if (Register != nullptr)
                Register->insert(AsRegisteredValue());
            Any = true;
        }
    }
    return Any;
}

bool TItemIDBits::Assign(IVAQClass* Source) {
    if (Source == nullptr)
        return false;
    if (auto* Other = dynamic_cast<TItemIDBits*>(Source))
        return SetValueNotify(Other->GetValue());
    if (auto* Provider = dynamic_cast<IItemIDProvider*>(Source)) {
        uint32_t Bit = 0;
        return BitOfID(Provider->GetID(), Bit) && SetValueNotify(Mask(Bit));
    }
    if (auto* Text = dynamic_cast<TBVarString2*>(Source)) {
        uint32_t Number = 0;
        // A text that is no number leaves the set as it is.
        return ParseHexNumText(Text->GetString(), Number) && SetValueNotify(Number);
    }
    return false;
}

UnicodeString TItemIDBits::GetText(bool Flag) {
    const uint32_t Usable = GetUsableBits();
    UnicodeString Text;
    if (Flag) {
        if (Usable == 8)
            Text = Platform::Format(u"(0x%02X) ", FValue);
        else if (Usable == 16)
            Text = Platform::Format(u"%04X ", FValue);
        else
            Text = Platform::Format(u"%08X ", FValue);
    }
    bool First = true;
    for (uint32_t Bit = 0; Bit < Usable; ++Bit) {
        if (!IsBitSet(Bit))
            continue;
        if (!First)
            Text += u", ";
        First = false;
        IItemIDProvider* Provider = GetProvider(Bit);
        Text += Provider != nullptr ? Provider->GetName(GetParent()) : UnicodeString(u" (unknown prov.)");
    }
    if (First && FSchema->TextGetter != nullptr)
        Text += FSchema->TextGetter->GetText(FSchema->DefaultID, nullptr, GetParent());
    return Text;
}

int32_t TItemIDBits::Validate() {
    const TObjectIDFilter* Filter = FDefinition->GetFilter();
    const uint32_t Usable = GetUsableBits();
    for (uint32_t Bit = 0; Bit < Usable; ++Bit) {
        if (!IsBitSet(Bit))
            continue;
        IItemIDProvider* Provider = GetProvider(Bit);
        if (Provider == nullptr)
            return ivcNoProvider;
        if (Filter != nullptr && !Filter->Accept(GetParent(), Provider, FSchema, nullptr))
            return ivcNotAccepted;
    }
    return ivcValid;
}

int32_t TItemIDBits::Fix(TVAQResultInfo* Result, int32_t Code) {
    if (Code == 0)
        Code = Validate();
    if (Code != ivcNoProvider && Code != ivcNotAccepted)
        return 0;
    const TObjectIDFilter* Filter = FDefinition->GetFilter();
    const uint32_t Usable = GetUsableBits();
    bool Cleared = false;
    for (uint32_t Bit = 0; Bit < Usable; ++Bit) {
        if (!IsBitSet(Bit))
            continue;
        IItemIDProvider* Provider = GetProvider(Bit);
        if (Provider == nullptr || (Filter != nullptr && !Filter->Accept(GetParent(), Provider, FSchema, nullptr)))
            Cleared = ClearBit(Bit) || Cleared;
    }
    if (!Cleared)
        return 0;
    if (Result != nullptr)
        Result->SetMessage(risWarning, Platform::Format(u"%s %08x does not exist or is not accepted here. (Cleared)",
                                                        FSchema->Name, FValue));
    return 1;
}

bool TItemIDBits::FillUID(IUID* UID) {
    IBlockObject* Owner = GetParent();
    return UID != nullptr && Owner != nullptr && Owner->GetUID(UID);
}

bool TItemIDBits::GetUID(IUID* UID) {
    IBlockObject* Owner = GetParent();
    return Owner != nullptr && Owner->GetUID(UID);
}

UnicodeString TItemIDBits::GetDescription() {
    UnicodeString Text;
    const uint32_t Usable = GetUsableBits();
    for (uint32_t Bit = 0; Bit < Usable; ++Bit) {
        if (!IsBitSet(Bit))
            continue;
        IItemIDProvider* Provider = GetProvider(Bit);
        if (Provider == nullptr)
            continue;
        if (!Text.empty())
            Text += u", ";
        Text += Provider->GetName(GetParent());
    }
    return Text;
}

} // namespace Bo_ns
