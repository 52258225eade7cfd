// THWMetafile and THWMetafiles: picture records, reading picture files from the definitions folder, rendering and the
// bitmap cache.
#include "HWDB/Views/HWMetafiles.h"

#include "HWDB/Views/HWPictureDecoder.h"
#include "Platform/FileIO.h"
#include "Platform/Format.h"
#include "Platform/Graphics.h"
#include "Platform/Streams.h"
#include "Platform/Threads.h"
#include "VAQData/Core/BBaseContainer.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/VAQMemoryStream.h"
#include "VAQUtil/VAQChecksum.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <dirent.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <string>

namespace Hwinfo_ns {

using namespace Bo_ns;
using Vaqutil_ns::TBAutoLock;

namespace {

constexpr uint32_t LogDebugGeneral = 0x0105;
constexpr uint32_t LogErrorGeneral = 0x0102;
constexpr uint32_t LogDebugPaint = 0x0405;

uint32_t Address(const void* Pointer) noexcept {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(Pointer));
}

// A read-only view of a memory stream with a position of its own; the stream is not owned.
class TPictureStreamAdapter final : public Platform::TStream {
public:
    explicit TPictureStreamAdapter(TVAQMemoryStream* Source) : FSource(Source) {}
    int64_t Read(void* Buffer, int64_t Count) override {
        const int64_t Size = FSource->Size();
        if (Count <= 0 || FPosition >= Size)
            return 0;
        const int64_t Taken = std::min(Count, Size - FPosition);
        std::memcpy(Buffer, static_cast<const uint8_t*>(FSource->Memory()) + FPosition, static_cast<size_t>(Taken));
        FPosition += Taken;
        return Taken;
    }
    int64_t Write(const void*, int64_t) override { return 0; }
    int64_t Seek(int64_t Offset, Platform::TSeekOrigin Origin) override {
        const int64_t Base = Origin == Platform::soBeginning ? 0
                             : Origin == Platform::soCurrent ? FPosition
                                                             : FSource->Size();
        if (Base + Offset < 0)
            throw Platform::EStreamError("TPictureStreamAdapter::Seek: position before the start");
        FPosition = Base + Offset;
        return FPosition;
    }

private:
    TVAQMemoryStream* FSource;
    int64_t FPosition = 0;
};

std::string RealPath(const std::string& Path) {
    char Buffer[PATH_MAX];
    return ::realpath(Path.c_str(), Buffer) != nullptr ? std::string(Buffer) : std::string();
}

bool EqualNoCase(const char* A, const std::string& B) {
    size_t I = 0;
    for (; A[I] != 0 && I < B.size(); ++I) {
        char X = A[I], Y = B[I];
        if (X >= 'A' && X <= 'Z')
            X = static_cast<char>(X - 'A' + 'a');
        if (Y >= 'A' && Y <= 'Z')
            Y = static_cast<char>(Y - 'A' + 'a');
        if (X != Y)
            return false;
    }
    return A[I] == 0 && I == B.size();
}

// The name resolved inside the folder, as the import documents resolve their includes: relative,
// no ".." step, the real path inside the folder's real path; a name that differs only in case from
// exactly one file of its folder finds that file.
THWPictureFileCheck ResolvePictureFile(const UnicodeString& FolderText, const UnicodeString& FileName,
                                       std::string& Path, UnicodeString& Reason) {
    UnicodeString Name = FileName.Trim();
    for (char16_t& C : Name)
        if (C == u'\\')
            C = u'/';
    const std::string Relative = Name.ToUtf8();
    if (Relative.empty()) {
        Reason = u"no file name";
        return THWPictureFileCheck::Refused;
    }
    if (Relative[0] == '/' || (Relative.size() > 1 && Relative[1] == ':')) {
        Reason = u"absolute file names are not taken";
        return THWPictureFileCheck::Refused;
    }
    for (size_t Start = 0; Start <= Relative.size();) {
        const size_t End = std::min(Relative.find('/', Start), Relative.size());
        if (End - Start == 2 && Relative.compare(Start, 2, "..") == 0) {
            Reason = u"the name leaves the definitions folder";
            return THWPictureFileCheck::Refused;
        }
        Start = End + 1;
    }
    UnicodeString Folder = FolderText;
    for (char16_t& C : Folder)
        if (C == u'\\')
            C = u'/';
    const std::string FolderReal = RealPath(Folder.empty() ? std::string(".") : Folder.ToUtf8());
    if (FolderReal.empty()) {
        Reason = u"the definitions folder does not exist";
        return THWPictureFileCheck::NotFound;
    }
    std::string Candidate = FolderReal + "/" + Relative;
    struct stat Info {};
    if (::lstat(Candidate.c_str(), &Info) != 0) {
        const size_t Slash = Candidate.rfind('/');
        const std::string Dir = Candidate.substr(0, Slash);
        const std::string Leaf = Candidate.substr(Slash + 1);
        std::string Match;
        int Matches = 0;
        if (DIR* Listing = ::opendir(Dir.c_str())) {
            while (const dirent* Entry = ::readdir(Listing)) {
                if (EqualNoCase(Entry->d_name, Leaf)) {
                    Match = Entry->d_name;
                    ++Matches;
                }
            }
            ::closedir(Listing);
        }
        if (Matches != 1) {
            Reason = u"no such file";
            return THWPictureFileCheck::NotFound;
        }
        Candidate = Dir + "/" + Match;
    }
    const std::string Real = RealPath(Candidate);
    if (Real.empty()) {
        Reason = u"no such file";
        return THWPictureFileCheck::NotFound;
    }
    if (Real.compare(0, FolderReal.size() + 1, FolderReal + "/") != 0) {
        Reason = u"the file lies outside the definitions folder";
        return THWPictureFileCheck::Refused;
    }
    if (::stat(Real.c_str(), &Info) != 0 || !S_ISREG(Info.st_mode)) {
        Reason = u"not a regular file";
        return THWPictureFileCheck::Refused;
    }
    if (static_cast<uint64_t>(Info.st_size) > MaxPictureFileBytes) {
        Reason = u"the file is larger than 16 MiB";
        return THWPictureFileCheck::Refused;
    }
    Path = Real;
    return THWPictureFileCheck::Found;
}

} // namespace

uint32_t PictureID(const UnicodeString& FileName) {
    const UnicodeString Upper = FileName.UpperCase();
    std::string Bytes;
    Bytes.reserve(Upper.size() * 2);
    for (char16_t C : Upper) {
        Bytes.push_back(static_cast<char>(C & 0xFF));
        Bytes.push_back(static_cast<char>(C >> 8));
    }
    return Vaqutil_ns::Crc32Buffer(Bytes.data(), Bytes.size());
}

// ---- THWMetafile ----

THWMetafile::THWMetafile(IBlockObject* Parent) : THWInfo(Parent), FFilename(nullptr) {
    FData = new TBlockStream(this, 2);
}

THWMetafile::~THWMetafile() {
    if (FCachedImage)
        VAQLog(LogDebugPaint, u"HWMF: Delete cached Image(0x%08X) from WMF/Image %s:", Address(FCachedImage.get()),
               FFilename.GetText());
    // A drawer that still holds the bitmap keeps it; the record only lets go of its share.
    FCachedImage.reset();
    FAdapter.reset();
    delete FData;
}

int16_t THWMetafile::DoIOObject(TBlockFilter* Filter) {
    AttachIOJob(Filter, GetValuesName(), 1, 0, 0, false);
    Filter->DoIO(u"Filename", FFilename, nullptr);
    FinishIOJob(Filter);
    if ((Filter->GetFlags() & bffValuesOnly) == 0) {
        IBlockObject* Data = FData;
        Filter->DoIONamedBO(u"&MFData", Data, 2);
    }
    return Filter->GetResult();
}

TVAQMemoryStream* THWMetafile::GetStream() {
    return FData->GetStream();
}

Platform::TStream* THWMetafile::GetStreamAdapter() {
    TBAutoLock Lock(this, 1, "HWDB/HWMetafiles THWMetafile::GetStreamAdapter");
    if (!FAdapter) {
        try {
            FAdapter = std::make_unique<TPictureStreamAdapter>(FData->GetStream());
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }
    return FAdapter.get();
}

THWPictureRef THWMetafile::GetCachedImage() {
    std::lock_guard<std::mutex> Guard(FImageLock);
    return FCachedImage;
}

void THWMetafile::SetCachedImage(THWPictureRef Image) {
    std::lock_guard<std::mutex> Guard(FImageLock);
    FCachedImage = std::move(Image);
}

int32_t THWMetafile::AcquireCachedImage() {
    std::lock_guard<std::mutex> Guard(FImageLock);
    return FCachedImage ? FUseCount.fetch_add(1) + 1 : 0;
}

int32_t THWMetafile::ReleaseCachedImage() {
    std::lock_guard<std::mutex> Guard(FImageLock);
    return FCachedImage ? FUseCount.fetch_sub(1) - 1 : 0;
}

bool THWMetafile::ClearCachedImage() {
    std::lock_guard<std::mutex> Guard(FImageLock);
    if (!FCachedImage)
        return true;
    if (FUseCount.load() != 0)
        return false;
    FCachedImage.reset();
    return true;
}

void THWMetafile::DropCachedImage() {
    std::lock_guard<std::mutex> Guard(FImageLock);
    FCachedImage.reset();
    FUseCount.store(0);
}

// ---- THWMetafiles ----

void THWMetafiles::SetSourceFolder(const UnicodeString& Folder) {
    std::lock_guard<std::mutex> Guard(FFolderLock);
    FSourceFolder = Folder;
}

UnicodeString THWMetafiles::GetSourceFolder() {
    std::lock_guard<std::mutex> Guard(FFolderLock);
    return FSourceFolder;
}

THWPictureFileCheck THWMetafiles::CheckPictureFile(const UnicodeString& FileName, std::string* Path,
                                                   UnicodeString* Reason) {
    std::string Resolved;
    UnicodeString Why;
    const THWPictureFileCheck Result = ResolvePictureFile(GetSourceFolder(), FileName, Resolved, Why);
    if (Path != nullptr)
        *Path = Resolved;
    if (Reason != nullptr)
        *Reason = Why;
    return Result;
}

THWMetafile* THWMetafiles::FindMetafile(const UnicodeString& Name) {
    return dynamic_cast<THWMetafile*>(GetByIDFast(PictureID(Name)));
}

TVAQMemoryStream* THWMetafiles::GetMetafileStream(const UnicodeString& Name) {
    THWMetafile* Record = FindMetafile(Name);
    return Record != nullptr ? Record->GetStream() : nullptr;
}

Platform::TStream* THWMetafiles::GetStreamAdapter(const UnicodeString& Name) {
    THWMetafile* Record = FindMetafile(Name);
    return Record != nullptr ? Record->GetStreamAdapter() : nullptr;
}

IHWMetafile* THWMetafiles::GetMetafile(const UnicodeString& Name) {
    return FindMetafile(Name);
}

IHWMetafile* THWMetafiles::AddMetafile(const UnicodeString& FileName) {
    Vaqinfo_ns::TVAQFI Trace(u"THWMetafiles::AddMetafile");
    const uint32_t ID = PictureID(FileName);
    if (auto* Existing = dynamic_cast<THWMetafile*>(GetByIDFast(ID)))
        return Existing;
    auto* Record = dynamic_cast<THWMetafile*>(Add(InvalidIndex));
    if (Record == nullptr)
        return nullptr;
    bool Loaded = false;
    UnicodeString Reason;
    try {
        std::string Path;
        if (CheckPictureFile(FileName, &Path, &Reason) == THWPictureFileCheck::Found) {
            std::string Bytes;
            Platform::TFileReadError Error;
            if (Platform::ReadRegularFile(Path, MaxPictureFileBytes, Bytes, Error)) {
                TVAQMemoryStream* Stream = Record->GetStream();
                Stream->SetSize(0);
                Stream->WriteBuffer(Bytes.data(), static_cast<int64_t>(Bytes.size()));
                Stream->SetPosition(0);
                Record->SetID(ID, sidNotify);
                Record->SetFilename(FileName);
                Loaded = true;
            } else {
                Reason = UnicodeString::FromUtf8(Error.reason);
            }
        }
    } catch (const std::exception& Error) {
        Reason = UnicodeString::FromUtf8(Error.what());
    }
    if (!Loaded) {
        VAQLog(LogErrorGeneral, u"Failed to load new metafile(%s), remove it from list.", FileName);
        VAQLog(LogDebugGeneral, u"THWMetafiles::AddMetafile - %s: %s", FileName, Reason);
        Delete(static_cast<IBlockObject*>(Record));
        return nullptr;
    }
    VAQLog(LogDebugGeneral, u"Added new metafile(%s), hash(0x%08X) to global hw-dataset list.", FileName, ID);
    return Record;
}

THWPictureRef THWMetafiles::GetFileImage(const UnicodeString& Name, Platform::TCanvas* Graphics, int32_t Width,
                                         int32_t Height, bool Cache) {
    const uint32_t ThreadID = Platform::GetCurrentThreadId();
    THWMetafile* Record = FindMetafile(Name);
    if (Record == nullptr)
        return nullptr;
    TBAutoLock Lock(&FPictureLock, 1, "HWDB/HWMetafiles THWMetafiles::GetFileImage");
    THWPictureRef Result;
    if (Cache && (Result = Record->GetCachedImage())) {
        VAQLog(LogDebugGeneral, u"Bitmap from WMF %s: exists", Name);
    } else {
        if (Record->GetStreamAdapter() == nullptr)
            VAQLog(LogErrorGeneral, u"Failed to create Bitmap from WMF %s, failed to create streamadapter!", Name);
        // A metafile has no renderer on this system: it cannot be created, so nothing is drawn or
        // cached and no bitmap is made (0 bytes).
        (void)Graphics;
        (void)Width;
        (void)Height;
        const uint32_t Bytes = 0;
        if (Cache)
            VAQLog(LogDebugGeneral, u"Created cached Bitmap(0x%08X) tid(%u), bytes(%u) from WMF %s: %s",
                   Address(nullptr), ThreadID, Bytes, Name, u"Failed");
        else
            VAQLog(LogDebugGeneral, u"Created Bitmap(0x%08X) (not cached) tid(%u), bytes(%u) from WMF %s: %s",
                   Address(nullptr), ThreadID, Bytes, Name, u"Failed");
    }
    if (Cache && Record->GetCachedImage())
        Record->AcquireCachedImage();
    return Result;
}

THWPictureRef THWMetafiles::GetBitmapFileImage(const UnicodeString& Name, Platform::TCanvas* Graphics, int32_t Width,
                                               int32_t Height, bool Cache) {
    TBAutoLock Lock(&FPictureLock, 1, "HWDB/HWMetafiles THWMetafiles::GetBitmapFileImage");
    THWMetafile* Record = FindMetafile(Name);
    if (Record == nullptr)
        return nullptr;
    THWPictureRef Result;
    if (Cache && (Result = Record->GetCachedImage())) {
        VAQLog(LogDebugGeneral, u"Bitmap from ImageFile %s: exists", Name);
    } else {
        if (Record->GetStreamAdapter() == nullptr) {
            VAQLog(LogErrorGeneral, u"Failed to create Bitmap from ImageFile %s, failed to create streamadapter!",
                   Name);
        } else {
            TVAQMemoryStream* Data = Record->GetStream();
            auto Source = std::make_unique<Platform::TBitmap>();
            UnicodeString Why;
            if (!DecodePicture(static_cast<const uint8_t*>(Data->Memory()), static_cast<size_t>(Data->Size()), *Source,
                               &Why)) {
                VAQLog(LogDebugGeneral, u"Bitmap from ImageFile %s not decoded: %s", Name, Why);
            } else if (Graphics == nullptr || Graphics->Bitmap() == nullptr) {
                VAQLog(LogErrorGeneral,
                       u"Failed to create Bitmap from ImageFile %s, got none or invalid state gdi-graphics instance!",
                       Name);
            } else if (!IsPictureSizeAllowed(Width, Height)) {
                VAQLog(LogErrorGeneral, u"Create new Bitmap failed, for ImageFile %s!", Name);
            } else {
                try {
                    if (Source->Width() == Width && Source->Height() == Height) {
                        Result = std::move(Source);
                    } else {
                        auto Target = std::make_shared<Platform::TBitmap>();
                        Target->SetSize(Width, Height);
                        Target->Canvas().StretchDraw(Platform::TRect{0, 0, Width, Height}, *Source);
                        Result = std::move(Target);
                    }
                } catch (const std::exception&) {
                    VAQLog(LogErrorGeneral, u"Failed to create Bitmap from ImageFile %s, DRAW-image failed!", Name);
                    Result.reset();
                }
                if (Cache && Result)
                    Record->SetCachedImage(Result);
            }
        }
        if (Cache)
            VAQLog(LogDebugGeneral, u"Created cached Bitmap(0x%08X) from ImageFile %s: %s", Address(Result.get()), Name,
                   Result ? u"Success" : u"Failed");
        else
            VAQLog(LogDebugGeneral, u"Created Bitmap(0x%08X) (not cached) from ImageFile %s: %s", Address(Result.get()),
                   Name, Result ? u"Success" : u"Failed");
    }
    if (Cache && Record->GetCachedImage())
        Record->AcquireCachedImage();
    return Result;
}

int32_t THWMetafiles::AcquireCachedImage(const UnicodeString& Name) {
    TBAutoLock Lock(&FPictureLock, 0, "HWDB/HWMetafiles THWMetafiles::AcquireCachedImage");
    THWMetafile* Record = FindMetafile(Name);
    return Record != nullptr ? Record->AcquireCachedImage() : 0;
}

int32_t THWMetafiles::ReleaseCachedImage(const UnicodeString& Name) {
    TBAutoLock Lock(&FPictureLock, 0, "HWDB/HWMetafiles THWMetafiles::ReleaseCachedImage");
    THWMetafile* Record = FindMetafile(Name);
    return Record != nullptr ? Record->ReleaseCachedImage() : 0;
}

bool THWMetafiles::ClearCachedImages() {
    // Exclusive, so no other thread acquires a bitmap that this walk lets go of.
    TBAutoLock Lock(&FPictureLock, 1, "HWDB/HWMetafiles THWMetafiles::ClearCachedImages");
    TBAutoLock Elements(this, 0, "HWDB/HWMetafiles THWMetafiles::ClearCachedImages");
    for (auto It = GetCBegin(); It != GetCEnd(); ++It) {
        auto* Record = dynamic_cast<THWMetafile*>(*It);
        if (Record == nullptr || Record->ClearCachedImage())
            continue;
        VAQLog(LogErrorGeneral,
               u"THWMetafiles::ClearCachedImages - image(%s/0x%08x) cache could not be cleared, RefCnt(%i)",
               Record->GetFilename(), Address(Record->GetCachedImage().get()), Record->GetUseCount());
        return false;
    }
    return true;
}

void THWMetafiles::DropCachedImages() {
    TBAutoLock Lock(&FPictureLock, 1, "HWDB/HWMetafiles THWMetafiles::DropCachedImages");
    TBAutoLock Elements(this, 0, "HWDB/HWMetafiles THWMetafiles::DropCachedImages");
    for (auto It = GetCBegin(); It != GetCEnd(); ++It)
        if (auto* Record = dynamic_cast<THWMetafile*>(*It))
            Record->DropCachedImage();
}

} // namespace Hwinfo_ns
