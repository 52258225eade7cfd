// The stored-files controller's begin hook: a picture file chosen on disk, a TFT character set chosen from the
// content server's catalogue and downloaded, or the emptied list; and the file-info text of a catalogue item.
#pragma once

#include "Shared/Web/VAQServiceWeb.h"

#include <cstdint>
#include <string>

namespace Vaqapp {
class IVAQApp;
}

namespace EC_ns {
class TVAQEditControllerBase;
class TVAQEditCtrlDragObject;
} // namespace EC_ns

namespace Plexor_ns {

class TPX5App;

// The catalogue server when the settings name none: a name that never resolves.
inline constexpr const char16_t* DefaultCatalogueServer = u"https://catalogue.vaq.invalid";

// Messages of the download.
inline constexpr uint32_t MsgCatalogueNeedsInternet = 0x80020070;
inline constexpr uint32_t MsgCatalogueDownloadCritical = 0xA0020071;
inline constexpr uint32_t MsgCatalogueDownloadFailed = 0xA0020072;

// Where the catalogue comes from and how it is asked for.
struct TCatalogueSource {
    // The application: its web service and its special mode.
    Vaqapp::IVAQApp* App = nullptr;
    // "CatalogueServer": the base address of the two index endpoints and the host the files must come from.
    UnicodeString Server = DefaultCatalogueServer;
    // "CataloguePinnedCertificate" (PEM); empty: the system's trust store.
    std::string PinnedCertificate;
    uint32_t ConnectTimeoutMs = Vaqsvc_web::kHttpConnectTimeoutMs;
    uint32_t TotalTimeoutMs = Vaqsvc_web::kHttpTotalTimeoutMs;
    static constexpr uint64_t MaxIndexBytes = 1u << 20;
    static constexpr uint64_t MaxFileBytes = 16u << 20;
};

// The source as the settings of the program name it ("CatalogueServer", "CataloguePinnedCertificate"), with the
// defaults where they name nothing.
TCatalogueSource CatalogueSourceOf(TPX5App& App);

// "$Name:'<name>'; $URL:'<url>', $Version:0x<version>, $Filesize:<size>"; empty when the name or the URL holds a
// character that the text cannot carry safely (' ; $ , or a control character).
UnicodeString FormatCatalogueItem(const Vaqsvc_web::TCatalogueItem& Item);

// The begin hook of a stored-files controller (TEditControllerFiles): fills the controller's action list for 101
// (download), 102 (picture from disk) and 103 (nothing); false refuses the action. Other controllers and actions pass.
bool FilesBeginElementAction(const TCatalogueSource& Source, EC_ns::TVAQEditControllerBase* Controller,
                             int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters);

} // namespace Plexor_ns
