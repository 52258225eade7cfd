// Data-type definitions of the block-object core.
#include "VAQData/Core/VAQDataTypes.h"

namespace Bo_ns {

TBaseVAQDataTypeDef::TBaseVAQDataTypeDef(const TVAQClassID* classID, int32_t kind) noexcept
    : classID_(classID ? classID : &EmptyClassID), kind_(kind) {}

TBaseVAQDataTypeDef::~TBaseVAQDataTypeDef() = default;

TVAQVarStringDef::TVAQVarStringDef(int32_t maxLength, int32_t optionFlags, TCharFilter* charFilter) noexcept
    : TBaseVAQDataTypeDef(&ClassID_TBVarString2, dtkObject),
      maxLength_(maxLength),
      optionFlags_(optionFlags),
      charFilter_(charFilter) {}

TVAQVarStringDef::~TVAQVarStringDef() = default;

TVAQObjectTypeDef::TVAQObjectTypeDef(const TVAQClassID* classID) noexcept : TBaseVAQDataTypeDef(classID, dtkObject) {}

TVAQObjectTypeDef::~TVAQObjectTypeDef() = default;

} // namespace Bo_ns
