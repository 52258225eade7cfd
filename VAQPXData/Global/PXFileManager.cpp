// The resource-file manager: its properties and stream form, file types, checks, adding, deleting and importing
// files, the container stream and the fill level.
#include "VAQPXData/Global/PXFileManager.h"

#include "Platform/FileIO.h"
#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemRegisterIntf.h"
#include "VAQData/Identifiers/ResultInfo.h"
#include "VAQData/Passes/AnalysePass.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Base/IDSchemes.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Global/PXFileRessource.h"
#include "VAQPXData/Global/PXFileRessourceInfo.h"
#include "VAQPXData/Global/PXModelClock.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQUtil/VAQChecksum.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <exception>
#include <string>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t FileManagerDebugCode = 0x2005;
constexpr uint32_t FileManagerRefusedCode = 0x2004;

// Reads a whole file for a check: -998 above the container's limit, -999 for anything that cannot
// be read, each logged with the path and the reason; else 1.
int32_t ReadResFileForCheck(const UnicodeString& Path, std::string& Bytes) {
    Platform::TFileReadError Error;
    if (Platform::ReadRegularFile(Path.ToUtf8(), TPXFileManager::MaxContainerSize, Bytes, Error))
        return rfsOK;
    Vaqinfo_ns::InfoFormatter().Print(FileManagerRefusedCode, u"Resource file %s cannot be checked: %s", Path,
                                      UnicodeString::FromUtf8(Error.reason));
    return Error.kind == Platform::TFileReadError::TooLarge ? rfsFileTooBig : rfsCannotAnalyze;
}

// The file-name part of a path with either separator.
UnicodeString ResFileNamePart(const UnicodeString& Path) {
    const size_t Cut = Path.find_last_of(u"/\\");
    return Cut == UnicodeString::npos ? Path : UnicodeString(Path.substr(Cut + 1));
}

const TObjectIDSchema* ResFileTypeSchema() {
    if (const TBaseVAQDataTypeDef* Def = GetClassBroker()->FindClassByName(UnicodeString(u"PX5_RESFILETYPE")))
        if (const auto* ItemDef = dynamic_cast<const IVAQItemIDDef*>(Def); ItemDef != nullptr && ItemDef->GetSchema())
            return ItemDef->GetSchema();
    return FindNamedIDScheme(u"RessourceFileType", 131);
}

} // namespace

TPXFileManager::TPXFileManager(IBlockObject* Parent, uint32_t ID)
    : TPXXMLObject(Parent, ID, u"TPXFileManager", false, 0),
      FFileDB(new Filedb::TVAQFileDBManager(this, 2, GetItemRegister(), 0, &ClassID_TPXFileRessourceInfo)),
      FContainer(new TPXFileRessourceContainer(this, 3)),
      FFontInfo(new TPXXMLObject(this, 10, u"CLASS_PX5_FONT_FILE_INFO", false, 0)),
      FPath(this, 520, UnicodeString(), 0, nullptr) {
    SetClassInfo(&ClassID_TPXFileManager);
    TVAQPropertyInfoTypesEx Props[] = {
        PropObject(u"RessourcePath", &FPath),
        PropFunc<&TPXFileManager::GetRessourceInfo>(u"RessourceInfo", this, ttypUInt32),
        PropBits<0, 1>(u"WithContent", FFlags, ttypUInt8),
        PropMember(u"OverwriteExisting", FOverwriteExisting, ttypUInt8),
        PropMember(u"ContainerVersion", FContainerVersion, ttypUInt32),
        PropObject(u"UserFontFile", static_cast<TPXObject*>(FFontInfo)),
    };
    AddProperties(Props, std::size(Props), FixedPropGroup);
}

TPXFileManager::~TPXFileManager() {
    // The database goes first, so that its entries still find the container.
    delete FFileDB;
    FFileDB = nullptr;
}

IVAQClass* TPXFileManager::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TPXFileManager(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

int16_t TPXFileManager::DoIOObject(TBlockFilter* Filter) {
    const bool Reading = Filter->GetState() == bfsReading;
    StreamValuesBlock(Filter, [this](TBlockFilter* Sub) {
        Sub->DoIO(u"RessourcePath", FPath, nullptr);
        Sub->DoIO(u"ContainerVersion", FContainerVersion);
    });
    if (Reading) {
        // A folder read from a file is kept but not acted on until it is set in this run.
        FPathAsRead = FPath.GetText();
        FPathSet = false;
    }
    if ((Filter->GetFlags() & bffValuesOnly) == 0) {
        IBlockObject* Child = FFileDB;
        Filter->DoIONamedBO(u"FileDB", Child, 0);
        Child = FContainer;
        Filter->DoIONamedBO(u"FContainer", Child, 0);
        Child = FFontInfo;
        Filter->DoIONamedBO(u"&FontInfo.AsBO()", Child, 0);
        if (Reading)
            NoteLimitsAfterRead();
    }
    return Filter->GetResult();
}

// ---- properties

void TPXFileManager::SetRessourcePath(const UnicodeString& Path) {
    FPath.SetText(Path);
    FPathSet = true;
}

UnicodeString TPXFileManager::GetRessourcePath() {
    return FPath.GetText();
}

UnicodeString TPXFileManager::GetTrustedRessourcePath() {
    const UnicodeString Path = FPath.GetText();
    if (Path.empty() || (!FPathSet && Path == FPathAsRead))
        return UnicodeString();
    return Path;
}

bool TPXFileManager::GetRessourceInfo(TVAQPropertyData& Value) {
    Value = TVAQPropertyData(std::u16string_view(GetRessourceInfoText()));
    return true;
}

UnicodeString TPXFileManager::GetRessourceInfoText() {
    const double Usage = static_cast<double>(EstimateContainerSize()) * 100.0 / MaxContainerSize;
    return Platform::Format(u"%d of max. %d Files, Ressource memory usage: %3.1f%%", static_cast<int32_t>(CountFiles()),
                            static_cast<int32_t>(MaxContainerItems), Usage);
}

void TPXFileManager::TouchContainerVersion() {
    FContainerVersion = static_cast<uint32_t>(PXModelNow());
}

// ---- database and container

Filedb::IVAQFileDBManager* TPXFileManager::GetFileDB() {
    return FFileDB;
}

Bo_ns::IItemIDProvider* TPXFileManager::GetItemIDProvider() {
    Bo_ns::IItemIDProviding* Providing = FFileDB != nullptr ? FFileDB->GetItemIDProviding() : nullptr;
    return Providing != nullptr ? Providing->GetItemIDProvider() : nullptr;
}

IPXObject* TPXFileManager::GetFontInfo() {
    return FFontInfo;
}

uint32_t TPXFileManager::CountFiles() {
    return FFileDB != nullptr ? FFileDB->GetFiles()->Size() : 0;
}

std::vector<IPXFileRessourceInfo*> TPXFileManager::FindFilesByHash(uint32_t Hash) {
    std::vector<IPXFileRessourceInfo*> Found;
    IBOBaseVector* Files = FFileDB != nullptr ? FFileDB->GetFiles() : nullptr;
    for (uint32_t Index = 0, Count = Files != nullptr ? Files->Size() : 0; Index < Count; ++Index) {
        IBlockObject* File = Files->GetByIndex(Index);
        auto* Entry = File != nullptr ? dynamic_cast<IPXFileRessourceInfo*>(File) : nullptr;
        if (HasHash(Entry, Hash))
            Found.push_back(Entry);
    }
    return Found;
}

uint32_t TPXFileManager::ListFileSets(TObjectsList* List) {
    return FContainer->ListFileSets(List);
}

IPXFileSet* TPXFileManager::GetFileSet(uint32_t ID) {
    return FContainer->GetFileSet(ID);
}

uint32_t TPXFileManager::EstimateContainerSize() {
    TAnalyseFilter Filter;
    Filter.Write(u"FILEDBContent", FContainer);
    TResultAnaFilter Counts;
    Filter.GetResultCopy(Counts);
    const uint64_t Size = 20 + 6 * uint64_t{Counts[0]} + Counts[8] + 4 * uint64_t{Counts[10]} + Counts[14] + Counts[15];
    return Size > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(Size);
}

bool TPXFileManager::WriteContainer(IPXFileRessourceContainer* Container, Platform::TStream* Stream) {
    if (Stream == nullptr)
        return false;
    if (Vaqinfo_ns::InfoFormatter().GetMessageLevel() >= 5)
        Vaqinfo_ns::InfoFormatter().Print(FileManagerDebugCode, u"Writing Container %p (%s) to stream",
                                          static_cast<const void*>(Container),
                                          Container == nullptr ? u"internal" : u"given");
    IPXFileRessourceContainer* Target = Container != nullptr ? Container : FContainer;
    return Target->WriteToStream(Stream, FContainerVersion);
}

bool TPXFileManager::ReadContainer(IPXFileRessourceContainer* Container, Platform::TStream* Stream) {
    if (Stream == nullptr || Container == nullptr)
        return false;
    const bool Read = Container->ReadFromStream(Stream);
    if (Read && Container == FContainer)
        NoteLimitsAfterRead();
    return Read;
}

void TPXFileManager::AddResultMessage(const UnicodeString& Text) {
    Vaqinfo_ns::InfoFormatter().Print(FileManagerRefusedCode, u"%s", Text);
    FMessages.push_back(Text);
    // The user sees them with the project's other result messages.
    IPXProject* Project = GetProject();
    if (Bo_ns::TVAQResultInfos* Results = Project != nullptr ? Project->GetResultInfoList() : nullptr)
        if (Bo_ns::IVAQResultInfo* Message = Results->AppendMessage())
            Message->SetMessage(Bo_ns::risWarning, Text);
}

void TPXFileManager::NoteLimitsAfterRead() {
    const uint32_t Count = CountFiles();
    if (Count > MaxContainerItems)
        AddResultMessage(Platform::Format(u"The project holds %u resource files, more than the %u allowed", Count,
                                          MaxContainerItems));
    const uint32_t Size = EstimateContainerSize();
    if (Size > MaxContainerSize)
        AddResultMessage(Platform::Format(u"The project's resource files take %u bytes, more than the %u allowed", Size,
                                          MaxContainerSize));
}

int32_t TPXFileManager::CheckLimits(uint64_t Bytes, bool NewEntry) {
    if (CountFiles() + (NewEntry ? 1u : 0u) > MaxContainerItems)
        return rfsExceedsContainerMaxItems;
    if (uint64_t{EstimateContainerSize()} + Bytes > MaxContainerSize)
        return rfsExceedsContainerMaxSize;
    return rfsOK;
}

// ---- file types and checks

std::vector<TResFileType> TPXFileManager::ListFileTypes() {
    std::vector<TResFileType> Types;
    IItemRegister* Register = GetItemRegister();
    const TObjectIDSchema* Schema = ResFileTypeSchema();
    if (Register == nullptr || Schema == nullptr)
        return Types;
    TObjectsList List;
    Register->ListProviderIDs(Schema, &List);
    for (const TListObject& Entry : List) {
        const unsigned ID = Entry.id;
        IItemIDProvider* Provider = Register->FindProviderID(Schema, nullptr, &ID);
        IVAQPropertyManager* Props = Provider != nullptr ? Provider->GetOwnerPropertyManager() : nullptr;
        if (Props == nullptr)
            continue;
        TResFileType Type;
        Type.ID = ID;
        Type.HeaderID = Props->GetPropText(u"FileHeaderID", nullptr, u"");
        Type.Extension = Props->GetPropText(u"FileExtenstion", nullptr, u"");
        TVAQPropertyData Value;
        if (Props->GetPropData(u"ImageMaxWidth", Value))
            Type.MaxWidth = Value.AsUInt32();
        if (Props->GetPropData(u"ImageMaxHeight", Value))
            Type.MaxHeight = Value.AsUInt32();
        Types.push_back(std::move(Type));
    }
    return Types;
}

uint32_t TPXFileManager::DetectFileType(Platform::TStream* Stream) {
    if (Stream == nullptr)
        return 0;
    const std::vector<TResFileType> Types = ListFileTypes();
    return DetectResFileType(*Stream, Types);
}

int32_t TPXFileManager::CheckStream(Platform::TStream* Stream, uint32_t FileType) {
    if (Stream == nullptr)
        return rfsCannotAnalyze;
    const std::vector<TResFileType> Types = ListFileTypes();
    for (const TResFileType& Type : Types)
        if (Type.ID == FileType)
            return CheckResFileStream(*Stream, &Type);
    return CheckResFileStream(*Stream, nullptr);
}

UnicodeString TPXFileManager::GetFileExtension(uint32_t FileType) {
    for (const TResFileType& Type : ListFileTypes())
        if (Type.ID == FileType)
            return Type.Extension;
    return UnicodeString();
}

int32_t TPXFileManager::CheckFile(const UnicodeString& Path) {
    std::string Bytes;
    if (const int32_t Code = ReadResFileForCheck(Path, Bytes); Code != rfsOK)
        return Code;
    Platform::TMemoryStream Stream;
    Stream.Write(Bytes.data(), static_cast<int64_t>(Bytes.size()));
    Stream.SetPosition(0);
    return CheckStream(&Stream, DetectFileType(&Stream));
}

uint32_t TPXFileManager::DetectFileTypeOfFile(const UnicodeString& Path) {
    std::string Bytes;
    if (ReadResFileForCheck(Path, Bytes) != rfsOK)
        return 0;
    Platform::TMemoryStream Stream;
    Stream.Write(Bytes.data(), static_cast<int64_t>(Bytes.size()));
    Stream.SetPosition(0);
    return DetectFileType(&Stream);
}

// ---- adding and deleting

TPXFileRessourceInfo* TPXFileManager::NewEntry() {
    IBlockObject* Item = FFileDB->GetOrAddFile(UnicodeString(), std::nullopt);
    auto* Entry = Item != nullptr ? dynamic_cast<TPXFileRessourceInfo*>(Item) : nullptr;
    if (Entry == nullptr && Item != nullptr)
        FFileDB->DeleteFile(Item->GetID());
    return Entry;
}

void TPXFileManager::DeleteEntry(TPXFileRessourceInfo* Entry) {
    if (Entry != nullptr)
        FFileDB->DeleteFile(Entry->GetID());
}

bool TPXFileManager::AddFile(const UnicodeString& Path, IPXFileRessourceInfo*& Entry) {
    Entry = nullptr;
    std::string Bytes;
    if (const int32_t Code = ReadResFileForCheck(Path, Bytes); Code != rfsOK) {
        FLastRefusal = Code;
        return false;
    }
    Platform::TMemoryStream Stream;
    Stream.Write(Bytes.data(), static_cast<int64_t>(Bytes.size()));
    return AddFileFromStream(&Stream, ResFileNamePart(Path), Entry, std::nullopt);
}

bool TPXFileManager::AddFileFromStream(Platform::TStream* Stream, const UnicodeString& Label,
                                       IPXFileRessourceInfo*& Entry, std::optional<uint32_t> ID) {
    Entry = nullptr;
    if (Stream == nullptr) {
        FLastRefusal = rfsCannotAnalyze;
        return false;
    }
    TPXFileRessourceInfo* Made = nullptr;
    try {
        Stream->SetPosition(0);
        int32_t Code = CheckStream(Stream, DetectFileType(Stream));
        TPXFileRessourceInfo* Existing = nullptr;
        if (ID)
            if (IBlockObject* Found = FFileDB->GetFiles()->GetByID(*ID))
                Existing = dynamic_cast<TPXFileRessourceInfo*>(Found);
        if (Code == rfsOK) {
            const int64_t Old = Existing != nullptr && Existing->FindContent() != nullptr
                                    ? Existing->FindContent()->GetContentSize()
                                    : 0;
            const uint64_t Estimate = EstimateContainerSize();
            if (CountFiles() + (Existing == nullptr ? 1u : 0u) > MaxContainerItems)
                Code = rfsExceedsContainerMaxItems;
            else if (Estimate - std::min<uint64_t>(Estimate, static_cast<uint64_t>(Old)) +
                         static_cast<uint64_t>(Stream->Size()) >
                     MaxContainerSize)
                Code = rfsExceedsContainerMaxSize;
        }
        if (Code != rfsOK) {
            FLastRefusal = Code;
            return false;
        }
        // A new entry loads first; an existing one is changed only by a load that succeeded.
        if (ID && Existing == nullptr) {
            IBlockObject* Item = FFileDB->GetOrAddFile(UnicodeString(), ID);
            Made = Item != nullptr ? dynamic_cast<TPXFileRessourceInfo*>(Item) : nullptr;
        } else {
            Made = NewEntry();
        }
        if (Made == nullptr) {
            FLastRefusal = rfsNone;
            return false;
        }
        Made->SetLabel(Label);
        Stream->SetPosition(0);
        if (!Made->LoadFromStream(Stream) || Made->GetHash() == 0) {
            DeleteEntry(Made);
            FLastRefusal = rfsCannotAnalyze;
            return false;
        }
        if (Existing != nullptr) {
            const bool Taken = Existing->TakeContentOf(*Made);
            DeleteEntry(Made);
            Made = nullptr;
            if (!Taken) {
                FLastRefusal = rfsNone;
                return false;
            }
            Existing->SetLabel(Label);
            Entry = Existing;
        } else {
            Entry = Made;
        }
    } catch (const std::exception& Error) {
        Vaqinfo_ns::InfoFormatter().Print(FileManagerRefusedCode, u"Resource file %s not added: %s", Label,
                                          UnicodeString::FromUtf8(Error.what()));
        if (Made != nullptr)
            DeleteEntry(Made);
        Entry = nullptr;
        FLastRefusal = rfsNone;
        return false;
    }
    FLastRefusal = rfsOK;
    TouchContainerVersion();
    return true;
}

bool TPXFileManager::DeleteFile(uint32_t ID) {
    if (!FFileDB->DeleteFile(ID))
        return false;
    TouchContainerVersion();
    return true;
}

int32_t TPXFileManager::ImportFiles(IPXFileManager* Other, IPXFileImportDecision* Decision) {
    auto* From = Other != nullptr ? dynamic_cast<TPXFileManager*>(Other) : nullptr;
    if (From == nullptr || Decision == nullptr)
        return 1;
    auto EntriesOf = [](TPXFileManager& Manager) {
        std::vector<TPXFileRessourceInfo*> Entries;
        IBOBaseVector* Files = Manager.FFileDB->GetFiles();
        for (uint32_t Index = 0; Index < Files->Size(); ++Index)
            if (auto* Entry = dynamic_cast<TPXFileRessourceInfo*>(Files->GetByIndex(Index)))
                Entries.push_back(Entry);
        return Entries;
    };
    std::vector<TPXFileRessourceInfo*> Own = EntriesOf(*this);
    for (TPXFileRessourceInfo* Entry : Own)
        Entry->UpdateTypeAndHash();
    for (TPXFileRessourceInfo* Entry : EntriesOf(*From)) {
        Entry->UpdateTypeAndHash();
        int32_t Choice = 3;
        IPXFileRessourceInfo* Result = nullptr;
        if (!Decision->Ask(2, Entry, Choice))
            continue;
        if (Choice == 3) {
            for (TPXFileRessourceInfo* Mine : Own)
                if (Result == nullptr && Mine->GetHash() == Entry->GetHash())
                    Result = Mine;
            if (Result == nullptr)
                Choice = 2;
        }
        if (Choice == 2 && Decision->GetMode() == 1) {
            Bo_ns::TBlockStream* Content = Entry->GetContentStream();
            Platform::TStream* Bytes = Content != nullptr ? Content->GetStream() : nullptr;
            if (Bytes != nullptr)
                Bytes->SetPosition(0);
            if (Bytes == nullptr || !AddFileFromStream(Bytes, Entry->GetFileLabel(), Result, std::nullopt)) {
                Result = nullptr;
                Choice = 0;
            } else if (auto* Added = dynamic_cast<TPXFileRessourceInfo*>(Result)) {
                Own.push_back(Added);
            }
        }
        Decision->Report(2, Entry, Choice, Result != nullptr ? Result->AsPXObject() : nullptr);
    }
    return 1;
}

// ---- free functions

bool HasHash(IPXFileRessourceInfo* Entry, uint32_t Value) {
    return Entry != nullptr && Entry->GetHash() == Value;
}

uint32_t Crc32OfFile(const UnicodeString& Path) {
    std::string Bytes;
    Platform::TFileReadError Error;
    if (!Platform::ReadRegularFile(Path.ToUtf8(), Platform::kMaxLoadFileSize, Bytes, Error) || Bytes.empty())
        return 0;
    return Vaqutil_ns::Crc32Buffer(Bytes.data(), Bytes.size());
}

uint32_t Crc32OfStream(Platform::TStream* Stream) {
    if (Stream == nullptr)
        return 0;
    Stream->SetPosition(0);
    return Vaqutil_ns::Crc32Stream(*Stream, 0);
}

} // namespace Pxd_ns
