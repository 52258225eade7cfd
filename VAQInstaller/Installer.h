// The installer service: IVAQInstaller and TVAQInstaller, which put carried files into the private install folder and
// hand out their data.
#pragma once

#include "Shared/Services/VAQAppService.h"
#include "VAQInstaller/InstallerDB.h"
#include "VAQUtil/VAQProcessTools.h"

#include <functional>
#include <memory>
#include <string>

namespace Vaqapp {
class IVAQApp;
}

namespace Inst_ns {

using Bo_ns::TVAQClassID;
using Vaqapp::IVAQApp;
using Vaqapp::IVAQAppService;

// Name of the installer's folder below the install folder, and of its write-test file.
inline constexpr const char* kVAQTempDirName = "VAQ";
inline constexpr const char* kWriteTestFileName = "TEST_VAQ_INSTALLER.tmp";

// Registered as "VAQInstaller".
class IVAQInstaller {
public:
    static constexpr TVAQClassID ServiceID = Bo_ns::ClassIDFromText("{9CDB07C8-EAF1-4A88-A154-3210C76914A0}");
    static const TVAQClassID* GetServiceID() { return &ServiceID; }
    static IVAQAppService* Create(IVAQApp* app);
    // Deletes an installer made by Create; a null or foreign service is ignored.
    static void Destroy(IVAQAppService* service);

    virtual IVAQAppService* GetAppService() = 0;
    // The install database; null before Init.
    virtual IVAQInstallerDB* GetInstallerDB() = 0;
    // Carried setup programs are not run on this system: logs so and does nothing.
    virtual void Install() = 0;
    virtual Bo_ns::TVAQMemoryStream* GetItemStream(uint32_t id) = 0;
    // Appends the item's whole data at the stream's position; false for a null stream, an unknown
    // item or one without data.
    virtual bool CopyItemData(uint32_t id, Platform::TStream* destination) = 0;
    virtual bool GetItemVersion(uint32_t id, uint32_t& version) = 0;
    // Installs or updates one item; true only when a file was written now and carries the item's
    // version. Raises EVAQInstallerErr (and its kinds) on failure.
    virtual bool Install(uint32_t id) = 0;
    virtual bool GetItemDestination(uint32_t id, UnicodeString& path) = 0;

protected:
    ~IVAQInstaller() = default;
};

class TVAQInstaller : public Vaqapp::TVAQAppServiceBase, public IVAQInstaller {
public:
    // Reads the version of an installed file. Files on this system carry none: the default answers
    // the item's version when the file's bytes equal the item's data, else 0.
    using TVersionReader =
        std::function<uint32_t(const std::string& path, Bo_ns::TVAQMemoryStream* itemData, uint32_t itemVersion)>;
    // Counts the processes that have the file loaded, appending their names.
    using TModuleCounter = std::function<int32_t(const UnicodeString& path, Vaqutil_ns::TVAQProcessList* list)>;

    explicit TVAQInstaller(IVAQApp* app);
    ~TVAQInstaller() override;

    // Creates and loads the install database; a failure is logged and answers false.
    bool Init(IVAQApp* app, const TVAQClassID* serviceId) override;
    bool Shutdown(IVAQApp* app, const TVAQClassID* serviceId) override;

    IVAQAppService* GetAppService() override { return this; }
    IVAQInstallerDB* GetInstallerDB() override { return db_.get(); }
    TVAQInstallerDB* GetDB() { return db_.get(); }
    void Install() override;
    Bo_ns::TVAQMemoryStream* GetItemStream(uint32_t id) override;
    bool CopyItemData(uint32_t id, Platform::TStream* destination) override;
    bool GetItemVersion(uint32_t id, uint32_t& version) override;
    bool Install(uint32_t id) override;
    bool GetItemDestination(uint32_t id, UnicodeString& path) override;

    // "<install folder>/VAQ/", created (0700) and write-tested. Raises EVAQInstallerErr when it
    // cannot be made, or is a link, not ours or open to others.
    static std::string GetVAQTempDir();
    // Writes the data to path unless the installed file is identical or newer (see the source).
    bool InstallUpdateDll(Bo_ns::TVAQMemoryStream* data, const UnicodeString& path, uint32_t version, uint32_t crc);

    void SetVersionReader(TVersionReader reader) { versionReader_ = std::move(reader); }
    void SetModuleCounter(TModuleCounter counter) { moduleCounter_ = std::move(counter); }

private:
    TVAQInstallItem* FindItem(uint32_t id);

    std::unique_ptr<TVAQInstallerDB> db_;
    TVersionReader versionReader_;
    TModuleCounter moduleCounter_;
};

} // namespace Inst_ns
