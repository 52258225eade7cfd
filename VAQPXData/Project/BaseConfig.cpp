// The project manager's base configurations (TPXBaseConfigs): a carried project whose device 64 a new device starts
// from, and the active project saved in that form.
#include "VAQPXData/Project/BaseConfig.h"
#include "VAQPXData/Project/DeviceOperationsImpl.h"

#include "Platform/Format.h"
#include "Shared/Services/VAQApp.h"
#include "VAQData/Core/VAQMemoryStream.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/BlockMsg.h"
#include "VAQInstaller/Installer.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/Global/FileDB.h"
#include "VAQPXData/Global/PXModelClock.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Intf/ResFileIntf.h"
#include "VAQPXData/Intf/WizardIntf.h"
#include "VAQPXData/Project/PXProject.h"
#include "VAQPXData/Project/PXProjectManagerImpl.h"
#include "VAQPXData/Wizard/WizardsConfigHelper.h"
#include "VAQUtil/VAQFileKinds.h"
#include "VAQUtil/VAQFunctionProf.h"
#include "VAQUtil/VAQSafeFile.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <exception>
#include <filesystem>
#include <sys/stat.h>

namespace Pxd_ns {

using namespace Bo_ns;

// What one load of a base configuration is asked for.
struct TPXBaseConfigs::TLoad {
    uint32_t DeviceID = 64;
    IBaseDevice* Target = nullptr;
    TPXProgressCallback Progress;
    uint32_t ItemID = 0;
    bool Wizard = false;
};

namespace {

const char16_t* const BaseConfigCRCText = u"Could not open base config because of CRC error!";

// The installer service of the application for the length of one load.
class TBaseConfigInstaller {
public:
    explicit TBaseConfigInstaller(Inst_ns::IVAQInstaller* Given) : FInstaller(Given) {
        if (FInstaller != nullptr)
            return;
        FApp = GetProcessVAQApp();
        FService = FApp != nullptr ? FApp->QueryService(Inst_ns::IVAQInstaller::GetServiceID(), true) : nullptr;
        FInstaller = FService != nullptr ? dynamic_cast<Inst_ns::IVAQInstaller*>(FService) : nullptr;
    }
    ~TBaseConfigInstaller() {
        if (FService != nullptr)
            FApp->ReleaseService(FService, Inst_ns::IVAQInstaller::GetServiceID());
    }
    TBaseConfigInstaller(const TBaseConfigInstaller&) = delete;
    TBaseConfigInstaller& operator=(const TBaseConfigInstaller&) = delete;
    Inst_ns::IVAQInstaller* Get() const noexcept { return FInstaller; }

private:
    Inst_ns::IVAQInstaller* FInstaller = nullptr;
    Vaqapp::IVAQApp* FApp = nullptr;
    Vaqapp::IVAQAppService* FService = nullptr;
};

// The "Hash" of the stored resource file 1 of the project; empty when it has none.
UnicodeString BaseConfigLogoHash(TPXProject& Root) {
    IExtraData* Extra = Root.GetExtraData();
    // The stored files are the entries of the resource store's file list; a file manager that is a list itself
    // holds them directly.
    IPXFileManager* Store = Extra != nullptr ? Extra->GetResourceFileStore() : nullptr;
    Filedb::IVAQFileDBManager* Database = Store != nullptr ? Store->GetFileDB() : nullptr;
    IBOBaseVector* List = Database != nullptr ? Database->GetFiles() : nullptr;
    if (List == nullptr) {
        IItemIDProviding* Files = Extra != nullptr ? Extra->GetFileManager() : nullptr;
        List = Files != nullptr ? dynamic_cast<IBOBaseVector*>(Files) : nullptr;
    }
    IBlockObject* File = List != nullptr ? List->GetByID(1) : nullptr;
    auto* Properties = File != nullptr ? dynamic_cast<IVAQPropertyManager*>(File) : nullptr;
    return Properties != nullptr && Properties->HasProperty(u"Hash", false)
               ? Properties->GetPropText(u"Hash", nullptr, u"")
               : UnicodeString();
}

} // namespace

bool TPXBaseConfigs::IsAvailable(uint32_t ItemID) {
    TBaseConfigInstaller Installer(FManager.FInstaller);
    uint32_t Version = 0;
    return Installer.Get() != nullptr && Installer.Get()->GetItemVersion(ItemID, Version);
}

bool TPXBaseConfigs::LoadBaseConfig(uint32_t DeviceID, IBaseDevice* Target, TPXProgressCallback Progress,
                                    uint32_t ItemID) {
    TLoad Load{DeviceID, Target, std::move(Progress), ItemID, false};
    return Run(Load);
}

bool TPXBaseConfigs::LoadWizardsBaseConfig(uint32_t DeviceID, IBaseDevice* Target, TPXProgressCallback Progress,
                                           int32_t WizardMode) {
    if (WizardMode != 1 && WizardMode != 3)
        return false;
    TLoad Load{DeviceID, Target, std::move(Progress), WizardMode == 1 ? 107u : 108u, true};
    return Run(Load);
}

bool TPXBaseConfigs::Run(TLoad& Load) {
    Vaqutil_ns::TBAutoLock Lock(&FManager.FLock, 1, "TPXProjectManager::LoadBaseConfig");
    TBaseDevice* Target = DevOpDeviceOf(Load.Target);
    TPXProject* TargetRoot = DevOpRootOfDevice(Target);
    if (Target == nullptr || TargetRoot == nullptr)
        return false;
    IPXManagedProject* Active = FManager.FActive.get();
    // The target's project as the manager knows it, for its after-load runs.
    IPXManagedProject* TargetProject = DevOpRootOf(Active) == TargetRoot ? Active : nullptr;
    auto RunTargetStage = [&](uint32_t Stage) {
        if (TargetProject != nullptr)
            TargetProject->RunAfterLoadProcs(Stage);
        else
            TargetRoot->RunAfterLoadProcs(Stage);
    };
    IItemRegister* TargetRegister = TargetRoot->AsIR();

    bool Success = false;
    bool Ended = false;
    TBaseConfigInstaller Installer(FManager.FInstaller);
    auto End = [&] {
        if (Ended)
            return;
        Ended = true;
        FManager.FOpenInProgress = false;
        if (Load.Wizard)
            TargetRegister->SetNoIDCheck(false);
        FManager.DiscardTemp();
    };
    try {
        IPXManagedProject* Temp = FManager.CreateTemp(17);
        if (Load.Wizard)
            TargetRegister->SetNoIDCheck(true);
        TVAQMemoryStream Stream(0x10000);
        if (Installer.Get() != nullptr && !Installer.Get()->CopyItemData(Load.ItemID, &Stream)) {
            End();
            return false;
        }
        FManager.FOpenInProgress = true;
        TBlockFilterVersion Version = FManager.FFilterVersion;
        Stream.SetPosition(0);
        const int32_t Kind = Vaqutil_ns::GetFileKindOfStream(Stream);
        TPXProjectManager::TOpenRead Read;
        Temp->AddOwnAfterLoadProc();
        FManager.ReadProjectStream(Stream, Temp,
                                   Vaqutil_ns::Vaqfiletypes[Kind >= 0 && Kind < Vaqutil_ns::kFileKindCount ? Kind : 0],
                                   0x10044, Load.Progress, Read);
        if (Read.Result == bfrCRCFailed)
            Read.ErrorText = BaseConfigCRCText;
        TPXProject* TempRoot = DevOpRootOf(Temp);
        TBaseDevice* Source = nullptr;
        if (Read.Result < bfrFirstError && TempRoot != nullptr) {
            DevOpResolveReferences(u"Project", Temp->AsBO());
            Temp->ReInitAfterLoad();
            Temp->RunAfterLoadProcs(LoadStageFixing);
            Temp->SetNoIDCheck(true);
            const bool Valid = Temp->ValidData();
            Temp->SetNoIDCheck(false);
            Temp->RunAfterLoadProcs(LoadStageFinalize);
            if (!Valid)
                Temp->FixData();
            if (FManager.FFittingCallback)
                Temp->SetDevicesFittingHandler(FManager.FFittingCallback);
            Source = DevOpFindDevice(*TempRoot, Load.DeviceID);
        }
        if (Read.Result >= bfrFirstError || Source == nullptr) {
            if (Read.Result >= bfrFirstError)
                VAQLog(LogWarning, u"LoadBaseConfig(%u): %s", Load.ItemID, Read.ErrorText);
            End();
            return false;
        }
        Source->SetPropValue(u"ProjectID", Target->GetPropText(u"ProjectID", nullptr, u""));
        if (!Load.Wizard)
            TargetRegister->SetNoIDCheck(true);
        const uint32_t TargetID = Target->GetID();
        const int16_t Copied = Target->CopyFromObject(static_cast<TPXObject*>(Source), nullptr);
        if (Target->GetID() != TargetID)
            Target->SetID(TargetID, sidQuiet);
        if (Copied < bfrFirstError)
            Target->AsEditObject()->SetLabel(Source->GetLabel());
        if (!Load.Wizard)
            TargetRegister->SetNoIDCheck(false);
        if (Copied >= bfrFirstError) {
            VAQLog(LogWarning, u"LoadBaseConfig(%u): the device could not take the configuration", Load.ItemID);
            End();
            return false;
        }
        std::unique_ptr<ITFTDeviceTransfer> Views = FManager.MakeTFTControl();
        Views->CopyViews(Source, Target, Version);
        int32_t Count = 0;
        if (Views->Check(Target, 1, Count) == 0)
            Views->ImportViews(Target);
        if (Load.Wizard)
            if (const UnicodeString Hash = BaseConfigLogoHash(*TempRoot); !Hash.empty()) {
                if (IWizardData* Wizard = Target->GetWizardDataIntf()) {
                    Wizard->SetLogoHash(Hash);
                } else {
                    // A new device has no wizard data yet: the logo goes to its elements directly.
                    const std::string Text = Hash.ToUtf8();
                    uint32_t Value = 0;
                    const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
                    if (Error == std::errc() && End == Text.data() + Text.size())
                        TWizardsConfigHelper::ApplyWizardLogo(Target, Value);
                }
            }
        RunTargetStage(LoadStageFixing);
        DevOpTakeCategories(*TargetRoot, *TempRoot);
        if (Target->GetVirtualMixerCount() != 0)
            if (TPXObjectVec* Mixers = Target->GetVirtualMixers(); Mixers != nullptr && Mixers->Size() != 0) {
                const int32_t Palette = Target->GetConst(u"WIZARD_NANB_BASECFG_DEFAULTPALETTE", nullptr, 0, 0);
                uint32_t PaletteID = 0;
                auto* Mixer = dynamic_cast<IVAQPropertyManager*>(Mixers->GetByIndex(0));
                if (Mixer != nullptr && Views->FindPalette(Palette, PaletteID))
                    Mixer->SetPropValue(u"DefaultPalette", PaletteID);
            }
        if (TargetProject != nullptr) {
            DevOpResolveReferences(u"Project", TargetProject->AsBO());
            TargetProject->FixData();
            TargetProject->RunAfterLoadProcs(LoadStageFinalize);
        }
        Success = true;
        // The views' carrier holds data owned by the temporary project's device: it goes before that project.
        Views.reset();
        End();
        return Success;
    } catch (...) {
        UnicodeString Text;
        try {
            throw;
        } catch (const std::exception& Error) {
            Text = UnicodeString::FromUtf8(Error.what());
        } catch (...) {
            Text = u"unknown exception";
        }
        VAQLog(LogError, u"TPXProjectManager::LoadBaseConfig: %s", Text);
        try {
            End();
        } catch (...) {
            FManager.FOpenInProgress = false;
        }
        FManager.Event(pceFinishEnded);
        return false;
    }
}

bool TPXBaseConfigs::DoSaveBaseConfig(const UnicodeString& FileName, bool, bool, bool, TPXProgressCallback Progress) {
    Vaqutil_ns::TBAutoLock Lock(&FManager.FLock, 0, "TPXProjectManager::DoSaveBaseConfig");
    IPXManagedProject* Project = FManager.FActive.get();
    if (Project == nullptr)
        return false;
    // A base configuration is an asset the program carries, not a project the user keeps: it is written to the
    // file alone, without backups or a lock file beside it.
    std::error_code Ec;
    std::filesystem::path Path = std::filesystem::absolute(std::filesystem::path(FileName.ToUtf8()), Ec);
    if (Ec)
        Path = std::filesystem::path(FileName.ToUtf8());
    if (!Path.has_extension())
        Path += ".vp9";
    const UnicodeString Name = UnicodeString::FromUtf8(Path.string());
    struct stat St {};
    const bool Exists = ::lstat(Path.c_str(), &St) == 0;
    if (Exists && !S_ISREG(St.st_mode)) {
        VAQLog(LogWarning, u"TPXProjectManager::DoSaveBaseConfig - \"%s\" is not a regular file", Name);
        return false;
    }
    IBlockObject* Root = Project->AsBO();
    const uint16_t IOParameter = static_cast<uint16_t>(*Root->GetIOParamPtr());
    Vaqinfo_ns::TFunctionProf Prof(u"TPXProjectManager::DoSaveBaseConfig");
    const uint16_t SaveIOParameter = static_cast<uint16_t>(IOParameter | 2);
    Root->SetIOParam(&SaveIOParameter);
    int16_t Result = bfrFirstError;
    UnicodeString Error;
    try {
        Project->PrepareSave();
        TVAQMemoryStream Stream(0x10000);
        Stream.SetCapacity(0x800000);
        Project->SetLoadState(6);
        TBinaryFilter32 Filter(&Stream, 0x42 | uint32_t(bffKeepWriteTime), &FManager.FFilterVersion);
        Filter.GetWriteTime().SetValue(FManager.FWriteTime ? FManager.FWriteTime()
                                                           : static_cast<uint32_t>(PXModelNow()));
        if (Progress)
            Filter.SetProgressCallback(Progress, 100);
        Result = Filter.Write(u"VP9", Root);
        if (Result >= bfrFirstError) {
            if (TBlockMsg* Worst = Filter.GetWorstMessage(); Worst != nullptr)
                Error = Worst->GetMessageText();
        } else {
            const Vaqutil_ns::TSafeFileOps Ops = Vaqutil_ns::WithSystemOps(FManager.FFileOps);
            Vaqutil_ns::TSafeTempFile Temp(Path, Exists ? (St.st_mode & 0777) : 0644, Ops);
            bool Written = Temp.IsOpen();
            int Failure = Written ? 0 : Temp.Error();
            if (Written &&
                (!Vaqutil_ns::WriteAll(Ops, Temp.Fd(), Stream.Memory(), static_cast<size_t>(Stream.Size())) ||
                 !Temp.Finish() || !Temp.ReplaceTarget())) {
                Written = false;
                Failure = errno;
            }
            if (!Written) {
                Error =
                    Platform::Format(u"Cannot write \"%s\": %s", Name, UnicodeString::FromUtf8(std::strerror(Failure)));
                Result = bfrFirstError;
            }
        }
    } catch (const std::exception& Failure) {
        Error = UnicodeString::FromUtf8(Failure.what());
        Result = bfrFirstError;
    }
    Root->SetIOParam(&IOParameter);
    if (Result < bfrFirstError)
        return true;
    VAQLog(LogWarning, u"Could not write project file \"%s\"!", Name);
    if (!Error.empty())
        VAQLog(LogWarning, u"TPXProjectManager::DoSaveBaseConfig - %s", Error);
    return false;
}

// ---- the manager's calls

bool TPXProjectManager::HasBaseConfig(uint32_t ItemID) {
    return FBaseConfigs->IsAvailable(ItemID);
}

bool TPXProjectManager::LoadBaseConfig(uint32_t DeviceID, IBaseDevice* Target, TPXProgressCallback Progress,
                                       uint32_t ItemID) {
    return FBaseConfigs->LoadBaseConfig(DeviceID, Target, std::move(Progress), ItemID);
}

bool TPXProjectManager::LoadWizardsBaseConfig(uint32_t DeviceID, IBaseDevice* Target, TPXProgressCallback Progress,
                                              int32_t WizardMode) {
    return FBaseConfigs->LoadWizardsBaseConfig(DeviceID, Target, std::move(Progress), WizardMode);
}

bool TPXProjectManager::DoSaveBaseConfig(const UnicodeString& FileName, bool AsCopy, bool NewFile, bool Flag,
                                         TPXProgressCallback Progress) {
    return FBaseConfigs->DoSaveBaseConfig(FileName, AsCopy, NewFile, Flag, std::move(Progress));
}

} // namespace Pxd_ns
