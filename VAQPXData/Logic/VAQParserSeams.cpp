// The expression engine as the model's seams reach it: the engine of XML-defined parts, the evaluator of variable
// texts and the lister of an expression's names.
#include "VAQPXData/Logic/VAQParserSeams.h"

#include "HWDB/Expr/HWExpressionNames.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQClassInfo.h"
#include "VAQPXData/Intf/XMLDefinedIntf.h"
#include "VAQPXData/Logic/VAQParser.h"

#include <vector>

namespace Vaqparser {

namespace {

// The object a hook runs against: the owner itself, else the manager of its properties.
IVAQClass* ContextOf(Pxd_ns::IPXXMLDefinedOwner* Owner) {
    if (Owner == nullptr)
        return nullptr;
    if (auto* Object = dynamic_cast<IVAQClass*>(Owner))
        return Object;
    return dynamic_cast<IVAQClass*>(Owner->GetPropertyManager());
}

class TExpressionEngine final : public Pxd_ns::IPXExpressionEngine {
public:
    void RunExpression(const UnicodeString& Expression, Pxd_ns::IPXXMLDefinedOwner* Owner) override {
        TVAQParser Parser;
        Parser.ParseAndEvaluate(Expression.c_str(), ContextOf(Owner));
    }
    uint8_t Evaluate(const UnicodeString& Text, IVAQClass* Context, TVAQPropertyData& Value) override {
        TVAQParser Parser(Text.c_str());
        return Parser.Evaluate(Value, Context, {}, 0);
    }
};

class TParserNameLister final : public Hwinfo_ns::IHWExpressionNameLister {
public:
    void ListNames(const UnicodeString& Expression, std::vector<UnicodeString>& Names) override {
        TVAQParser Parser;
        if (!Parser.Parse(Expression.c_str()))
            return;
        TObjectsList Found;
        Parser.CollectNames(&Found, (1u << vekIdentifier) | (1u << vekLiteral));
        for (const Bo_ns::TListObject& Entry : Found)
            if (Entry.tag == vekIdentifier)
                Names.push_back(u"$" + Entry.GetName());
    }
};

} // namespace

Pxd_ns::IPXExpressionEngine* GetProcessExpressionEngine() noexcept {
    static TExpressionEngine Engine;
    return &Engine;
}

bool EvaluateVarString(IVAQClass* Context, const UnicodeString& Text, TVAQPropertyData& Result) {
    return EvaluateExpression(Text, Result, Context);
}

Hwinfo_ns::IHWExpressionNameLister* GetProcessNameLister() noexcept {
    static TParserNameLister Lister;
    return &Lister;
}

} // namespace Vaqparser
