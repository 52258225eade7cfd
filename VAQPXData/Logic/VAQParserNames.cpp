// What an expression reaches beyond its own text: the value and print of an identifier, the object an object text
// selects, the assignment ":" and the functions that open nested parsers or ask the hardware database. Until names
// are resolved against the context, an identifier answers vprUnresolved and prints as "$" and its name, the
// assignment changes nothing, and the functions answer as without a hardware database.
#include "VAQPXData/Logic/VAQParserElements.h"

namespace Vaqparser {

IVAQClass* ResolveObjectText(IVAQClass* Context, std::u16string_view) {
    return Context;
}

uint8_t TIdentifier::Get(TVAQPropertyData& Value, IVAQClass*, std::u16string_view, uint32_t) {
    SetInt32(Value, VAQParserNoValue);
    return vprUnresolved;
}

int32_t TIdentifier::Print(UnicodeString& Out, IVAQClass*, std::u16string_view, uint32_t) {
    Out.push_back(u'$');
    Out += FName;
    return static_cast<int32_t>(FName.size()) + 1;
}

// Leaves the expression's value as it is and succeeds.
uint8_t AssignOperator(TVAQPropertyData&, const TVAQOperands&) {
    return vprSuccess;
}

// The input unchanged.
TVAQPropertyData CalcFunction(const TVAQPropertyData& Input, TFunction&, IVAQClass*, std::u16string_view, uint32_t) {
    return Input;
}

// An empty value.
TVAQPropertyData StrToIdFunction(const TVAQPropertyData&, TFunction&, IVAQClass*, std::u16string_view, uint32_t) {
    return TVAQPropertyData();
}

// A kind-8 string without text.
TVAQPropertyData IdToStrFunction(const TVAQPropertyData&, TFunction&, IVAQClass*, std::u16string_view, uint32_t) {
    TVAQPropertyData Result;
    Result.AssignString(nullptr, 0);
    return Result;
}

} // namespace Vaqparser
