// IBlockObjectOps: the block-object operations that need the block filters or id paths, which the core reaches through
// one interface set at start-up.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>

namespace Platform {
class TStream;
}

namespace Bo_ns {

class IBlockObject;
class IUID;
class TBlockFilter;
class TBlockFilterVersion;
class TBlockObject;
class TBOBaseVector;
class TUID;

// The block-object core knows neither the stream formats nor id paths: these live in the layers
// above it (the filters and the identifiers). Each TBlockObject operation below hands the object
// to the one implementation that the data layer sets when the program loads.
class IBlockObjectOps {
public:
    // Streaming, copying and comparing.
    virtual void RunInitPass(IBlockObject* Object, int32_t State) = 0;
    virtual void RunAfterLoading(TBlockObject* Object, TBlockFilter* Filter) = 0;
    virtual void CopyObject(IBlockObject* Destination, IBlockObject* Source, TBlockFilterVersion* Version) = 0;
    virtual bool HaveEqualData(IBlockObject* Object, IBlockObject* Other, TBlockFilterVersion* Version) = 0;
    virtual UnicodeString MakeDebugText(IBlockObject* Object, TBlockFilterVersion* Version) = 0;
    virtual void WriteDebugXML(IBlockObject* Object, const UnicodeString& FileName, TBlockFilterVersion* Version) = 0;
    virtual int16_t ReadBinaryBuffer(IBlockObject* Object, const void* Buffer, uint32_t Length,
                                     TBlockFilterVersion* Version) = 0;
    virtual bool ReadFromStream(IBlockObject* Object, Platform::TStream* Stream, bool AtPosition,
                                TBlockFilterVersion* Version, uint32_t ExtraFlags) = 0;
    virtual bool WriteToStream(TBlockObject* Object, Platform::TStream* Stream, bool AtPosition,
                               TBlockFilterVersion* Version) = 0;

    // Addressing by id path.
    virtual bool FillPath(IBlockObject* Object, IUID* UID) = 0;
    virtual bool GetPath(IBlockObject* Object, IUID* UID) = 0;
    virtual IBlockObject* FindByPath(IBlockObject* Object, TUID* UID) = 0;
    virtual IBlockObject* AddByPath(IBlockObject* Object, TUID* UID) = 0;
    virtual IBlockObject* AddToVector(TBOBaseVector* Vector) = 0;
    virtual IBlockObject* UpdateOrAddByPath(IBlockObject* Object, TUID* UID, Platform::TStream* Stream,
                                            TBlockFilterVersion* Version) = 0;
    virtual IBlockObject* UpdateOrAddFromObject(IBlockObject* Object, IBlockObject* Source,
                                                TBlockFilterVersion* Version) = 0;
    virtual bool DeleteByPath(IBlockObject* Object, TUID* UID) = 0;
    virtual bool CheckChildIDs(TBlockObject* Object) = 0;
    virtual IBlockObject* LookUpByPath(IUID* UID) = 0;

protected:
    ~IBlockObjectOps() = default;
};

// Sets the implementation (null removes it); the data layer does this when the program loads.
void SetBlockObjectOps(IBlockObjectOps* Ops) noexcept;
// The implementation; throws when the data layer's operations are not linked into the program.
IBlockObjectOps& BlockObjectOps();

} // namespace Bo_ns
