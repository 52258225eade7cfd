// The common shape of the list controllers of the logic and mixing side: a static action set, the context vector
// with its owner and the device's limit for it, the standard edit actions, the position and label columns, the type
// caption, the clipboard's class test and the free-logic-address test before an add.
#pragma once

#include "Platform/CustomAction.h"
#include "Platform/UnicodeString.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace Bo_ns {
class IBlockObject;
class IBOBaseVector;
class IVAQEditObject;
struct TVAQClassID;
} // namespace Bo_ns

namespace Pxd_ns {

class IPXObject;

// A controller class's static action set, built once.
EC_ns::TECActionSet MakeActionSet(std::initializer_list<int32_t> IDs);

// What a list controller reads from its context: the vector, the project object that holds it and the device's
// limit for its elements (the owner's constant, 0 when none; read as unsigned, so -1 allows everything).
struct TListContext {
    Bo_ns::IBOBaseVector* Vector = nullptr;
    IPXObject* Owner = nullptr;
    uint32_t Limit = 0;
};
TListContext ReadListContext(Bo_ns::IBlockObject* Context, std::u16string_view LimitKey);

// There is a vector and its count is below the limit (a limit of 0 never allows one more).
bool BelowLimit(Bo_ns::IBOBaseVector* Vector, uint32_t Limit);
// The edit clipboard holds a cut of the context's elements (those may not be pasted back there).
bool ClipboardHoldsCutOf(Bo_ns::IBlockObject* Context);
// The edit clipboard holds objects and its first is of the class.
bool ClipboardHoldsClass(const Bo_ns::TVAQClassID* Class);
// The device of the owner can still allocate one logic address.
bool CanAllocOneLogicID(IPXObject* Owner);

// Column 0 the row's position from 1, column 1 its label (the default label of an empty one), every other "".
UnicodeString ListCellText(EC_ns::TVAQEditControllerBase& Controller, Bo_ns::IVAQEditObject* Row, int32_t Column);
// `<type name> "<display name>", <plural>` of the owner's device; "(no context) <plural>" without owner or device.
UnicodeString ListTypeCaption(IPXObject* Owner, const UnicodeString& Plural);

// The standard edit actions, in this order: Add ("ECA_ADD", the controller's own handler), Remove ("ECA_DEL", then
// the navigation message), the separator ("ECA_DUMMMY"), Cut (Ctrl+X), Copy (Ctrl+C), Paste (Ctrl+V); no hints.
// Lists of sources name them with Prefix "ECA_SRC".
void RegisterStandardEditActions(EC_ns::TVAQEditControllerBase& Controller,
                                 Platform::TCustomAction::TExecuteEvent AddHandler,
                                 const UnicodeString& Prefix = u"ECA_");

// Shortcuts of the standard actions (Ctrl plus the letter).
inline constexpr uint32_t ShortCutCut = 0x4058;
inline constexpr uint32_t ShortCutCopy = 0x4043;
inline constexpr uint32_t ShortCutPaste = 0x4056;

} // namespace Pxd_ns
