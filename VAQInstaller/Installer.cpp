// The installer service: start and stop, item requests, the update decision, safe writes into the private install
// folder.
#include "VAQInstaller/Installer.h"

#include "Platform/FileIO.h"
#include "Platform/Format.h"
#include "VAQUtil/VAQChecksum.h"
#include "VAQUtil/VAQFileHelpers.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Inst_ns {

namespace {

constexpr uint32_t kLogServiceError = 0x202;
constexpr uint32_t kLogInstallError = 0x2002;
constexpr uint32_t kLogWarn = 0x2003;

constexpr char16_t kNoAccess[] =
    u"TVAQInstaller::GetVAQTempDir - NO access to temporary directory, needed for expanding of installfiles!";
constexpr char16_t kNotCreated[] =
    u"TVAQInstaller::GetVAQTempDir - Failed to create temporary directory, needed for expanding of installfiles!";

[[noreturn]] void Outside(const UnicodeString& path) {
    throw EVAQInstallerErr(Platform::Format(u"Destination outside the install folder: %s", path));
}

// A folder of ours: a real folder (no link), owned by us, closed to group and others.
bool IsPrivateFolder(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

// Creates the folder and its missing parents; the ones made here get 0700.
bool MakeFolders(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    const size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !MakeFolders(path.substr(0, slash)))
        return false;
    return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

// The install folder, created when missing; raises the "NO access" error when it is not ours.
std::string PrivateRoot() {
    const std::string root = InstallFolder();
    if (!MakeFolders(root))
        throw EVAQInstallerErr(kNotCreated);
    if (!IsPrivateFolder(root))
        throw EVAQInstallerErr(kNoAccess);
    return root;
}

// Checks that path names a file below the install folder through real folders only, creating
// the missing folders (0700). Answers the path.
std::string CheckedDestination(const UnicodeString& path) {
    const std::string p = path.ToUtf8();
    const std::string root = InstallFolder();
    if (p.size() <= root.size() + 1 || p.compare(0, root.size() + 1, root + "/") != 0)
        Outside(path);
    std::vector<std::string> parts;
    size_t at = root.size() + 1;
    while (at <= p.size()) {
        size_t end = p.find('/', at);
        if (end == std::string::npos)
            end = p.size();
        const std::string part = p.substr(at, end - at);
        if (part.empty() || part == "." || part == "..")
            Outside(path);
        parts.push_back(part);
        at = end + 1;
    }
    PrivateRoot();
    std::string current = root;
    for (size_t i = 0; i < parts.size(); ++i) {
        current += "/" + parts[i];
        struct stat st {};
        const bool last = i + 1 == parts.size();
        if (::lstat(current.c_str(), &st) != 0) {
            if (errno != ENOENT)
                Outside(path);
            if (!last && ::mkdir(current.c_str(), 0700) != 0)
                throw EVAQInstallerErr(Platform::Format(u"Failed to create destination directory for: %s", path));
            continue;
        }
        if (S_ISLNK(st.st_mode))
            Outside(path);
        if (!last && !S_ISDIR(st.st_mode))
            Outside(path);
        if (last && !S_ISREG(st.st_mode))
            Outside(path);
    }
    return p;
}

// The bytes of a regular file (no link followed); false when there is none or it cannot be read.
bool ReadInstalled(const std::string& path, std::string& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return false;
    Platform::TFileReadError error;
    const bool read =
        Platform::ReadOpenRegularFile(fd, static_cast<uint64_t>(TVAQInstallItem::kMaxFileSize), bytes, error);
    ::close(fd);
    return read;
}

bool SameBytes(const std::string& bytes, Bo_ns::TVAQMemoryStream* data) {
    if (data == nullptr || static_cast<int64_t>(bytes.size()) != data->Size())
        return false;
    return bytes.empty() || std::memcmp(bytes.data(), data->Memory(), bytes.size()) == 0;
}

// Writes the bytes to a new file beside the target (0600, never through a link) and renames it
// over the target.
void WriteReplacing(const std::string& path, const void* data, size_t size) {
    static std::atomic<uint32_t> counter{0};
    const size_t slash = path.find_last_of('/');
    const std::string temp = path.substr(0, slash + 1) + "." + path.substr(slash + 1) + ".~" +
                             std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1)) + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        throw EVAQInstallerErr(
            Platform::Format(u"Can NOT write directory to install : %s", UnicodeString::FromUtf8(path)) + u" (" +
            UnicodeString::FromUtf8(std::strerror(errno)) + u")");
    const auto fail = [&](int error) {
        ::close(fd);
        ::unlink(temp.c_str());
        throw EVAQInstallerErr(Platform::Format(u"Failed to write file: %s", UnicodeString::FromUtf8(path)) + u" (" +
                               UnicodeString::FromUtf8(std::strerror(error)) + u")");
    };
    const uint8_t* p = static_cast<const uint8_t*>(data);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, p + done, size - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0)
        fail(errno);
    if (::close(fd) != 0) {
        ::unlink(temp.c_str());
        throw EVAQInstallerErr(Platform::Format(u"Failed to write file: %s", UnicodeString::FromUtf8(path)));
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        throw EVAQInstallerErr(Platform::Format(u"Failed to write file: %s", UnicodeString::FromUtf8(path)) + u" (" +
                               UnicodeString::FromUtf8(std::strerror(error)) + u")");
    }
}

} // namespace

IVAQAppService* IVAQInstaller::Create(IVAQApp* app) {
    return Vaqapp::CreateAppService<TVAQInstaller>(u"Could not create TVAQInstaller: %s", app);
}

void IVAQInstaller::Destroy(IVAQAppService* service) {
    Vaqapp::DeleteAppService<TVAQInstaller>(service);
}

TVAQInstaller::TVAQInstaller(IVAQApp*)
    : versionReader_([](const std::string& path, Bo_ns::TVAQMemoryStream* data, uint32_t version) -> uint32_t {
          std::string bytes;
          return ReadInstalled(path, bytes) && SameBytes(bytes, data) ? version : 0;
      }),
      moduleCounter_([](const UnicodeString& path, Vaqutil_ns::TVAQProcessList* list) {
          return Vaqutil_ns::TVAQProcessInfo::CountModuleLoaded(path, list);
      }) {}

TVAQInstaller::~TVAQInstaller() = default;

bool TVAQInstaller::Init(IVAQApp*, const TVAQClassID*) {
    try {
        if (!db_)
            db_ = std::make_unique<TVAQInstallerDB>();
        db_->Load();
        AddServiceID(GetServiceID());
        return true;
    } catch (const std::exception&) {
        VAQLog(kLogInstallError, u"TVAQInstaller::Init - UNKNOWN ERROR(Exception)!");
        return false;
    }
}

bool TVAQInstaller::Shutdown(IVAQApp*, const TVAQClassID*) {
    if (db_) {
        db_->Clear();
        db_.reset();
    }
    return true;
}

TVAQInstallItem* TVAQInstaller::FindItem(uint32_t id) {
    return db_ ? db_->DataSet()->FindItem(id) : nullptr;
}

void TVAQInstaller::Install() {
    VAQLog(kLogWarn, u"TVAQInstaller::Install - running carried setup programs is not supported on this platform");
}

Bo_ns::TVAQMemoryStream* TVAQInstaller::GetItemStream(uint32_t id) {
    TVAQInstallItem* item = FindItem(id);
    return item ? item->GetFileData() : nullptr;
}

bool TVAQInstaller::CopyItemData(uint32_t id, Platform::TStream* destination) {
    if (destination == nullptr)
        return false;
    TVAQInstallItem* item = FindItem(id);
    Bo_ns::TVAQMemoryStream* data = item ? item->GetFileData() : nullptr;
    if (data == nullptr)
        return false;
    data->SetPosition(0);
    if (data->Size() > 0)
        destination->WriteBuffer(data->Memory(), data->Size());
    return true;
}

bool TVAQInstaller::GetItemVersion(uint32_t id, uint32_t& version) {
    TVAQInstallItem* item = FindItem(id);
    if (item == nullptr)
        return false;
    version = item->GetVersion();
    return true;
}

bool TVAQInstaller::GetItemDestination(uint32_t id, UnicodeString& path) {
    TVAQInstallItem* item = FindItem(id);
    if (item == nullptr)
        return false;
    path = item->GetDestination(true);
    return true;
}

bool TVAQInstaller::Install(uint32_t id) {
    TVAQInstallItem* item = FindItem(id);
    if (item == nullptr)
        return false;
    const uint32_t type = item->GetFileType();
    switch (type) {
    case dft_ProgrammDLL:
    case dft_Exe:
    case dft_BinRessource:
    // A control is data like any other file here: nothing is registered.
    case dft_OCX:
        return InstallUpdateDll(item->GetFileData(), item->GetDestination(true), item->GetVersion(), item->GetCRC());
    default:
        VAQLog(kLogWarn, u"TVAQInstaller::Install - FileType(%s/%i) NOT supported!", InstallFileTypeName(type),
               static_cast<int32_t>(type));
        return false;
    }
}

bool TVAQInstaller::InstallUpdateDll(Bo_ns::TVAQMemoryStream* data, const UnicodeString& path, uint32_t version,
                                     uint32_t crc) {
    if (data == nullptr)
        throw EVAQInstallerErr(Platform::Format(u"Got no FileData to install for: %s", path));
    const std::string p = CheckedDestination(path);
    struct stat st {};
    const bool exists = ::lstat(p.c_str(), &st) == 0;

    bool update = true;
    if (exists) {
        const uint32_t installed = versionReader_(p, data, version);
        if (installed > version) {
            update = false;
        } else if (installed == version) {
            std::string bytes;
            const bool read = ReadInstalled(p, bytes);
            update = !read || Vaqutil_ns::Crc32Buffer(bytes.data(), bytes.size()) != crc;
        }
    }
    if (!update) {
        const uint32_t installed = versionReader_(p, data, version);
        if (installed != version) {
            VAQLog(kLogWarn, u"TVAQInstaller::InstallUpdateDll%s",
                   Platform::Format(u"Found different Version for still installed Module(%s) -> Version "
                                    u"DB-Item/Installed(0x%08x/0x%08x)!",
                                    path, version, installed));
        }
        return false;
    }

    const std::string folder = p.substr(0, p.find_last_of('/') + 1);
    if (!Vaqutil_ns::CanWriteDirectory(UnicodeString::FromUtf8(folder)))
        throw EVAQInstallerErr(Platform::Format(u"Can NOT write directory to install : %s", path));
    if (exists) {
        Vaqutil_ns::TVAQProcessList users;
        const int32_t count = moduleCounter_(path, &users);
        if (count > 0) {
            UnicodeString names;
            for (size_t i = 0; i < users.size(); ++i) {
                if (i > 0)
                    names += u'\n';
                names += users[i].text;
            }
            throw EVAQInstallerDllLoadedErr(
                Platform::Format(u"Can NOT install. Module(%s) is loaded by a process:\n%s\nCount loaded Act/Thr: %i/0",
                                 path, names, count));
        }
    }
    WriteReplacing(p, data->Size() > 0 ? data->Memory() : nullptr, static_cast<size_t>(data->Size()));
    const uint32_t written = versionReader_(p, data, version);
    if (written == version)
        return true;
    VAQLog(kLogWarn, u"TVAQInstaller::InstallUpdateDll%s",
           Platform::Format(
               u"Found different Version for new installed Module(%s) -> Version DB-Item/Installed(0x%08x/0x%08x)!",
               path, version, written));
    return false;
}

std::string TVAQInstaller::GetVAQTempDir() {
    const std::string root = PrivateRoot();
    const std::string dir = root + "/" + kVAQTempDirName;
    struct stat st {};
    if (::lstat(dir.c_str(), &st) != 0) {
        if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
            throw EVAQInstallerErr(kNotCreated);
    }
    if (::lstat(dir.c_str(), &st) != 0)
        throw EVAQInstallerErr(kNotCreated);
    if (!IsPrivateFolder(dir))
        throw EVAQInstallerErr(kNoAccess);
    const std::string test = dir + "/" + kWriteTestFileName;
    const int fd = ::open(test.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        throw EVAQInstallerErr(kNoAccess);
    static constexpr char kText[] = "WRITE TEST";
    const bool ok = ::write(fd, kText, sizeof kText - 1) == static_cast<ssize_t>(sizeof kText - 1);
    ::close(fd);
    ::unlink(test.c_str());
    if (!ok)
        throw EVAQInstallerErr(kNoAccess);
    return dir + "/";
}

} // namespace Inst_ns
