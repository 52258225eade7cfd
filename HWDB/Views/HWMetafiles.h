// THWMetafiles: the part pictures of a data set, THWMetafile one picture with its bytes, and their rendered-bitmap
// cache.
#pragma once

#include "HWDB/Core/HWInfoObject.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQUtil/VAQSync.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace Platform {
class TBitmap;
class TCanvas;
class TStream;
} // namespace Platform

namespace Bo_ns {
class TBlockStream;
class TVAQMemoryStream;
} // namespace Bo_ns

namespace Hwinfo_ns {

// The class id of the elements (THWMetafile).
inline constexpr TVAQClassID THWMetafileClassID{
    0x357BA3DA, 0xD03B, 0x47E7, {0x9C, 0xF1, 0xB5, 0x02, 0xC7, 0x83, 0xC2, 0xA5}};

// A rendered picture. Shared: a cached bitmap stays alive while a drawer still holds its copy, also
// after the cache has let it go.
using THWPictureRef = std::shared_ptr<Platform::TBitmap>;

// The largest picture file taken into a data set.
constexpr uint64_t MaxPictureFileBytes = uint64_t{16} * 1024 * 1024;

// The picture id of a file name: the CRC-32 of the UTF-16LE bytes of the upper-cased name.
uint32_t PictureID(const UnicodeString& FileName);

class IHWMetafile {
public:
    virtual IHWInfo* GetHWInfo() = 0;
    // A read-only stream over the picture's bytes with a position of its own; made once.
    virtual Platform::TStream* GetStreamAdapter() = 0;
    // With a cached bitmap: the use count raised (lowered) by one and answered; else 0, unchanged.
    virtual int32_t AcquireCachedImage() = 0;
    virtual int32_t ReleaseCachedImage() = 0;
    // True without a cached bitmap; false while it is used; else the cache lets it go, true.
    virtual bool ClearCachedImage() = 0;
    // The cache lets its bitmap go also while it is used (a user keeps its own copy alive) and its use count
    // starts again at 0.
    virtual void DropCachedImage() = 0;
    // The picture's bytes.
    virtual Bo_ns::TVAQMemoryStream* GetStream() = 0;

protected:
    ~IHWMetafile() = default;
};

// One picture: the file name as first given ("Filename") and the file's bytes ("&MFData"). Its
// block id is its picture id.
class THWMetafile : public THWInfo, public IHWMetafile {
public:
    static constexpr TVAQClassID ClassID = THWMetafileClassID;

    explicit THWMetafile(IBlockObject* Parent);
    ~THWMetafile() override;

    // "Metafile".
    UnicodeString GetDisplayName() override { return u"Metafile"; }
    // "Values" with "Filename", then, unless the filter's flags hold 0x800, the bytes as "&MFData".
    int16_t DoIOObject(TBlockFilter* Filter) override;

    // IHWMetafile
    IHWInfo* GetHWInfo() override { return this; }
    Platform::TStream* GetStreamAdapter() override;
    int32_t AcquireCachedImage() override;
    int32_t ReleaseCachedImage() override;
    bool ClearCachedImage() override;
    void DropCachedImage() override;
    Bo_ns::TVAQMemoryStream* GetStream() override;

    UnicodeString GetFilename() { return FFilename.GetText(); }
    void SetFilename(const UnicodeString& Name) { FFilename.SetText(Name); }
    THWPictureRef GetCachedImage();
    void SetCachedImage(THWPictureRef Image);
    int32_t GetUseCount() const noexcept { return FUseCount.load(); }

private:
    Bo_ns::TBVarString2 FFilename;
    Bo_ns::TBlockStream* FData;
    std::mutex FImageLock;
    THWPictureRef FCachedImage;
    std::unique_ptr<Platform::TStream> FAdapter;
    std::atomic<int32_t> FUseCount{0};
};

class IHWMetafiles {
public:
    virtual Bo_ns::IBOBaseVector* GetVector() = 0;
    virtual Bo_ns::IBOBaseVector* GetVector2() = 0;
    virtual Bo_ns::TVAQMemoryStream* GetMetafileStream(const UnicodeString& Name) = 0;
    virtual Platform::TStream* GetStreamAdapter(const UnicodeString& Name) = 0;
    virtual IHWMetafile* AddMetafile(const UnicodeString& FileName) = 0;
    virtual IHWMetafile* GetMetafile(const UnicodeString& Name) = 0;
    virtual THWPictureRef GetFileImage(const UnicodeString& Name, Platform::TCanvas* Graphics, int32_t Width,
                                       int32_t Height, bool Cache) = 0;
    virtual THWPictureRef GetBitmapFileImage(const UnicodeString& Name, Platform::TCanvas* Graphics, int32_t Width,
                                             int32_t Height, bool Cache) = 0;
    virtual int32_t AcquireCachedImage(const UnicodeString& Name) = 0;
    virtual int32_t ReleaseCachedImage(const UnicodeString& Name) = 0;
    virtual bool ClearCachedImages() = 0;
    // Every picture's DropCachedImage.
    virtual void DropCachedImages() = 0;

protected:
    ~IHWMetafiles() = default;
};

// Why a picture file name was not taken.
enum class THWPictureFileCheck { Found, NotFound, Refused };

// The container of the part pictures of a data set, keyed by picture id. Its elements are created by
// the class id above.
//
// Pictures are read from the definitions folder only: a name is relative, has no ".." step, and its
// real path (links resolved) lies inside the folder; the file is a regular file of at most
// MaxPictureFileBytes. Rendering (PNG and JPEG; metafiles have no renderer here) and the cache take
// the collection's picture lock exclusively, acquiring and releasing a cached bitmap take it shared.
class THWMetafiles : public THWDBObjectVector, public IHWMetafiles {
public:
    THWMetafiles(IBlockObject* Parent, uint32_t ID, const char16_t* Name, uint16_t BlockFlags = 0)
        : THWDBObjectVector(&THWMetafileClassID, Parent, ID, Name, BlockFlags) {}

    // The folder that picture file names are relative to (the definitions folder of the import); the
    // working folder while none is set.
    void SetSourceFolder(const UnicodeString& Folder);
    UnicodeString GetSourceFolder();
    // Whether the name resolves to a file inside the folder; Path gets its real path, Reason why not.
    THWPictureFileCheck CheckPictureFile(const UnicodeString& FileName, std::string* Path = nullptr,
                                         UnicodeString* Reason = nullptr);

    // IHWMetafiles
    Bo_ns::IBOBaseVector* GetVector() override { return this; }
    Bo_ns::IBOBaseVector* GetVector2() override { return this; }
    Bo_ns::TVAQMemoryStream* GetMetafileStream(const UnicodeString& Name) override;
    Platform::TStream* GetStreamAdapter(const UnicodeString& Name) override;
    IHWMetafile* AddMetafile(const UnicodeString& FileName) override;
    IHWMetafile* GetMetafile(const UnicodeString& Name) override;
    THWPictureRef GetFileImage(const UnicodeString& Name, Platform::TCanvas* Graphics, int32_t Width, int32_t Height,
                               bool Cache) override;
    THWPictureRef GetBitmapFileImage(const UnicodeString& Name, Platform::TCanvas* Graphics, int32_t Width,
                                     int32_t Height, bool Cache) override;
    int32_t AcquireCachedImage(const UnicodeString& Name) override;
    int32_t ReleaseCachedImage(const UnicodeString& Name) override;
    bool ClearCachedImages() override;
    void DropCachedImages() override;

    THWMetafile* FindMetafile(const UnicodeString& Name);

private:
    std::mutex FFolderLock;
    UnicodeString FSourceFolder;
    // Guards rendering and the cached bitmaps. Apart from the vector's own lock, which every lookup
    // takes shared and which is not re-entrant.
    Vaqutil_ns::TSRWLock FPictureLock;
};

} // namespace Hwinfo_ns
