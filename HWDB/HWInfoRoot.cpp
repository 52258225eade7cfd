// THWInfoRoot: the data set's info values, defines and change messages, and their streaming.
#include "HWDB/HWInfoRoot.h"

#include "HWDB/HWChangeMessage.h"
#include "HWDB/HWXMLAttr.h"
#include "Platform/Format.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <atomic>

namespace Hwinfo_ns {

using namespace Bo_ns;
using Vaqutil_ns::TBAutoLock;

namespace {
constexpr uint32_t LogAddedDefine = 0x2006;
std::atomic<THWArticleBlockFinder> ArticleBlockFinder{nullptr};
} // namespace

void SetArticleBlockFinder(THWArticleBlockFinder Finder) noexcept { ArticleBlockFinder.store(Finder); }

THWInfoRoot::THWInfoRoot(IBlockObject* Parent) : THWInfo(Parent), FRootInfo() {
    SetCachedRoot(this);
    FConsts = new THWDefines(this, 3, u"Const");
    FChangeMessages = new THWDBObjectVector(&THWChangeMessage::ClassID, this, 9, u"ChangeMessage", 0);
}

THWInfoRoot::~THWInfoRoot() {
    delete FChangeMessages;
    delete FConsts;
}

UnicodeString THWInfoRoot::GetDisplayName() {
    const uint32_t Version = GetID();
    return Platform::Format(u"V%d.%d.%d (%s)", static_cast<int32_t>((Version >> 16) & 0xFF),
                            static_cast<int32_t>((Version >> 8) & 0xFF), static_cast<int32_t>(Version & 0xFF),
                            FRootInfo.Comment.GetText());
}

int16_t THWInfoRoot::DoIOObject(TBlockFilter* Filter) {
    const bool Reading = Filter->GetState() == bfsReading;
    FRootInfo.Version = GetID();
    AttachIOJob(Filter, GetValuesName(), 1, 0, 0, false);
    Filter->DoIO(u"RootInfo.Version", FRootInfo.Version);
    Filter->DoIO(u"RootInfo.Timestamp", FRootInfo.Timestamp);
    Filter->DoIO(u"RootInfo.Comment", FRootInfo.Comment, nullptr);
    Filter->DoIO(u"RootInfo.DataSource", FRootInfo.DataSource);
    FinishIOJob(Filter);
    if (Reading && Filter->GetResult() < bfrFirstError && FRootInfo.Version != GetID())
        SetID(FRootInfo.Version, sidNotify);
    if ((Filter->GetFlags() & bffValuesOnly) == 0) {
        IBlockObject* Consts = FConsts;
        Filter->DoIONamedBO(u"&Consts", Consts, 3);
    }
    return Filter->GetResult();
}

int32_t THWInfoRoot::ListChangeMessages(uint32_t To, uint32_t From, uint32_t, TObjectsList* List) {
    int32_t Count = 0;
    TBAutoLock Lock(FChangeMessages->GetBlockObject(), 0, "THWInfoRoot::ListChangeMessages");
    for (auto It = FChangeMessages->GetCBegin(); It != FChangeMessages->GetCEnd(); ++It) {
        IBlockObject* Element = *It;
        const uint32_t ID = Element->GetID();
        if (ID <= From || ID > To)
            continue;
        ++Count;
        if (List != nullptr) {
            auto* Record = dynamic_cast<IHWInfo*>(Element);
            const UnicodeString Text =
                Record != nullptr ? Record->GetPropertyManagerIntf()->GetPropText(u"Message", nullptr, u"") : UnicodeString();
            List->push_back(TListObject(ID, Text, 0));
        }
    }
    return Count;
}

THWInfoRootInfo* THWInfoRoot::GetRootInfo() {
    FRootInfo.Version = GetID();
    return &FRootInfo;
}

void THWInfoRoot::SetRootInfo(const THWInfoRootInfo& Info) {
    FRootInfo.Version = Info.Version;
    FRootInfo.Timestamp = Info.Timestamp;
    FRootInfo.DataSource = Info.DataSource;
    FRootInfo.Comment.SetText(const_cast<TBVarString2&>(Info.Comment).GetText());
    SetID(Info.Version, sidNotify);
}

TKindedValue THWInfoRoot::GetConstByHash(const uint32_t& Hash) {
    IBlockObject* Found = FConsts->GetByIDFast(Hash);
    auto* Define = Found != nullptr ? dynamic_cast<THWDefine*>(Found) : nullptr;
    if (Define == nullptr || Define->GetValue() == HWUndefined)
        return {};
    return {Define->GetValue(), hkvFixed};
}

TKindedValue THWInfoRoot::GetConst(const UnicodeString& Name) {
    if (!HasConst(Name))
        return {};
    return {FConsts->GetConstValue(Name), hkvFixed};
}

IHWArticleBlock* THWInfoRoot::FindFctBlockByArticle(uint32_t Article) {
    THWArticleBlockFinder Finder = ArticleBlockFinder.load();
    return Finder != nullptr ? Finder(this, Article) : nullptr;
}

THWDefine* THWInfoRoot::AddDefine(const UnicodeString& Type, const UnicodeString& Name, int32_t Value) {
    const UnicodeString FullName = NormaliseHWName(Type.empty() ? Name : UnicodeString(Type + u"." + Name));
    if (FConsts->GetByIDFast(HashNormalisedName(FullName)) != nullptr) {
        if (IHWInfoDB* Database = GetHWInfoDB())
            Database->ReportImportWarning(Platform::Format(u"multiple defines for global %s", FullName), nullptr);
    }
    THWDefine* Define = FConsts->AddDefine(FullName, Value);
    VAQLog(LogAddedDefine, u"HWInfo: Added Define %s Value=%08xh", FullName, static_cast<uint32_t>(Value));
    return Define;
}

THWDefine* THWInfoRoot::AddDefine(const Platform::TXmlNode& Node) {
    return AddDefine(ReadXMLTextAttribute(Node, u"type", UnicodeString()), ReadXMLTextAttribute(Node, u"Name", UnicodeString()),
                     ReadXMLIntAttribute(this, Node, u"Value", HWUndefined, u""));
}

IHWInfo* THWInfoRoot::AddChangeMessage(const Platform::TXmlNode& Node) {
    auto* Message = dynamic_cast<THWChangeMessage*>(FChangeMessages->Add(InvalidIndex));
    if (Message != nullptr)
        Message->ReadXML(Node);
    return Message;
}

} // namespace Hwinfo_ns
