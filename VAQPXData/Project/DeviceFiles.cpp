// The project manager's device files (TPXDeviceOperations): a console with the project's global data written to a file,
// read back over a device, and a device's wizard configuration written as a project file.
#include "VAQPXData/Project/DeviceOperations.h"
#include "VAQPXData/Project/DeviceOperationsImpl.h"

#include "Platform/Exception.h"
#include "Platform/FileIO.h"
#include "Platform/Format.h"
#include "VAQData/Core/VAQMemoryStream.h"
#include "VAQData/Filters/BigBinaryFilter.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/BlockMsg.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/Global/GlobalData.h"
#include "VAQPXData/Global/PXModelClock.h"
#include "VAQPXData/Project/PXProject.h"
#include "VAQPXData/Project/PXProjectManagerImpl.h"
#include "VAQUtil/VAQFileKinds.h"
#include "VAQUtil/VAQFunctionProf.h"

#include <exception>
#include <string>
#include <utility>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t DeviceFileFlags = 0x46;

// The largest device file that is read.
constexpr uint64_t MaxDeviceFileSize = uint64_t(1) << 31;

IBlockObject* DevFileGlobalOf(TPXProject& Root) {
    IPXObject* Global = Root.GetGlobalData();
    return Global != nullptr ? Global->AsBlockObject() : nullptr;
}

UnicodeString DevFileErrorText(TBlockFilter& Filter) {
    UnicodeString Text;
    if (TBlockMsg* Worst = Filter.GetWorstMessage(); Worst != nullptr)
        Text = Worst->GetMessageText();
    if (Text.empty())
        Filter.GetMessagesText(Text);
    return Text;
}

// The property "WizMode" of the device as a truth value (true when it has none).
bool DevFileWizardMode(TBaseDevice& Device) {
    if (!Device.HasProperty(u"WizMode", false))
        return true;
    return (Device.GetPropValue<int32_t>(u"WizMode") & 0xFF) != 0;
}

// The message of a TFT check code.
uint32_t DevFileTFTMessage(int32_t Code) {
    switch (Code) {
    case 0:
        return 0x8102001e;
    case 2:
        return 0xa1020036;
    case 3:
        return 0xa102003a;
    case 4:
        return 0xa102003b;
    case 5:
        return 0xa1020037;
    case 6:
        return 0xa1020038;
    case 7:
        return 0xa1020039;
    case 8:
        return 0xa1020050;
    case 9:
        return 0xa1020049;
    case 10:
        return 0xa102004e;
    default:
        // 1 and kinds without a text of their own: the logic-address text.
        return 0xa102002c;
    }
}

} // namespace

// ---- writing a device file

bool TPXDeviceOperations::ExportDevice(IBaseDevice* Device, Platform::TStream& Stream) {
    Vaqutil_ns::TBAutoLock Lock(&FManager.FLock, 0, "TPXProjectManager::ExportDevice");
    TBaseDevice* Source = DevOpDeviceOf(Device);
    TPXProject* Root = DevOpRootOfDevice(Source);
    const int32_t Kind = Root != nullptr ? Root->GetDeviceFileKind(Source) : 0;
    if (Kind <= 0 || Kind >= Vaqutil_ns::kFileKindCount) {
        VAQLog(LogWarning, u"Export Device failed: could not determine target file type!");
        return false;
    }
    Root->GetLoadState() = 4;
    TBlockFilterVersion Version = FManager.FFilterVersion;
    TBigBinaryFilter Filter(&Stream, DeviceFileFlags, &Version);
    IBlockObject* Global = DevFileGlobalOf(*Root);
    const int16_t GlobalResult =
        Global != nullptr ? Filter.Write(Vaqutil_ns::Vaqfiletypes[1], Global) : static_cast<int16_t>(bfrFirstError);
    if (GlobalResult >= bfrFirstError)
        return false;
    // Both blocks must be written for the file to be one.
    return Filter.Write(Vaqutil_ns::Vaqfiletypes[Kind], static_cast<TPXObject*>(Source)) < bfrFirstError;
}

bool TPXDeviceOperations::ExportDevice(IBaseDevice* Device, const UnicodeString& FileName) {
    Vaqutil_ns::TBAutoLock Lock(&FManager.FLock, 0, "TPXProjectManager::ExportDevice");
    TBaseDevice* Source = DevOpDeviceOf(Device);
    TPXProject* Root = DevOpRootOfDevice(Source);
    if (Root == nullptr || Root->GetDeviceFileKind(Source) == 0) {
        VAQLog(LogWarning, u"Export Device failed: could not determine target file type!");
        return false;
    }
    // The file is replaced only by a complete device file.
    Platform::TMemoryStream Data;
    bool Written = false;
    try {
        Written = ExportDevice(Device, Data) && WriteFileAtomically(FileName, Data);
    } catch (...) {
        VAQLog(LogWarning, u"%s", Platform::ExceptionText(std::current_exception()));
    }
    if (!Written)
        VAQLog(LogWarning, u"Export Device failed to: \"%s\"!", FileName);
    return Written;
}

// ---- reading a device file over a device

bool TPXDeviceOperations::ImportDevice(IBaseDevice* Device, const UnicodeString& FileName) {
    Vaqutil_ns::TBAutoLock Lock(&FManager.FLock, 1, "TPXProjectManager::ImportDevice");
    std::string Bytes;
    Platform::TFileReadError Error;
    if (!Platform::ReadRegularFile(FileName.ToUtf8(), MaxDeviceFileSize, Bytes, Error)) {
        VAQLog(LogWarning, u"Import Device: cannot read \"%s\": %s", FileName, UnicodeString::FromUtf8(Error.reason));
        FManager.Show(0xa1020006, u"", UnicodeString::FromUtf8(Error.reason));
        return false;
    }
    TVAQMemoryStream Stream(0x10000);
    Stream.Write(Bytes.data(), static_cast<int64_t>(Bytes.size()));
    Stream.SetPosition(0);
    const UnicodeString Source = Platform::Format(u"file %s", FileName);
    FManager.Event(pceFinishBegins);
    const bool Replaced = ReplaceDevice(Stream, Device, true, Source, 0, false);
    if (Replaced)
        if (FManager.FActive)
            FManager.FActive->AsProject()->AddHistoryMessage(Source, true);
    FManager.Event(pceFinishEnded);
    return Replaced;
}

bool TPXDeviceOperations::ReplaceDevice(Platform::TStream& Stream, IBaseDevice* Device, bool Ask,
                                        const UnicodeString& Source, int32_t, bool Uncompressed) {
    Vaqinfo_ns::TFunctionProf Prof(u"TPXProjectManager::ReplaceDevice");
    Vaqutil_ns::TBAutoLock Lock(&FManager.FLock, 1, "TPXProjectManager::ReplaceDevice");
    TBlockFilterVersion Version = FManager.FFilterVersion;
    if (Vaqutil_ns::GetFileKindOfStream(Stream) != 1)
        return false;
    TBinStreamHeader Header;
    if (!ReadStreamHeader(Header, &Stream, false))
        return false;
    uint32_t Flags = Uncompressed ? 6u : DeviceFileFlags;
    if (FManager.GetVAQMode() > 0)
        Flags |= 0x20000;
    TBaseDevice* Old = DevOpDeviceOf(Device);
    TPXProject* Root = DevOpRootOfDevice(Old);
    IPXManagedProject* Active = FManager.FActive.get();
    const int32_t Kind = Root != nullptr ? Root->GetDeviceFileKind(Old) : 0;
    if (Kind <= 0 || Kind >= Vaqutil_ns::kFileKindCount || Active == nullptr || DevOpRootOf(Active) != Root) {
        FManager.Show(0xa102000b, u"");
        return false;
    }

    bool Done = false;
    bool Cleaned = false;
    // The end of every replacement: the temporary project goes, the active project gets its id, its
    // checks and, after a replacement, its repair.
    auto Finish = [&] {
        if (Cleaned)
            return;
        Cleaned = true;
        FManager.DiscardTemp();
        if (Done) {
            DevOpResolveReferences(u"Project", Active->AsBO());
            Active->FixData();
            Active->SetNoIDCheck(false);
            Active->ReInitAfterLoad();
            Active->RunAfterLoadProcs(LoadStageFinalize);
        } else {
            Active->SetNoIDCheck(false);
        }
        FManager.FOpenInProgress = false;
    };
    try {
        IPXManagedProject* Temp = FManager.CreateTemp(1);
        Active->SetNoIDCheck(true);
        FManager.FOpenInProgress = true;
        TPXProject* TempRoot = DevOpRootOf(Temp);
        TBaseDevice* New = TempRoot != nullptr ? DevOpDeviceOf(NewDevice(Old->GetDeviceKind(), Temp)) : nullptr;
        IBlockObject* TempGlobal = TempRoot != nullptr ? DevFileGlobalOf(*TempRoot) : nullptr;
        if (New == nullptr || TempGlobal == nullptr) {
            Finish();
            return false;
        }
        int16_t Result = bfrOK;
        UnicodeString ErrorText;
        uint32_t FileVersion = Header.FileVersion;
        uint32_t LowestSoftware = Header.LowestSoftwareVersion;
        {
            Temp->SetNoIDCheck(true);
            Stream.SetPosition(0);
            TBigBinaryFilter Filter(&Stream, Flags, &Version);
            Result = Filter.Read(Vaqutil_ns::Vaqfiletypes[1], TempGlobal, false);
            if (Result < bfrFirstError)
                Result = Filter.Read(Vaqutil_ns::Vaqfiletypes[Kind], static_cast<TPXObject*>(New), false);
            if (Result >= bfrFirstError)
                ErrorText = DevFileErrorText(Filter);
            if (const TBlockFilterVersion* Read = Filter.GetVersion(); Read != nullptr) {
                if (Read->FileVersionRead.GetValue() != 0)
                    FileVersion = Read->FileVersionRead.GetValue();
                if (Read->LowestSoftwareVersionRead.GetValue() != 0)
                    LowestSoftware = Read->LowestSoftwareVersionRead.GetValue();
            }
        }
        if (Result < bfrFirstError) {
            DevOpResolveReferences(u"Project", Temp->AsBO());
            Temp->ReInitAfterLoad();
            Temp->RunAfterLoadProcs(LoadStageFixing);
            New->FixData(nullptr);
        }
        if (Result >= bfrFirstError) {
            FManager.ReportOpenError(Result, FileVersion, LowestSoftware, ErrorText);
            Finish();
            return false;
        }
        if (DevFileWizardMode(*Old) && DevFileWizardMode(*New) != DevFileWizardMode(*Old)) {
            FManager.Show(0x21020024, u"");
            Finish();
            return false;
        }
        UnicodeString Question;
        const UnicodeString OldProjectID = Old->GetPropText(u"ProjectID", nullptr, u"");
        const UnicodeString NewProjectID = New->GetPropText(u"ProjectID", nullptr, u"");
        if (OldProjectID.UpperCase() != NewProjectID.UpperCase())
            Question += Platform::Format(u"Current project ID is %s, loaded device project ID is %s.\n", OldProjectID,
                                         NewProjectID);
        if (Old->GetID() != New->GetID())
            Question += Platform::Format(u"Current device ID is %d, loaded device ID is %d.\n",
                                         static_cast<int32_t>(Old->GetID()), static_cast<int32_t>(New->GetID()));
        bool Yes = true;
        if (!Question.empty() && Ask) {
            Question += u"\nReplace device with loaded data?";
            Yes = FManager.Show(0x6102000d, u"YN", Question) == 6;
        }
        if (Yes) {
            std::unique_ptr<ITFTDeviceTransfer> Views = FManager.MakeTFTControl();
            Views->ExportViews(New);
            Views->CopyVersion(Old, Version);
            int32_t Count = 0;
            if (const int32_t Code = Views->Check(Old, 2, Count); Code != 0) {
                FManager.Show(DevFileTFTMessage(Code), u"T3O", Count);
                Yes = false;
            }
            if (Yes) {
                Root->GetLoadState() = 2;
                New->SetID(Old->GetID(), sidQuiet);
                const int16_t Copied = Old->CopyFromObject(static_cast<TPXObject*>(New), nullptr);
                Old->SetPropValue(u"ProjectID", OldProjectID);
                if (Copied >= bfrFirstError) {
                    // The device stays as it was; the replacement did not happen.
                    FManager.ReportOpenError(Copied, FileVersion, LowestSoftware,
                                             u"The device could not take the data read");
                } else {
                    DevOpResolveReferences(u"Device", static_cast<TPXObject*>(Old));
                    if (!Source.empty())
                        Root->AddHistoryMessage(Platform::Format(u"Device %s replaced from %s", Old->GetName(), Source),
                                                true);
                    Views->ImportViews(Old);
                    // The device's objects are new: the project's ids find their sources again before the
                    // device's own after-load procedures read them.
                    Active->ReInitAfterLoad();
                    Active->RunAfterLoadProcs(LoadStageFixing);
                    Done = true;
                }
            }
        }
        if (Done)
            DevOpTakeCategories(*Root, *TempRoot);
        Finish();
        return Done;
    } catch (...) {
        const UnicodeString Text = Platform::ExceptionText(std::current_exception());
        VAQLog(LogError, u"TPXProjectManager::ReplaceDevice: %s", Text);
        Done = false;
        Cleaned = false;
        try {
            Finish();
        } catch (...) {
            FManager.FOpenInProgress = false;
        }
        FManager.Event(pceFinishEnded);
        FManager.Show(0xa1020006, u"", Text);
        return false;
    }
}

// ---- the wizard configuration of a device as a project file

bool TPXDeviceOperations::ExportNAConfig(IBaseDevice* Device, const UnicodeString& FileName, uint8_t WizardMode) {
    Vaqutil_ns::TBAutoLock Lock(&FManager.FLock, 0, "TPXProjectManager::ExportNAConfig");
    TBaseDevice* Target = DevOpDeviceOf(Device);
    TPXProject* Root = DevOpRootOfDevice(Target);
    IPXManagedProject* Active = FManager.FActive.get();
    if (Target == nullptr || Root == nullptr || Active == nullptr || DevOpRootOf(Active) != Root)
        return false;
    UnicodeString Name = FileName;
    bool NewFile = false;
    TPXProjectManager::TSaveTarget SaveTarget;
    if (!FManager.PrepareSaveFileName(Name, false, NewFile, SaveTarget))
        return false;
    IBlockObject* RootObject = Active->AsBO();
    const uint16_t IOParameter = static_cast<uint16_t>(*RootObject->GetIOParamPtr());
    FManager.Event(pceFinishBegins);
    Target->SetPropValue(u"WizMode", static_cast<uint32_t>(WizardMode));
    Target->UpdateWizardData();
    const uint16_t SaveIOParameter = static_cast<uint16_t>(IOParameter | 2);
    RootObject->SetIOParam(&SaveIOParameter);
    int16_t Result = bfrFirstError;
    uint32_t Written = 0;
    try {
        TVAQMemoryStream Stream(0x10000);
        Stream.SetCapacity(0x800000);
        Active->SetLoadState(2);
        TBinaryFilter32 Filter(&Stream, 0x242 | uint32_t(bffKeepWriteTime), &FManager.FFilterVersion);
        Filter.GetWriteTime().SetValue(FManager.FWriteTime ? FManager.FWriteTime()
                                                           : static_cast<uint32_t>(PXModelNow()));
        Result = Filter.Write(Vaqutil_ns::Vaqfiletypes[17], RootObject);
        Written = Filter.GetVersion()->CurrentFileVersion.GetValue();
        UnicodeString Error;
        if (Result < bfrFirstError &&
            !FManager.WriteSaveTarget(SaveTarget, Stream.Memory(), size_t(Stream.Size()), Error)) {
            VAQLog(LogWarning, u"%s", Error);
            Result = bfrFirstError;
        }
    } catch (...) {
        VAQLog(LogWarning, u"%s", Platform::ExceptionText(std::current_exception()));
        Result = bfrFirstError;
    }
    FManager.FFileDataVersion = Written;
    Active->SetFileDataVersion(Written);
    RootObject->SetIOParam(&IOParameter);
    FManager.Event(pceFinishEnded);
    if (Result < bfrFirstError)
        return true;
    VAQLog(LogWarning, u"Could not write NA BuildIn Config project file \"%s\"!", Name);
    return false;
}

} // namespace Pxd_ns
