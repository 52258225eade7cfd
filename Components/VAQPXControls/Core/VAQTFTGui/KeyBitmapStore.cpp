// The part picture store behind the pictures of display keys.
#include "Components/VAQPXControls/Core/VAQTFTGui/KeyBitmapStore.h"

#include "HWDB/Views/HWMetafiles.h"
#include "Platform/Graphics.h"
#include "VAQUtil/VAQInfoFormatter.h"

namespace Pxd_ns {

namespace {

bool IsMetafileName(const UnicodeString& Upper) {
    const std::u16string_view Text(Upper);
    return Text.ends_with(u".EMF") || Text.ends_with(u".WMF");
}

} // namespace

void TKeyBitmapStore::AddPictureRef(const UnicodeString& Name) {
    if (FStore != nullptr)
        FStore->AcquireCachedImage(Name);
}

void TKeyBitmapStore::ReleasePictureRef(const UnicodeString& Name) {
    if (FStore != nullptr)
        FStore->ReleaseCachedImage(Name);
}

bool TKeyBitmapStore::LoadPicture(TKeyBitmaps& Bitmaps, const UnicodeString& Name, int32_t Width, int32_t Height) {
    Bitmaps.SetPicture(nullptr, false);
    Bitmaps.Source = {};
    if (FStore == nullptr || Name.empty())
        return false;
    // Picture names are the same in any case, as the store finds them.
    const UnicodeString Upper = Name.UpperCase();
    if (IsMetafileName(Upper)) {
        bool First = false;
        {
            std::lock_guard Guard(FLock);
            First = FToldMetafiles.insert(Upper).second;
        }
        if (First)
            VAQLog(0x405, u"TKeyBitmapStore - the metafile %s is not drawn on key faces", Name);
        return false;
    }
    // The store renders into a bitmap of its own; the target only has to be a valid one.
    Platform::TBitmap Target;
    Target.SetSize(1, 1);
    // Cached: the store counts this first holder.
    Hwinfo_ns::THWPictureRef Picture = FStore->GetBitmapFileImage(Name, &Target.Canvas(), Width, Height, true);
    if (!Picture)
        return false;
    Bitmaps.Source = {1, Name, this};
    Bitmaps.SetPicture(std::move(Picture), false);
    return true;
}

} // namespace Pxd_ns
