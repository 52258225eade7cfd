// The hardware-database service: creation, start (database created) and stop (database destroyed).
#include "Shared/Services/VAQServiceHWDB.h"

#include "HWDB/Database/HWInfoDB.h"
#include "Platform/Processes.h"
#include "VAQUtil/VAQInfoFormatter.h"

namespace Vaqsvc_hwdb {

namespace {
constexpr uint32_t LogServiceError = Vaqinfo_ns::VAQ_CAT_GENERAL | Vaqinfo_ns::VAQ_LVL_ERROR;
}

IVAQAppService* IVAQServiceHWDB::Create(IVAQApp* App) {
    return Vaqapp::CreateAppService<TVAQServiceHWDB>(u"Could not create TVAQServiceHWDB: %s", App);
}

bool IVAQServiceHWDB::Delete(IVAQAppService* Service) {
    return Vaqapp::DeleteAppService<TVAQServiceHWDB>(Service);
}

TVAQServiceHWDB::TVAQServiceHWDB(IVAQApp*) {}

TVAQServiceHWDB::~TVAQServiceHWDB() = default;

bool TVAQServiceHWDB::Init(IVAQApp*, const TVAQClassID*) {
    if (FDatabase.load() == nullptr) {
        try {
            FDatabase.store(Hwinfo_ns::CreateHWDB(u"HWInfo.vhi"));
        } catch (const std::exception& E) {
            Vaqinfo_ns::InfoFormatter().Print(LogServiceError, u"Could not start TVAQServiceHWDB: %s",
                                              UnicodeString::FromUtf8(E.what()));
            return false;
        }
    }
    AddServiceID(GetServiceID());
    return true;
}

bool TVAQServiceHWDB::Shutdown(IVAQApp* App, const TVAQClassID*) {
    // At a program's end the database, still reachable, goes with the process instead of object by object.
    const bool KeepAtExit = Platform::ProcessEndsWithRun() && App != nullptr && App->IsStopped();
    if (FDatabase.exchange(nullptr) != nullptr && !KeepAtExit)
        Hwinfo_ns::DestroyHWDB();
    return true;
}

} // namespace Vaqsvc_hwdb
