// The table of the project model's ports with their owners, the start and stop of those the program owns, and the
// check after the start.
#include "PlexorPorts.h"

#include "PX5AppIntf.h"

#include "Components/VAQPXControls/Core/VAQUnitPainter/UnitEditController.h"
#include "HWDB/Expr/HWExpressionNames.h"
#include "HWDB/Expr/StringParser.h"
#include "Plexor/EditorFrames/Core/ConsoleEditCtrlr.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQPXData/Base/OldDataConverters.h"
#include "VAQPXData/Base/ValueFilters.h"
#include "VAQPXData/Base/ValuePresentations.h"
#include "VAQPXData/Global/FileDB.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Intf/XMLDefinedIntf.h"
#include "VAQPXData/Keys/KFCatalogue.h"
#include "VAQPXData/Logic/VAQParserSeams.h"
#include "VAQPXData/Mixer/Pot.h"
#include "VAQPXData/Project/NamedDataTypes.h"
#include "VAQPXData/Project/PXAppBase.h"
#include "VAQPXData/Project/PXIDValueTexts.h"
#include "VAQPXData/Project/PXModelPasses.h"
#include "VAQPXData/Project/PXProjectManager.h"
#include "VAQPXData/TFT/TFTExportData.h"
#include "VAQPXData/Wizard/WizardsConfigHelper.h"
#include "VAQPXLogic/IOUnits/PartPictureMaker.h"
#include "VAQPXLogic/IOUnits/UnitEditControl.h"
#include "VAQPXLogic/Scripts/ECDeviceDialogs.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <iterator>
#include <mutex>

namespace Plexor_ns {

namespace {

using namespace Pxd_ns;

constexpr uint32_t LogError = Vaqinfo_ns::VAQ_CAT_MSGGEN | Vaqinfo_ns::VAQ_LVL_ERROR;

// A port of the run whose owner is one object of the process: set to it, cleared while it still
// holds it. Get answers the port, Set sets it, Owner answers the owner.
template <auto Get, auto Set, auto Owner>
constexpr TModelPort RunPort(const char* Name, const char* Description) {
    return {Name,
            Description,
            TPortLife::Run,
            nullptr,
            [] { return Get() != nullptr; },
            [] { Set(Owner()); },
            [] {
                if (Get() == Owner())
                    Set(nullptr);
            }};
}

template <auto Get>
constexpr TModelPort OwnedPort(const char* Name, const char* Description, TPortLife Life) {
    return {Name, Description, Life, nullptr, [] { return Get() != nullptr; }, nullptr, nullptr};
}

constexpr TModelPort DefaultPort(const char* Name, const char* Description) {
    return {Name, Description, TPortLife::Default, nullptr, nullptr, nullptr, nullptr};
}

constexpr TModelPort LaterPort(const char* Name, const char* Description, const char* Title) {
    return {Name, Description, TPortLife::Later, Title, nullptr, nullptr, nullptr};
}

// The process's one object of an owner class that is made for its port.
template <class TOwner>
TOwner* ProcessObject() noexcept {
    static TOwner Object;
    return &Object;
}

Filedb::TStreamAnalysis ProcessStreamAnalysis() noexcept {
    return &AnalyseFileDBStream;
}

IPXModelPasses* ProcessModelPasses() noexcept {
    return GetProcessModelPasses();
}

bool HaveFurtherFilterClients() {
    return GetFurtherFilterClients().ResetViewFilters != nullptr;
}

IWizardMaker* ProcessWizardMaker() noexcept {
    return &GetProcessWizardMaker();
}

TExtPotInfoCreator ProcessExtPotInfoCreator() noexcept {
    return &TExtPotInfo::Make;
}

IWizardsConfigHelper* ProcessWizardsConfigHelper() noexcept {
    return GetProcessWizardsConfigHelper();
}

Bo_ns::TVarStringEvaluator ProcessVarStringEvaluator() noexcept {
    return &Vaqparser::EvaluateVarString;
}

// The lister in use is never null (the least one answers while none is set): the port counts as set
// while it holds the engine's lister.
bool HaveExpressionNameLister() {
    return Hwinfo_ns::GetExpressionNameLister() == Vaqparser::GetProcessNameLister();
}

// The process's key-function catalogue over the hardware database's port; its names resolve in the project that first
// asks after each clearing.
class TProcessKeyFunctions final : public IPXKeyFunctionCatalogue {
public:
    void SetNotifier(std::function<void(int32_t Code)> Notifier) override {
        FNotifier = std::move(Notifier);
        FCatalogue.KF_SetNotifier(FNotifier ? Keyfunctions_ns::TKFNotifier{&Forward, this}
                                            : Keyfunctions_ns::TKFNotifier{});
    }
    void ClearKeyFunctionsConfig() override {
        FCatalogue.ClearKeyFunctionsConfig();
        FCatalogue.SetItemRegister(nullptr);
    }
    Keyfunctions_ns::TKFCatalogue* Catalogue() noexcept { return &FCatalogue; }

private:
    static void Forward(void* Context, int32_t Code) {
        auto* Self = static_cast<TProcessKeyFunctions*>(Context);
        if (Self->FNotifier)
            Self->FNotifier(Code);
    }
    Keyfunctions_ns::TKFCatalogue FCatalogue{nullptr, nullptr};
    std::function<void(int32_t Code)> FNotifier;
};

TProcessKeyFunctions& ProcessKeyFunctions() noexcept {
    static TProcessKeyFunctions Object;
    return Object;
}

Keyfunctions_ns::TKFCatalogue* ProcessKeyFunctionCatalogue() noexcept {
    return ProcessKeyFunctions().Catalogue();
}

TTFTTransferMaker ProcessTFTTransferMaker() noexcept {
    return &MakeTFTDeviceTransfer;
}

TUnitEditControlMaker ProcessUnitEditControlMaker() noexcept {
    return &TVAQUnitEditController::MakeUnitEditControl;
}

TConsoleEditControlMaker ProcessConsoleEditControlMaker() noexcept {
    return &TVAQConsoleEditCtrlr::MakeConsoleEditControl;
}

// Every port of the project model, in the order the start sets them. A port whose owner a later
// work builds is marked with that work's title; that work makes it a port of the run here.
const TModelPort Ports[] = {
    // ---- set by their owners while the application starts
    OwnedPort<&Vaqsvc_pxd::GetProjectClassesRegistration>("Vaqsvc_pxd::SetProjectClassesRegistration",
                                                          "the program's start: the project classes' registration",
                                                          TPortLife::Service),
    OwnedPort<&GetXMLDefinedFactory>("SetXMLDefinedFactory", "the application object (TPXAppBase): XML-defined parts",
                                     TPortLife::Service),
    OwnedPort<&GetHWDBPort>("SetHWDBPort", "the project-data service: the hardware database's adapter (PXHWDBPort)",
                            TPortLife::Service),
    OwnedPort<&GetConstantsTable>("SetConstantsTable", "the project classes' registration: the constants table",
                                  TPortLife::Service),
    OwnedPort<&GetTFTContainerProviderParamBuilder>(
        "SetTFTContainerProviderParamBuilder",
        "the project classes' registration: the parameters of the TFT container providers", TPortLife::Service),
    OwnedPort<&GetUnitProjectServices>(
        "SetUnitProjectServices", "the project classes' registration: the project's unit services", TPortLife::Service),
    // ---- set once for the process
    OwnedPort<&Hwinfo_ns::TStringParser::GetConfigPartLookup>(
        "Hwinfo_ns::TStringParser::SetConfigPartLookup",
        "the application object (LinkStringParser): the evaluator's constants of configured parts", TPortLife::Process),
    {"SetFurtherFilterClients", "the named data types: the wizard part filters and the view-list resetter",
     TPortLife::Process, nullptr, &HaveFurtherFilterClients, nullptr, nullptr},
    OwnedPort<&Filedb::GetFileDBSchema>("Filedb::SetFileDBSchema", "the named data types: the id scheme \"FileDB\"",
                                        TPortLife::Process),
    {"SetOldDataDefaultScheme", "the id schemes: the default dim level's and fixed processing's schemes",
     TPortLife::Process, nullptr,
     [] {
         return GetOldDataDefaultScheme(TOldDataRule::DefaultDimLevel) != nullptr &&
                GetOldDataDefaultScheme(TOldDataRule::ConvertFixedProc) != nullptr;
     },
     nullptr, nullptr},
    // ---- set by the start and cleared by the stop
    RunPort<&GetModelPasses, &SetModelPasses, &ProcessModelPasses>(
        "SetModelPasses", "the model's passes (TPXModelPasses): validation, data fix, references, id localising"),
    RunPort<&Filedb::GetStreamAnalysis, &Filedb::SetStreamAnalysis, &ProcessStreamAnalysis>(
        "Filedb::SetStreamAnalysis", "the analysis pass: the file databases' stream size"),
    RunPort<&GetIDValueTexts, &SetIDValueTexts, &ProcessObject<TPXIDValueTexts>>(
        "SetIDValueTexts", "the id value texts (TPXIDValueTexts): what logic, audio and pot ids refer to"),
    RunPort<&GetXMLExpressionEngine, &SetXMLExpressionEngine, &Vaqparser::GetProcessExpressionEngine>(
        "SetXMLExpressionEngine", "the expression engine (Vaqparser): hooks of XML-defined parts, evaluations"),
    RunPort<&Bo_ns::GetVarStringEvaluator, &Bo_ns::SetVarStringEvaluator, &ProcessVarStringEvaluator>(
        "Bo_ns::SetVarStringEvaluator", "the expression engine (Vaqparser): the numbers of variable texts"),
    RunPort<&GetWizardMaker, &SetWizardMaker, &ProcessWizardMaker>(
        "SetWizardMaker", "the console wizard (TWizardMaker): a wizard console's data and configuration helper"),
    RunPort<&GetKeyFunctionCatalogue, &SetKeyFunctionCatalogue, &ProcessKeyFunctionCatalogue>(
        "SetKeyFunctionCatalogue", "the key-function catalogue (TKFCatalogue): the functions keys may take"),
    RunPort<&GetWizardsConfigHelper, &SetWizardsConfigHelper, &ProcessWizardsConfigHelper>(
        "SetWizardsConfigHelper", "the console wizard: the channel assignment of a wizard device's fader channels"),
    {"Hwinfo_ns::SetExpressionNameLister", "the expression engine (Vaqparser): the names of conditions", TPortLife::Run,
     nullptr, &HaveExpressionNameLister, [] { Hwinfo_ns::SetExpressionNameLister(Vaqparser::GetProcessNameLister()); },
     [] {
         if (HaveExpressionNameLister())
             Hwinfo_ns::SetExpressionNameLister(nullptr);
     }},
    RunPort<&GetExtPotInfoCreator, &SetExtPotInfoCreator, &ProcessExtPotInfoCreator>(
        "SetExtPotInfoCreator", "the external pot information (TExtPotInfo): where a pot control's pot sits"),
    RunPort<&GetTFTTransferMaker, &SetTFTTransferMaker, &ProcessTFTTransferMaker>(
        "SetTFTTransferMaker", "the TFT view export data (TTFTDeviceTransfer): TFT pages carried between devices"),
    RunPort<&GetUnitEditControlMaker, &SetUnitEditControlMaker, &ProcessUnitEditControlMaker>(
        "SetUnitEditControlMaker",
        "the unit painter's edit controller (TVAQUnitEditController): the I/O unit controllers' unit edit control"),
    RunPort<&GetConsoleEditControlMaker, &SetConsoleEditControlMaker, &ProcessConsoleEditControlMaker>(
        "SetConsoleEditControlMaker",
        "the console edit controller (TVAQConsoleEditCtrlr): the console unit controllers' console edit control"),
    // ---- set by the window layer's start
    OwnedPort<&GetPartPictureMaker>("SetPartPictureMaker",
                                    "an off-screen unit painter (TUPPartPictureMaker): the parts tree's part pictures",
                                    TPortLife::Window),
    OwnedPort<&GetECDeviceDialogs>(
        "SetECDeviceDialogs",
        "the network devices (TPXNetDevices through TPXDeviceDialogs): the device choice and "
        "the login of a Lua script's send",
        TPortLife::Window),
    // ---- answered by built-in defaults; tools and tests set their own
    DefaultPort("SetPXModelClock", "the system clock"),
    DefaultPort("SetUserTokenSource", "the system's random generator: new user tokens"),
    DefaultPort("SetAppModeReader", "the application object's mode: TFT view filters"),
    DefaultPort("SetIOAppModeReader", "the application object's mode: hidden I/O channels"),
    DefaultPort("SetItemFilterReader", "the user's settings: the wizard filters' \"ItemFilter\""),
    DefaultPort("SetDefaultModeBit", "the default mode bit of I/O units"),
};

// Device interface functions that the device still leaves at their defaults, each with the work that
// answers it (a test compares this list with the device class).
// Interface defaults left for later issues: begin
//   CountSumBuses             "Sum and clean-feed buses, selectors and selector source lists with their numbers, …"
//   FindCleanFeedBus          the same
//   FindSumBus                the same (the sum and clean-feed lines carry a bus index, numbered there)
//   FindOutputFct             "Output functions with their conditions, super output functions with inputs and …"
//   FindSuperOutputFct        the same
//   GetPowerMode              "Hardware fitter II: fit parts, fit connections, redundancy scenarios, shortage …"
//   GetPowerResourceSource    the same
//   ListPowerSuppliers        the same
//   NotifyPortConnection      no device answer is described: the default (nothing to do) is the answer
//   GetCloneConfig            the clone device answers it; null is every other kind's answer
// Interface defaults left for later issues: end

std::mutex PortsLock;

} // namespace

IPXKeyFunctionCatalogue& GetProcessKeyFunctionCatalogue() noexcept {
    return ProcessKeyFunctions();
}

std::span<const TModelPort> GetModelPorts() noexcept {
    return Ports;
}

void SetModelPorts() {
    std::lock_guard Lock(PortsLock);
    for (const TModelPort& Port : Ports)
        if (Port.Life == TPortLife::Run && Port.Set != nullptr)
            Port.Set();
}

void ClearModelPorts() {
    std::lock_guard Lock(PortsLock);
    for (auto It = std::rbegin(Ports); It != std::rend(Ports); ++It)
        if (It->Life == TPortLife::Run && It->Clear != nullptr)
            It->Clear();
}

std::vector<std::string> CheckModelPorts(bool WindowMode) {
    std::vector<std::string> Missing;
    for (const TModelPort& Port : Ports) {
        const bool Expected = Port.Life == TPortLife::Run || Port.Life == TPortLife::Service ||
                              Port.Life == TPortLife::Process || (WindowMode && Port.Life == TPortLife::Window);
        if (!Expected || Port.IsSet == nullptr || Port.IsSet())
            continue;
        Missing.emplace_back(Port.Name);
        VAQLog(LogError, u"The model's port %s is not set (its owner: %s)", UnicodeString::FromUtf8(Port.Name),
               UnicodeString::FromUtf8(Port.Owner));
    }
    return Missing;
}

} // namespace Plexor_ns
