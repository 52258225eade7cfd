// The resource file entry: its label, type and hash, its content in file set 0, its confined export file and reload,
// its item id and the stream view that viewers read.
#include "VAQPXData/Global/PXFileRessourceInfo.h"

#include "Platform/FileIO.h"
#include "Platform/Streams.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/VAQMemoryStream.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Passes/AnalysePass.h"
#include "VAQPXData/Base/IDSchemes.h"
#include "VAQPXData/Base/PXCast.h"
#include "VAQPXData/Global/PXFileManager.h"
#include "VAQPXData/Global/PXFileRessource.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQUtil/VAQChecksum.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t ResEntryWarnCode = Vaqinfo_ns::VAQ_CAT_MSGGEN | Vaqinfo_ns::VAQ_LVL_WARN;

// Reads a regular file without following a link at its place and without waiting on a FIFO.
bool ReadResExportFile(const std::string& Path, std::string& Bytes, Platform::TFileReadError& Error) {
    const int Fd = ::open(Path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (Fd < 0) {
        Error.kind = errno == ENOENT ? Platform::TFileReadError::Missing : Platform::TFileReadError::System;
        Error.error = errno;
        Error.reason = errno == ELOOP ? "is a link" : std::strerror(errno);
        return false;
    }
    const bool Read = Platform::ReadOpenRegularFile(Fd, ResFileMaxContentSize, Bytes, Error);
    ::close(Fd);
    return Read;
}

// The stored bytes seen through the entry, as long as the entry lives; afterwards it reads as empty.
class TResFileStreamView : public Platform::TStream {
public:
    explicit TResFileStreamView(TPXFileRessourceInfo* Entry) : FEntry(Entry) {}
    void Detach() noexcept { FEntry = nullptr; }

    int64_t Read(void* Buffer, int64_t Count) override {
        TVAQMemoryStream* Stream = Source();
        if (Stream == nullptr || Count <= 0 || FPosition >= Stream->Size())
            return 0;
        const int64_t Take = std::min(Count, Stream->Size() - FPosition);
        std::memcpy(Buffer, static_cast<const uint8_t*>(Stream->Memory()) + FPosition, static_cast<size_t>(Take));
        FPosition += Take;
        return Take;
    }
    int64_t Write(const void* Buffer, int64_t Count) override {
        TVAQMemoryStream* Stream = Source();
        if (Stream == nullptr || Count <= 0)
            return 0;
        Stream->SetPosition(FPosition);
        const int64_t Written = Stream->Write(Buffer, Count);
        FPosition += Written;
        return Written;
    }
    int64_t Seek(int64_t Offset, Platform::TSeekOrigin Origin) override {
        const int64_t Base = Origin == Platform::soBeginning ? 0 : Origin == Platform::soCurrent ? FPosition : Size();
        if (Base + Offset < 0)
            throw Platform::EStreamError("Seek before the start of the stream");
        FPosition = Base + Offset;
        return FPosition;
    }
    int64_t Size() override {
        TVAQMemoryStream* Stream = Source();
        return Stream != nullptr ? Stream->Size() : 0;
    }

private:
    TVAQMemoryStream* Source() {
        TPXFileRessourceStream* Content = FEntry != nullptr ? FEntry->FindContent() : nullptr;
        return Content != nullptr ? Content->GetBlockStream()->GetStream() : nullptr;
    }

    TPXFileRessourceInfo* FEntry;
    int64_t FPosition = 0;
};

TPXFileManager* ResFileManagerOf(IPXFileManager* Manager) {
    return Manager != nullptr ? dynamic_cast<TPXFileManager*>(Manager) : nullptr;
}

} // namespace

TPXFileRessourceInfo::TPXFileRessourceInfo(IBlockObject* Parent) : TPXXMLObject(Parent, 0, GenericClassKey, false, 0) {
    SetClassInfo(&ClassID_TPXFileRessourceInfo);
    IItemIDProvider* DBProvider = nullptr;
    IBlockObject* Database = Parent != nullptr ? Parent->GetParent() : nullptr;
    if (auto* Providing = Database != nullptr ? dynamic_cast<IItemIDProviding*>(Database) : nullptr)
        DBProvider = Providing->GetItemIDProvider();
    if (const TObjectIDSchema* Schema = FindNamedIDScheme(u"FileItem")) {
        auto* Space = Parent != nullptr ? dynamic_cast<IIDSpace*>(Parent) : nullptr;
        FProvider = std::make_unique<TItemIDProvider>(this, DBProvider, GetItemRegister(), Schema, Space, false);
        FProvider->Register();
    }
}

TPXFileRessourceInfo::~TPXFileRessourceInfo() {
    if (auto* View = dynamic_cast<TResFileStreamView*>(FAdapter.get()))
        View->Detach();
    if (FProvider != nullptr)
        FProvider->Unregister();
}

IVAQClass* TPXFileRessourceInfo::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TPXFileRessourceInfo(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

// ---- labels and properties

int16_t TPXFileRessourceInfo::DoIOObject(TBlockFilter* Filter) {
    TPXXMLObject::DoIOObject(Filter);
    if (Filter->GetState() == bfsReading || Filter->GetState() == bfsWriting)
        Filter->DoIO(u"ObjectLabel", GetOwnLabel(), nullptr);
    // An entry stored under another class than its type's takes its type's class once read.
    if (Filter->GetState() == bfsReading && (Filter->GetFlags() & bffValuesOnly) == 0)
        UpdateFileTypeClass();
    return Filter->GetResult();
}

UnicodeString TPXFileRessourceInfo::GetFileTypeClassKey() {
    TVAQPropertyData Value;
    if (!GetPropData(ClassSelectorName, Value))
        return UnicodeString(GenericClassKey);
    IPXHWDBPort* Port = GetHWDBPort();
    UnicodeString Name;
    if (Port == nullptr || !Port->GetListText(u"FILEITEM_TYPE", Value.AsInt32(), Name) || Name.empty())
        return UnicodeString();
    const UnicodeString Prefix = u"FILEITEM_TYPE.";
    return Name.UpperCase().rfind(Prefix, 0) == 0 ? Name : Prefix + Name;
}

bool TPXFileRessourceInfo::UpdateFileTypeClass() {
    const UnicodeString Key = GetFileTypeClassKey().UpperCase();
    const UnicodeString Current = GetXMLClassName(false);
    // A type the hardware database does not name leaves the class as it is.
    if (Key.empty() || Key == Current.UpperCase())
        return false;
    // The values the class switch must not lose: plain values as they are, value objects by their text.
    struct TKept {
        UnicodeString Name;
        TVAQPropertyData Value;
    };
    std::vector<TKept> Kept;
    if (const TXMLClassDef* Def = GetXMLClassDef())
        for (const auto& [Number, Group] : Def->GetGroups())
            for (const auto& Prop : Group->Definitions) {
                TVAQPropertyData Value;
                if (!GetPropData(Prop->Name, Value))
                    continue;
                if (Value.GetKind() == pdkObject)
                    Value = TVAQPropertyData(std::u16string_view(GetPropText(Prop->Name, nullptr, u"")));
                if (Value.GetKind() != pdkPointer)
                    Kept.push_back({Prop->Name, Value});
            }
    SetXMLClass(Key);
    if (GetXMLClassDef() == nullptr) {
        VAQLog(ResEntryWarnCode, u"Resource file %s: no class %s for its file type; it keeps class %s", GetLabel(), Key,
               Current);
        SetXMLClass(Current);
    }
    if (const TXMLClassDef* Def = GetXMLClassDef()) {
        const auto Flags = static_cast<uint16_t>(Def->GetFlags());
        SetIOParam(&Flags);
    }
    for (const TKept& Value : Kept)
        if (HasProperty(Value.Name, false))
            SetPropData(Value.Name, Value.Value);
    return GetXMLClassName(false).UpperCase() != Current.UpperCase();
}

UnicodeString TPXFileRessourceInfo::GetDefaultLabel() {
    return Platform::Format(u"(File %d)", static_cast<int32_t>(GetID()));
}

UnicodeString TPXFileRessourceInfo::GetFileLabel() {
    return GetOwnLabel().GetText();
}

uint32_t TPXFileRessourceInfo::GetFileType() {
    TVAQPropertyData Value;
    return GetPropData(u"FileType", Value) ? Value.AsUInt32() : 0;
}

uint32_t TPXFileRessourceInfo::GetHash() {
    TVAQPropertyData Value;
    return GetPropData(u"Hash", Value) ? Value.AsUInt32() : 0;
}

// ---- item id and hooks

IItemIDProvider* TPXFileRessourceInfo::GetItemIDProvider() {
    return FProvider.get();
}

void TPXFileRessourceInfo::AfterAdd() {
    TPXXMLObject::AfterAdd();
    if (FProvider != nullptr)
        FProvider->AssignNewID();
}

void TPXFileRessourceInfo::Clear() {
    if (FProvider != nullptr)
        FProvider->ValidateReferences();
    if (IPXFileManager* Manager = GetFileManager())
        if (auto* Set = dynamic_cast<TPXFileSet*>(Manager->GetFileSet(0)))
            Set->RemoveContent(GetID());
    TPXXMLObject::Clear();
}

void TPXFileRessourceInfo::BeforeIO(TBlockFilter* Filter) {
    TPXXMLObject::BeforeIO(Filter);
    if (Filter == nullptr || Filter->GetState() != bfsWriting || (Filter->GetFlags() & TAnalyseFilter::AnalysisFlag))
        return;
    IPXFileManager* Manager = GetFileManager();
    if (Manager != nullptr && Manager->GetWithContent())
        ReloadFromExportFile();
}

// ---- content

IPXFileManager* TPXFileRessourceInfo::GetFileManager() {
    IBlockObject* Up = GetParent();
    for (int Step = 0; Step < 2 && Up != nullptr; ++Step)
        Up = Up->GetParent();
    return Up != nullptr ? dynamic_cast<IPXFileManager*>(Up) : nullptr;
}

TPXFileRessourceStream* TPXFileRessourceInfo::FindContent() {
    IPXFileManager* Manager = GetFileManager();
    auto* Set = Manager != nullptr ? dynamic_cast<TPXFileSet*>(Manager->GetFileSet(0)) : nullptr;
    return Set != nullptr ? Set->FindContent(GetID()) : nullptr;
}

TPXFileRessourceStream* TPXFileRessourceInfo::GetOrAddContent() {
    IPXFileManager* Manager = GetFileManager();
    auto* Set = Manager != nullptr ? dynamic_cast<TPXFileSet*>(Manager->GetFileSet(0)) : nullptr;
    return Set != nullptr ? Set->GetOrAddContent(GetID()) : nullptr;
}

TBlockStream* TPXFileRessourceInfo::GetContentStream() {
    TPXFileRessourceStream* Content = FindContent();
    return Content != nullptr ? Content->GetBlockStream() : nullptr;
}

bool TPXFileRessourceInfo::LoadContentFromFile(const UnicodeString& Path) {
    TPXFileRessourceStream* Content = GetOrAddContent();
    if (Content == nullptr || !Content->LoadFromFile(Path))
        return false;
    if (!UpdateTypeAndHash())
        return false;
    if (IPXFileManager* Manager = GetFileManager())
        Manager->TouchContainerVersion();
    return true;
}

bool TPXFileRessourceInfo::LoadContentFromStream(Platform::TStream* Stream) {
    TPXFileRessourceStream* Content = GetOrAddContent();
    if (Content == nullptr)
        return false;
    if (Content->LoadFromStream(Stream) && UpdateTypeAndHash())
        if (IPXFileManager* Manager = GetFileManager())
            Manager->TouchContainerVersion();
    return true;
}

bool TPXFileRessourceInfo::UpdateTypeAndHash() {
    try {
        TPXFileRessourceStream* Content = FindContent();
        IPXFileManager* Manager = GetFileManager();
        if (Content == nullptr || Manager == nullptr || Content->GetContentSize() == 0)
            return false;
        const uint32_t Type = Manager->DetectFileType(Content->GetBlockStream()->GetStream());
        const int32_t TypeWritten = SetPropValue(u"FileType", Type);
        const int32_t HashWritten = SetPropValue(u"Hash", Content->GetContentCRC());
        UpdateFileTypeClass();
        return TypeWritten >= 0 || HashWritten >= 0;
    } catch (const std::exception& Error) {
        VAQLog(ResEntryWarnCode, u"Resource file %s: type and hash not updated: %s", GetLabel(),
               UnicodeString::FromUtf8(Error.what()));
        return false;
    }
}

bool TPXFileRessourceInfo::LoadFromFile(const UnicodeString& Path) {
    if (!LoadContentFromFile(Path))
        return false;
    UpdateTypeAndHash();
    return true;
}

bool TPXFileRessourceInfo::LoadFromStream(Platform::TStream* Stream) {
    TPXFileRessourceStream* Content = GetOrAddContent();
    if (Content == nullptr || !Content->LoadFromStream(Stream))
        return false;
    if (UpdateTypeAndHash())
        if (IPXFileManager* Manager = GetFileManager())
            Manager->TouchContainerVersion();
    return true;
}

bool TPXFileRessourceInfo::TakeContentOf(TPXFileRessourceInfo& Other) {
    TPXFileRessourceStream* From = Other.FindContent();
    TPXFileRessourceStream* To = GetOrAddContent();
    if (From == nullptr || To == nullptr)
        return false;
    TVAQMemoryStream* Bytes = From->GetBlockStream()->GetStream();
    Bytes->SetPosition(0);
    if (!To->LoadFromStream(Bytes))
        return false;
    SetPropValue(u"FileType", Other.GetFileType());
    SetPropValue(u"Hash", Other.GetHash());
    UpdateFileTypeClass();
    return true;
}

// ---- export file

std::optional<std::string> TPXFileRessourceInfo::ExportPathUtf8() {
    IPXFileManager* Manager = GetFileManager();
    if (Manager == nullptr)
        return std::nullopt;
    const UnicodeString Folder = Manager->GetTrustedRessourcePath();
    if (Folder.empty()) {
        VAQLog(ResEntryWarnCode,
               u"Resource file %s: the export folder was not set in this session; nothing exported or "
               u"reloaded",
               GetLabel());
        return std::nullopt;
    }
    const auto Path = ResFileExportPath(Folder, GetFileLabel(), Manager->GetFileExtension(GetFileType()));
    if (!Path) {
        VAQLog(ResEntryWarnCode, u"Resource file %s: no export file name can be made of its label", GetLabel());
        return std::nullopt;
    }
    return Path->string();
}

UnicodeString TPXFileRessourceInfo::GetExportFilePath() {
    const std::optional<std::string> Path = ExportPathUtf8();
    return Path ? UnicodeString::FromUtf8(*Path) : UnicodeString();
}

bool TPXFileRessourceInfo::ExportToFile(bool CheckHash) {
    const std::optional<std::string> Path = ExportPathUtf8();
    if (!Path)
        return false;
    std::error_code Error;
    const bool Exists = std::filesystem::exists(std::filesystem::symlink_status(*Path, Error));
    if (Exists && !CheckHash)
        return true;
    if (Exists) {
        std::string Bytes;
        Platform::TFileReadError ReadError;
        if (ReadResExportFile(*Path, Bytes, ReadError) &&
            Vaqutil_ns::Crc32Buffer(Bytes.data(), Bytes.size()) == GetHash())
            return true;
    }
    TPXFileRessourceStream* Content = FindContent();
    if (Content == nullptr || Content->GetContentSize() == 0 || Content->GetContentCRC() != GetHash()) {
        VAQLog(ResEntryWarnCode, u"Resource file %s: no content in memory that matches its hash to export", GetLabel());
        return false;
    }
    TVAQMemoryStream* Memory = Content->GetBlockStream()->GetStream();
    try {
        Platform::TMemoryStream Copy;
        Copy.Write(Memory->Memory(), Memory->Size());
        Copy.SaveToFile(*Path);
    } catch (const std::exception& Failure) {
        VAQLog(ResEntryWarnCode, u"Resource file %s not exported to %s: %s", GetLabel(), UnicodeString::FromUtf8(*Path),
               UnicodeString::FromUtf8(Failure.what()));
        return false;
    }
    // The content lives on in the file only when the file holds it.
    std::string Written;
    Platform::TFileReadError ReadError;
    if (!ReadResExportFile(*Path, Written, ReadError) ||
        Vaqutil_ns::Crc32Buffer(Written.data(), Written.size()) != GetHash()) {
        VAQLog(ResEntryWarnCode, u"Resource file %s: the export file %s does not hold its content", GetLabel(),
               UnicodeString::FromUtf8(*Path));
        return false;
    }
    Memory->Clear();
    return true;
}

bool TPXFileRessourceInfo::ReloadFromExportFile() {
    const std::optional<std::string> Path = ExportPathUtf8();
    if (!Path)
        return false;
    TPXFileRessourceStream* Content = FindContent();
    const bool MemoryEmpty = Content == nullptr || Content->GetContentSize() == 0;
    TPXFileManager* Manager = ResFileManagerOf(GetFileManager());
    std::string Bytes;
    Platform::TFileReadError ReadError;
    if (!ReadResExportFile(*Path, Bytes, ReadError)) {
        if (ReadError.kind != Platform::TFileReadError::Missing)
            VAQLog(ResEntryWarnCode, u"Resource file %s: export file %s not read: %s", GetLabel(),
                   UnicodeString::FromUtf8(*Path), UnicodeString::FromUtf8(ReadError.reason));
        if (MemoryEmpty && Manager != nullptr)
            Manager->AddResultMessage(
                Platform::Format(u"Resource file %s has no content: its export file %s cannot be read", GetLabel(),
                                 UnicodeString::FromUtf8(*Path)));
        return false;
    }
    Platform::TMemoryStream Read;
    Read.Write(Bytes.data(), static_cast<int64_t>(Bytes.size()));
    Read.SetPosition(0);
    const uint32_t Hash = Bytes.empty() ? 0 : Vaqutil_ns::Crc32Buffer(Bytes.data(), Bytes.size());
    if (Hash == GetHash() && Hash != 0) {
        TPXFileRessourceStream* Target = GetOrAddContent();
        return Target != nullptr && Target->LoadFromStream(&Read);
    }
    // A file changed on disk is taken only as a file that could be added.
    int32_t Code = rfsCannotAnalyze;
    if (Manager != nullptr) {
        Code = Manager->CheckStream(&Read, Manager->DetectFileType(&Read));
        if (Code == rfsOK) {
            const int64_t Old = MemoryEmpty ? 0 : Content->GetContentSize();
            const uint64_t Estimate = Manager->EstimateContainerSize();
            const uint64_t After = Estimate - std::min<uint64_t>(Estimate, static_cast<uint64_t>(Old)) + Bytes.size();
            if (After > TPXFileManager::MaxContainerSize)
                Code = rfsExceedsContainerMaxSize;
        }
    }
    if (Code != rfsOK) {
        VAQLog(ResEntryWarnCode, u"Resource file %s: changed export file %s refused (%d); content kept", GetLabel(),
               UnicodeString::FromUtf8(*Path), Code);
        if (MemoryEmpty && Manager != nullptr)
            Manager->AddResultMessage(
                Platform::Format(u"Resource file %s has no content: its export file %s was refused (%d)", GetLabel(),
                                 UnicodeString::FromUtf8(*Path), Code));
        return false;
    }
    TPXFileRessourceStream* Target = GetOrAddContent();
    if (Target == nullptr || !Target->LoadFromStream(&Read))
        return false;
    UpdateTypeAndHash();
    Manager->TouchContainerVersion();
    VAQLog(ResEntryWarnCode, u"Resource file %s: taken with the changed content of %s", GetLabel(),
           UnicodeString::FromUtf8(*Path));
    return true;
}

std::shared_ptr<Platform::TStream> TPXFileRessourceInfo::GetStreamAdapter() {
    Vaqutil_ns::TBAutoLock Lock(&FAdapterLock, 1, "TPXFileRessourceInfo::GetStreamAdapter");
    if (FAdapter == nullptr)
        FAdapter = std::make_shared<TResFileStreamView>(this);
    return FAdapter;
}

} // namespace Pxd_ns
