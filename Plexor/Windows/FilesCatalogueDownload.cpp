// The download of a character set from the catalogue and the picture choice on disk, for the stored-files controller.
#include "Plexor/Windows/FilesCatalogueDownload.h"

#include "Components/Controls/Core/Forms/FileDialogs.h"
#include "Components/Controls/Qt/ProgressDlg.h"
#include "Plexor/PX5App.h"
#include "Plexor/PXConfig.h"
#include "Shared/Services/VAQApp.h"
#include "Shared/Web/VAQHttpRecords.h"
#include "VAQData/Core/VAQMemoryStream.h"
#include "VAQPXLogic/Global/CtrlFiles.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <exception>
#include <memory>

namespace Plexor_ns {

namespace {

constexpr uint32_t LogCatalogueError = 0x8002;
constexpr uint32_t LogCatalogueResult = 0x8004;

void RegisterDownloadMessages(const UnicodeString& Host) {
    // The failure text names the catalogue server, which the settings may change.
    static UnicodeString FailedText;
    FailedText = Platform::Format(
        u"Download failed.\n\nPlease check the internet connection and whether %s can be reached.", Host);
    const Vaqinfo_ns::TVAQMessageRow Rows[] = {
        {MsgCatalogueNeedsInternet,
         u"To view and download additional character sets, an internet connection is required."},
        {MsgCatalogueDownloadCritical, u"A critical error occured during the download. The operation was aborted."},
        {MsgCatalogueDownloadFailed, FailedText.c_str()},
    };
    Vaqinfo_ns::InfoFormatter().RegisterMessages(Rows, static_cast<int>(std::size(Rows)));
}

// The web service of the application, released when it goes.
class TWebService {
public:
    explicit TWebService(Vaqapp::IVAQApp* App) : FApp(App) {
        if (FApp == nullptr)
            return;
        FService = FApp->QueryService(Vaqsvc_web::IVAQServiceWeb::GetServiceID(), true);
        FWeb = dynamic_cast<Vaqsvc_web::IVAQServiceWeb*>(FService);
    }
    ~TWebService() {
        if (FService != nullptr)
            FApp->ReleaseService(FService, Vaqsvc_web::IVAQServiceWeb::GetServiceID());
    }
    TWebService(const TWebService&) = delete;
    TWebService& operator=(const TWebService&) = delete;
    Vaqsvc_web::IVAQServiceWeb* Get() const noexcept { return FWeb; }

private:
    Vaqapp::IVAQApp* FApp;
    Vaqapp::IVAQAppService* FService = nullptr;
    Vaqsvc_web::IVAQServiceWeb* FWeb = nullptr;
};

// A request caller of the download: the pinned certificate, the time-outs, the size cap, no redirects.
std::unique_ptr<http_ns::TVAQHttpRequestCallerBase> MakeCaller(const TCatalogueSource& Source, uint64_t MaxBytes) {
    auto Caller = std::make_unique<http_ns::TVAQHttpRequestCallerBase>();
    Caller->SetSslVerifyOn(true);
    Caller->SetPinnedCertificate(Source.PinnedCertificate);
    Caller->SetLimits({Source.ConnectTimeoutMs, Source.TotalTimeoutMs, MaxBytes, true});
    return Caller;
}

// The client's answer, made a failure when the server did not answer with success.
uint32_t CheckedAnswer(uint32_t Code, http_ns::TVAQHttpRequestCallerBase& Caller) {
    if (Code != Vaqsvc_web::VAQHTTP_SUCCESS)
        return Code;
    const http_ns::TVAQHttpRequestData* Data = Caller.GetRequestData();
    const http_ns::TVAQHttpResponseData* Response = Data != nullptr ? Data->GetResponseData() : nullptr;
    const uint32_t Status = Response != nullptr ? Response->GetResCode() : 0;
    return Status >= 200 && Status <= 299 ? Code : Vaqsvc_web::VAQHTTP_GENERAL_FAILURE;
}

// Shows the text while it lives.
class TProgress {
public:
    explicit TProgress(const UnicodeString& Text) {
        try {
            FDialog = std::make_unique<Vaqinfo_ns::TProgressDlg>();
            FDialog->Start(Text, true, false, false, false, 500);
        } catch (const std::exception&) {
            FDialog.reset();
        }
    }
    ~TProgress() {
        if (FDialog)
            FDialog->Stop();
    }
    TProgress(const TProgress&) = delete;
    TProgress& operator=(const TProgress&) = delete;

private:
    std::unique_ptr<Vaqinfo_ns::TProgressDlg> FDialog;
};

bool ChoosePicture(std::vector<Pxd_ns::TFilesActionElement>& Files) {
    std::unique_ptr<Vaqforms_ns::IVAQFileDialog> Dialog =
        Vaqforms_ns::MakeFileDialog(Vaqforms_ns::TFileDialogKind::Open);
    Dialog->Filter = u"Portable Network Graphics (*.png)|*.png";
    Dialog->Options = Vaqforms_ns::OpenDialogOptions;
    if (!Dialog->Execute())
        return true;
    if (Dialog->FileName.empty())
        return false;
    Files.push_back({Dialog->FileName, nullptr});
    return true;
}

bool DownloadCharacterSet(const TCatalogueSource& Source, std::vector<Pxd_ns::TFilesActionElement>& Files) {
    const UnicodeString Host(Vaqsvc_web::HttpUrlHost(Source.Server));
    RegisterDownloadMessages(Host);
    if (Vaqinfo_ns::InfoFormatter().ShowMessageID(MsgCatalogueNeedsInternet, u"OC") != 1)
        return true;
    const TWebService Web(Source.App);
    Vaqsvc_web::IVAQServiceWeb* Service = Web.Get();
    if (Service == nullptr)
        return true;

    const UnicodeString Endpoints[] = {Source.Server + u"/index-internal.json", Source.Server + u"/index.json"};
    uint32_t Result = Vaqsvc_web::VAQHTTP_GENERAL_FAILURE;
    UnicodeString Catalogue;
    {
        const TProgress Progress(u"Loading catalogue...");
        for (size_t Index = Source.App->GetVAQMode() > 0 ? 0 : 1; Index < std::size(Endpoints); ++Index) {
            Catalogue.clear();
            try {
                const auto Caller = MakeCaller(Source, TCatalogueSource::MaxIndexBytes);
                Result = CheckedAnswer(Service->GetText(Endpoints[Index], Catalogue, Caller.get()), *Caller);
            } catch (const std::exception& Error) {
                VAQLog(LogCatalogueError, u"Exception while loading Font catalogue, Message: %s",
                       UnicodeString::FromUtf8(Error.what()));
                Result = Vaqsvc_web::VAQHTTP_CRITICAL_ERROR;
            }
            VAQLog(LogCatalogueResult, u"Catalog URL(%s) load result(%u)", Endpoints[Index], Result);
            if (Result == Vaqsvc_web::VAQHTTP_SUCCESS)
                break;
        }
    }
    bool Answer = true;
    Vaqsvc_web::TCatalogueItem Item;
    if (Result == Vaqsvc_web::VAQHTTP_SUCCESS) {
        try {
            Result = Service->ShowCatalogue(Catalogue, Item, u"tftfont");
        } catch (const std::exception& Error) {
            VAQLog(LogCatalogueError, u"Exception while loading Font catalogue, Message: %s",
                   UnicodeString::FromUtf8(Error.what()));
            Result = Vaqsvc_web::VAQHTTP_CRITICAL_ERROR;
        }
    }
    if (Result == Vaqsvc_web::VAQHTTP_SUCCESS) {
        // Only a file of the catalogue server, and only an item the file-info text can carry.
        const UnicodeString Info = FormatCatalogueItem(Item);
        if (Info.empty() || Vaqsvc_web::HttpUrlHost(Item.URL) != Vaqsvc_web::HttpUrlHost(Source.Server)) {
            VAQLog(LogCatalogueError, u"Exception while downloading %s, Message: %s", Item.URL,
                   UnicodeString(u"the item cannot be taken"));
            Result = Vaqsvc_web::VAQHTTP_INVALID_PARAMETER;
        } else {
            try {
                const TProgress Progress(u"Download running...");
                Bo_ns::TVAQMemoryStream Stream;
                const auto Caller = MakeCaller(Source, TCatalogueSource::MaxFileBytes);
                Result = CheckedAnswer(Service->GetStream(Item.URL, &Stream, Caller.get()), *Caller);
                if (Result == Vaqsvc_web::VAQHTTP_SUCCESS && Item.FileSize != 0 && Stream.Size() != Item.FileSize)
                    Result = Vaqsvc_web::VAQHTTP_GENERAL_FAILURE;
                if (Result != Vaqsvc_web::VAQHTTP_SUCCESS) {
                    Answer = false;
                } else {
                    const auto* Bytes = static_cast<const uint8_t*>(Stream.Memory());
                    Files.push_back({Info, std::make_shared<const std::vector<uint8_t>>(
                                               Bytes, Bytes + static_cast<size_t>(Stream.Size()))});
                }
            } catch (const std::exception& Error) {
                VAQLog(LogCatalogueError, u"Exception while downloading %s, Message: %s", Item.URL,
                       UnicodeString::FromUtf8(Error.what()));
                Result = Vaqsvc_web::VAQHTTP_CRITICAL_ERROR;
                Files.clear();
            }
        }
    }
    if (Result == Vaqsvc_web::VAQHTTP_CRITICAL_ERROR)
        Vaqinfo_ns::InfoFormatter().ShowMessageID(MsgCatalogueDownloadCritical, u"O");
    else if (Result != Vaqsvc_web::VAQHTTP_SUCCESS && Result != Vaqsvc_web::VAQHTTP_CANCELED)
        Vaqinfo_ns::InfoFormatter().ShowMessageID(MsgCatalogueDownloadFailed, u"O");
    return Answer;
}

} // namespace

TCatalogueSource CatalogueSourceOf(TPX5App& App) {
    TCatalogueSource Source;
    Source.App = &App;
    if (TPXConfig* Settings = App.GetSettings()) {
        if (!Settings->GetCatalogueServer().empty())
            Source.Server = Settings->GetCatalogueServer();
        Source.PinnedCertificate = Settings->GetCataloguePinnedCertificate().ToUtf8();
    }
    return Source;
}

UnicodeString FormatCatalogueItem(const Vaqsvc_web::TCatalogueItem& Item) {
    if (!Pxd_ns::IsFileInfoSafe(Item.Name) || !Pxd_ns::IsFileInfoSafe(Item.URL))
        return {};
    return Platform::Format(u"$Name:'%s'; $URL:'%s', $Version:0x%x, $Filesize:%u", Item.Name, Item.URL, Item.Version,
                            Item.FileSize);
}

bool FilesBeginElementAction(const TCatalogueSource& Source, EC_ns::TVAQEditControllerBase* Controller,
                             int32_t ActionID, EC_ns::TVAQEditCtrlDragObject*) {
    auto* Files = dynamic_cast<Pxd_ns::TEditControllerFiles*>(Controller);
    if (Files == nullptr)
        return true;
    switch (ActionID) {
    case Pxd_ns::TEditControllerFiles::ecaSelectFont:
        Files->ActionFiles().clear();
        return DownloadCharacterSet(Source, Files->ActionFiles());
    case Pxd_ns::TEditControllerFiles::ecaSelectChangeFile:
        Files->ActionFiles().clear();
        return ChoosePicture(Files->ActionFiles());
    case Pxd_ns::TEditControllerFiles::ecaClearFont:
        Files->ActionFiles().clear();
        return true;
    default:
        return true;
    }
}

} // namespace Plexor_ns
