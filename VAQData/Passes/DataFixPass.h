// TBlockFilterDataFix: the pass that lets every value of a tree that can validate itself correct itself, and lists each
// correction as a result message.
#pragma once

#include "VAQData/Identifiers/ResultInfo.h"
#include "VAQData/Passes/PassFilter.h"

#include <vector>

namespace Bo_ns {

class IValidateData;
struct TVAQClassID;

// Walks a tree in the write state. A value (IValidateData) that is not valid is asked to fix
// itself; a fix that answers 1 (for a value held by an object-valued property also 2) appends a
// message: operation code 0, the fix's severity and text, the value's or property's name and the
// path of the object that holds the value. Other property kinds are not examined.
class TBlockFilterDataFix : public TPassFilter {
public:
    explicit TBlockFilterDataFix(int32_t State = bfsWriting);

    UnicodeString GetFilterName() override { return u"FataValidationFilter"; }
    // The corrections, in the order the walk met them.
    IVAQResultInfos* GetResultInfos() { return &FResults; }
    TVAQResultInfos& GetResultList() noexcept { return FResults; }
    // The class of the object whose stream operation met the value of the message with the index
    // (null when there is none); the class id lives as long as that object.
    const TVAQClassID* GetMessageClass(size_t Index) const noexcept {
        return Index < FClasses.size() ? FClasses[Index] : nullptr;
    }

    int16_t Read(const char16_t*, IBlockObject*, bool) override { return GetResult(); }
    int16_t Write(const char16_t* RootName, IBlockObject* Root) override;
    int16_t DoIONamedBO(const char16_t* Name, IBlockObject*& Object, int32_t ID) override;
    int16_t DoIO(const char16_t* Name, IBlockValue& Value, const void* Key) override;
    int16_t DoIOProperty(IVAQPropertyIntern* Property) override;

private:
    // Validate, fix and record; FixedCodes: the fix answers that make a message (bit per answer).
    void FixValue(IValidateData* Value, const char16_t* Name, bool AlsoTwo);

    // Walks the object with the guard named by Function, as the holder of the values it streams.
    int16_t WalkHolder(IBlockObject* Object, const char* Function, int Line, bool Locked);

    TVAQResultInfos FResults;
    IBlockObject* FHolder = nullptr;          // the object whose stream operation runs
    std::vector<const TVAQClassID*> FClasses; // per message: the holder's class
};

} // namespace Bo_ns
