// The project-data application object and service: registration and ownership of the services, the start of the project
// manager, the lookup by id path.
#include "VAQPXData/Project/PXAppBase.h"
#include "VAQPXData/Project/PXProjectMessages.h"

#include "HWDB/Core/HWInfoIntf.h"
#include "Shared/Services/VAQServiceCrypto.h"
#include "Shared/Services/VAQServiceHWDB.h"
#include "Shared/Services/VAQServiceThreads.h"
#include "Shared/Services/VAQStringParser.h"
#include "VAQData/Core/DataObjectsIntf.h"
#include "VAQData/Edit/ObjectTags.h"
#include "VAQInstaller/Installer.h"
#include "VAQPXData/Base/XMLDefined.h"
#include "VAQPXData/Global/FileDB.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Intf/PXProjectManagerIntf.h"
#include "VAQPXData/Intf/XMLDefinedIntf.h"
#include "VAQPXData/Project/PXHWDBPort.h"
#include "VAQPXData/Project/PXStringParserLink.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <atomic>
#include <set>

namespace Pxd_ns {

namespace {

bool DeleteInstaller(IVAQAppService* service) {
    Inst_ns::IVAQInstaller::Destroy(service);
    return true;
}

bool DeleteParser(IVAQAppService* service) {
    delete dynamic_cast<Vaqsvc_parser::IVAQStringParser*>(service);
    return true;
}

} // namespace

TPXAppBase::TPXAppBase(int32_t createParam, TPXAppParts parts)
    : TVAQAppBase(createParam), hwdbID_(Vaqsvc_hwdb::IVAQServiceHWDB::GetServiceID()), parts_(std::move(parts)) {
    if (parts_.createHWDB == nullptr) {
        parts_.createHWDB = &Vaqsvc_hwdb::IVAQServiceHWDB::Create;
        parts_.deleteHWDB = &Vaqsvc_hwdb::IVAQServiceHWDB::Delete;
    }
    if (parts_.createParser == nullptr) {
        parts_.createParser = &Vaqsvc_parser::IVAQStringParser::Create;
        parts_.deleteParser = &DeleteParser;
    }
    // The model's links to the evaluator (part constants) and to the XML-defined object part.
    LinkStringParser();
    if (GetXMLDefinedFactory() == nullptr) {
        previousXMLDefined_ = SetXMLDefinedFactory(&MakeVAQXMLDefined);
        setXMLDefined_ = true;
    }
    Register(u"VAQSvcParser", parts_.createParser ? parts_.createParser(this) : nullptr, &kParserServiceID,
             parts_.deleteParser);
    Register(u"Threads", Vaqsvc_threads::IVAQServiceThreads::Create(this),
             Vaqsvc_threads::IVAQServiceThreads::GetServiceID(), &Vaqsvc_threads::IVAQServiceThreads::Delete);
    Register(u"VAQInstaller", Inst_ns::IVAQInstaller::Create(this), Inst_ns::IVAQInstaller::GetServiceID(),
             &DeleteInstaller);
    Register(u"VAQHWDB", parts_.createHWDB ? parts_.createHWDB(this) : nullptr, hwdbID_, parts_.deleteHWDB);
    Register(u"VAQPXData", Vaqsvc_pxd::IVAQServicePXData::Create(this), Vaqsvc_pxd::IVAQServicePXData::GetServiceID(),
             &Vaqsvc_pxd::IVAQServicePXData::Delete);
    AddService({u"VAQPXApp", static_cast<IVAQAppService*>(AsService()), IVAQPXAppBase::GetServiceID()});
    svcHWDB_ = QueryService(hwdbID_, true);
    Register(u"VAQSvcCrypto", Vaqsvc_crypto::IVAQServiceCrypto::Create(this),
             Vaqsvc_crypto::IVAQServiceCrypto::GetServiceID(), &Vaqsvc_crypto::IVAQServiceCrypto::Delete);
    svcPXD_ = QueryService(Vaqsvc_pxd::IVAQServicePXData::GetServiceID(), true);
}

void TPXAppBase::Register(const char16_t* name, IVAQAppService* service, const TVAQClassID* id,
                          TPXAppParts::TDelete destroy) {
    AddService({name, service, id});
    if (service != nullptr)
        owned_.push_back({service, destroy});
}

TPXAppBase::~TPXAppBase() {
    ShutDown();
    if (svcHWDB_ != nullptr)
        ReleaseService(svcHWDB_, hwdbID_);
    if (svcPXD_ != nullptr)
        ReleaseService(svcPXD_, Vaqsvc_pxd::IVAQServicePXData::GetServiceID());
    svcHWDB_ = svcPXD_ = nullptr;
    manager_.reset();
    for (auto it = owned_.rbegin(); it != owned_.rend(); ++it) {
        if (it->destroy != nullptr)
            it->destroy(it->service);
        else
            delete it->service;
    }
    owned_.clear();
    if (setXMLDefined_)
        SetXMLDefinedFactory(previousXMLDefined_);
}

bool TPXAppBase::Init(IVAQApp* app, const TVAQClassID* serviceId) {
    Vaqinfo_ns::TVAQFI fi(u"TPXAppBase::Init");
    const bool inherited = TVAQAppBase::Init(app, serviceId);
    if (serviceId == nullptr || !Bo_ns::IsSameClassID(*serviceId, *IVAQPXAppBase::GetServiceID()))
        return inherited;
    Vaqinfo_ns::InfoFormatter().SetMessageDisplay(false);
    if (parts_.initHWDB) {
        parts_.initHWDB(hwdbOptions_);
    } else if (auto* service = dynamic_cast<Vaqsvc_hwdb::IVAQServiceHWDB*>(svcHWDB_); service && service->GetHWDB()) {
        std::set<int32_t> sources;
        for (int32_t i = 0; i < 5; ++i)
            if (hwdbOptions_ & (1u << i))
                sources.insert(i);
        service->GetHWDB()->Init(sources);
    }
    if (parts_.createProjectManager)
        manager_ = parts_.createProjectManager();
    if (manager_) {
        manager_->LoadMasterConfigs();
        manager_->SetWriteDataVersion(GetVersion());
    }
    return true;
}

bool TPXAppBase::Shutdown(IVAQApp* app, const TVAQClassID* serviceId) {
    const bool inherited = TVAQAppBase::Shutdown(app, serviceId);
    if (serviceId == nullptr || !Bo_ns::IsSameClassID(*serviceId, *IVAQPXAppBase::GetServiceID()))
        return inherited;
    manager_.reset();
    return true;
}

bool TPXAppBase::HandleAppMessage(Vaqapp::TVAQAppMessage& message) {
    if (message.Msg != Bo_ns::WM_VAQ_GETOBJECTBYUID)
        return TVAQAppBase::HandleAppMessage(message);
    auto* request = reinterpret_cast<Bo_ns::TVAQObjectByUIDRequest*>(message.WParam);
    if (request == nullptr || !manager_ || !manager_->HasActiveProject())
        return false;
    Bo_ns::IBlockObject* found = manager_->FindActiveObjectByUID(request->UID);
    if (found == nullptr)
        return false;
    request->Result = found;
    message.Result = 1;
    return true;
}

IPXProject* TPXAppBase::GetActiveProject() {
    IPXManagedProject* project = manager_ ? manager_->GetActiveProject() : nullptr;
    return project != nullptr ? project->AsProject() : nullptr;
}

uint32_t TPXAppBase::GetProjectVersion() {
    IPXProject* project = GetActiveProject();
    return project != nullptr ? project->GetFileVersion() : 0;
}

Bo_ns::IItemRegister* TPXAppBase::GetActiveItemRegister() {
    IPXProject* project = GetActiveProject();
    return project != nullptr ? project->AsIR() : nullptr;
}

Hwinfo_ns::IHWInfoDB* TPXAppBase::GetHWInfoDB() {
    return Hwinfo_ns::GetHWInfoDBPtr();
}

Bo_ns::TObjectTagManager* TPXAppBase::GetObjectTagManager() {
    IPXProject* project = GetActiveProject();
    Bo_ns::IObjectTagManager* tags = project != nullptr ? project->GetTagManager() : nullptr;
    return tags != nullptr ? dynamic_cast<Bo_ns::TObjectTagManager*>(tags) : nullptr;
}

void TPXAppBase::SetHWDBStartOption(uint32_t index, bool on) {
    if (index > 4)
        return;
    const uint8_t bit = static_cast<uint8_t>(1u << index);
    hwdbOptions_ = on ? static_cast<uint8_t>(hwdbOptions_ | bit) : static_cast<uint8_t>(hwdbOptions_ & ~bit);
}

} // namespace Pxd_ns

namespace Vaqsvc_pxd {

namespace {
std::atomic<TClassRegistration> projectClassesRegistration{nullptr};
} // namespace

TClassRegistration SetProjectClassesRegistration(TClassRegistration registration) noexcept {
    return projectClassesRegistration.exchange(registration);
}

TClassRegistration GetProjectClassesRegistration() noexcept {
    return projectClassesRegistration.load();
}

IVAQAppService* IVAQServicePXData::Create(IVAQApp* app) {
    return Vaqapp::CreateAppService<TVAQServicePXData>(u"Could not create TVAQServicePXData: %s", app);
}

bool IVAQServicePXData::Delete(IVAQAppService* service) {
    return Vaqapp::DeleteAppService<TVAQServicePXData>(service);
}

TVAQServicePXData::TVAQServicePXData(IVAQApp*) {}

TVAQServicePXData::~TVAQServicePXData() = default;

bool TVAQServicePXData::Init(IVAQApp*, const TVAQClassID*) {
    // The model reaches the hardware database (started before this service) through its port,
    // which must be in place before the project classes connect their filters to it.
    portInstalled_ = Pxd_ns::InstallProcessHWDBPort();
    Filedb::RegisterFileDBClass(true);
    Pxd_ns::RegisterProjectManagerMessages();
    if (TClassRegistration r = projectClassesRegistration.load())
        r(true);
    AddServiceID(GetServiceID());
    return true;
}

bool TVAQServicePXData::Shutdown(IVAQApp*, const TVAQClassID*) {
    if (TClassRegistration r = projectClassesRegistration.load())
        r(false);
    if (portInstalled_)
        Pxd_ns::RemoveProcessHWDBPort();
    portInstalled_ = false;
    return true;
}

} // namespace Vaqsvc_pxd
