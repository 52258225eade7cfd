// THWInfoRoot: the data set's info values, defines and change messages, and their streaming.
#include "HWDB/DataSet/HWInfoRoot.h"

#include "HWDB/Classes/HWConfigControlActions.h"
#include "HWDB/Classes/HWXMLClass.h"
#include "HWDB/Expr/HWXMLAttr.h"
#include "HWDB/Records/HWChangeMessage.h"
#include "HWDB/Records/HWFctBlock.h"
#include "HWDB/Records/HWPartInfo.h"
#include "HWDB/Records/HWRelations.h"
#include "HWDB/Views/HWDrawing.h"
#include "HWDB/Views/HWMetafiles.h"
#include "HWDB/Views/HWViewAssistant.h"
#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/StreamHeader.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <atomic>

namespace Hwinfo_ns {

using namespace Bo_ns;
using Vaqutil_ns::TBAutoLock;

namespace {
constexpr uint32_t LogAddedDefine = 0x2006;
constexpr uint32_t LogCacheStreamFailed = 0x2002;
std::atomic<THWArticleBlockFinder> ArticleBlockFinder{nullptr};

// The terms of the relation key in the data set into the list.
void ListKeyTerms(THWInfoRoot* Root, const UnicodeString& Key, TObjectsList* List) {
    Root->GetRelations()->GetKeyTerms(Key, List);
}
} // namespace

void SetArticleBlockFinder(THWArticleBlockFinder Finder) noexcept {
    ArticleBlockFinder.store(Finder);
}

THWInfoRoot::THWInfoRoot(IBlockObject* Parent) : THWInfo(Parent), FRootInfo() {
    SetCachedRoot(this);
    FParts = new THWDBObjectVector(&THWPartInfo::ClassID, this, 2, u"Part", 0x20);
    FConsts = new THWDefines(this, 3, u"Const");
    FRelations = new THWRelations(this, 4, u"Relation");
    FConfCtrlActions = new THWConfigControlActions(this, 5, u"ConfigControlActions");
    FMetafiles = new THWMetafiles(this, 6, u"Metafiles", 0x20);
    FXMLClasses = new THWDBObjectVector(&TXMLClass::ClassID, this, 7, u"XMLClass", 0x20);
    FPaintCmds = new THWPaintCmdStore(this, 8, u"HWPaintCmd", 0x20);
    FViewAssistants = new THWDBObjectVector(&THWViewAssistant::ClassID, this, 10, u"ViewAssistants", 0);
    FChangeMessages = new THWDBObjectVector(&THWChangeMessage::ClassID, this, 9, u"ChangeMessage", 0);
}

THWInfoRoot::~THWInfoRoot() {
    FCachedStream.reset();
    delete FChangeMessages;
    delete FViewAssistants;
    delete FPaintCmds;
    delete FXMLClasses;
    delete FMetafiles;
    delete FConfCtrlActions;
    delete FRelations;
    delete FConsts;
    delete FParts;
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
        const struct {
            const char16_t* Name;
            IBlockObject* Container;
        } Containers[] = {
            {u"&Parts", FParts},         {u"&Consts", FConsts},
            {u"&Relations", FRelations}, {u"&ConfCtrlActions", FConfCtrlActions},
            {u"&Metafiles", FMetafiles}, {u"&XMLClasses", FXMLClasses},
            {u"&PaintCmds", FPaintCmds}, {u"&ViewAssistants", FViewAssistants},
        };
        for (const auto& Entry : Containers) {
            IBlockObject* Container = Entry.Container;
            Filter->DoIONamedBO(Entry.Name, Container, static_cast<int32_t>(Entry.Container->GetID()));
        }
    }
    if (Reading)
        CacheStream(Filter);
    return Filter->GetResult();
}

void THWInfoRoot::CacheStream(TBlockFilter* Filter) {
    if (!FCachedStream)
        FCachedStream = std::make_unique<Platform::TMemoryStream>();
    FCachedStream->SetSize(0);
    FCachedStream->SetPosition(0);
    {
        // A root writer without a root writes just the stream header.
        TBinaryFilter32 Header(FCachedStream.get(), 0, &HWInfoFileVersion);
        Header.Write(u"BO", nullptr);
    }
    // The raw bytes of the block being read, its header first; only a binary32 reader has them.
    if (!Filter->GetCurrentBOStream(FCachedStream.get(), 4, true)) {
        FCachedStream->SetSize(0);
        VAQLog(LogCacheStreamFailed, u"HWInfo: failed to cache stream for the blockobject!");
        return;
    }
    FCachedStream->SetPosition(0);
}

void THWInfoRoot::UpgradeAfterRead(TBlockFilter*) {
    if (GetID() < HWOldestOwnClassesVersion)
        BorrowClassesFromNewerSet();
    DoCacheXMLClassDefs();
    FChangeMessages->Sort(1);
}

void THWInfoRoot::BorrowClassesFromNewerSet() {
    IHWInfoDB* Database = GetHWInfoDB();
    if (Database == nullptr)
        return;
    TObjectsList Sets(nullptr, u"HWInfoRoot_DataSets_Tmp");
    Database->ListDataSets(&Sets);
    THWInfoRoot* Chosen = nullptr;
    for (const TListObject& Entry : Sets) {
        auto* Other = dynamic_cast<THWInfoRoot*>(Entry.GetObject<IBlockObject>());
        if (Other == nullptr || Other == this || Other->FXMLClasses->Size() == 0)
            continue;
        if (Chosen == nullptr || Other->GetID() > Chosen->GetID())
            Chosen = Other;
    }
    if (Chosen == nullptr)
        return;
    FXMLClasses->CopyFrom(Chosen->FXMLClasses, nullptr);
    FRelations->CopyFrom(Chosen->FRelations, nullptr);
    FConsts->CopyFrom(Chosen->FConsts, nullptr);
}

bool THWInfoRoot::DoCacheXMLClassDefs() {
    TObjectsList Fallbacks(nullptr, u"HWIUPDT_DataTypesFB_Tmp");
    TObjectsList Types(nullptr, u"HWIUPDT_TypeFBs_Tmp");
    ListKeyTerms(this, u"DATATYPES_FALLBACK", &Fallbacks);
    for (const TListObject& Fallback : Fallbacks) {
        Types.Clear();
        ListKeyTerms(this, Fallback.name, &Types);
        for (const TListObject& Type : Types)
            GetClassBroker()->RegisterAlias(Fallback.name, Type.name);
    }
    for (auto It = FXMLClasses->GetCBegin(); It != FXMLClasses->GetCEnd(); ++It)
        if (auto* Class = dynamic_cast<Bo_ns::IXMLClass*>(*It))
            Class->BuildClassDef();
    return true;
}

IHWInfo* THWInfoRoot::AddXMLClass(const Platform::TXmlNode& Node) {
    return AddXMLClassToRoot(this, Node);
}

IHWInfo* THWInfoRoot::GetPartInfo(int32_t PartType) {
    return FParts->GetRecord(static_cast<uint32_t>(PartType));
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
            const UnicodeString Text = Record != nullptr
                                           ? Record->GetPropertyManagerIntf()->GetPropText(u"Message", nullptr, u"")
                                           : UnicodeString();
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
    if (THWArticleBlockFinder Finder = ArticleBlockFinder.load())
        return Finder(this, Article);
    // The first function block, parts and blocks in container order, whose own constant
    // "RESOURCE.ARTIKELNUMMER" is the article number.
    TBAutoLock PartsLock(FParts->GetBlockObject(), 0, "THWInfoRoot::FindFctBlockByArticle");
    for (auto Part = FParts->GetCBegin(); Part != FParts->GetCEnd(); ++Part) {
        auto* PartInfo = dynamic_cast<THWPartInfo*>(*Part);
        if (PartInfo == nullptr)
            continue;
        THWDBObjectVector* Blocks = PartInfo->GetFctBlocks();
        TBAutoLock BlocksLock(Blocks->GetBlockObject(), 0, "THWInfoRoot::FindFctBlockByArticle");
        for (auto Block = Blocks->GetCBegin(); Block != Blocks->GetCEnd(); ++Block) {
            auto* FctBlock = dynamic_cast<THWFctBlock*>(*Block);
            if (FctBlock == nullptr)
                continue;
            const TKindedValue Value = FctBlock->GetConst(u"RESOURCE.ARTIKELNUMMER");
            if (Value.Kind != hkvNone && static_cast<uint32_t>(Value.Value) == Article)
                return FctBlock;
        }
    }
    return nullptr;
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
    UnicodeString Name = ReadXMLTextAttribute(Node, u"Name", UnicodeString());
    // "$Name" names the same define as "Name".
    Name = UnicodeString(StripDollars(Name));
    return AddDefine(ReadXMLTextAttribute(Node, u"type", UnicodeString()), Name,
                     ReadXMLIntAttribute(this, Node, u"Value", HWUndefined, u""));
}

IHWInfo* THWInfoRoot::AddChangeMessage(const Platform::TXmlNode& Node) {
    auto* Message = dynamic_cast<THWChangeMessage*>(FChangeMessages->Add(InvalidIndex));
    if (Message != nullptr)
        Message->ReadXML(Node);
    return Message;
}

} // namespace Hwinfo_ns
