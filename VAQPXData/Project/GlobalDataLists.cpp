// The global data node's operations on its lists of global logics, snapshot types, fonts and global resources; the
// classes of those lists bring their bodies.
#include "VAQPXData/Project/GlobalData.h"

namespace Pxd_ns {

void TGlobalData::NameGlobalLogics() {}

void TGlobalData::InitSnapshotTypes() {}

void TGlobalData::InitFonts() {}

void TGlobalData::ReregisterSubscriberProviders() {}

void TGlobalData::ImportGlobalLogics(IGlobalData*, int32_t) {}

} // namespace Pxd_ns
