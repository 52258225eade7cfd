// The container base, the container's edit object and the block stream.
#include "VAQData/Core/BBaseContainer.h"

#include "Platform/Exception.h"
#include "Platform/Format.h"
#include "VAQData/Core/VAQClassBroker.h"

namespace Bo_ns {

namespace {

uint32_t ParamID(const TVAQClassInfo* Info) {
    return Info != nullptr ? Info->Get(0).AsUInt32() : 0;
}

bool ParamFlag(const TVAQClassInfo* Info) {
    return Info != nullptr && Info->Get(1).AsUInt16() != 0;
}

const char16_t* ParamName(const TVAQClassInfo* Info) {
    if (Info == nullptr)
        return nullptr;
    const TVAQPropertyData& Name = Info->Get(2);
    if (Name.GetKind() == pdkText)
        return Name.AsText();
    return static_cast<const char16_t*>(Name.AsPointer());
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TBBaseContainer

TBBaseContainer::TBBaseContainer(IBlockObject* Parent, uint32_t ID, const char16_t* ContainerName, uint16_t BlockFlags)
    : IVAQClass(&ClassID), TBlockObject(Parent, ID, false, BlockFlags), FContainerName(ContainerName) {}

TBBaseContainer::TBBaseContainer(IBlockObject* Parent, TVAQClassInfo*& ClassInfo)
    : IVAQClass(ClassInfo),
      TBlockObject(Parent, ParamID(ClassInfo), ParamFlag(ClassInfo), 0),
      FContainerName(ParamName(GetClassInfo())) {}

TBBaseContainer::~TBBaseContainer() = default;

UnicodeString TBBaseContainer::GetClassName() {
    return Platform::Format(u"%s<%s>", TBlockObject::GetClassName(), FContainerName != nullptr ? FContainerName : u"");
}

// ---------------------------------------------------------------------------------------------
// TVAQEditObjectIBBC

UnicodeString TVAQEditObjectIBBC::GetLabel() {
    const char16_t* Name = FContainer != nullptr ? FContainer->GetContainerName() : nullptr;
    return Name != nullptr ? UnicodeString(Name) : UnicodeString();
}

// ---------------------------------------------------------------------------------------------
// TBlockStream

TBlockStream::TBlockStream(IBlockObject* Parent, uint32_t ID, uint16_t BlockFlags)
    : IVAQClass(&ClassID),
      TBlockObject(Parent, ID, false,
                   static_cast<uint16_t>(BlockFlags | (Parent != nullptr ? Parent->GetBlockFlags() : 0))) {
    SetStateBit3();
    FStream = std::make_unique<TVAQMemoryStream>(256, dynamic_cast<IVAQMemoryStreamCB*>(Parent));
}

TBlockStream::~TBlockStream() {
    FStream.reset();
}

IVAQClass* TBlockStream::Create(IBlockObject* Parent, TVAQClassInfo*&) {
    return new TBlockStream(Parent);
}

int16_t TBlockStream::DoIOObject(TBlockFilter* Filter) {
    const int32_t State = Filter->GetState();
    if (State == bfsWriting)
        FStream->SetPosition(0);
    else if (State == bfsReading)
        FStream->Clear();
    return Filter->DoIO(u"*Stream", FStream.get());
}

void TBlockStream::ClearWithoutNotify() {
    FStream->Clear();
}

bool TBlockStream::Assign(IVAQClass* Source) {
    auto* Other = dynamic_cast<TBlockStream*>(Source);
    if (Other == nullptr)
        return false;
    TVAQMemoryStream& From = *Other->FStream;
    TVAQMemoryStream& To = *FStream;
    if (&From == &To) {
        To.Seek(0, Platform::soEnd);
        return true;
    }
    From.SetPosition(0);
    To.SetPosition(0);
    const int64_t Count = From.Size();
    To.SetSize(Count);
    if (Count > 0)
        To.CopyFrom(From, Count);
    return true;
}

IVAQClass* TBlockStream::Clone(uint8_t) {
    auto Info = std::make_unique<TVAQClassInfo>(*GetClassInfo());
    TVAQClassInfo* InfoPtr = Info.get();
    std::unique_ptr<IVAQClass> Copy(GetClassBroker()->Create(&ClassID, nullptr, InfoPtr, 0));
    if (!Copy || !Copy->Assign(this))
        throw Platform::Exception(u"TBlockStream::Clone: the class broker made no block stream");
    return Copy.release();
}

} // namespace Bo_ns
