// TKeyBitmapStore: the pictures of display keys taken from a part picture store (IHWMetafiles), counted there.
#pragma once

#include "Components/VAQPXControls/Core/VAQTFTGui/KeyDrawInfo.h"

#include <mutex>
#include <set>

namespace Hwinfo_ns {
class IHWMetafiles;
}

namespace Pxd_ns {

// Each holder of a named picture holds one use of the store's cached bitmap: the first from LoadPicture, one more
// per copy of the record, each given back when the record lets the picture go. The provider must outlive the
// records it filled.
class TKeyBitmapStore : public IKeyBitmapProvider {
public:
    explicit TKeyBitmapStore(Hwinfo_ns::IHWMetafiles* Store) : FStore(Store) {}

    void AddPictureRef(const UnicodeString& Name) override;
    void ReleasePictureRef(const UnicodeString& Name) override;

    // The named picture of the store at the face's pixel size becomes the record's (shared, named). False, and the
    // record without picture, for a name the store holds no readable picture of; a metafile is not drawn here
    // (one log line per name, whatever its case).
    bool LoadPicture(TKeyBitmaps& Bitmaps, const UnicodeString& Name, int32_t Width, int32_t Height);

private:
    Hwinfo_ns::IHWMetafiles* FStore;
    std::mutex FLock;
    std::set<UnicodeString> FToldMetafiles;
};

} // namespace Pxd_ns
