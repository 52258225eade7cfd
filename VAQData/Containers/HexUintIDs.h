// THexUintIDs: a tagged list of 32-bit ids shown in hexadecimal, with its interface IUIntIDsTagged.
#pragma once

#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/VAQClassInfo.h"
#include "VAQData/Values/BVVector.h"
#include "VAQData/Values/HexNum.h"

#include <cstdint>

namespace Bo_ns {

class TVAQClassBroker;

inline constexpr TVAQClassID ClassID_THexUintIDs{
    0x36A96391, 0xD43F, 0x4125, {0x96, 0xE4, 0xD1, 0x1F, 0x47, 0x76, 0xBF, 0x88}};

// A list of ids with a tag.
class IUIntIDsTagged {
public:
    virtual IBVBaseVector* GetIDs() = 0;
    // The list as block object (the block object's own operation of that name answers it).
    virtual TBlockObject* GetBlockObject() = 0;
    virtual IVAQClass* GetClass() = 0;
    // True when the tag changed.
    virtual bool SetTag(uint32_t Tag) = 0;
    virtual uint32_t GetTag() = 0;

protected:
    ~IUIntIDsTagged() = default;
};

// The ids live in a value vector (ID 2) under this object; the tag is 0 after construction. It
// streams a "Values" block with "FTag", then, unless the filter streams values only, the ids as
// "&FIDs".
class THexUintIDs : public TBlockObject, public IVAQClass, public IUIntIDsTagged {
public:
    using TIDVector = TBVVector<THexNum<unsigned int>>;
    static constexpr const TVAQClassID& ClassID = ClassID_THexUintIDs;
    static constexpr const char* ClassName = "Bo_ns::THexUintIDs";
    // The container name of the ids of a list made by the class broker.
    static constexpr const char16_t BrokerContainerName[] = u"HexUIntIndexID";

    // The flag sets state bit 2 of the list and of its id vector.
    THexUintIDs(IBlockObject* Parent, uint32_t ID, const char16_t* ContainerName, bool Flag);
    ~THexUintIDs() override;
    THexUintIDs(const THexUintIDs&) = delete;
    THexUintIDs& operator=(const THexUintIDs&) = delete;

    // The class broker's form: ID 0, the ids under "HexUIntIndexID".
    static IVAQClass* Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo);

    int16_t DoIOObject(TBlockFilter* Filter) override;

    // IUIntIDsTagged
    IBVBaseVector* GetIDs() override { return &FIDs; }
    TBlockObject* GetBlockObject() override { return this; }
    IVAQClass* GetClass() override { return this; }
    bool SetTag(uint32_t Tag) override;
    uint32_t GetTag() override { return FTag; }

    // The id vector itself.
    TIDVector& IDs() noexcept { return FIDs; }

private:
    TIDVector FIDs;
    uint32_t FTag = 0;
};

// Registers the list class with the broker unless it is registered already.
void RegisterHexUintIDsClass(TVAQClassBroker& Broker);

} // namespace Bo_ns
