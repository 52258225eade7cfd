// Result messages: the message object's fields, stream form, copies and comparisons, its display line, and the list's
// texts, counts and deletion by path.
#include "VAQData/Identifiers/ResultInfo.h"

#include "Platform/Exception.h"
#include "Platform/Format.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Properties/VAQProperty.h"
#include "VAQData/Properties/VAQPropertyRef.h"

#include <chrono>
#include <memory>

namespace Bo_ns {

namespace {

uint32_t NowSeconds() {
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
}

bool SameWithoutCase(const UnicodeString& A, const UnicodeString& B) {
    return A.size() == B.size() && A.UpperCase() == B.UpperCase();
}

// An object's text in a display line: its label when it is an edit object, else its class name.
UnicodeString ObjectText(IBlockObject* Object) {
    if (auto* Edit = dynamic_cast<IVAQEditObject*>(Object))
        return Edit->GetLabel();
    return Object->GetClassName();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TVAQResultInfo

TVAQResultInfo::TVAQResultInfo(IBlockObject* Parent)
    : IVAQClass(&ClassID_TVAQResultInfo),
      TBlockObject(Parent, 0, false, 0),
      TVAQPropertyManager(nullptr),
      FUID(this, 2),
      FPropertyName(this, static_cast<uint16_t>(MaxPropertyNameLength), InitialPropertyName, 0, nullptr),
      FMessage(this, static_cast<uint16_t>(MaxMessageLength), InitialMessage, vsfBigSize, nullptr),
      FTimeStamp(NowSeconds()) {}

TVAQResultInfo::~TVAQResultInfo() = default;

IVAQClass* TVAQResultInfo::Create(IBlockObject* Parent, TVAQClassInfo*&) {
    return new TVAQResultInfo(Parent);
}

int16_t TVAQResultInfo::DoIOObject(TBlockFilter* Filter) {
    AttachIOJob(Filter, GetValuesName(), 1, 0, 0, false);
    Filter->DoIO(u"DataOpType", FDataOpType);
    Filter->DoIO(u"Message", FMessage, nullptr);
    Filter->DoIO(u"PropertyName", FPropertyName, nullptr);
    Filter->DoIO(u"TimeStamp", FTimeStamp);
    // Carried as a 32-bit number; only its low byte counts.
    int32_t Severity = FSeverity;
    Filter->DoIO(u"Severity", Severity);
    if (Filter->GetState() == bfsReading)
        FSeverity = static_cast<uint8_t>(Severity & 0xFF);
    FinishIOJob(Filter);
    if ((Filter->GetFlags() & bffValuesOnly) == 0) {
        IBlockObject* Path = &FUID;
        Filter->DoIONamedBO(u"&UID", Path, 0);
    }
    return Filter->GetResult();
}

bool TVAQResultInfo::Assign(IVAQClass* Source) {
    auto* Other = dynamic_cast<TVAQResultInfo*>(Source);
    if (Other == nullptr)
        return false;
    if (Other == this)
        return true;
    FDescription.clear();
    CopyFrom(Other, nullptr);
    // The source's dynamic properties, each with its description, then their values.
    TPropertyRefVector Listed;
    Other->ListProperties(Listed, false); // its own properties; held objects bring theirs
    for (TVAQPropertyRef& Ref : Listed) {
        if (!Ref.IsValid())
            continue;
        // A copy: the source's property keeps its description (it may be shared by many).
        TVAQPropertyInfoTypesEx Info = TVAQPropertyInfoTypesEx::Clone(Ref->GetDescription());
        AddDynaProp(Info, Ref->GetGroupID());
    }
    CopyProperties(Other);
    if (Other->FUID.GetObject() != nullptr)
        FUID.Resolve();
    if (!Other->FDescription.empty())
        FDescription = Other->FDescription;
    return true;
}

IVAQClass* TVAQResultInfo::Clone(uint8_t) {
    TVAQClassInfo* Info = nullptr;
    std::unique_ptr<IVAQClass> Copy(GetClassBroker()->Create(&ClassID_TVAQResultInfo, nullptr, Info, 0));
    if (!Copy || !Copy->Assign(this))
        throw Platform::Exception(u"TVAQResultInfo::Clone: the class broker made no result message");
    return Copy.release();
}

bool TVAQResultInfo::SetUID(IUID* Path) {
    FUID.SetIDPath(Path);
    FUID.Resolve();
    return true;
}

bool TVAQResultInfo::SetDataOpType(int32_t Code) {
    if (Code == FDataOpType)
        return false;
    FDataOpType = Code;
    return true;
}

bool TVAQResultInfo::SetMessage(uint8_t Severity, const UnicodeString& Text) {
    FSeverity = Severity;
    FMessage.SetText(Text);
    return true;
}

UnicodeString TVAQResultInfo::GetText(const TResultTextCallback* Callback) {
    if (Callback == nullptr || !*Callback)
        return FMessage.GetText();
    if (FDescription.empty())
        FDescription = (*Callback)(this);
    return FDescription;
}

bool TVAQResultInfo::SetPropertyName(const UnicodeString& Name) {
    if (IsPropertyName(Name))
        return false;
    FPropertyName.SetText(Name);
    return true;
}

bool TVAQResultInfo::IsPropertyName(const UnicodeString& Name) {
    return SameWithoutCase(FPropertyName.GetText(), Name);
}

UnicodeString TVAQResultInfo::GetLabel() {
    const auto Address = reinterpret_cast<uintptr_t>(static_cast<IVAQEditObject*>(this));
    return Platform::Format(u"ResultInfo(0x%08x) %s", static_cast<uint32_t>(Address & 0xFFFFFFFFu), FMessage.GetText());
}

int32_t TVAQResultInfo::CopyPropertiesFrom(IVAQEditObject* Source) {
    return Assign(dynamic_cast<IVAQClass*>(Source)) ? 1 : 0;
}

bool TVAQResultInfo::IsSame(IVAQEditObject* Other) {
    auto* Message = dynamic_cast<TVAQResultInfo*>(Other);
    if (Message == nullptr)
        return false;
    return FUID.Path().GetHash() == Message->FUID.Path().GetHash() && FDataOpType == Message->FDataOpType &&
           FPropertyName.GetText() == Message->FPropertyName.GetText() && FSeverity == Message->FSeverity &&
           FTimeStamp == Message->FTimeStamp && FDescription == Message->FDescription;
}

void RegisterResultInfoClass(TVAQClassBroker& Broker) {
    if (!Broker.IsRegistered(&ClassID_TVAQResultInfo))
        Broker.RegisterClass<TVAQResultInfo>();
}

UnicodeString DescribeResultInfo(IVAQResultInfo* Message) {
    if (Message == nullptr)
        return UnicodeString();
    UnicodeString Object = u"<NO DataObject>";
    IUIDAuto* Reference = Message->GetUIDAuto();
    if (IBlockObject* Found = Reference != nullptr ? Reference->GetObject() : nullptr) {
        // A container is named by the object that holds it.
        if (Found->GetBlockContainer() != nullptr && Found->GetParent() != nullptr)
            Found = Found->GetParent();
        Object = ObjectText(Found);
    }
    return Platform::Format(u"%s.%s - %s", Object, Message->GetPropertyName(), Message->GetText(nullptr));
}

// ---------------------------------------------------------------------------------------------
// TVAQResultInfos

template class TBOVector<IVAQResultInfo, 0, 0>;
template class TBaseObjectVector<IVAQResultInfo>;

TVAQResultInfos::TVAQResultInfos(IBlockObject* Parent, uint32_t ID, const char16_t* ContainerName, uint16_t BlockFlags)
    : TBaseObjectVector<IVAQResultInfo>(&ClassID_TVAQResultInfo, Parent, ID, ContainerName, BlockFlags) {}

TVAQResultInfos::~TVAQResultInfos() = default;

IVAQResultInfo* TVAQResultInfos::GetMessage(uint32_t Index) {
    return Index < Size() ? (*this)[Index] : nullptr;
}

IVAQResultInfo* TVAQResultInfos::AppendMessage() {
    return dynamic_cast<IVAQResultInfo*>(Add(InvalidIndex));
}

void TVAQResultInfos::TakeOver(TVAQResultInfos& Other) {
    if (&Other == this)
        return;
    while (Other.Size() > 0) {
        IBlockObject* Element = Other.GetByIndex(0);
        Other.Remove(0u);
        InsertElem(InvalidIndex, Element, true);
    }
}

UnicodeString TVAQResultInfos::GetAllText() {
    UnicodeString Text;
    const uint32_t Count = Size();
    for (uint32_t Index = 0; Index < Count; ++Index) {
        IVAQResultInfo* Message = GetMessage(Index);
        if (Message == nullptr)
            continue;
        IUID* Path = Message->GetUIDAuto()->GetIDPath();
        Text +=
            Platform::Format(u"\n%s/%s - %s", Path->ToString(), Message->GetPropertyName(), Message->GetText(nullptr));
    }
    return Text;
}

uint32_t TVAQResultInfos::CountSeverity(uint8_t Low, uint8_t High) {
    uint32_t Found = 0;
    const uint32_t Count = Size();
    for (uint32_t Index = 0; Index < Count; ++Index) {
        IVAQResultInfo* Message = GetMessage(Index);
        if (Message != nullptr && Message->GetSeverity() >= Low && Message->GetSeverity() <= High)
            ++Found;
    }
    return Found;
}

uint32_t TVAQResultInfos::DeleteByUID(IUID* Path) {
    if (Path == nullptr)
        return 0;
    uint32_t Removed = 0;
    uint32_t Index = 0;
    while (Index < Size()) {
        IVAQResultInfo* Message = GetMessage(Index);
        if (Message != nullptr && Message->GetUIDAuto()->GetIDPath()->IsPrefixOf(Path)) {
            Delete(Index);
            ++Removed;
        } else {
            ++Index;
        }
    }
    return Removed;
}

} // namespace Bo_ns
