// The least talkback system: its class identity and its empty values block.
#include "VAQPXData/Global/TalkbackSystem.h"

#include "VAQPXData/Base/PXValuesBlock.h"

namespace Pxd_ns {

using namespace Bo_ns;

TTalkbackSystem::TTalkbackSystem(IBlockObject* Parent, uint32_t ID) : TPXObject(Parent, ID, false, 0) {
    SetClassInfo(&ClassID_TTalkbackSystem);
}

IVAQClass* TTalkbackSystem::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Object = new TTalkbackSystem(Parent);
    ClassInfo = Object->GetClassInfo();
    return static_cast<TPXObject*>(Object);
}

int16_t TTalkbackSystem::DoIOObject(TBlockFilter* Filter) {
    return StreamValuesBlock(Filter, [](TBlockFilter*) {});
}

} // namespace Pxd_ns
