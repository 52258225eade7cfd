// The expression engine behind the model's seams: the engine of XML-defined parts and of callers below the logic
// system, the evaluator of variable texts, and the lister of the names an expression refers to.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQData/Core/VAQPropertyData.h"

namespace Bo_ns {
class IVAQClass;
} // namespace Bo_ns

namespace Hwinfo_ns {
class IHWExpressionNameLister;
} // namespace Hwinfo_ns

namespace Pxd_ns {
class IPXExpressionEngine;
} // namespace Pxd_ns

namespace Vaqparser {

// The process's engine (SetXMLExpressionEngine): a hook runs with ParseAndEvaluate against its owner's object; Evaluate
// evaluates a text against any context. Each call makes a parser of its own, so hooks may run engines inside each
// other and on any thread that owns its context.
Pxd_ns::IPXExpressionEngine* GetProcessExpressionEngine() noexcept;

// The evaluator of variable texts (SetVarStringEvaluator): true only when the text evaluates with the code of success.
bool EvaluateVarString(Bo_ns::IVAQClass* Context, const UnicodeString& Text, Bo_ns::TVAQPropertyData& Result);

// The process's lister of names (Hwinfo_ns::SetExpressionNameLister): the identifiers of the parsed expression in
// order, each written "$" and its name; constants, functions and other text are no names. A text that does not parse
// lists none.
Hwinfo_ns::IHWExpressionNameLister* GetProcessNameLister() noexcept;

} // namespace Vaqparser
