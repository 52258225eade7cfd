// The stream of the global data node: its values, then its children in their fixed order, the optional
// hardware-database record and the fonts' after-load step of older data.
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQData/Values/HexNum.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Global/GlobalData.h"
#include "VAQPXData/Ids/PotProviderID.h"
#include "VAQPXData/Intf/PXProjectIntf.h"

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr int32_t HWInfoBlockID = 13;

} // namespace

int16_t TGlobalData::DoIOObject(TBlockFilter* Filter) {
    const int32_t State = Filter->GetState();
    const bool Reading = State == bfsReading;
    StreamValuesBlock(Filter, [this, Reading](TBlockFilter* Sub) {
        // Written as 0; a base read from older data places the global pots.
        THexNum<unsigned short> PotBase(0);
        Sub->DoIO(u"PreDOIOPotProviderID", PotBase, nullptr);
        if (Reading && PotBase.GetValue() != 0)
            FPotProvider->ReadBase(PotBase.GetValue());
        IPropertyIOFilter* PropertyIO = Sub->GetPropertyIO();
        auto Property = [this, PropertyIO](const char16_t* Name) {
            TVAQPropertyRef Ref = FindProperty(Name, false);
            if (Ref.IsValid() && PropertyIO != nullptr)
                PropertyIO->DoIOProperty(Ref.Get());
        };
        Property(u"TFTPreviewPalette");
        Property(u"multicast_addr");
        Sub->DoIO(u"Options", FOptions);
        Property(u"cloud_interval");
        Property(u"cloud_addr");
        Property(u"TFTPreviewGroup");
        if (Reading)
            UpdateProperties();
    });
    if ((Filter->GetFlags() & bffValuesOnly) != 0 || Filter->GetResult() >= bfrFirstError)
        return Filter->GetResult();

    // A member whose class does not exist yet is skipped in a stream that holds it.
    auto Child = [Filter, Reading](const char16_t* Name, IBlockObject* Object, int32_t ID, int32_t BlockID) {
        if (Filter->GetResult() >= bfrFirstError)
            return;
        if (Object != nullptr) {
            IBlockObject* Target = Object;
            Filter->DoIONamedBO(Name, Target, ID);
        } else if (Reading && Filter->PeekNextBlockID() == BlockID) {
            Filter->SkipBlock(BlockID, false);
        }
    };
    Child(u"TalkbackSystem", FTalkback, 0, 3);
    Child(u"&GlobalLogics", FGlobalLogics.get(), 2, 2);
    Child(u"&GlobalResources", FGlobalResources.get(), 6, 6);
    Child(u"DeviceLinks", FDeviceLinks.get(), 7, 7);
    Child(u"Administration", FAdministration, 0, 10);
    Child(u"&SnapshotTypes", FSnapshotTypes.get(), 11, 11);
    Child(u"&GlobalPots", FGlobalPots.get(), 12, 12);
    if (Reading && Filter->GetResult() < bfrFirstError)
        InitSnapshotTypes();
    // Older files lack the record; a read leaves it at its defaults then.
    const bool WithRecord =
        Reading ? Filter->PeekNextBlockID() == HWInfoBlockID : State == bfsWriting || State == bfsInitDefaults;
    if (WithRecord)
        Child(u"PXDataHWInfo", FHWInfo, 0, HWInfoBlockID);
    Child(u"&Fonts", FFonts.get(), 15, 15);
    Child(u"ColorPalettes", FColorPalettes, 16, 16);
    Child(u"&GlobalLabels", FGlobalLabels.get(), 17, 17);
    Child(u"&Categories", FCategories.get(), 19, 19);

    if (Reading && Filter->GetResult() < bfrFirstError && Filter->IsFileVersionLess(GlobalFontsVersion))
        if (IPXProject* Root = GetProject())
            Root->AddObjectFinalizeProc(
                GlobalFontsVersion, [](void* Node, TPXProject*) { static_cast<TGlobalData*>(Node)->InitFonts(); },
                this);
    return Filter->GetResult();
}

} // namespace Pxd_ns
