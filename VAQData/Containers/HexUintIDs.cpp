// The tagged id list: construction, tag and stream form.
#include "VAQData/Containers/HexUintIDs.h"

#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/VAQClassBroker.h"

namespace Bo_ns {

THexUintIDs::THexUintIDs(IBlockObject* Parent, uint32_t ID, const char16_t* ContainerName, bool Flag)
    : TBlockObject(Parent, ID, Flag, 0), IVAQClass(&ClassID_THexUintIDs), FIDs(this, 2, ContainerName, 0) {
    if (Flag)
        FIDs.SetStateBit2();
}

THexUintIDs::~THexUintIDs() {
    FIDs.Clear();
}

IVAQClass* THexUintIDs::Create(IBlockObject* Parent, TVAQClassInfo*&) {
    return new THexUintIDs(Parent, 0, BrokerContainerName, false);
}

bool THexUintIDs::SetTag(uint32_t Tag) {
    if (Tag == FTag)
        return false;
    FTag = Tag;
    return true;
}

int16_t THexUintIDs::DoIOObject(TBlockFilter* Filter) {
    AttachIOJob(Filter, GetValuesName(), 1, 0, 0, false);
    Filter->DoIO(u"FTag", FTag);
    FinishIOJob(Filter);
    if ((Filter->GetFlags() & bffValuesOnly) == 0) {
        IBlockObject* IDs = &FIDs;
        Filter->DoIONamedBO(u"&FIDs", IDs, 2);
    }
    return Filter->GetResult();
}

void RegisterHexUintIDsClass(TVAQClassBroker& Broker) {
    if (!Broker.IsRegistered(&ClassID_THexUintIDs))
        Broker.Register(&ClassID_THexUintIDs, &THexUintIDs::Create, THexUintIDs::ClassName);
}

} // namespace Bo_ns
