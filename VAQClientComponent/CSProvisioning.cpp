// The communication server put in place and connected: the lock of the sequence, the version check, install,
// update, stopping instances, the install path, and this system's provisioner.
#include "VAQClientComponent/CSProvisioning.h"

#include "Platform/Format.h"
#include "Platform/Messages.h"
#include "Platform/ProgramInfo.h"
#include "Platform/Streams.h"
#include "Shared/Services/VAQApp.h"
#include "VAQCSLib/UDPMsgV6.h"
#include "VAQClientComponent/CSClient.h"
#include "VAQInstaller/Installer.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQLogFolder.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace VaqNetDevice_ns {

namespace {

constexpr const char16_t* CSLocalServerKey = u"CLSID\\{C6B7D95B-7002-4A7A-94D1-6478A7CCD204}\\LocalServer32";
constexpr const char* CSLockFileName = "GlobalVAQCSUpdateinProgress.lock";
constexpr uint32_t CSForceStopFirst = 0x03000000u;
constexpr uint32_t CSForceStopLast = 0x03000004u;
constexpr uint32_t CSIgnoredVersionBit = 0x40u;
constexpr uint32_t CSInstallItem = 1;

const char16_t* YesNo(bool Value) {
    return Value ? u"YES" : u"NO";
}

bool CSTooOld(uint32_t Version, uint32_t Required) {
    return int32_t(Version & ~CSIgnoredVersionBit) < int32_t(Required & ~CSIgnoredVersionBit);
}

// The folder part of a path, with its separator.
UnicodeString CSDirectoryOf(const UnicodeString& Path) {
    const size_t Last = Path.find_last_of(u"/\\");
    return Last == UnicodeString::npos ? UnicodeString() : UnicodeString(Path.substr(0, Last + 1));
}

UnicodeString CSWhat(const std::exception& Error) {
    return UnicodeString::FromUtf8(Error.what());
}

// The lock that keeps two programs from checking, installing or updating the server at the same time: an exclusive
// lock on a file of the user's runtime folder, held until the object goes.
class TCSUpdateLock {
public:
    explicit TCSUpdateLock(const std::string& Directory) {
        if (Directory.empty())
            return;
        const std::string Path = Directory + "/" + CSLockFileName;
        FFd = ::open(Path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (FFd >= 0) {
            FCreated = true;
        } else if (errno == EEXIST) {
            FFd = ::open(Path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
        }
        if (FFd < 0) {
            VAQLog(0x8003, u"VAQCC: ConnectServer - lock(%s) not opened: %s", Path, Vaqinfo_ns::SystemReason(errno));
            return;
        }
        int Result = 0;
        do
            Result = ::flock(FFd, LOCK_EX);
        while (Result != 0 && errno == EINTR);
        if (Result != 0) {
            VAQLog(0x8003, u"VAQCC: ConnectServer - lock(%s) not taken: %s", Path, Vaqinfo_ns::SystemReason(errno));
            ::close(FFd);
            FFd = -1;
        }
    }
    ~TCSUpdateLock() { Release(); }
    TCSUpdateLock(const TCSUpdateLock&) = delete;
    TCSUpdateLock& operator=(const TCSUpdateLock&) = delete;

    void Release() {
        if (FFd < 0)
            return;
        ::flock(FFd, LOCK_UN);
        ::close(FFd);
        FFd = -1;
    }
    bool Created() const noexcept { return FCreated; }

private:
    int FFd = -1;
    bool FCreated = false;
};

// The user's runtime folder; without one a folder of the user's own below the temporary folder.
std::string CSDefaultLockDirectory() {
    const char* Runtime = std::getenv("XDG_RUNTIME_DIR");
    if (Runtime != nullptr && Runtime[0] == '/')
        return Runtime;
    const std::string Own = "/tmp/vaq-" + std::to_string(::getuid());
    const std::string Refused = Vaqinfo_ns::PrepareLogFolder(Own);
    if (!Refused.empty()) {
        VAQLog(0x8003, u"VAQCC: no folder for the update lock (%s: %s)", Own, Refused);
        return {};
    }
    return Own;
}

// How deep ConnectServer calls are nested on this thread (a reconnect may run inside one); only the outermost
// takes the lock.
thread_local int CSConnectDepth = 0;

} // namespace

UnicodeString CSPathToInstallTypeName(int32_t Method) {
    switch (Method) {
    case csi_RegLocalSeverV4:
        return u"csi_RegLocalSeverV4";
    case csi_AppDirectory:
        return u"csi_AppDirectory";
    case csi_EnvTempDir:
        return u"csi_EnvTempDir";
    default:
        return u"UNKOWN CSPathToInstallType";
    }
}

// This system's provisioner: nothing of the server is carried here.

bool TCSUnsupportedProvisioner::WriteExecutable(const UnicodeString&, Platform::TStream&, UnicodeString& Error) {
    Error = u"not supported";
    return false;
}

bool TCSUnsupportedProvisioner::RegisterServer(const UnicodeString&) {
    return false;
}

int32_t TCSUnsupportedProvisioner::CountRunningInstances(std::vector<TCSInstance>*) {
    return 0;
}

bool TCSUnsupportedProvisioner::CloseInstance(uint32_t, int32_t, bool) {
    return false;
}

int32_t TCSUnsupportedProvisioner::ReadRegisteredPath(UnicodeString& Value) {
    Value.clear();
    return csrMissing;
}

bool TCSUnsupportedProvisioner::CanWriteDirectory(const UnicodeString&) {
    return false;
}

UnicodeString TCSUnsupportedProvisioner::GetProgramFileName() {
    return UnicodeString::FromUtf8(Platform::GetProgramPath());
}

UnicodeString TCSUnsupportedProvisioner::GetTempDirectory() {
    return UnicodeString();
}

// The client's part.

void TVAQCommunicationClient::Wait(uint32_t Ms) {
    if (FWait) {
        FWait(Ms);
        return;
    }
    Platform::ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(Ms));
}

Inst_ns::IVAQInstaller* TVAQCommunicationClient::FindInstaller() {
    if (FInstallerLookup)
        return FInstallerLookup();
    Vaqapp::IVAQApp* App = GetProcessVAQApp();
    if (App == nullptr)
        return nullptr;
    return dynamic_cast<Inst_ns::IVAQInstaller*>(App->QueryService(Inst_ns::IVAQInstaller::GetServiceID(), true));
}

int32_t TVAQCommunicationClient::CreateLogged(bool V5, const UnicodeString& Label) {
    const int32_t Result = V5 ? CreateV5() : CreateV4();
    Vaqinfo_ns::InfoFormatter().PrintWin32Error(0x8005, Label, uint32_t(Result));
    return Result;
}

void TVAQCommunicationClient::ConnectServer() {
    Vaqinfo_ns::TVAQFI Trace(u"TVAQCommunicationClient::ConnectServer");
    std::unique_ptr<TCSUpdateLock> Lock;
    const bool Outermost = CSConnectDepth == 0;
    ++CSConnectDepth;
    if (!CCIntern && Outermost) {
        Lock = std::make_unique<TCSUpdateLock>(FLockDirectory.empty() ? CSDefaultLockDirectory() : FLockDirectory);
        VAQLog(0x8004, u"VAQCC: ConnectServer (Mutex %s)", Lock->Created() ? u"Created" : u"Opened");
    }
    VAQLog(0x8004, u"VAQCC: ConnectServer Begin");
    FServerName.clear();
    try {
        CheckAndEnsureInstalledVersion();
    } catch (...) {
        VAQLog(0x8002, u"VAQCC: (7) Any Error during init");
    }
    --CSConnectDepth;
    if (CCIntern) {
        VAQLog(0x8004, u"VAQCC: ConnectServer, intern, Finished");
    } else if (Lock != nullptr) {
        const bool Created = Lock->Created();
        Lock->Release();
        VAQLog(0x8004, u"VAQCC: ConnectServer Finished");
        if (Created)
            VAQLog(0x8004, u"VAQCC: ConnectServer Closing Mutex");
    }
    if (FStatus != dcsCOMInitializationFailed) {
        FReconnectCount = 0;
        Vaqcslib_ns::TUDPMsgV6 ScratchV6;
        ReadUDPMsgV6(ScratchV6);
        Vaqcslib_ns::TUDPMsg Scratch;
        ReadUDPMsg(Scratch);
    }
}

bool TVAQCommunicationClient::CheckCOMAccess(int32_t Result) {
    if (Result != csAccessDenied)
        return true;
    VAQLog(0x8002, u"VAQCC: (2) COM access denied");
    SetStatus(dcsCOMInitializationFailed);
    Vaqinfo_ns::InfoFormatter().ShowMessageID(0xA1010001, u"O");
    return false;
}

uint32_t TVAQCommunicationClient::ReadVersion(uint32_t Tries, uint32_t WaitMs, bool StopOnError, int32_t& Result) {
    uint32_t Version = 0;
    Result = csOK;
    for (uint32_t Try = 0; Try < Tries; ++Try) {
        if (Try > 0)
            Wait(WaitMs);
        Version = 0;
        std::shared_ptr<ICSServerV4> Server = FV4;
        Result = Server != nullptr ? Server->GetVersion(Version) : csFail;
        if ((StopOnError && Result < 0) || Version != 0)
            break;
    }
    return Version;
}

bool TVAQCommunicationClient::CheckAndEnsureInstalledVersion() {
    Vaqinfo_ns::TVAQFI Trace(u"TVAQCommunicationClient::CheckAndEnsureInstalledVersion");
    bool Result = false;
    auto Fail = [this](uint32_t Message) {
        if (Message != 0)
            Vaqinfo_ns::InfoFormatter().ShowMessageID(Message, u"O");
        SetStatus(dcsCOMInitializationFailed);
    };
    try {
        Result = CheckAndEnsure();
    } catch (const EVAQCSUpdateVersionErr& Error) {
        DisconnectServer();
        VAQLog(0x8002, u"VAQCC: Version error(%s) on VAQCS update", CSWhat(Error));
        Fail(0xA1010007);
    } catch (const EVAQCSUpdateErrInstRunnig& Error) {
        DisconnectServer();
        VAQLog(0x8003, u"VAQCC: Runnig instance error(%s) on VAQCS update", CSWhat(Error));
        Fail(0xA1010006);
    } catch (const EVAQCSUpdateErr& Error) {
        DisconnectServer();
        VAQLog(0x8003, u"VAQCC: Update failed! Error(%s)", CSWhat(Error));
        Fail(0xA1010007);
    } catch (const EVAQCSErrCom& Error) {
        DisconnectServer();
        VAQLog(0x8002, u"VAQCC: Error(%s) during interface use!", CSWhat(Error));
        Fail(0xA1010008);
    } catch (const std::exception& Error) {
        DisconnectServer();
        VAQLog(0x8002, u"VAQCC: (7) Error(%s) during init", CSWhat(Error));
        Fail(0);
    } catch (...) {
        DisconnectServer();
        VAQLog(0x8002, u"VAQCC: (7) Any Error during init");
        Fail(0);
    }
    VAQLog(0x8005, u"VAQCC: CheckAndEnsure server version done, ret(%s) state(%s)", Result ? u"True" : u"False",
           GetStatusText());
    return Result;
}

bool TVAQCommunicationClient::CheckAndEnsure() {
    int32_t Created = CreateLogged(false, u"VAQCC: CoVAQCSIntf4::Create() (FirstTry)");
    if (Created < 0 && !CCIntern) {
        VAQLog(0x8005, u"VAQCC: (1) CoVAQCSIntfV4::Create() failed");
        if (!CheckCOMAccess(Created))
            throw std::runtime_error(
                "A COM access error occurred on VAQCS creation!\nNo connection to VAQCS possible.");
        DisconnectServer();
        if (!InstallServer())
            throw std::runtime_error("The VAQCS could not be installed!\nNo connection to VAQCS possible.");
        Created = CreateLogged(false, u"VAQCC: CoVAQCSIntf4::Create() (AfterInstall)");
        if (Created < 0) {
            if (CheckCOMAccess(Created)) {
                Vaqinfo_ns::InfoFormatter().ShowMessageID(0xA1010005, u"O");
                throw std::runtime_error("Got no valid interface for VAQCS for some, unkown reason!");
            }
            throw std::runtime_error("The VAQCS was installed or updated but is not accessible!");
        }
    }
    if (FV4 == nullptr)
        throw std::runtime_error(
            "Unexpected error on prepare of VAQCS interface! Got invalid interface!\nNo connection to VAQCS possible.");

    VAQLog(0x8005, u"VAQCC: (8) Trying to get VAQCS version");
    int32_t VersionResult = csOK;
    const uint32_t Version = ReadVersion(3, 100, true, VersionResult);
    VAQLog(0x8004, u"VAQCC: (9) VAQCS version is %08x, required is %08x; COM-result(0x%08x) any COM-error(%s)", Version,
           RequiredVersion, uint32_t(VersionResult), VersionResult < 0 ? u"yes" : u"no");
    if (VersionResult < 0) {
        if (CheckCOMAccess(VersionResult))
            throw EVAQCSErrCom("VAQCC: (9) VAQCS get version failed");
        throw std::runtime_error("VAQCC: (9) VAQCS get version failed, COM access error!");
    }

    bool Connected = false;
    if (CSTooOld(Version, RequiredVersion)) {
        RunUpdate(Version, Connected);
        if (!Connected)
            return false;
    } else {
        ConnectV5AndLocate(u"17");
        Connected = true;
    }
    SetStatus(dcsDisconnected);
    return Connected;
}

void TVAQCommunicationClient::RunUpdate(uint32_t Version, bool& Connected) {
    VAQLog(0x8004, u"VAQCC: Enter Update : VAQCS version is %08x, required is %08x, CCIntern(%s) CS-StandaloneUpdt(%s)",
           Version, RequiredVersion, YesNo(CCIntern), u"NO");
    DisconnectServer();
    const int32_t Running = WaitRunningInstances(0, 5000);
    if (Running > 0)
        VAQLog(0x8003, u"VAQCC: (9) Update warn.: there is an unwanted VAQCS instance count(%i) running", Running);
    const uint32_t Cleared = Version & ~CSIgnoredVersionBit;
    if (!UpdateServer(Cleared >= CSForceStopFirst && Cleared <= CSForceStopLast))
        throw EVAQCSUpdateErr("Update of VAQCS failed for some reason!");
    const int32_t Created = CreateLogged(false, u"VAQCC: (10) CoVAQCSIntf4::Create() (AfterUpdate)");
    if (Created < 0) {
        if (CheckCOMAccess(Created))
            throw EVAQCSErrCom("VAQCC: (15) VAQCS update failed! Failed to create COM interface for VAQCS access after "
                               "update of VAQCS!");
        throw std::runtime_error("VAQCC: Got no COM-interface after update of VAQCS!");
    }
    int32_t Ignored = csOK;
    const uint32_t NewVersion = ReadVersion(3, 500, false, Ignored);
    if (CSTooOld(NewVersion, RequiredVersion)) {
        VAQLog(0x8002, u"VAQCC: (10) Update failed.: VAQCS version is %08x, required is %08x", NewVersion,
               RequiredVersion);
        throw EVAQCSUpdateVersionErr("Got still wrong VAQCS version after seemingly update of VAQCS!");
    }
    const int32_t CreatedV5 = CreateLogged(true, u"VAQCC: (10) CoVAQCSIntfV5::Create()");
    if (CreatedV5 < 0) {
        if (CheckCOMAccess(CreatedV5))
            throw EVAQCSErrCom("VAQCC: (16) VAQCS update failed! Failed to create COM interface V5 for VAQCS access "
                               "after update of VAQCS!");
        throw std::runtime_error(
            "VAQCC: (16) Got no COM-interface V5 after update of VAQCS, COM  access error occurred!");
    }
    try {
        Vaqcslib_ns::TUDPMsgV6 Scratch;
        ReadUDPMsgV6(Scratch);
        UnicodeString Location;
        if (!GetServerLocation(Location))
            throw std::runtime_error(
                "VAQCS: (10) Access VAQCS via V5 failed. Call CSCommand for location request failed!");
        VAQLog(0x8005, u"VAQCC: (10) handle(0x%08x)connected to server path(%s)", FHandle, Location);
        Vaqinfo_ns::InfoFormatter().ShowMessageID(0x81010004, u"O");
        Connected = true;
    } catch (const std::exception& Error) {
        // The new server is in place but not reachable: the program has to start again to use it.
        VAQLog(0x8002, u"VAQCC: (10) %s", CSWhat(Error));
        Vaqinfo_ns::InfoFormatter().ShowMessageID(0x21010010, u"O");
        SetStatus(dcsCOMInitializationFailed);
        if (OnRequestTerminate)
            OnRequestTerminate();
        else
            VAQLog(0x8003, u"VAQCC: the application should be restarted to use the updated VAQCS");
    }
}

void TVAQCommunicationClient::ConnectV5AndLocate(const char16_t* Step) {
    const int32_t Created = CreateLogged(true, Platform::Format(u"VAQCC: (%s) CoVAQCSIntfV5::Create()", Step));
    if (Created < 0) {
        if (CheckCOMAccess(Created))
            throw EVAQCSErrCom("VAQCC: (17) Get VAQCS V5 interface version failed!");
        throw std::runtime_error("VAQCC: (17) Get VAQCS V5 interface version failed, COM access error!");
    }
    UnicodeString Location;
    if (!GetServerLocation(Location))
        throw std::runtime_error("VAQCC: (17) Call CSCommand for location request failed!");
    VAQLog(0x8005, u"VAQCC: (17) handle(0x%08x)connected to server path(%s)", FHandle, Location);
}

int32_t TVAQCommunicationClient::WaitRunningInstances(int32_t Allowed, uint32_t TimeoutMs) {
    const uint32_t Start = Ticks();
    int32_t Count = FProvisioner->CountRunningInstances(nullptr);
    // Bounded in rounds as well, whatever the clock does.
    for (uint32_t Round = 0; Count > Allowed && Round < TimeoutMs / 100 && uint32_t(Ticks() - Start) < TimeoutMs;
         ++Round) {
        Wait(100);
        Count = FProvisioner->CountRunningInstances(nullptr);
    }
    return Count;
}

bool TVAQCommunicationClient::WriteServerFile(const UnicodeString& Path, Inst_ns::IVAQInstaller* Installer,
                                              bool FromImage, UnicodeString& Error) {
    if (Path.empty()) {
        Error = u"no writable folder";
        return false;
    }
    if (FromImage && ServerImage != nullptr) {
        ServerImage->SetPosition(0);
        return FProvisioner->WriteExecutable(Path, *ServerImage, Error);
    }
    if (Installer == nullptr) {
        Error = u"no installer";
        return false;
    }
    Platform::TMemoryStream Content;
    Installer->CopyItemData(CSInstallItem, &Content);
    Content.SetPosition(0);
    return FProvisioner->WriteExecutable(Path, Content, Error);
}

bool TVAQCommunicationClient::InstallServer() {
    Vaqinfo_ns::TVAQFI Trace(u"TVAQCommunicationClient::InstallServer");
    UnicodeString Path = VAQCC_GetCSPathToInstall(CCIntern ? csi_AppDirectory : csi_RegLocalSeverV4, csi_AppDirectory);
    Inst_ns::IVAQInstaller* Installer = nullptr;
    try {
        if (!CCIntern) {
            VAQLog(0x8004, u"VAQCC: (3) Trying to install VAQCS to %s", Path);
            Installer = FindInstaller();
            if (Installer == nullptr)
                throw EVAQCSUpdateErrInstRunnig("VAQCS update not possible! Got no Installer/Filemanager instance.");
            UnicodeString Error;
            if (!WriteServerFile(Path, Installer, false, Error)) {
                VAQLog(0x8002, u"VAQCC::InstallServer (3) -> Failed to unpack VAQCS to %s, msg(%s)", Path, Error);
                throw std::runtime_error("VAQCS install -> generate second chance!");
            }
        }
        if (!FProvisioner->RegisterServer(Path))
            throw std::runtime_error(
                "Faild to install new VAQCS on it's predecessor location, generate second chance!");
        VAQLog(0x8004, u"VAQCC: Install VAQCS succeeded to %s", Path);
        return true;
    } catch (const EVAQCSUpdateErrInstRunnig& Error) {
        VAQLog(0x8003, u"VAQCC: %s", CSWhat(Error));
        Vaqinfo_ns::InfoFormatter().ShowMessageID(0xA1010012, u"O");
        SetStatus(dcsCOMInitializationFailed);
        return false;
    } catch (const std::exception& Error) {
        VAQLog(0x8003, u"VAQCC: %s", CSWhat(Error));
    }
    try {
        if (CCIntern) {
            VAQLog(0x8002, u"VAQCC::InstallServer (4) -> Faild to register selfcontained VAQCS(%s)", Path);
            throw std::runtime_error("VAQCS install -> general error installation failed!");
        }
        Path = VAQCC_GetCSPathToInstall(csi_EnvTempDir, -1);
        VAQLog(0x8004, u"VAQCC: (4) Trying to install VAQCS to %s", Path);
        UnicodeString Error;
        if (!WriteServerFile(Path, Installer, false, Error)) {
            VAQLog(0x8002, u"VAQCC::InstallServer (4) -> Failed to unpack VAQCS to %s, msg(%s)", Path, Error);
            throw std::runtime_error("VAQCS install -> general error installation failed!");
        }
        if (!FProvisioner->RegisterServer(Path))
            throw std::runtime_error(
                "Faild to install new VAQCS in temporary directory, generate error installation failed!");
        VAQLog(0x8004, u"VAQCC: (5) InstallServer ok");
        return true;
    } catch (const std::exception& Error) {
        VAQLog(0x8003, u"VAQCC: %s", CSWhat(Error));
    }
    Vaqinfo_ns::InfoFormatter().ShowMessageID(0xA101000A, u"O");
    SetStatus(dcsCOMInitializationFailed);
    return false;
}

bool TVAQCommunicationClient::UpdateServer(bool StopRunning) {
    Vaqinfo_ns::TVAQFI Trace(u"TVAQCommunicationClient::UpdateServer");
    DisconnectServer();
    Wait(250);
    UnicodeString Path = VAQCC_GetCSPathToInstall(CCIntern ? csi_AppDirectory : csi_RegLocalSeverV4, csi_AppDirectory);
    VAQLog(0x8004, u"VAQCC: (10) Trying to update VAQCS at %s, ForceKill(%s)", Path, YesNo(StopRunning));
    if (StopRunning)
        StopVAQCS(UnicodeString());
    Inst_ns::IVAQInstaller* Installer = nullptr;
    try {
        if (!CCIntern) {
            Installer = FindInstaller();
            if (Installer == nullptr)
                throw EVAQCSUpdateErrInstRunnig("VAQCS update not possible! Got no Installer/Filemanager instance.");
            UnicodeString Error;
            if (!WriteServerFile(Path, Installer, true, Error))
                throw std::runtime_error(
                    Platform::Format(u"Failed to unpack VAQCS to %s, msg(%s)", Path, Error).ToUtf8());
        }
        if (!FProvisioner->RegisterServer(Path))
            throw std::runtime_error("Faild to update new VAQCS on it's predecessor location, generate second chance!");
        VAQLog(0x8004, u"VAQCC: (13) UpdateServer ok");
        return true;
    } catch (const EVAQCSUpdateErrInstRunnig& Error) {
        VAQLog(0x8003, u"VAQCC: %s", CSWhat(Error));
        Vaqinfo_ns::InfoFormatter().ShowMessageID(0xA1010012, u"O");
        SetStatus(dcsCOMInitializationFailed);
        return false;
    } catch (const std::exception& Error) {
        VAQLog(0x8003, u"VAQCC: %s", CSWhat(Error));
    }
    // The second and third chances write the installer's item, which needs the installer of the first.
    const struct {
        int32_t Method;
        const char16_t* Log;
        const char* Failure;
    } Chances[] = {
        {csi_AppDirectory, u"VAQCC: (11) Trying to update VAQCS to %s",
         "Faild to update new VAQCS on this application image directory, generate third chance!"},
        {csi_EnvTempDir, u"VAQCC: (12) Trying to update VAQCS to %s",
         "Faild to update new VAQCS on temporary directory, generate error for update failed!"},
    };
    for (const auto& Chance : Chances) {
        Path = VAQCC_GetCSPathToInstall(Chance.Method, -1);
        VAQLog(0x8004, Chance.Log, Path);
        UnicodeString Error;
        if (!CCIntern && WriteServerFile(Path, Installer, false, Error) && FProvisioner->RegisterServer(Path)) {
            VAQLog(0x8004, u"VAQCC: (13) UpdateServer ok");
            return true;
        }
        VAQLog(0x8003, u"VAQCC: %s", UnicodeString::FromUtf8(Chance.Failure));
    }
    Vaqinfo_ns::InfoFormatter().ShowMessageID(0xA1010009, u"O", Path);
    SetStatus(dcsCOMInitializationFailed);
    return false;
}

bool TVAQCommunicationClient::StopVAQCS(const UnicodeString& Path) {
    Vaqinfo_ns::TVAQFI Trace(u"TVAQCommunicationClient::StopVAQCS");
    std::vector<TCSInstance> List;
    const int32_t Count = FProvisioner->CountRunningInstances(&List);
    VAQLog(0x8005,
           u"TVAQCommunicationClient::StopVAQCS - Try to close still running VAQCS, path(%s), found instances(%i)",
           Path, Count);
    const UnicodeString Wanted = Path.UpperCase();
    bool Listed = Path.empty();
    for (const TCSInstance& Instance : List)
        Listed = Listed || Instance.Path.UpperCase() == Wanted;
    bool Result = true;
    if (Count > 0 && Listed) {
        VAQLog(0x8003, u"Try to close still running VAQCS instances, path(%s)", Path.empty() ? u"ALL" : Path);
        for (const TCSInstance& Instance : List)
            if (Path.empty() || Instance.Path.UpperCase() == Wanted)
                Result = FProvisioner->CloseInstance(Instance.ProcessID, 2000, true) && Result;
    }
    if (Count > 0 && Result) {
        List.clear();
        return FProvisioner->CountRunningInstances(&List) == 0;
    }
    return Result;
}

UnicodeString TVAQCommunicationClient::VAQCC_GetCSPathToInstall(int32_t Method, int32_t Fallback) {
    Vaqinfo_ns::TVAQFI Trace(u"GetCSPathToInstall");
    UnicodeString Path;
    int32_t Current = Method;
    for (;;) {
        bool Done = true;
        Path.clear();
        if (Current == csi_RegLocalSeverV4) {
            VAQLog(0x8003,
                   u"VAQCC::GetCSPathToInstall -> try to read current install path from LocalServer-key(%s) ...",
                   CSLocalServerKey);
            UnicodeString Value;
            const int32_t Read = FProvisioner->ReadRegisteredPath(Value);
            if (Read == csrRead && Value.empty()) {
                VAQLog(0x8003,
                       u"VAQCC::GetCSPathToInstall -> got no valid current install path from LocalServer-key(%s).",
                       CSLocalServerKey);
            } else if (Read == csrRead) {
                VAQLog(
                    0x8003,
                    u"VAQCC::GetCSPathToInstall -> prepare current install path(%s) got from LocalServer-key(%s) ...",
                    Value, CSLocalServerKey);
                Path = CSDirectoryOf(Value) + CSExecutableName;
            } else if (Read == csrUnopened) {
                VAQLog(0x8003, u"VAQCC::GetCSPathToInstall -> failed to open LocalServer-key(%s) for read.",
                       CSLocalServerKey);
            } else {
                VAQLog(0x8003, u"VAQCC::GetCSPathToInstall -> failed to access LocalServer-key(%s) in registry",
                       CSLocalServerKey);
            }
            if (Path.empty() || !FProvisioner->CanWriteDirectory(Path)) {
                VAQLog(0x8003, u"GetCSPathToInstall -> got invalid directory(%s) from LocalServer-key value(%s)",
                       CSDirectoryOf(Path), Path);
                Done = false;
            } else {
                VAQLog(0x8005, u"VAQCC::GetCSPathToInstall -> csi_RegLocalSeverV4(%s)", Path);
            }
        } else if (Current == csi_AppDirectory || Current == csi_EnvTempDir) {
            const bool App = Current == csi_AppDirectory;
            const UnicodeString Folder =
                App ? CSDirectoryOf(FProvisioner->GetProgramFileName()) : FProvisioner->GetTempDirectory();
            if (Folder.empty()) {
                Done = false;
            } else {
                Path = Folder;
                if (Path.back() != u'/' && Path.back() != u'\\')
                    Path += u"/";
                Path += CSExecutableName;
                VAQLog(0x8005,
                       App ? u"VAQCC::GetCSPathToInstall -> csi_AppDirectory(%s)"
                           : u"VAQCC::GetCSPathToInstall -> csi_EnvTempDir(%s)",
                       Path);
            }
        } else {
            Done = false;
        }
        if (Done)
            break;
        VAQLog(0x8003, u"VAQCC::GetCSPathToInstall -> failed to calculate path through method(%s)",
               CSPathToInstallTypeName(Current));
        if (Fallback == -1 || Fallback == Current)
            break;
        VAQLog(0x8003, u"VAQCC::GetCSPathToInstall -> try calculate path through fallback method(%s)",
               CSPathToInstallTypeName(Fallback));
        Current = Fallback;
    }
    if (Path.empty() || !FProvisioner->CanWriteDirectory(Path))
        return UnicodeString();
    return Path;
}

} // namespace VaqNetDevice_ns
