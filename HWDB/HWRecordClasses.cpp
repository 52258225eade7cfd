// The catalogue of hardware record classes and its registration with the class broker.
#include "HWDB/HWRecordClasses.h"

#include "HWDB/HWChangeMessage.h"
#include "HWDB/HWChannel.h"
#include "HWDB/HWDefineInfo.h"
#include "HWDB/HWDisplay.h"
#include "HWDB/HWInfoRoot.h"
#include "HWDB/HWStringList.h"
#include "VAQData/Core/VAQClassBroker.h"

#include <atomic>
#include <iterator>

namespace Hwinfo_ns {

namespace {

struct TRecordClass {
    const TVAQClassID* ClassID;
    Bo_ns::TVAQClassCreateFunc Create;
    const char* Name;
};

const TRecordClass RecordClasses[] = {
    {&THWChannel::ClassID, &CreateHWRecord<THWChannel>, "Hwinfo_ns::THWChannel"},
    {&THWEncoder::ClassID, &CreateHWRecord<THWEncoder>, "Hwinfo_ns::THWEncoder"},
    {&THWDisplay::ClassID, &CreateHWRecord<THWDisplay>, "Hwinfo_ns::THWDisplay"},
    {&THWDisplayLine::ClassID, &CreateHWRecord<THWDisplayLine>, "Hwinfo_ns::THWDisplayLine"},
    {&THWStringInfo::ClassID, &CreateHWRecord<THWStringInfo>, "Hwinfo_ns::THWStringInfo"},
    {&THWStringList::ClassID, &CreateHWRecord<THWStringList>, "Hwinfo_ns::THWStringList"},
    {&THWInfoRoot::ClassID, &CreateHWRecord<THWInfoRoot>, "Hwinfo_ns::THWInfoRoot"},
    {&THWDefine::ClassID, &CreateHWRecord<THWDefine>, "Hwinfo_ns::THWDefine"},
    {&THWChangeMessage::ClassID, &CreateHWRecord<THWChangeMessage>, "Hwinfo_ns::THWChangeMessage"},
};

std::atomic<bool> Registered{false};

} // namespace

void RegisterHWInfoTypes() {
    if (Registered.exchange(true))
        return;
    Bo_ns::TVAQClassBroker* Broker = Bo_ns::GetClassBroker();
    size_t Done = 0;
    try {
        for (const TRecordClass& Class : RecordClasses) {
            Broker->Register(Class.ClassID, Class.Create, Class.Name);
            ++Done;
        }
    } catch (...) {
        // A refused class leaves nothing of the catalogue behind.
        for (size_t I = 0; I < Done; ++I)
            Broker->Unregister(RecordClasses[I].ClassID);
        Registered.store(false);
        throw;
    }
}

void UnregisterHWInfoTypes() {
    if (!Registered.exchange(false))
        return;
    Bo_ns::TVAQClassBroker* Broker = Bo_ns::GetClassBroker();
    for (const TRecordClass& Class : RecordClasses)
        Broker->Unregister(Class.ClassID);
}

} // namespace Hwinfo_ns
