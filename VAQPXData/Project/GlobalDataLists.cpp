// The global data node's operations on its lists of global logics, snapshot types, fonts and global resources; the
// classes of those lists bring their bodies.
#include "VAQPXData/Project/GlobalData.h"

#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Global/FontInfo.h"

namespace Pxd_ns {

void TGlobalData::NameGlobalLogics() {}

void TGlobalData::InitSnapshotTypes() {}

void TGlobalData::InitFonts() {
    // A missing or 0 limit is the capacity of the font ids.
    const int32_t MaxFonts = GetConst(u"$MAX_FONT_TYPES", this, 0, 0);
    InitFontList(FFonts.get(), MaxFonts > 0 ? static_cast<uint32_t>(MaxFonts) : 0);
}

void TGlobalData::ReregisterSubscriberProviders() {}

void TGlobalData::ImportGlobalLogics(IGlobalData*, int32_t) {}

} // namespace Pxd_ns
