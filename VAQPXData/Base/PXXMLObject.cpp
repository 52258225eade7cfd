// TPXXMLObject: class selection, the initial value of the broker's form, conditions, search names and the rebuild
// after a change of the hardware database.
#include "VAQPXData/Base/PXXMLObject.h"

#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQClassInfo.h"
#include "VAQData/Properties/XMLClassDef.h"
#include "VAQPXData/Base/NamedTypeDefs.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <mutex>
#include <set>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t XMLObjectWarning = 0x2003;
constexpr uint32_t XMLObjectDebug = 0x2005;
// The evaluator's answer for a text it cannot evaluate.
constexpr int32_t NotEvaluable = 0x7FFFFFFF;

// Element names live as long as the process: a block object keeps only the pointer.
const char16_t* InternElemName(const UnicodeString& Name) {
    static std::mutex Lock;
    static std::set<UnicodeString> Names;
    std::lock_guard Guard(Lock);
    return Names.insert(Name).first->c_str();
}

// The XML object type of parameter 0, or null when the parameter is none or no such type.
const TVAQXMLObjectDef* XMLObjectDefOf(const TVAQClassInfo* ClassInfo) {
    if (ClassInfo == nullptr || ClassInfo->GetParams().Count() < 1)
        return nullptr;
    const TVAQPropertyData& Param = ClassInfo->GetParams().Get(0);
    if (Param.GetKind() != pdkPointer || Param.AsPointer() == nullptr)
        return nullptr;
    return dynamic_cast<const TVAQXMLObjectDef*>(static_cast<const TBaseVAQDataTypeDef*>(Param.AsPointer()));
}

} // namespace

TPXXMLObject::TPXXMLObject(IBlockObject* Parent, uint32_t ID, const UnicodeString& ClassKey, bool Notify,
                           uint16_t BlockFlags)
    : TPXObject(Parent, ID, Notify, BlockFlags), TVAQXMLDefined(this) {
    SelectClass(ClassKey);
    if ((BlockFlags & ClassKeyElemNameFlag) != 0)
        SetElemName(InternElemName(ClassKey));
}

TPXXMLObject::TPXXMLObject(IBlockObject* Parent, TVAQClassInfo* ClassInfo)
    : TPXObject(Parent, ClassInfo), TVAQXMLDefined(this) {
    if (const TVAQXMLObjectDef* Def = XMLObjectDefOf(GetClassInfo())) {
        // The value-and-index form: its third parameter is the declaring property's index, no block
        // id; the object's id is its container's business.
        if (GetID() != 0)
            SetID(0, sidQuiet);
        SelectClass(Def->GetClassKey() != nullptr ? UnicodeString(Def->GetClassKey()) : UnicodeString());
    } else {
        // A class info that names no XML object type selects no class, as an unknown key would.
        ::VAQLog(XMLObjectWarning, u"No XML class definition for '%s'", UnicodeString());
    }
    const TVAQClassInfo* Info = GetClassInfo();
    if (Info != nullptr && Info->GetParams().Count() >= 2)
        ApplyInitialValue(Info->GetParams().Get(1).AsString());
}

TPXXMLObject::~TPXXMLObject() = default;

IVAQClass* TPXXMLObject::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Object = new TPXXMLObject(Parent, ClassInfo);
    if (ClassInfo == nullptr || IsSameClassID(*Object->GetClassInfo()->GetClassID(), EmptyClassID))
        Object->SetClassID(&ClassID_TPXXMLObject);
    ClassInfo = Object->GetClassInfo();
    return static_cast<IVAQClass*>(static_cast<TPXObject*>(Object));
}

void TPXXMLObject::SelectClass(const UnicodeString& ClassKey) {
    SetXMLClass(ClassKey);
    if (const TXMLClassDef* Def = GetXMLClassDef()) {
        const auto Flags = static_cast<uint16_t>(Def->GetFlags());
        SetIOParam(&Flags);
    }
}

void TPXXMLObject::ApplyInitialValue(const UnicodeString& Text) {
    if (Text.find(u':') != UnicodeString::npos) {
        // Assignments are the expression engine's; without one nothing is set.
        if (IPXExpressionEngine* Engine = GetXMLExpressionEngine())
            Engine->RunExpression(Text, this);
        else
            ::VAQLog(XMLObjectDebug, u"XML object '%s': no expression engine for the initial value '%s'",
                     GetXMLClassLabel(), Text);
        return;
    }
    const TVAQPropertyRef First = GetDynaPropByOrder(0, u"PROPGROUP_1");
    if (!First.IsValid())
        return;
    int32_t Value = NotEvaluable;
    IPXHWDBPort* Port = GetHWDBPort();
    if (Port == nullptr || !Port->Evaluate(std::u16string_view(Text), this, Value) || Value == NotEvaluable) {
        // A number the evaluator could not give is never stored: the property keeps its default.
        ::VAQLog(XMLObjectWarning, u"XML object '%s': the initial value '%s' is not evaluable", GetXMLClassLabel(),
                 Text);
        return;
    }
    SetPropValue<int32_t>(First->GetDescription().GetName(), Value);
}

int16_t TPXXMLObject::DoIOObject(TBlockFilter* Filter) {
    return TVAQXMLDefined::DoIOObject(Filter, static_cast<IBlockObject*>(this));
}

bool TPXXMLObject::BeforeHWInfoUpdate(int32_t, int32_t) {
    ReloadXMLClass(true);
    if (GetXMLClassDef() != nullptr)
        InitXMLProperties(true);
    return true;
}

bool TPXXMLObject::ListSearchProps(TObjectsList& List) {
    if (const TXMLClassDef* Def = GetXMLClassDef()) {
        if (!Def->GetSearchable().empty())
            List.FromCommaText(Def->GetSearchable());
        else
            ListProperties(List, true);
    }
    ExcludeSearchProps(List);
    return true;
}

UnicodeString TPXXMLObject::GetXMLClassLabel() {
    UnicodeString Name = GetXMLClassName(false);
    if (!Name.empty())
        return Name;
    Name = GetClassName();
    const size_t Colons = Name.rfind(u"::");
    return Colons == UnicodeString::npos ? Name : Name.substr(Colons + 2);
}

IItemRegister* TPXXMLObject::GetItemRegister() {
    IPXProject* Project = GetProject();
    return Project != nullptr ? Project->AsIR() : nullptr;
}

Bo_ns::IVAQXMLDefinitionProvider* TPXXMLObject::GetXMLClassRegistry() {
    IPXHWDBPort* Port = GetHWDBPort();
    return Port != nullptr ? Port->GetXMLClassRegistry() : nullptr;
}

bool TPXXMLObject::EvaluateCondition(const UnicodeString& Condition) {
    if (Condition.empty())
        return true;
    IPXHWDBPort* Port = GetHWDBPort();
    int32_t Value = 0;
    return Port != nullptr && Port->Evaluate(std::u16string_view(Condition), this, Value) && Value == 1;
}

} // namespace Pxd_ns
