// The install database: install items with their file bytes, the data set, and the carried container that the program
// reads them from.
#pragma once

#include "Platform/Exception.h"
#include "Platform/Streams.h"
#include "Platform/UnicodeString.h"
#include "VAQData/Containers/BOSortedVector.h"
#include "VAQData/Core/BBaseContainer.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Filters/StreamHeader.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQData/Values/BVarString2.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Inst_ns {

using Bo_ns::IBlockObject;
using Bo_ns::TBlockFilter;

// Kind of a carried file.
enum TVAQInstallFileType : uint32_t {
    dft_ProgrammDLL = 1,
    dft_InnoSetupExe = 2,
    dft_Exe = 3,
    dft_COMSvrExe = 4,
    dft_BinRessource = 5,
    dft_OCX = 6,
};

// "dft_..." of the value, "<UNKNOWN enum value>" for any other.
UnicodeString InstallFileTypeName(uint32_t type);
// The description text of the value, empty for any other.
UnicodeString InstallFileTypeDescription(uint32_t type);

// Failures of the installer service.
class EVAQInstallerErr : public Platform::Exception {
public:
    using Platform::Exception::Exception;
};
// Failures of one install item.
class EVAQInstallItemErr : public EVAQInstallerErr {
public:
    using EVAQInstallerErr::EVAQInstallerErr;
};
// The installed file is in use by the running program and cannot be replaced.
class EVAQInstallerDllLoadedErr : public EVAQInstallerErr {
public:
    using EVAQInstallerErr::EVAQInstallerErr;
};

// The private folder where installed files go: "$XDG_DATA_HOME/vaq/install" (or
// "~/.local/share/vaq/install", the account's home without HOME), without a trailing "/". Raises
// EVAQInstallerErr when there is no home folder at all.
std::string InstallFolder();

// A version text "a.b.c.d" of the four byte-sized parts (most significant first).
UnicodeString VersionText(uint32_t version);

class IVAQInstallItem {
public:
    virtual void WriteInstallFile(const UnicodeString& path) = 0;
    virtual UnicodeString GetFileName() = 0;
    virtual UnicodeString GetSourceFile() = 0;
    // The destination pattern with "${name}" replaced by the item's version properties ("Version",
    // "V1" major .. "V4" build, any case); with expand "%TEMP%" becomes the install folder and
    // backslashes become "/".
    virtual UnicodeString GetDestination(bool expand) = 0;
    virtual uint32_t GetVersion() = 0;
    virtual uint32_t GetCRC() = 0;
    virtual uint32_t GetItemID() = 0;
    virtual uint32_t GetFileType() = 0;
    virtual bool SetFileType(uint32_t type) = 0;
    virtual Bo_ns::TVAQMemoryStream* GetFileData() = 0;
    virtual UnicodeString GetDescription() = 0;

protected:
    ~IVAQInstallItem() = default;
};

// The item's version as properties, all unsigned 32-bit and stored in the item's version:
// "Version" (bits 0-31), "V4" (0-7), "V3" (8-15), "V2" (16-23) and "V1" (24-31), so "V1" is the
// major part. These are the names a destination pattern refers to. Made when it is first asked
// for; the property parts must be built then.
class TVAQInstallItemPM : public Bo_ns::IVAQClass, public Bo_ns::TVAQPropertyManager {
public:
    static constexpr Bo_ns::TVAQClassID ClassID{
        0x3C1B7E52, 0x6A0D, 0x4F8E, {0x9B, 0x27, 0x5D, 0x4A, 0x1E, 0x7C, 0x9F, 0x03}};
    explicit TVAQInstallItemPM(uint32_t& version);

private:
    // Part 0 is the whole version, parts 1 to 4 its bytes from the most significant.
    bool ReadPart(Bo_ns::TVAQPropertyData& out, const Bo_ns::TVAQVarParam& params);
    bool WritePart(const Bo_ns::TVAQPropertyData& in, const Bo_ns::TVAQVarParam& params);

    uint32_t& version_;
};

// One carried file with its kind, version, CRC-32, names and destination pattern.
class TVAQInstallItem : public Bo_ns::TBlockObject, public IVAQInstallItem {
public:
    // Largest file LoadFile takes.
    static constexpr int64_t kMaxFileSize = 256ll << 20;

    explicit TVAQInstallItem(IBlockObject* parent, uint32_t id = 0);
    ~TVAQInstallItem() override;

    int16_t DoIOObject(TBlockFilter* filter) override;

    void WriteInstallFile(const UnicodeString& path) override;
    UnicodeString GetFileName() override { return fileName_.GetText(); }
    UnicodeString GetSourceFile() override { return sourceFile_; }
    UnicodeString GetDestination(bool expand) override;
    uint32_t GetVersion() override { return version_; }
    uint32_t GetCRC() override { return crc_; }
    uint32_t GetItemID() override { return GetID(); }
    uint32_t GetFileType() override { return fileType_; }
    bool SetFileType(uint32_t type) override;
    Bo_ns::TVAQMemoryStream* GetFileData() override;
    UnicodeString GetDescription() override { return description_.GetText(); }
    UnicodeString GetLabel() { return label_.GetText(); }
    // The item's version properties.
    TVAQInstallItemPM* GetPropertyManager();

    // Reads the whole file (a regular file only) into the item: FileName, source file, data and
    // CRC. A version of 0 takes the file's own version. Raises EVAQInstallItemErr.
    void LoadFile(const UnicodeString& path);
    // Creates (or empties) the file and writes the data into it; the open stream is the caller's.
    std::unique_ptr<Platform::TStream> CreateInstallFile(const UnicodeString& path);

    void SetVersion(uint32_t version) { version_ = version; }
    void SetLabel(const UnicodeString& text) { label_.SetText(text); }
    void SetDescription(const UnicodeString& text) { description_.SetText(text); }
    void SetDestination(const UnicodeString& text) { destination_.SetText(text); }
    void SetFileName(const UnicodeString& text) { fileName_.SetText(text); }
    // CRC-32 of the data as it is now.
    uint32_t ComputeCRC();
    void UpdateCRC() { crc_ = ComputeCRC(); }

    // Reads a file's packed version; the default answers 0 (files on this system carry none).
    using TFileVersionReader = uint32_t (*)(const std::string& path);
    static TFileVersionReader SetFileVersionReader(TFileVersionReader reader) noexcept;

private:
    Bo_ns::TBVarString2 description_;
    Bo_ns::TBVarString2 label_;
    uint32_t version_ = 0;
    Bo_ns::TBlockStream* fileData_;
    Bo_ns::TBVarString2 fileName_;
    Bo_ns::TBVarString2 destination_;
    UnicodeString sourceFile_;
    uint32_t crc_ = 0;
    uint32_t fileType_ = 0;
    std::unique_ptr<TVAQInstallItemPM> propertyManager_;
};

class TVAQInstallItemVector : public Bo_ns::TBOVector<TVAQInstallItem, 0, 0> {
public:
    TVAQInstallItemVector(IBlockObject* parent, uint32_t id);
    IBlockObject* CreateElement() override { return new TVAQInstallItem(this, 0); }
};

class IVAQInstallerDataSet {
public:
    virtual TVAQInstallItemVector* GetFiles() = 0;

protected:
    ~IVAQInstallerDataSet() = default;
};

// The root of an install database: a description and the items.
class TVAQInstallerDataSet : public Bo_ns::TBlockObject, public IVAQInstallerDataSet {
public:
    TVAQInstallerDataSet();
    ~TVAQInstallerDataSet() override;

    int16_t DoIOObject(TBlockFilter* filter) override;
    TVAQInstallItemVector* GetFiles() override { return files_; }

    // Deletes every item and empties the description.
    void Clear();
    TVAQInstallItem* FindItem(uint32_t id);
    TVAQInstallItem* AddItem(uint32_t id);
    TVAQInstallItem* GetOrAddItem(uint32_t id);
    void SetDescription(const UnicodeString& text) { description_.SetText(text); }
    UnicodeString GetDescription() { return description_.GetText(); }

private:
    Bo_ns::TBVarString2 description_;
    TVAQInstallItemVector* files_;
};

class IVAQInstallerDB {
public:
    virtual void ImportConfig(const UnicodeString& fileName) = 0;
    virtual void SaveToFile(const UnicodeString& fileName) = 0;
    virtual void Clear() = 0;
    virtual IVAQInstallerDataSet* GetDataSet() = 0;
    virtual UnicodeString ListSourceFiles() = 0;

protected:
    ~IVAQInstallerDB() = default;
};

// The carried container: the bytes the program was built with. Replaceable for tests (null: the
// built-in one); answers the one before.
struct TCarriedContainer {
    const uint8_t* data = nullptr;
    size_t size = 0;
};
TCarriedContainer BuiltInContainer() noexcept;
const TCarriedContainer* SetCarriedContainer(const TCarriedContainer* container) noexcept;

class TVAQInstallerDB : public IVAQInstallerDB {
public:
    // The file tag and flags of the container.
    static constexpr const char16_t* kFileTag = u"IST";
    static constexpr uint32_t kFilterFlags = 0x42;

    TVAQInstallerDB();
    ~TVAQInstallerDB();

    void ImportConfig(const UnicodeString& fileName) override;
    // Writes nothing when the data set cannot be written. Keeps the write time when asked (tests).
    void SaveToFile(const UnicodeString& fileName) override;
    void SaveToStream(Platform::TMemoryStream& stream, bool zeroWriteTime = false);
    // Reads the carried container. A damaged container leaves the data set empty and raises
    // EVAQInstallerErr with the reader's message; an item whose CRC does not match its data is
    // dropped and logged.
    void Load();
    void LoadFromBytes(const void* data, size_t size);
    void Clear() override { dataSet_->Clear(); }
    IVAQInstallerDataSet* GetDataSet() override { return dataSet_.get(); }
    TVAQInstallerDataSet* DataSet() { return dataSet_.get(); }
    // The items' source files, sorted and unique without regard to case, joined with "\n".
    UnicodeString ListSourceFiles() override;

    static const Bo_ns::TBlockFilterVersion& Version();

private:
    std::unique_ptr<TVAQInstallerDataSet> dataSet_;
};

} // namespace Inst_ns
