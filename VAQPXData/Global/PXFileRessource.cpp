// The resource container, its file set and content streams: their stream forms, loads, CRCs and the container id.
#include "VAQPXData/Global/PXFileRessource.h"

#include "Platform/FileIO.h"
#include "Platform/Streams.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQMemoryStream.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQUtil/VAQChecksum.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <cstring>
#include <exception>
#include <string>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t ResContainerLogCode = Vaqinfo_ns::VAQ_CAT_MSGGEN | Vaqinfo_ns::VAQ_LVL_WARN;

// Replaces the stream's bytes with the given ones; the position ends at the start.
void FillResContent(TVAQMemoryStream& Stream, const void* Bytes, int64_t Size) {
    Stream.Clear();
    if (Size > 0) {
        Stream.SetSizeForOverwrite(Size);
        std::memcpy(Stream.Memory(), Bytes, static_cast<size_t>(Size));
    }
    Stream.SetPosition(0);
}

} // namespace

// ---- content stream

TPXFileRessourceStream::TPXFileRessourceStream(IBlockObject* Parent, uint32_t ID)
    : IVAQClass(&ClassID_TPXFileRessourceStream), TBlockObject(Parent, ID), FBytes(new TBlockStream(this, 2)) {}

IVAQClass* TPXFileRessourceStream::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TPXFileRessourceStream(Parent);
    ClassInfo = Made->GetClassInfo();
    return Made;
}

int16_t TPXFileRessourceStream::DoIOObject(TBlockFilter* Filter) {
    StreamValuesBlock(Filter, [](TBlockFilter*) {});
    if ((Filter->GetFlags() & bffValuesOnly) == 0) {
        IBlockObject* Child = FBytes;
        Filter->DoIONamedBO(u"FileStream", Child, 0);
        if (Filter->GetState() == bfsReading)
            FCRC = 0;
    }
    return Filter->GetResult();
}

void TPXFileRessourceStream::Empty() noexcept {
    FCRC = 0;
    if (TVAQMemoryStream* Stream = FBytes->GetStream())
        Stream->Clear();
}

int64_t TPXFileRessourceStream::GetContentSize() {
    TVAQMemoryStream* Stream = FBytes->GetStream();
    return Stream != nullptr ? Stream->Size() : 0;
}

uint32_t TPXFileRessourceStream::GetContentCRC() {
    if (FCRC == 0) {
        TVAQMemoryStream* Stream = FBytes->GetStream();
        if (Stream != nullptr && Stream->Size() > 0)
            FCRC = Vaqutil_ns::Crc32Buffer(Stream->Memory(), static_cast<size_t>(Stream->Size()));
    }
    return FCRC;
}

bool TPXFileRessourceStream::LoadFromFile(const UnicodeString& Path) {
    Empty();
    try {
        std::string Bytes;
        Platform::TFileReadError Error;
        if (!Platform::ReadRegularFile(Path.ToUtf8(), ResFileMaxContentSize, Bytes, Error)) {
            VAQLog(ResContainerLogCode, u"Resource file %s not loaded: %s", Path,
                   UnicodeString::FromUtf8(Error.reason));
            return false;
        }
        FillResContent(*FBytes->GetStream(), Bytes.data(), static_cast<int64_t>(Bytes.size()));
        return true;
    } catch (...) {
        Empty();
        return false;
    }
}

bool TPXFileRessourceStream::LoadFromStream(Platform::TStream* Source) {
    Empty();
    if (Source == nullptr)
        return false;
    try {
        const int64_t Size = Source->Size();
        if (Size < 0 || Size > ResFileMaxContentSize)
            return false;
        TVAQMemoryStream& Stream = *FBytes->GetStream();
        Stream.SetSizeForOverwrite(Size);
        Source->SetPosition(0);
        if (Size > 0)
            Source->ReadBuffer(Stream.Memory(), Size);
        Stream.SetPosition(0);
        return true;
    } catch (...) {
        Empty();
        return false;
    }
}

// ---- file set

TPXFileSet::TPXFileSet(IBlockObject* Parent, uint32_t ID)
    : TPXObject(Parent, ID, false, 0),
      FContent(new TBaseObjectVector<IBlockObject>(&ClassID_TPXFileRessourceStream, this, 2, u"Fileset")) {
    SetClassInfo(&ClassID_TPXFileSet);
}

IVAQClass* TPXFileSet::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TPXFileSet(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

int16_t TPXFileSet::DoIOObject(TBlockFilter* Filter) {
    StreamValuesBlock(Filter, [](TBlockFilter*) {});
    if ((Filter->GetFlags() & bffValuesOnly) == 0) {
        IBlockObject* Child = FContent;
        Filter->DoIONamedBO(u"&Content", Child, 2);
    }
    return Filter->GetResult();
}

int32_t TPXFileSet::ComputeContentCRCs() {
    for (uint32_t Index = 0; Index < FContent->Size(); ++Index)
        if (auto* Content = dynamic_cast<TPXFileRessourceStream*>(FContent->GetByIndex(Index)))
            Content->GetContentCRC();
    return 0;
}

TPXFileRessourceStream* TPXFileSet::FindContent(uint32_t ID) {
    IBlockObject* Found = FContent->GetByID(ID);
    return Found != nullptr ? dynamic_cast<TPXFileRessourceStream*>(Found) : nullptr;
}

TPXFileRessourceStream* TPXFileSet::GetOrAddContent(uint32_t ID) {
    if (TPXFileRessourceStream* Found = FindContent(ID))
        return Found;
    auto* Made = new TPXFileRessourceStream(nullptr, ID);
    FContent->InsertElem(InvalidIndex, Made, true);
    if (Made->GetID() != ID)
        Made->SetID(ID, sidQuiet);
    return Made;
}

bool TPXFileSet::RemoveContent(uint32_t ID) {
    const int32_t Index = FContent->GetIndexByID(ID);
    if (Index < 0)
        return false;
    FContent->Delete(static_cast<uint32_t>(Index));
    return true;
}

// ---- container

TPXFileRessourceContainer::TPXFileRessourceContainer(IBlockObject* Parent, uint32_t ID)
    : TPXObject(Parent, ID, false, 0),
      FSets(new TPXObjectVec(&ClassID_TPXFileSet, this, 2, u"RessourceFileStream", 0)),
      FVersion(0x01000000, 0x01000000, 0x08000000, 0x01000000) {
    FSets->InsertElem(InvalidIndex, static_cast<TPXObject*>(new TPXFileSet(nullptr, 0)), true);
}

int16_t TPXFileRessourceContainer::DoIOObject(TBlockFilter* Filter) {
    StreamValuesBlock(Filter, [this](TBlockFilter* Sub) { Sub->DoIO(u"ContainerID", FContainerID); });
    if ((Filter->GetFlags() & bffValuesOnly) == 0) {
        IBlockObject* Child = FSets;
        Filter->DoIONamedBO(u"&FileSets", Child, 2);
    }
    return Filter->GetResult();
}

void TPXFileRessourceContainer::BeforeIO(TBlockFilter* Filter) {
    if (Filter != nullptr && Filter->GetState() == bfsWriting)
        FContainerID = ComputeContainerID();
    TPXObject::BeforeIO(Filter);
}

TPXFileSet* TPXFileRessourceContainer::GetFileSet0() {
    IBlockObject* Found = FSets->GetByID(0);
    return Found != nullptr ? dynamic_cast<TPXFileSet*>(Found) : nullptr;
}

uint32_t TPXFileRessourceContainer::ComputeContainerID() {
    TPXFileSet* Set = GetFileSet0();
    if (Set == nullptr)
        return 0;
    IBOBaseVector* Content = Set->GetContent();
    std::u16string Text;
    for (uint32_t Index = 0; Index < Content->Size(); ++Index)
        if (IBlockObject* Element = Content->GetByIndex(Index))
            for (char Digit : std::to_string(Element->GetID()))
                Text.push_back(static_cast<char16_t>(Digit));
    if (Text.empty())
        return 0;
    std::string Bytes;
    Bytes.reserve(Text.size() * 2);
    for (char16_t Char : Text) {
        Bytes.push_back(static_cast<char>(Char & 0xFF));
        Bytes.push_back(static_cast<char>(Char >> 8));
    }
    return Vaqutil_ns::Crc32Buffer(Bytes.data(), Bytes.size());
}

uint32_t TPXFileRessourceContainer::ListFileSets(TObjectsList* List) {
    if (List != nullptr)
        FSets->ListObjects(List);
    return FSets->Size();
}

IPXFileSet* TPXFileRessourceContainer::GetFileSet(uint32_t ID) {
    IBlockObject* Found = FSets->GetByID(ID);
    return Found != nullptr ? dynamic_cast<IPXFileSet*>(Found) : nullptr;
}

bool TPXFileRessourceContainer::WriteToStream(Platform::TStream* Stream, uint32_t WriteTime) {
    if (Stream == nullptr)
        return false;
    FContainerID = ComputeContainerID();
    try {
        TBinaryFilter32 Filter(Stream, StreamFlags, &FVersion);
        Filter.GetWriteTime().SetValue(WriteTime);
        return Filter.Write(u"VRC8", this) == bfrOK;
    } catch (const std::exception& Error) {
        VAQLog(ResContainerLogCode, u"Resource container not written: %s", UnicodeString::FromUtf8(Error.what()));
        return false;
    }
}

bool TPXFileRessourceContainer::ReadOnce(Platform::TStream* Stream) {
    try {
        TBinaryFilter32 Filter(Stream, StreamFlags, &FVersion);
        return Filter.Read(u"VRC8", this, false) == bfrOK;
    } catch (const std::exception& Error) {
        VAQLog(ResContainerLogCode, u"Resource container not read: %s", UnicodeString::FromUtf8(Error.what()));
        return false;
    }
}

bool TPXFileRessourceContainer::ReadFromStream(Platform::TStream* Stream) {
    if (Stream == nullptr)
        return false;
    // The stored bytes may be the only copy of a file: a stream that fails to read puts them back.
    Platform::TMemoryStream Image;
    const bool HaveImage = WriteToStream(&Image, 0);
    if (ReadOnce(Stream))
        return true;
    if (HaveImage) {
        Image.SetPosition(0);
        ReadOnce(&Image);
    }
    return false;
}

} // namespace Pxd_ns
