// Configuration control actions: adding and finding actions, behaviours, events, expressions with "$CONTROL", data
// sources, linked controls and their published properties, streaming.
#include "HWDB/Classes/HWConfigControlActions.h"

#include "HWDB/Expr/HWXMLAttr.h"
#include "HWDB/Expr/StringParser.h"
#include "HWDB/Records/HWRelations.h"
#include "Platform/Format.h"
#include "Platform/PublishedProps.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/UniqueNames.h"
#include "VAQUtil/VAQChecksum.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQSync.h"

#include <atomic>
#include <vector>

namespace Hwinfo_ns {

using namespace Bo_ns;
using Vaqutil_ns::TBAutoLock;

namespace {

constexpr uint32_t LogControlAction = 0x20006; // GUI, heavy debug
constexpr uint32_t LogControlLink = 0x20005;   // GUI, debug
constexpr uint32_t LogImport = 0x2005;         // message generation, debug
constexpr int32_t MissingControlProperty = -1;

int32_t EvaluateWithParser(IVAQClass* Context, const UnicodeString& Expression) {
    return TStringParser::Evaluate(Context, Expression, UnicodeString(), 0);
}

std::atomic<THWActionEvaluator> ActionEvaluator{&EvaluateWithParser};

int32_t Evaluate(IVAQClass* Context, const UnicodeString& Expression) {
    return ActionEvaluator.load(std::memory_order_acquire)(Context, Expression);
}

// A condition "holds" for the data-source searches when it is neither 0 nor undefined.
bool Holds(int32_t Result) noexcept {
    return Result != 0 && Result != HWUndefined;
}

// The property name of a "$CONTROL." reference: no leading '$', nothing up to the last '.'.
UnicodeString ControlPropertyName(const UnicodeString& Name) {
    UnicodeString Rest(StripDollars(Name));
    const size_t Dot = Rest.rfind(u'.');
    if (Dot != UnicodeString::npos)
        Rest.erase(0, Dot + 1);
    return Rest;
}

// The behaviours of a list in order, taken under its shared lock so that evaluating them needs none.
std::vector<THWConfigControlActionBehavior*> SnapshotBehaviours(THWDBObjectVector* Behaviours) {
    std::vector<THWConfigControlActionBehavior*> Result;
    TBAutoLock Lock(Behaviours->GetBlockObject(), 0, "THWConfigControlAction::Behaviours");
    Result.reserve(Behaviours->Size());
    for (auto It = Behaviours->GetCBegin(); It != Behaviours->GetCEnd(); ++It)
        Result.push_back(dynamic_cast<THWConfigControlActionBehavior*>(*It));
    return Result;
}

} // namespace

uint32_t ConfigActionKey(const UnicodeString& LinkName) {
    const UnicodeString Upper = LinkName.UpperCase();
    std::vector<uint8_t> Bytes(Upper.size() * 2);
    for (size_t I = 0; I < Upper.size(); ++I) {
        Bytes[2 * I] = static_cast<uint8_t>(Upper[I] & 0xFF);
        Bytes[2 * I + 1] = static_cast<uint8_t>(Upper[I] >> 8);
    }
    return Vaqutil_ns::Crc32Buffer(Bytes.data(), Bytes.size());
}

void SetConfigActionEvaluatorForTesting(THWActionEvaluator Evaluator) noexcept {
    ActionEvaluator.store(Evaluator != nullptr ? Evaluator : &EvaluateWithParser, std::memory_order_release);
}

// ---------------------------------------------------------------------------------------------
// THWConfigControlActionBehavior

THWConfigControlActionBehavior::THWConfigControlActionBehavior(IBlockObject* Parent)
    : THWInfo(Parent), FCondition(nullptr), FActionStatement(nullptr), FDataSource(nullptr) {}

UnicodeString THWConfigControlActionBehavior::GetDisplayName() {
    return Platform::Format(u"ConfigControlActionBehavior%u", GetID());
}

int16_t THWConfigControlActionBehavior::DoIOObject(TBlockFilter* Filter) {
    AttachIOJob(Filter, GetValuesName(), 1, 0, 0, false);
    Filter->DoIO(u"FEventType", FEventType);
    Filter->DoIO(u"FConditionStr", FCondition, nullptr);
    Filter->DoIO(u"FActionStatement", FActionStatement, nullptr);
    Filter->DoIO(u"FDataSourceStr", FDataSource, nullptr);
    FinishIOJob(Filter);
    return Filter->GetResult();
}

void THWConfigControlActionBehavior::Set(uint32_t EventType, const UnicodeString& Condition,
                                         const UnicodeString& Statement, const UnicodeString& DataSource) {
    FEventType = EventType;
    FCondition.SetText(Condition.UpperCase());
    FActionStatement.SetText(Statement.UpperCase());
    FDataSource.SetText(DataSource.UpperCase());
}

// ---------------------------------------------------------------------------------------------
// THWConfigControlAction

THWConfigControlAction::THWConfigControlAction(IBlockObject* Parent) : THWInfo(Parent), FActionLinkName(nullptr) {
    FBehaviours = new THWDBObjectVector(&THWConfigControlActionBehaviorClassID, this, 2, u"CCActionBehaviors", 0);
}

THWConfigControlAction::~THWConfigControlAction() {
    // A control still linked forgets the action that goes away.
    ReleaseControl();
    delete FBehaviours;
}

UnicodeString THWConfigControlAction::GetDisplayName() {
    return Platform::Format(u"ConfigAction with %s", FActionLinkName.GetText());
}

int16_t THWConfigControlAction::DoIOObject(TBlockFilter* Filter) {
    AttachIOJob(Filter, GetValuesName(), 1, 0, 0, false);
    Filter->DoIO(u"FActionLinkName", FActionLinkName, nullptr);
    FinishIOJob(Filter);
    if ((Filter->GetFlags() & bffValuesOnly) == 0) {
        IBlockObject* Behaviours = FBehaviours;
        Filter->DoIONamedBO(u"&CCABs", Behaviours, 2);
    }
    return Filter->GetResult();
}

THWConfigControlActionBehavior* THWConfigControlAction::AppendBehaviour(uint32_t EventType,
                                                                        const UnicodeString& Condition,
                                                                        const UnicodeString& Statement,
                                                                        const UnicodeString& DataSource) {
    auto* Behaviour = dynamic_cast<THWConfigControlActionBehavior*>(FBehaviours->Add(InvalidIndex));
    if (Behaviour != nullptr)
        Behaviour->Set(EventType, Condition, Statement, DataSource);
    return Behaviour;
}

THWConfigControlActionBehavior* THWConfigControlAction::BehaviourAt(int32_t Position) {
    if (Position < 0 || static_cast<uint32_t>(Position) >= FBehaviours->Size())
        return nullptr;
    return dynamic_cast<THWConfigControlActionBehavior*>(FBehaviours->GetByIndex(static_cast<uint32_t>(Position)));
}

bool THWConfigControlAction::ReduceControlReferences(UnicodeString& Expression) {
    bool Found = false;
    for (size_t At = Expression.find(u"$CONTROL"); At != UnicodeString::npos; At = Expression.find(u"$CONTROL")) {
        // "CONTROL" and the character after it (normally '.'), but never past the end.
        Expression.erase(At + 1, 8);
        Found = true;
    }
    return Found;
}

int32_t THWConfigControlAction::EvaluateReduced(const UnicodeString& Expression) {
    UnicodeString Reduced = Expression;
    IVAQClass* Context = FContext;
    if (ReduceControlReferences(Reduced))
        Context = this;
    return Evaluate(Context, Reduced);
}

Platform::TComponent* THWConfigControlAction::ControlComponent() {
    return FControl != nullptr ? FControl->GetControlObject() : nullptr;
}

bool THWConfigControlAction::FindBehaviour(uint8_t EventType, int32_t& Position) {
    const auto Behaviours = SnapshotBehaviours(FBehaviours);
    for (size_t I = 0; I < Behaviours.size(); ++I) {
        THWConfigControlActionBehavior* Behaviour = Behaviours[I];
        if (Behaviour == nullptr || Behaviour->GetEventType() != EventType)
            continue;
        if (EvaluateReduced(Behaviour->GetCondition()) == 1) {
            Position = static_cast<int32_t>(I);
            return true;
        }
    }
    return false;
}

bool THWConfigControlAction::DoAction(int32_t Position) {
    THWConfigControlActionBehavior* Behaviour = BehaviourAt(Position);
    if (Behaviour == nullptr)
        return false;
    const UnicodeString Statement = Behaviour->GetActionStatement();
    if (Platform::TComponent* Component = ControlComponent())
        VAQLog(LogControlAction, u"Control %s DoAction %s", Component->Name, Statement);
    return EvaluateReduced(Statement) != 0;
}

bool THWConfigControlAction::FireEvent(uint8_t EventType) {
    if (Platform::TComponent* Component = ControlComponent())
        VAQLog(LogControlAction, u"Control %s fired event= %d", Component->Name, static_cast<int32_t>(EventType));
    int32_t Position = 0;
    if (!FindBehaviour(EventType, Position))
        return false;
    return DoAction(Position);
}

void THWConfigControlAction::SetControl(IVAQConfigurableControl* Control) {
    FControl = Control;
    UnRegisterObject();
    SetID(GetID(), sidNotify);
    if (Control != nullptr)
        Control->SetConfigAction(this);
}

void THWConfigControlAction::ReleaseControl() {
    IVAQConfigurableControl* Control = FControl;
    if (Control == nullptr)
        return;
    // Cleared first: the control's release calls back here and then finds nothing to do.
    FControl = nullptr;
    Control->ReleaseConfigAction();
}

void THWConfigControlAction::FillControl(IVAQConfigurableControl* Control) {
    TObjectsList Items(nullptr, u"ConfigAction_Items_Tmp");
    ListDataSource(GetDataSource(), &Items);
    FireEvent(ccaEventInit);
    if (Control != nullptr)
        Control->SetActionItems(&Items);
}

UnicodeString THWConfigControlAction::GetDataSource() {
    for (THWConfigControlActionBehavior* Behaviour : SnapshotBehaviours(FBehaviours)) {
        if (Behaviour == nullptr || Behaviour->GetEventType() != ccaEventInit)
            continue;
        const UnicodeString Source = Behaviour->GetDataSource();
        if (!Source.empty() && Holds(Evaluate(FContext, Behaviour->GetCondition())))
            return Source;
    }
    return {};
}

int32_t THWConfigControlAction::ListDataSourceForEvent(uint8_t EventType, TObjectsList* List, IVAQClass* Context) {
    for (THWConfigControlActionBehavior* Behaviour : SnapshotBehaviours(FBehaviours)) {
        if (Behaviour == nullptr || Behaviour->GetEventType() != EventType)
            continue;
        const UnicodeString Source = Behaviour->GetDataSource();
        if (Source.empty() || Context == nullptr)
            continue;
        if (Holds(Evaluate(Context, Behaviour->GetCondition())))
            return ListDataSource(Source, List);
    }
    return 0;
}

int32_t THWConfigControlAction::ListDataSource(const UnicodeString& DataSource, TObjectsList* List) {
    if (List == nullptr)
        return 0;
    List->Clear();
    IHWInfoDB* Database = GetHWInfoDB();
    if (DataSource.empty() || Database == nullptr)
        return 0;
    TObjectsList Terms(nullptr, u"ConfigAction_DataSource_Tmp");
    if (IHWInfoRoot* Set = Database->GetActiveDataSet())
        Set->GetRelations()->GetKeyTerms(DataSource, &Terms);
    if (Terms.empty()) {
        // A named object vector instead: its elements by their unique names.
        const UnicodeString Name = NormaliseHWName(DataSource);
        if (!Name.empty())
            if (IBlockObject* Object = GetBlockObjectByUniqueName(Name))
                if (auto* Vector = dynamic_cast<IBOBaseVector*>(Object))
                    Vector->ListObjects(&Terms);
    }
    for (const TListObject& Term : Terms) {
        const int32_t ID = Database->GetDefineByName(Term.name).Value;
        UnicodeString Label;
        if (ID != 0 && Term.name.find(u"PARTTYPE") != UnicodeString::npos)
            if (IHWInfoRoot* Set = Database->GetActiveDataSet())
                if (IHWInfo* Part = Set->GetPartInfo(ID))
                    Label = Part->GetDisplayName();
        if (Label.empty())
            Label = Database->GetLangString(Term.name);
        List->push_back(TListObject(static_cast<uint32_t>(ID), Label, 0));
    }
    return static_cast<int32_t>(List->size());
}

int32_t THWConfigControlAction::GetControlProperty(const UnicodeString& Name) {
    Platform::TComponent* Component = ControlComponent();
    if (Component == nullptr)
        return MissingControlProperty;
    const Platform::TPublishedProperty* Property = Platform::GetPropInfo(*Component, ControlPropertyName(Name));
    if (Property == nullptr)
        return MissingControlProperty;
    switch (Property->Kind) {
    case Platform::TPropKind::Integer:
        return Platform::GetOrdProp(*Component, *Property);
    case Platform::TPropKind::Enumeration: {
        IHWInfoDB* Database = GetHWInfoDB();
        const UnicodeString ValueName = Platform::GetEnumProp(*Component, *Property);
        return Database != nullptr ? Database->GetDefineByName(ValueName).Value : HWUndefined;
    }
    default:
        return MissingControlProperty;
    }
}

TKindedValue THWConfigControlAction::GetDefineByHash2(const uint32_t& Hash) {
    IHWInfoDB* Database = GetHWInfoDB();
    const UnicodeString Name = Database != nullptr ? Database->HashToStr(Hash) : UnicodeString();
    return {GetControlProperty(Name), hkvFixed};
}

int32_t THWConfigControlAction::SetControlProperty(const UnicodeString& Name, const int32_t* Value) {
    Platform::TComponent* Component = ControlComponent();
    if (Component == nullptr || Value == nullptr)
        return 1;
    const Platform::TPublishedProperty* Property = Platform::GetPropInfo(*Component, ControlPropertyName(Name));
    if (Property == nullptr)
        return 1;
    if (Property->Kind == Platform::TPropKind::Integer)
        Platform::SetOrdProp(*Component, *Property, *Value);
    else if (Property->Kind == Platform::TPropKind::Enumeration)
        Platform::SetEnumProp(*Component, *Property, *Value != 0 ? u"true" : u"false");
    return 1;
}

// ---------------------------------------------------------------------------------------------
// THWConfigControlActions

IHWConfigControlAction* THWConfigControlActions::FindAction(const UnicodeString& LinkName) {
    return dynamic_cast<THWConfigControlAction*>(GetByIDFast(ConfigActionKey(LinkName)));
}

IHWConfigControlAction* THWConfigControlActions::AddAction(const UnicodeString& LinkName,
                                                           const UnicodeString& EventName,
                                                           const UnicodeString& Condition,
                                                           const UnicodeString& Statement,
                                                           const UnicodeString& DataSource) {
    const uint32_t Key = ConfigActionKey(LinkName);
    auto* Action = dynamic_cast<THWConfigControlAction*>(GetByIDFast(Key));
    if (Action == nullptr) {
        Action = dynamic_cast<THWConfigControlAction*>(Add(InvalidIndex));
        if (Action == nullptr)
            return nullptr;
        Action->SetID(Key, sidNotify);
    }
    // The event type: the low 8 bits of the define "ConfigActionEvent.<name>", else 0.
    const UnicodeString EventDefine = UnicodeString(u"ConfigActionEvent." + EventName).UpperCase();
    IHWInfoDB* Database = Action->GetHWInfoDB();
    const uint32_t Hash = Database != nullptr ? Database->StrToHash(EventDefine) : HWStringHash(EventDefine);
    uint32_t EventType = 0;
    if (IHWInfoRoot* Root = Action->GetDSRoot()) {
        const TKindedValue Found = Root->GetConstByHash(Hash);
        if (Found.Kind == hkvFixed)
            EventType = static_cast<uint32_t>(Found.Value) & 0xFFu;
    }
    Action->SetActionLinkName(LinkName);
    Action->AppendBehaviour(EventType, Condition, Statement, DataSource);
    return Action;
}

IHWConfigControlAction* THWConfigControlActions::AddAction(const Platform::TXmlNode& Node) {
    UnicodeString Link = ReadXMLTextAttribute(Node, u"link", UnicodeString());
    UnicodeString Event = ReadXMLTextAttribute(Node, u"event", UnicodeString());
    UnicodeString Condition = ReadXMLTextAttribute(Node, u"condition", UnicodeString()).UpperCase();
    const UnicodeString DataSource = ReadXMLTextAttribute(Node, u"datasource", UnicodeString());
    const UnicodeString Statement = ReadXMLTextAttribute(Node, u"action", UnicodeString());
    if (Event == u"2147483642")
        Event = u"0";
    Link = UnicodeString(StripDollars(Link));
    if (Condition.empty())
        Condition = u"1";
    IHWConfigControlAction* Action = AddAction(Link.UpperCase(), Event, Condition, Statement, DataSource);
    VAQLog(LogImport, u"HWInfo: new ConfigControl in xml found! add-cfgctrlatcion(%s)",
           Action != nullptr ? u"OK" : u"FAILED");
    return Action;
}

bool THWConfigControlActions::LinkControl(IVAQConfigurableControl* Control, IVAQClass* Context) {
    const UnicodeString LinkName = Control != nullptr ? Control->GetActionLinkName() : UnicodeString();
    VAQLog(LogControlLink, u"Try to link ConfigControl with ConfigControlAction (ActionLinkName: %s)", LinkName);
    IHWConfigControlAction* Action = Control != nullptr ? FindAction(LinkName) : nullptr;
    if (Action == nullptr) {
        VAQLog(LogControlLink, u"Can't link, because no config control found!)");
        return false;
    }
    Action->ReleaseControl();
    VAQLog(LogControlLink, u"Linked config control with action behavior!");
    Action->SetControl(Control);
    Action->SetContext(Context);
    return true;
}

int32_t THWConfigControlActions::ListDataSourceOf(const UnicodeString& LinkName, uint8_t EventType, TObjectsList* List,
                                                  IVAQClass* Context) {
    IHWConfigControlAction* Action = FindAction(LinkName);
    if (Action == nullptr)
        return 0;
    Action->ListDataSourceForEvent(EventType, List, Context != nullptr ? Context : Action->GetContext());
    return 1;
}

} // namespace Hwinfo_ns
