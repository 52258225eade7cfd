// The install database: streaming of items and data set, loading and writing of item files, destination patterns, and
// reading and writing the container.
#include "VAQInstaller/InstallerDB.h"

#include "Platform/Encoding.h"
#include "Platform/FileIO.h"
#include "Platform/Format.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/BlockMsg.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQUtil/VAQChecksum.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Inst_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t kLogDebug = 0x2005;
constexpr uint32_t kLogError = 0x2002;
constexpr uint32_t kLogCrc = Vaqinfo_ns::VAQ_CAT_GENERAL | Vaqinfo_ns::VAQ_LVL_ERROR;

std::atomic<TVAQInstallItem::TFileVersionReader> versionReader{nullptr};
std::atomic<const TCarriedContainer*> carriedContainer{nullptr};

UnicodeString U16(const std::string& s) {
    return UnicodeString::FromUtf8(s);
}

// Reads a whole regular file; false (with the reason) for anything else or a file too large.
bool ReadRegularFile(const std::string& path, Platform::TMemoryStream& out, UnicodeString& reason) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        reason = U16(std::string("Cannot open file. ") + std::strerror(errno));
        return false;
    }
    std::string bytes;
    Platform::TFileReadError error;
    const bool read =
        Platform::ReadOpenRegularFile(fd, static_cast<uint64_t>(TVAQInstallItem::kMaxFileSize), bytes, error);
    ::close(fd);
    if (!read) {
        switch (error.kind) {
        case Platform::TFileReadError::IsDirectory:
        case Platform::TFileReadError::NotRegular:
            reason = u"Not a regular file";
            break;
        case Platform::TFileReadError::TooLarge:
            reason = u"File too large";
            break;
        default:
            reason = U16("Cannot read file. " + error.reason);
            break;
        }
        return false;
    }
    out.Clear();
    if (!bytes.empty())
        out.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    out.SetPosition(0);
    return true;
}

// A stream that reads bytes it does not own, without copying them.
class TBytesReader : public Platform::TStream {
public:
    TBytesReader(const void* data, size_t size)
        : data_(static_cast<const uint8_t*>(data)), size_(static_cast<int64_t>(size)) {}
    int64_t Read(void* buffer, int64_t count) override {
        if (count <= 0 || position_ >= size_)
            return 0;
        const int64_t n = std::min(count, size_ - position_);
        if (position_ == covered_) {
            // The bytes that follow the checked run: copied and checked in one pass.
            const uint32_t crc = CopyChecked(static_cast<uint8_t*>(buffer), data_ + position_, static_cast<size_t>(n));
            Cover(crc, n);
            if (n >= kRecordedRead)
                reads_.push_back({buffer, static_cast<size_t>(n), crc});
        } else {
            std::memcpy(buffer, data_ + position_, static_cast<size_t>(n));
            if (position_ < covered_ && position_ + n > covered_) {
                const int64_t tail = position_ + n - covered_;
                Cover(Vaqutil_ns::Crc32Buffer(data_ + covered_, static_cast<size_t>(tail)), tail);
            }
        }
        position_ += n;
        return n;
    }
    int64_t Write(const void*, int64_t) override { throw Platform::EWriteError("The install container is read-only"); }
    int64_t Seek(int64_t offset, Platform::TSeekOrigin origin) override {
        const int64_t base = origin == Platform::soBeginning ? 0 : origin == Platform::soCurrent ? position_ : size_;
        if (base + offset < 0)
            throw Platform::EStreamError("Seek before the start of the install container");
        position_ = base + offset;
        return position_;
    }
    int64_t Size() override { return size_; }

    // The CRC of all bytes; from the runs read when they cover them, else computed anew.
    uint32_t WholeCRC() const {
        return covered_ == size_ ? coveredCrc_ : Vaqutil_ns::Crc32Buffer(data_, static_cast<size_t>(size_));
    }
    // The CRC of the bytes a single large read put at the place; false when no such read did.
    // Every read into memory is recorded, so a later read into the same place replaces the answer.
    bool ReadCRC(const void* place, size_t length, uint32_t& crc) const {
        for (auto it = reads_.rbegin(); it != reads_.rend(); ++it) {
            if (it->place != place)
                continue;
            if (it->length != length)
                return false;
            crc = it->crc;
            return true;
        }
        return false;
    }

private:
    static constexpr int64_t kRecordedRead = 64 * 1024;
    static constexpr size_t kCopyBlock = 256 * 1024;
    struct TRead {
        const void* place;
        size_t length;
        uint32_t crc;
    };

    // Copies in blocks and checks each block while it is still in the cache.
    static uint32_t CopyChecked(uint8_t* to, const uint8_t* from, size_t n) {
        uint32_t crc = 0;
        for (size_t done = 0; done < n;) {
            const size_t block = std::min(kCopyBlock, n - done);
            std::memcpy(to + done, from + done, block);
            crc = Vaqutil_ns::Crc32Combine(crc, Vaqutil_ns::Crc32Buffer(to + done, block), block);
            done += block;
        }
        return crc;
    }
    void Cover(uint32_t crc, int64_t n) {
        coveredCrc_ = Vaqutil_ns::Crc32Combine(coveredCrc_, crc, static_cast<uint64_t>(n));
        covered_ += n;
    }

    const uint8_t* data_;
    int64_t size_;
    int64_t position_ = 0;
    // Bytes from the start that reads have gone past, and their CRC.
    int64_t covered_ = 0;
    uint32_t coveredCrc_ = 0;
    std::vector<TRead> reads_;
};

// Streams the named sub-block with ID 1 that holds an object's values.
template <class F>
void ValuesBlock(TBlockFilter* filter, F&& values) {
    TBlockFilter* sub = nullptr;
    int32_t id = 1;
    uint32_t option = 0;
    filter->BeginSubBlock(sub, u"Values", &id, &option, filter->GetState() == bfsReading, -1, false);
    if (sub != nullptr) {
        values(sub);
        filter->EndSubBlock(sub, option);
    }
}

} // namespace

UnicodeString InstallFileTypeName(uint32_t type) {
    switch (type) {
    case dft_ProgrammDLL:
        return u"dft_ProgrammDLL";
    case dft_InnoSetupExe:
        return u"dft_InnoSetupExe";
    case dft_Exe:
        return u"dft_Exe";
    case dft_COMSvrExe:
        return u"dft_COMSvrExe";
    case dft_BinRessource:
        return u"dft_BinRessource";
    case dft_OCX:
        return u"dft_OCX";
    default:
        return u"<UNKNOWN enum value>";
    }
}

UnicodeString InstallFileTypeDescription(uint32_t type) {
    switch (type) {
    case dft_ProgrammDLL:
        return u"A loadable library file with executable program code";
    case dft_InnoSetupExe:
        return u"An excecutable InnoSetup installer program file";
    case dft_Exe:
        return u"An excecutable program file";
    case dft_COMSvrExe:
        return u"A COM server program file";
    case dft_BinRessource:
        return u"A Binary resource file";
    case dft_OCX:
        return u"Active X Control";
    default:
        return UnicodeString();
    }
}

std::string InstallFolder() {
    std::string base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        base = std::string(home) + "/.local/share";
    } else {
        // No usable environment: the home folder of the account.
        struct passwd entry {};
        struct passwd* found = nullptr;
        std::vector<char> buffer(16384);
        if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
            found->pw_dir != nullptr && found->pw_dir[0] == '/')
            base = std::string(found->pw_dir) + "/.local/share";
        else
            throw EVAQInstallerErr(u"No home folder for the install folder");
    }
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    return base + "/vaq/install";
}

UnicodeString VersionText(uint32_t v) {
    return Platform::Format(u"%u.%u.%u.%u", v >> 24, (v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

// ---- TVAQInstallItem

TVAQInstallItem::TFileVersionReader TVAQInstallItem::SetFileVersionReader(TFileVersionReader reader) noexcept {
    return versionReader.exchange(reader);
}

TVAQInstallItem::TVAQInstallItem(IBlockObject* parent, uint32_t id)
    : TBlockObject(parent, id),
      description_(this, 255, UnicodeString(), vsfBigSize, nullptr),
      label_(this, 64, UnicodeString(), 0, nullptr),
      fileData_(new TBlockStream(this, 0)),
      fileName_(this, 1024, UnicodeString(), vsfBigSize, nullptr),
      destination_(this, 1024, UnicodeString(), vsfBigSize, nullptr) {}

TVAQInstallItem::~TVAQInstallItem() = default;

TVAQInstallItemPM::TVAQInstallItemPM(uint32_t& version)
    : IVAQClass(&ClassID), TVAQPropertyManager(nullptr), version_(version) {
    const auto part = [](int32_t index) { return TVAQVarParam(TVAQPropertyData(index)); };
    using T = TVAQInstallItemPM;
    TVAQPropertyInfoTypesEx props[] = {
        PropFunc<&T::ReadPart, &T::WritePart>(u"Version", this, ttypUInt32, {}, {}, part(0)),
        PropFunc<&T::ReadPart, &T::WritePart>(u"V4", this, ttypUInt32, {}, {}, part(4)),
        PropFunc<&T::ReadPart, &T::WritePart>(u"V3", this, ttypUInt32, {}, {}, part(3)),
        PropFunc<&T::ReadPart, &T::WritePart>(u"V2", this, ttypUInt32, {}, {}, part(2)),
        PropFunc<&T::ReadPart, &T::WritePart>(u"V1", this, ttypUInt32, {}, {}, part(1)),
    };
    AddProperties(props);
}

bool TVAQInstallItemPM::ReadPart(TVAQPropertyData& out, const TVAQVarParam& params) {
    const int32_t index = params[0].AsInt32();
    out = index == 0 ? version_ : (version_ >> (8 * (4 - index))) & 0xFFu;
    return true;
}

bool TVAQInstallItemPM::WritePart(const TVAQPropertyData& in, const TVAQVarParam& params) {
    const int32_t index = params[0].AsInt32();
    const uint32_t value = in.AsUInt32();
    if (index == 0) {
        version_ = value;
    } else {
        const uint32_t shift = 8u * static_cast<uint32_t>(4 - index);
        version_ = (version_ & ~(0xFFu << shift)) | ((value & 0xFFu) << shift);
    }
    return true;
}

TVAQInstallItemPM* TVAQInstallItem::GetPropertyManager() {
    if (!propertyManager_)
        propertyManager_ = std::make_unique<TVAQInstallItemPM>(version_);
    return propertyManager_.get();
}

int16_t TVAQInstallItem::DoIOObject(TBlockFilter* filter) {
    ValuesBlock(filter, [&](TBlockFilter* sub) {
        sub->DoIO(u"Version", version_);
        sub->DoIO(u"CRC", crc_);
        sub->DoIO(u"FileType", fileType_);
        sub->DoIO(u"Label", label_, nullptr);
        sub->DoIO(u"Description", description_, nullptr);
        sub->DoIO(u"FileName", fileName_, nullptr);
        sub->DoIO(u"Destination", destination_, nullptr);
    });
    if ((filter->GetFlags() & bffValuesOnly) == 0) {
        IBlockObject* child = fileData_;
        filter->DoIONamedBO(u"&File", child, 0);
    }
    return filter->GetResult();
}

bool TVAQInstallItem::SetFileType(uint32_t type) {
    if (fileType_ == type)
        return false;
    fileType_ = type;
    return true;
}

Bo_ns::TVAQMemoryStream* TVAQInstallItem::GetFileData() {
    return fileData_ ? fileData_->GetStream() : nullptr;
}

uint32_t TVAQInstallItem::ComputeCRC() {
    Bo_ns::TVAQMemoryStream* data = GetFileData();
    if (data == nullptr || data->Size() == 0)
        return Vaqutil_ns::Crc32Buffer(nullptr, 0);
    return Vaqutil_ns::Crc32Buffer(data->Memory(), static_cast<size_t>(data->Size()));
}

UnicodeString TVAQInstallItem::GetDestination(bool expand) {
    const UnicodeString pattern = destination_.GetText();
    // Variables: "${name}" of the item's version properties, names in any case.
    UnicodeString text;
    size_t at = 0;
    while (at < pattern.size()) {
        const size_t open = pattern.find(u"${", at);
        const size_t close = open == UnicodeString::npos ? UnicodeString::npos : pattern.find(u'}', open + 2);
        if (close == UnicodeString::npos) {
            text.append(pattern, at, UnicodeString::npos);
            break;
        }
        text.append(pattern, at, open - at);
        UnicodeString name(pattern.substr(open + 2, close - open - 2));
        Platform::ToUpperInPlace(name);
        int64_t value = -1;
        if (name == u"VERSION")
            value = version_;
        else if (name == u"V1")
            value = version_ >> 24;
        else if (name == u"V2")
            value = (version_ >> 16) & 0xFF;
        else if (name == u"V3")
            value = (version_ >> 8) & 0xFF;
        else if (name == u"V4")
            value = version_ & 0xFF;
        if (value < 0)
            text.append(pattern, open, close - open + 1);
        else
            text += U16(std::to_string(value));
        at = close + 1;
    }
    if (text.size() > 4095)
        text.resize(4095);
    if (!expand)
        return text;

    // Environment: only "%TEMP%", the private install folder; any other "%NAME%" fails.
    UnicodeString expanded;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'%') {
            const size_t end = text.find(u'%', i + 1);
            if (end != UnicodeString::npos) {
                UnicodeString name(text.substr(i + 1, end - i - 1));
                Platform::ToUpperInPlace(name);
                if (name != u"TEMP") {
                    VAQLog(kLogError,
                           u"TVAQInstallItem::GetDestination - Failed to expand environments for : \"%s\"; Ret : %i",
                           pattern, 0);
                    return text;
                }
                std::string folder;
                try {
                    folder = InstallFolder();
                } catch (const EVAQInstallerErr&) {
                    VAQLog(kLogError,
                           u"TVAQInstallItem::GetDestination - Failed to expand environments for : \"%s\"; Ret : %i",
                           pattern, 0);
                    return text;
                }
                expanded += U16(folder);
                i = end;
                continue;
            }
        }
        expanded += text[i] == u'\\' ? u'/' : text[i];
    }
    if (expanded.size() > 1024) {
        VAQLog(kLogError, u"TVAQInstallItem::GetDestination - Failed to expand environments for : \"%s\"; Ret : %i",
               pattern, static_cast<int32_t>(expanded.size()));
        return text;
    }
    return expanded;
}

void TVAQInstallItem::LoadFile(const UnicodeString& path) {
    std::string full = path.ToUtf8();
    std::error_code ec;
    if (!full.empty())
        full = std::filesystem::absolute(full, ec).lexically_normal().string();
    const UnicodeString fullText = U16(full);
    if (full.empty() || !std::filesystem::exists(full, ec)) {
        throw EVAQInstallItemErr(Platform::Format(
            u"TVAQInstallItem::LoadFile - Item-Label(%s) ID(%u) Got invalid path(%s)!", GetLabel(), GetID(), fullText));
    }
    fileName_.SetText(U16(std::filesystem::path(full).filename().string()));
    try {
        VAQLog(kLogDebug, u"TVAQInstallItem::LoadFile - Open file : \"%s\" ...", fullText);
        Bo_ns::TVAQMemoryStream* data = GetFileData();
        if (data == nullptr) {
            throw EVAQInstallItemErr(Platform::Format(
                u"TVAQInstallItem::LoadFile - Item-Label(%s) ID(%u) Got NO data destination, path(%s)! UNKOWN error",
                GetLabel(), GetID(), fullText));
        }
        UnicodeString reason;
        Platform::TMemoryStream bytes;
        if (!ReadRegularFile(full, bytes, reason))
            throw Platform::Exception(reason);
        sourceFile_ = fullText;
        data->SetSize(0);
        data->SetPosition(0);
        if (bytes.Size() > 0)
            data->WriteBuffer(bytes.Memory(), bytes.Size());
        data->SetPosition(0);
        crc_ = ComputeCRC();
        if (version_ == 0) {
            TFileVersionReader reader = versionReader.load();
            const uint32_t fileVersion = reader ? reader(full) : 0;
            if (fileVersion != 0) {
                VAQLog(kLogDebug, u"TVAQInstallItem::LoadFile - Auto set version : 0x%08x for file- : \"%s\" ...",
                       fileVersion, fullText);
                version_ = fileVersion;
            }
        }
    } catch (const EVAQInstallItemErr&) {
        throw;
    } catch (const Platform::Exception& e) {
        throw EVAQInstallItemErr(Platform::Format(
            u"TVAQInstallItem::LoadFile - Item-Label(%s) ID(%u) Failed to open file, path(%s)!\nErr: %s", GetLabel(),
            GetID(), fullText, e.Message()));
    } catch (...) {
        throw EVAQInstallItemErr(Platform::Format(
            u"TVAQInstallItem::LoadFile - Item-Label(%s) ID(%u) Failed to load file, path(%s)! UNKOWN error",
            GetLabel(), GetID(), fullText));
    }
}

std::unique_ptr<Platform::TStream> TVAQInstallItem::CreateInstallFile(const UnicodeString& path) {
    Bo_ns::TVAQMemoryStream* data = GetFileData();
    if (data == nullptr) {
        throw EVAQInstallItemErr(Platform::Format(u"TVAQInstallItem::CreateInstallFile - Failed to create file, NO "
                                                  u"FileData available! Item-Label(%s) ID(%u) path(%s)",
                                                  GetLabel(), GetID(), path));
    }
    std::unique_ptr<Platform::TStream> file = std::make_unique<Platform::TFileStream>(path, Platform::fmCreate);
    if (!file) {
        throw EVAQInstallItemErr(Platform::Format(u"TVAQInstallItem::CreateInstallFile - Failed to write file, Could "
                                                  u"NOT create file! Item-Label(%s) ID(%u) path(%s)",
                                                  GetLabel(), GetID(), path));
    }
    if (data->Size() > 0)
        file->WriteBuffer(data->Memory(), data->Size());
    return file;
}

void TVAQInstallItem::WriteInstallFile(const UnicodeString& path) {
    CreateInstallFile(path).reset();
}

// ---- vector and data set

TVAQInstallItemVector::TVAQInstallItemVector(IBlockObject* parent, uint32_t id)
    : TBOVector<TVAQInstallItem, 0, 0>(parent, id, u"VAQ InstallDB DataSet") {}

TVAQInstallerDataSet::TVAQInstallerDataSet()
    : TBlockObject(nullptr, 0),
      description_(this, 1024, UnicodeString(), vsfBigSize, nullptr),
      files_(new TVAQInstallItemVector(this, 2)) {}

TVAQInstallerDataSet::~TVAQInstallerDataSet() = default;

int16_t TVAQInstallerDataSet::DoIOObject(TBlockFilter* filter) {
    ValuesBlock(filter, [&](TBlockFilter* sub) { sub->DoIO(u"Description", description_, nullptr); });
    if ((filter->GetFlags() & bffValuesOnly) == 0) {
        IBlockObject* child = files_;
        filter->DoIONamedBO(u"&Files", child, 0);
    }
    return filter->GetResult();
}

void TVAQInstallerDataSet::Clear() {
    files_->DeleteAll();
    description_.SetText(UnicodeString());
}

TVAQInstallItem* TVAQInstallerDataSet::FindItem(uint32_t id) {
    return dynamic_cast<TVAQInstallItem*>(files_->GetByID(id));
}

TVAQInstallItem* TVAQInstallerDataSet::AddItem(uint32_t id) {
    TVAQInstallItem* item = files_->AddTyped(InvalidIndex);
    if (item != nullptr)
        item->SetID(id, sidNotify);
    return item;
}

TVAQInstallItem* TVAQInstallerDataSet::GetOrAddItem(uint32_t id) {
    TVAQInstallItem* item = FindItem(id);
    return item != nullptr ? item : AddItem(id);
}

// ---- the database

const TCarriedContainer* SetCarriedContainer(const TCarriedContainer* container) noexcept {
    return carriedContainer.exchange(container);
}

const TBlockFilterVersion& TVAQInstallerDB::Version() {
    static const TBlockFilterVersion version(0x01000000, 0x01000000, 0, 0x01000000);
    return version;
}

TVAQInstallerDB::TVAQInstallerDB() : dataSet_(std::make_unique<TVAQInstallerDataSet>()) {}

TVAQInstallerDB::~TVAQInstallerDB() = default;

void TVAQInstallerDB::SaveToStream(Platform::TMemoryStream& stream, bool zeroWriteTime) {
    TBinaryFilter32 filter(&stream, kFilterFlags | (zeroWriteTime ? static_cast<uint32_t>(bffKeepWriteTime) : 0u),
                           const_cast<TBlockFilterVersion*>(&Version()));
    const int16_t result = filter.Write(kFileTag, dataSet_.get());
    if (result >= bfrFirstError) {
        UnicodeString text;
        filter.GetMessagesText(text);
        throw EVAQInstallerErr(text);
    }
}

void TVAQInstallerDB::SaveToFile(const UnicodeString& fileName) {
    Platform::TMemoryStream stream;
    try {
        SaveToStream(stream);
    } catch (const EVAQInstallerErr&) {
        return;
    }
    stream.SaveToFile(fileName);
}

void TVAQInstallerDB::Load() {
    const TCarriedContainer* replaced = carriedContainer.load();
    const TCarriedContainer container = replaced ? *replaced : BuiltInContainer();
    LoadFromBytes(container.data, container.size);
}

void TVAQInstallerDB::LoadFromBytes(const void* data, size_t size) {
    dataSet_->Clear();
    // Nothing carried: nothing to install.
    if (data == nullptr || size == 0)
        return;
    // The trailer is checked here over the bytes in place; the reader then gets the bytes before it.
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (size < 4)
        throw EVAQInstallerErr(u"The install container is too short");
    const uint32_t stored = static_cast<uint32_t>(bytes[size - 4]) << 24 |
                            static_cast<uint32_t>(bytes[size - 3]) << 16 | static_cast<uint32_t>(bytes[size - 2]) << 8 |
                            bytes[size - 1];
    // The trailer is checked over the bytes before it: the reader checks what it copies, so the
    // bytes are gone over once, and the check of the whole is made before anything read is kept.
    // A container that fails both the check and the reading reports the check.
    const auto refuse = [this] {
        dataSet_->Clear();
        throw EVAQInstallerErr(u"The CRC-32 of the install container does not match its trailer");
    };
    TBytesReader stream(data, size - 4);
    int16_t result = bfrOK;
    UnicodeString text;
    try {
        TBlockFilterVersion version = Version();
        TBinaryFilter32 filter(&stream, kFilterFlags & ~static_cast<uint32_t>(bffCRC), &version);
        result = filter.Read(kFileTag, dataSet_.get(), true);
        if (result >= bfrFirstError) {
            if (TBlockMsg* worst = filter.GetWorstMessage(); worst != nullptr)
                text = worst->GetMessageText();
            if (text.empty())
                filter.GetMessagesText(text);
        }
    } catch (...) {
        if (stream.WholeCRC() != stored)
            refuse();
        dataSet_->Clear();
        throw;
    }
    if (stream.WholeCRC() != stored)
        refuse();
    if (result >= bfrFirstError) {
        dataSet_->Clear();
        throw EVAQInstallerErr(text.empty() ? UnicodeString(u"The install container cannot be read") : text);
    }
    // An item whose data does not match its CRC is not trusted. Data read in one piece was
    // checked while it was copied.
    TVAQInstallItemVector* files = dataSet_->GetFiles();
    for (uint32_t i = files->Size(); i-- > 0;) {
        TVAQInstallItem* item = (*files)[i];
        if (item == nullptr)
            continue;
        uint32_t actual = 0;
        Bo_ns::TVAQMemoryStream* itemData = item->GetFileData();
        if (itemData == nullptr || itemData->Size() == 0 ||
            !stream.ReadCRC(itemData->Memory(), static_cast<size_t>(itemData->Size()), actual))
            actual = item->ComputeCRC();
        if (actual != item->GetCRC()) {
            VAQLog(
                kLogCrc,
                u"TVAQInstallerDB::Load - Item-Label(%s) ID(%u) dropped: CRC(0x%08x) of its data differs from 0x%08x",
                item->GetLabel(), item->GetID(), actual, item->GetCRC());
            files->Delete(i);
        }
    }
}

UnicodeString TVAQInstallerDB::ListSourceFiles() {
    std::vector<UnicodeString> list;
    TVAQInstallItemVector* files = dataSet_->GetFiles();
    for (uint32_t i = 0; i < files->Size(); ++i) {
        TVAQInstallItem* item = (*files)[i];
        if (item == nullptr || item->GetSourceFile().empty())
            continue;
        list.push_back(item->GetSourceFile());
    }
    const auto less = [](const UnicodeString& a, const UnicodeString& b) {
        return Platform::CompareTextInvariant(a, b) < 0;
    };
    std::sort(list.begin(), list.end(), less);
    list.erase(
        std::unique(list.begin(), list.end(),
                    [](const UnicodeString& a, const UnicodeString& b) { return Platform::SameTextInvariant(a, b); }),
        list.end());
    UnicodeString out;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0)
            out += u'\n';
        out += list[i];
    }
    return out;
}

} // namespace Inst_ns
