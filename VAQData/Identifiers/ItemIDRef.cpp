// Item-id references: construction, notification, property binding and stream form of TItemIDRefBase, and the two data
// types.
#include "VAQData/Identifiers/ItemIDRef.h"

#include "Platform/Exception.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemRegisterIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <atomic>
#include <memory>
#include <string_view>

namespace Bo_ns {

namespace {

std::atomic<int32_t> RefCount{0};

constexpr uint32_t LogLifeCode = 0x20000006;

IItemRegister* RegisterParam(const TVAQClassInfo* Info) {
    if (Info == nullptr)
        return nullptr;
    const TVAQPropertyData& Param = Info->GetParams().Get(irpItemRegister);
    return Param.GetKind() == pdkPointer ? static_cast<IItemRegister*>(Param.AsPointer()) : nullptr;
}

IVAQItemIDDef* DefinitionParam(const TVAQClassInfo* Info) {
    const TVAQPropertyData* Param = Info != nullptr ? &Info->GetParams().Get(irpDefinition) : nullptr;
    if (Param == nullptr || Param->GetKind() != pdkPointer || Param->AsPointer() == nullptr)
        throw Platform::Exception(u"TItemIDRefBase: the class info names no item-id definition");
    return static_cast<IVAQItemIDDef*>(Param->AsPointer());
}

IVAQClass* ScopeParam(const TVAQClassInfo* Info) {
    return Info != nullptr ? Info->GetParams().Get(irpScope).AsObject() : nullptr;
}

const TObjectIDSchema* SchemaOf(IVAQItemIDDef* Definition) {
    if (Definition == nullptr || Definition->GetSchema() == nullptr)
        throw Platform::Exception(u"TItemIDRefBase: an item-id reference needs a definition with a scheme");
    return Definition->GetSchema();
}

TValueRegister* ValueRegisterOf(IItemRegister* Register, IVAQItemIDDef* Definition) {
    return Register != nullptr ? Register->GetValueRegister(SchemaOf(Definition)) : nullptr;
}

// The value register of a reference made by class: none for a temporary one or without register.
TValueRegister* ValueRegisterOf(const TVAQClassInfo* Info) {
    IVAQItemIDDef* Definition = DefinitionParam(Info);
    SchemaOf(Definition);
    if (Info->TestFlag(cifTemporary))
        return nullptr;
    return ValueRegisterOf(RegisterParam(Info), Definition);
}

bool LogLifeWanted() {
    return Vaqinfo_ns::CodePasses(LogLifeCode, Vaqinfo_ns::InfoFormatter().GetMessageFilter());
}

} // namespace

int32_t GetItemIDRefCount() noexcept {
    return RefCount.load();
}

TItemIDRefBase::TItemIDRefBase(IBlockObject* Parent, IItemRegister* Register, IVAQClass* Scope,
                               IVAQItemIDDef* Definition)
    : IVAQClass(&EmptyClassID),
      THexNumRegistered<unsigned int>(SchemaOf(Definition)->DefaultID, Parent, ValueRegisterOf(Register, Definition)),
      FDefinition(Definition),
      FItemRegister(Register),
      FScope(Scope),
      FSchema(Definition->GetSchema()) {
    if (LogLifeWanted())
        LogLife(true);
    Notify(iccCreated);
    RefCount.fetch_add(1);
}

TItemIDRefBase::TItemIDRefBase(IBlockObject* Parent, TVAQClassInfo* ClassInfo)
    : IVAQClass(ClassInfo),
      THexNumRegistered<unsigned int>(SchemaOf(DefinitionParam(ClassInfo))->DefaultID, Parent,
                                      ValueRegisterOf(ClassInfo)),
      FDefinition(DefinitionParam(ClassInfo)),
      FItemRegister(RegisterParam(ClassInfo)),
      FScope(ScopeParam(ClassInfo)),
      FSchema(FDefinition->GetSchema()) {
    Notify(iccCreated);
    RefCount.fetch_add(1);
}

TItemIDRefBase::~TItemIDRefBase() {
    Notify(iccDestroyed);
    RefCount.fetch_sub(1);
    if (LogLifeWanted())
        LogLife(false);
    FProperty.Detach();
    FDefinition = nullptr;
    FItemRegister = nullptr;
    FScope = nullptr;
}

UnicodeString TItemIDRefBase::OwnerClassName() {
    IBlockObject* Owner = GetParent();
    return Owner != nullptr ? Owner->GetClassName() : UnicodeString(u"(TEMPVALUE)");
}

void TItemIDRefBase::LogLife(bool Constructed) {
    VAQLog(LogLifeCode, Constructed ? u"ItemID (%p) '%s.%s' constructed" : u"ItemID (%p) '%s.%s' destroyed",
           static_cast<IItemIDRefBase*>(this), OwnerClassName(), GetName());
}

bool TItemIDRefBase::IsTemporary() const {
    return GetClassInfo()->TestFlag(cifTemporary);
}

IVAQClass* TItemIDRefBase::Clone(uint8_t Flags) {
    auto Info = std::make_unique<TVAQClassInfo>(*GetClassInfo());
    Info->SetFlag(cifTemporary, (Flags & 4) != 0);
    // A reference made from parts carries no parameters; the copy takes them from the fields.
    if (Info->GetParams().Count() <= irpScope) {
        const TVAQPropertyData Params[3] = {TVAQPropertyData(static_cast<void*>(FItemRegister)),
                                            TVAQPropertyData(static_cast<void*>(FDefinition)),
                                            TVAQPropertyData(FScope)};
        Info->SetParams(TVAQVarParam(Params, 3));
    }
    TVAQClassInfo* Raw = Info.get();
    IVAQClass* Copy = GetClassBroker()->Create(Raw->GetClassID(), GetParent(), Raw);
    Info.release();
    if (auto* Ref = dynamic_cast<TItemIDRefBase*>(Copy))
        Ref->SetValueSilent(FValue);
    return Copy;
}

bool TItemIDRefBase::SetValue(uint32_t Value, bool Notify) {
    return Notify ? SetValueNotify(Value) : SetValueSilent(Value);
}

bool TItemIDRefBase::SetValueNotify(uint32_t Value) {
    if (Value == FValue)
        return false;
    TVAQPropertyData Record;
    Record.SetFlags(pdfDeepClone, true);
    BeforeChange(Record);
    Notify(iccChanging);
    FValue = Value;
    AfterChange(Record);
    Notify(iccChanged);
    return true;
}

bool TItemIDRefBase::SetValueSilent(uint32_t Value) {
    if (Value == FValue)
        return false;
    Notify(iccChanging);
    FValue = Value;
    Notify(iccChanged);
    return true;
}

void TItemIDRefBase::ResetToDefault() {
    const TObjectIDFilter* Filter = FDefinition->GetFilter();
    SetValueNotify(Filter != nullptr ? Filter->GetDefaultID(this) : FSchema->DefaultID);
}

bool TItemIDRefBase::IsSet() const {
    return FValue != FSchema->DefaultID;
}

bool TItemIDRefBase::SetScope(IVAQClass* Scope) {
    if (Scope == FScope)
        return false;
    FScope = Scope;
    TVAQClassInfo* Info = OwnClassInfo();
    const TVAQVarParam& Old = Info->GetParams();
    const uint8_t Count = Old.Count() > irpScope ? Old.Count() : uint8_t(irpScope + 1);
    std::unique_ptr<TVAQPropertyData[]> Params(new TVAQPropertyData[Count]);
    for (uint8_t i = 0; i < Count; ++i)
        Params[i].Assign(Old.Get(i));
    Params[irpScope] = Scope;
    Info->SetParams(TVAQVarParam(Params.get(), Count));
    return true;
}

void TItemIDRefBase::Notify(int32_t Code) {
    if (IsTemporary() || FItemRegister == nullptr)
        return;
    if (Code == iccChanged && (FDefinition->GetFlags() & iddNoChangeWithoutScope) != 0 && FScope == nullptr)
        return;
    FItemRegister->UpdateIIDCacheLock(this, Code);
}

UnicodeString TItemIDRefBase::GetName() {
    if (IVAQPropertyIntern* Property = FProperty.Get())
        return Property->GetDescription().GetName();
    return FSchema->Name != nullptr ? UnicodeString(FSchema->Name) : UnicodeString();
}

void TItemIDRefBase::SetProperty(IVAQPropertyIntern* Property) {
    FProperty.Attach(Property);
    if (Property == nullptr)
        return;
    Notify(iccChanging);
    AfterChange(Property->GetHeldValue());
    Notify(iccChanged);
}

void TItemIDRefBase::BeforeChange(TVAQPropertyData& Record) {
    if (IVAQPropertyIntern* Property = FProperty.Get())
        Property->BeforeChange(nullptr, Record);
}

void TItemIDRefBase::AfterChange(TVAQPropertyData& Record) {
    if (IVAQPropertyIntern* Property = FProperty.Get())
        Property->AfterChange(Record);
}

bool TItemIDRefBase::SetAsText(const UnicodeString& Text) {
    // The text forms write the number in hexadecimal and in brackets before the item's name:
    // "(0x0007) name". Other bracketed texts (an item's default label such as "( 2)") are no number.
    std::u16string_view Number = Text;
    if (!Number.empty() && Number.front() == u'(') {
        const size_t Close = Number.find(u')');
        if (Close == std::u16string_view::npos || Number.substr(1, 2) != u"0x")
            return false;
        Number = Number.substr(1, Close - 1);
    }
    uint32_t Parsed = 0;
    if (!ParseHexNumText(Number, Parsed) || Parsed == FValue)
        return false;
    FValue = Parsed;
    return true;
}

uint32_t TItemIDRefBase::GetStoredSize(TBlockFilter* Filter) const {
    const IItemIDConverter* Converter = FSchema->Converter;
    if (Converter == nullptr)
        throw Platform::Exception(Platform::Format(u"TItemIDRefBase: the scheme '%s' has no converter", FSchema->Name));
    return Converter->GetStorageSize(Filter, const_cast<TItemIDRefBase*>(this)->GetParent());
}

uint32_t TItemIDRefBase::GetStreamValue(TBlockFilter* Filter, uint8_t* Out) const {
    const uint32_t Width = GetStoredSize(Filter);
    if (Width == 1) {
        Out[0] = static_cast<uint8_t>(FValue);
        return 1;
    }
    if (Width == 2) {
        Out[0] = static_cast<uint8_t>(FValue >> 8);
        Out[1] = static_cast<uint8_t>(FValue);
        return 2;
    }
    for (int i = 0; i < 4; ++i)
        Out[i] = static_cast<uint8_t>(FValue >> (24 - 8 * i));
    return 4;
}

void TItemIDRefBase::SetStreamValue(TBlockFilter* Filter, bool Present, const uint8_t* In) {
    if (!Present)
        return;
    const uint32_t Width = GetStoredSize(Filter);
    // A width of 0 stores nothing, so there is nothing to read.
    if (Width == 0)
        return;
    if (In == nullptr)
        throw Platform::Exception(u"TItemIDRefBase::SetStreamValue: no bytes to read the number from");
    Notify(iccChanging);
    uint32_t Raw;
    if (Width == 1)
        Raw = In[0];
    else if (Width == 2)
        Raw = (uint32_t(In[0]) << 8) | In[1];
    else
        Raw = (uint32_t(In[0]) << 24) | (uint32_t(In[1]) << 16) | (uint32_t(In[2]) << 8) | In[3];
    FValue = FSchema->Converter->ConvertValue(Filter, GetParent(), Raw);
    Notify(iccChanged);
}

void TItemIDRefBase::ApplyConverter(TBlockFilter* Filter) {
    const IItemIDConverter* Converter = FSchema->Converter;
    if (Converter != nullptr)
        SetValueNotify(Converter->ConvertValue(Filter, GetParent(), FValue));
}

uint8_t* TItemIDRefBase::LockIOBuffer(TBlockFilter* Filter, bool, uint8_t* Status, uint8_t* Scratch,
                                      uint32_t ScratchSize) {
    if (Scratch == nullptr || ScratchSize < sizeof(uint32_t))
        throw Platform::Exception(u"TItemIDRefBase::LockIOBuffer: the scratch buffer cannot hold the number");
    if (Status != nullptr)
        *Status = 0;
    GetStreamValue(Filter, Scratch);
    return Scratch;
}

void TItemIDRefBase::UnlockIOBuffer(TBlockFilter* Filter, bool, uint8_t, bool Reading, uint8_t* Buffer) {
    SetStreamValue(Filter, Reading, Buffer);
}

// ---- data types

TVAQItemIDDef::TVAQItemIDDef(const TObjectIDSchema* Schema, const TObjectIDFilter* Filter, uint32_t Flags,
                             const IObjectIDSort* Data) noexcept
    : TBaseVAQDataTypeDef(&ClassID_TItemID, dtkObject), FSchema(Schema), FFilter(Filter), FData(Data), FFlags(Flags) {}

TVAQItemIDDef::~TVAQItemIDDef() = default;

TVAQNativeTypeDef::TVAQNativeTypeDef(int32_t Kind, int32_t Minimum, int32_t Maximum,
                                     const IItemIDConverter* Converter) noexcept
    : TBaseVAQDataTypeDef(&EmptyClassID, Kind),
      FMinimum(Minimum),
      FMaximum(Maximum),
      FConverter(Converter),
      FUpgrade(Converter) {}

TVAQNativeTypeDef::~TVAQNativeTypeDef() = default;

IVAQPropertyUpgrade* TVAQNativeTypeDef::GetUpgradeHandler() const {
    return FConverter != nullptr ? &FUpgrade : nullptr;
}

void TVAQNativeTypeDef::TUpgrade::UpgradeProperty(IDataUpgradeInfo* Info, IVAQProperty* Property) {
    if (auto* Intern = dynamic_cast<IVAQPropertyIntern*>(Property))
        FConverter->UpgradeValue(Info, Intern);
}

} // namespace Bo_ns
