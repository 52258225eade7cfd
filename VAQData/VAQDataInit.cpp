// Start and stop of the block-object core: class registration, the instance registry, the global block message, the
// item-id presentations and the shut-down report.
#include "VAQData/VAQDataInit.h"

#include "Platform/DebugOutput.h"
#include "Platform/Format.h"
#include "VAQData/Containers/HexUintIDs.h"
#include "VAQData/Core/BBaseContainer.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/CastMemo.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Core/VAQDataTypes.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQData/Core/VAQVarParam.h"
#include "VAQData/Edit/ObjectTags.h"
#include "VAQData/Filters/BlockFilter.h"
#include "VAQData/Filters/BlockMsg.h"
#include "VAQData/Identifiers/BlockObjectOps.h"
#include "VAQData/Identifiers/ItemIDPresentation.h"
#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQData/Identifiers/ResultInfo.h"
#include "VAQData/Identifiers/UID.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQData/Values/Password.h"
#include "VAQUtil/VAQAssert.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <atomic>

namespace Bo_ns {

std::set<IBlockObject*>* AllInstances = nullptr;

namespace {

constexpr uint32_t LogErrorMsgGen = Vaqinfo_ns::VAQ_CAT_MSGGEN | Vaqinfo_ns::VAQ_LVL_ERROR;
constexpr uint32_t LogInfoProfiling = Vaqinfo_ns::VAQ_CAT_PROFILING | Vaqinfo_ns::VAQ_LVL_INFO;

std::atomic<bool> gInitialized{false};
std::atomic<TBlockMsg*> gGlobalBlockMsg{nullptr};

// The core's create functions hand the parent on only when it is a block object of this library.
template <TVAQClassCreateFunc Create>
IVAQClass* CreateUnderBlockObject(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    return Create(MemoCast<TBlockObject>(Parent) != nullptr ? Parent : nullptr, ClassInfo);
}

// A class someone registered before the data layer started (a test's own registration, say) keeps that registration:
// registering it again would throw and leave the layer half started.
template <VAQRegistrableClass T, TVAQClassCreateFunc Create>
void RegisterCoreClass(TVAQClassBroker& Broker, TVAQClassTypeHook TypeHook = nullptr) {
    if (!Broker.IsRegistered(&T::ClassID))
        Broker.RegisterClass<T, Create>(TypeHook);
}

// The core's classes in the order of registration.
void RegisterCoreClasses(TVAQClassBroker& Broker) {
    RegisterCoreClass<TObjectTag, &CreateUnderBlockObject<&TObjectTag::Create>>(Broker);
    RegisterCoreClass<TObjectGroup, &CreateUnderBlockObject<&TObjectGroup::Create>>(Broker);
    RegisterCoreClass<TBVarString2, &CreateUnderBlockObject<&TBVarString2::Create>>(Broker, &TBVarString2::TypeHook);
    if (!Broker.IsRegistered(&TItemIDProvider::ClassID))
        RegisterItemIDProviderClass(Broker);
    RegisterCoreClass<TBlockMsg, &CreateUnderBlockObject<&TBlockMsg::Create>>(Broker);
    RegisterCoreClass<TUID, &CreateUnderBlockObject<&TUID::Create>>(Broker);
    RegisterCoreClass<TVAQEditObjectDummy, &CreateUnderBlockObject<&TVAQEditObjectDummy::Create>>(Broker);
    RegisterCoreClass<TUIDAuto, &CreateUnderBlockObject<&TUIDAuto::Create>>(Broker);
    RegisterCoreClass<TBlockStream, &CreateUnderBlockObject<&TBlockStream::Create>>(Broker);
    RegisterCoreClass<TPassword, &CreateUnderBlockObject<&TPassword::Create>>(Broker);
    RegisterCoreClass<TVAQResultInfo, &CreateUnderBlockObject<&TVAQResultInfo::Create>>(Broker);
    RegisterCoreClass<THexUintIDs, &CreateUnderBlockObject<&THexUintIDs::Create>>(Broker);
}

} // namespace

Vaqutil_ns::TSRWLock& AllInstancesLock() {
    static Vaqutil_ns::TSRWLock* Lock = new Vaqutil_ns::TSRWLock();
    return *Lock;
}

uint32_t GetInstancesCount() {
    Vaqutil_ns::TBAutoLock Lock(&AllInstancesLock(), 0, "VAQDataInit.cpp(GetInstancesCount)");
    return AllInstances != nullptr ? static_cast<uint32_t>(AllInstances->size()) : 0;
}

bool IsVAQDataInitialized() noexcept {
    return gInitialized.load(std::memory_order_acquire);
}

TBlockMsg* GetGlobalBlockMsg() noexcept {
    return gGlobalBlockMsg.load(std::memory_order_acquire);
}

void InitVAQData() {
    if (IsVAQDataInitialized())
        return;
    // Created without the hook: when the hook is what runs this, the broker being built is answered.
    SetClassBrokerInitHook(&InitVAQData);
    TVAQClassBroker* Broker = CreateClassBroker();
    // The platform run time is always multi-threaded here: nothing to mark.
    gInitialized.store(true, std::memory_order_release);
    {
        Vaqutil_ns::TBAutoLock Lock(&AllInstancesLock(), 1, "VAQDataInit.cpp(InitVAQData)");
        if (AllInstances == nullptr)
            AllInstances = new std::set<IBlockObject*>();
    }
    auto* Message = new TBlockMsg(static_cast<IBlockObject*>(nullptr));
    gGlobalBlockMsg.store(Message, std::memory_order_release);
    SetEmptyBlockMsg(Message);
    SetBlockObjectOps(&DataLayerBlockObjectOps());
    RegisterCoreClasses(*Broker);
    InitItemIDPresentations();
}

void DeinitVAQData() {
    if (IsVAQDataInitialized()) {
        DeinitItemIDPresentations();
        SetEmptyBlockMsg(nullptr);
        delete gGlobalBlockMsg.exchange(nullptr, std::memory_order_acq_rel);

        UnicodeString Report;
        {
            Vaqutil_ns::TBAutoLock Lock(&AllInstancesLock(), 0, "VAQDataInit.cpp(DeinitVAQData)");
            if (AllInstances != nullptr && !AllInstances->empty()) {
                Report = Platform::Format(
                    u"!!!!!!! DeinitVAQData -> Found registered TBlockObject instances, count(%u) !!!!\n",
                    static_cast<uint32_t>(AllInstances->size()));
                for (IBlockObject* Object : *AllInstances) {
                    Report += u"\n";
                    Report += Platform::Format(u"Object at adress %p not freed (Type: %s).", static_cast<void*>(Object),
                                               Object != nullptr ? Object->GetClassName() : UnicodeString());
                }
            }
        }
        if (!Report.empty()) {
            Platform::OutputDebugString(Report);
            Vaqinfo_ns::InfoFormatter().Print(LogErrorMsgGen, u"%s", Report);
            Vaqinfo_ns::InfoFormatter().Flush();
        }
        {
            Vaqutil_ns::TBAutoLock Lock(&AllInstancesLock(), 1, "VAQDataInit.cpp(DeinitVAQData)");
            if (AllInstances == nullptr)
                Vaqinfo_ns::ReportAssertionFailure("VAQData/BlockObject", "DeinitVAQData", 238,
                                                   u"NULL != Bo_ns::AllInstances", nullptr,
                                                   Vaqinfo_ns::VAQ_ASSERT_BREAK);
            delete AllInstances;
            AllInstances = nullptr;
        }
        gInitialized.store(false, std::memory_order_release);
        DestroyClassBroker();
    }
    Vaqinfo_ns::InfoFormatter().Print(LogInfoProfiling, u"VPTypes: %d %d %d %d %d %d", VarParamSizeCounters[0].load(),
                                      VarParamSizeCounters[1].load(), VarParamSizeCounters[2].load(),
                                      VarParamSizeCounters[3].load(), VarParamSizeCounters[4].load(),
                                      VarParamSizeCounters[5].load());
}

} // namespace Bo_ns
