// TStreamNameID: registration, text changes with their notices, undo records and log line, clones and the audio-id
// answers.
#include "VAQPXData/Ids/StreamNameID.h"

#include "VAQData/Core/BlockObject.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQUtil/VAQInfoFormatter.h"

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t StreamLogCode = 0x20000005;
// The option bits a clone takes over: the stored form (bits 3 and 4) and UTF-8 (bit 6).
constexpr uint16_t ClonedOptions = 0x0018 | 0x0040;

IPXProject* ProjectOfRoot(IBlockObject* Owner) {
    IBlockObject* Root = Owner != nullptr ? Owner->GetRoot() : nullptr;
    return Root != nullptr ? dynamic_cast<IPXProject*>(Root) : nullptr;
}

} // namespace

TVAQStreamNameIDDef::TVAQStreamNameIDDef(uint16_t MaxLength, uint16_t Options, ICharFilter* Filter) noexcept
    : TBaseVAQDataTypeDef(&ClassID_TStreamNameID, 29), FMaxLength(MaxLength), FOptions(Options), FFilter(Filter) {}

TVAQVarParam TVAQStreamNameIDDef::MakeParams(const UnicodeString& Text) const {
    return TVAQVarParam(TVAQPropertyData(std::u16string_view(Text)), TVAQPropertyData(int32_t{FMaxLength}),
                        TVAQPropertyData(int32_t{FOptions}), TVAQPropertyData(static_cast<void*>(FFilter)));
}

bool PrepareStreamNameIDParams(const TBaseVAQDataTypeDef* Definition, IBlockObject*, IVAQPropertyManager*,
                               TVAQClassInfo* ClassInfo) {
    if (const auto* Def = dynamic_cast<const TVAQStreamNameIDDef*>(Definition); Def != nullptr && ClassInfo != nullptr)
        ClassInfo->SetParams(Def->MakeParams(UnicodeString()));
    return true;
}

TStreamNameID::TStreamNameID(IBlockObject* Owner, TVAQClassInfo** ClassInfo) : TBVarString2(Owner, ClassInfo) {
    Join();
}

TStreamNameID::TStreamNameID(IBlockObject* Owner, uint16_t MaxLength, uint16_t Options, ICharFilter* Filter)
    : TBVarString2(Owner, MaxLength, UnicodeString(), Options, Filter) {
    SetClassInfo(&ClassID_TStreamNameID);
    Join();
}

TStreamNameID::~TStreamNameID() {
    Unregister();
    FProperty.Detach();
}

IVAQClass* TStreamNameID::Create(IBlockObject* Owner, TVAQClassInfo*& ClassInfo) {
    auto* Value = new TStreamNameID(Owner, &ClassInfo);
    ClassInfo = Value->GetClassInfo();
    return static_cast<TBVarString2*>(Value);
}

void TStreamNameID::Join() {
    FProject = ProjectOfRoot(TBVarString2::GetOwner());
    FRegister = ProjectValueRegister(FProject, StreamNameRegister);
    Register();
}

int32_t TStreamNameID::GetIDInRegister() {
    return FRegister != nullptr ? FRegister->GetIDOf(this) : -1;
}

void TStreamNameID::Register() {
    if (FRegister != nullptr)
        FRegister->insert(this);
}

void TStreamNameID::Unregister() {
    if (FRegister != nullptr)
        FRegister->erase(this);
}

int32_t TStreamNameID::SetStreamText(const UnicodeString& Text) {
    if (Text == GetText())
        return 0;
    TVAQPropertyData Record;
    Record.SetFlags(2, true);
    BeforeUpdate(Record);
    int32_t Result = 0;
    if (IsBound())
        Result = TBVarString2::SetText(Text) ? 1 : 0;
    AfterUpdate(Record, Result != 0);
    return Result;
}

void TStreamNameID::BeforeUpdate(TVAQPropertyData& Record) {
    if (IsBound()) {
        FProperty->BeforeChange(nullptr, Record);
        return;
    }
    IBlockObject* Owner = TBVarString2::GetOwner();
    if (FProject == nullptr || Owner == nullptr)
        return;
    if (IVAQChangeRecorder* Recorder = FProject->GetChangeRecorder())
        Recorder->RecordChange(Owner, u"TStreamNameID BeforeUpdate", u"StreamAbo", GetText());
}

void TStreamNameID::AfterUpdate(TVAQPropertyData& Record, bool LogChange) {
    if (IsBound())
        FProperty->AfterChange(Record);
    auto& Log = Vaqinfo_ns::InfoFormatter();
    if (!LogChange || Log.GetMessageLevel() < 5)
        return;
    IBlockObject* Owner = TBVarString2::GetOwner();
    auto* Edit = Owner != nullptr ? dynamic_cast<IVAQEditObject*>(Owner) : nullptr;
    Log.Print(StreamLogCode, u"StreamID %s changed to %s",
              Edit != nullptr ? Edit->GetLabel() : UnicodeString(u"<unkn>"), GetText());
}

void TStreamNameID::BindProperty(IVAQPropertyIntern* Property) {
    FProperty.Attach(Property);
    if (!FProperty.IsValid())
        return;
    TVAQPropertyData Current;
    FProperty->ReadValue(Current, false);
    AfterUpdate(Current, true);
}

IVAQClass* TStreamNameID::Clone(uint8_t) {
    auto* Copy = new TStreamNameID(TBVarString2::GetOwner(), GetMaxLength(),
                                   static_cast<uint16_t>(GetFlags() & ClonedOptions), GetFilter());
    Copy->TBVarString2::SetText(GetText());
    return static_cast<TBVarString2*>(Copy);
}

IBaseDevice* TStreamNameID::GetAudioDevice() {
    for (IBlockObject* Up = TBVarString2::GetOwner(); Up != nullptr; Up = Up->GetParent()) {
        if (auto* Device = dynamic_cast<IBaseDevice*>(Up))
            return Device;
        if (auto* Object = dynamic_cast<IPXObject*>(Up))
            return Object->GetDevice();
    }
    return nullptr;
}

bool TStreamNameID::CanReferenceSource(IPXObject* Source) {
    IBlockObject* Owner = TBVarString2::GetOwner();
    IPXObject* Holder = Owner != nullptr ? dynamic_cast<IPXObject*>(Owner) : nullptr;
    if (Holder == nullptr && Owner != nullptr && Owner->GetParent() != nullptr)
        Holder = dynamic_cast<IPXObject*>(Owner->GetParent());
    if (Holder == nullptr)
        return true;
    return Source != nullptr && Holder->CanBeReferenced() && Source->CanBeReferenced();
}

} // namespace Pxd_ns
