#include "HWDB/XMLParser/HWXMLImport.h"

#include "HWDB/Classes/HWConfigControlActions.h"
#include "HWDB/Classes/HWXMLClass.h"
#include "HWDB/Classes/HWXMLGUIDef.h"
#include "HWDB/Core/HWFiles.h"
#include "HWDB/Core/HWImportTargetIntf.h"
#include "HWDB/DataSet/HWInfoRoot.h"
#include "HWDB/Expr/HWXMLAttr.h"
#include "HWDB/Records/HWChannel.h"
#include "HWDB/Records/HWDisplay.h"
#include "HWDB/Records/HWFctBlock.h"
#include "HWDB/Records/HWInterface.h"
#include "HWDB/Records/HWPartInfo.h"
#include "HWDB/Records/HWRelations.h"
#include "HWDB/Records/HWResource.h"
#include "HWDB/Records/HWSignal.h"
#include "HWDB/Records/HWStringList.h"
#include "HWDB/Views/HWDrawing.h"
#include "HWDB/Views/HWViewAssistant.h"
#include "HWDB/XMLParser/HWXMLPartReaders.h"
#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "VAQData/Core/CastMemo.h"
#include "VAQData/Filters/JSON/JSONFilter.h"
#include "VAQData/Filters/StreamHeader.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace Hwinfo_ns {

using namespace Bo_ns;
using Vaqutil_ns::TBAutoLock;

namespace {

constexpr uint32_t LogImportError = 0x2002;
constexpr uint32_t LogImportDebug = 0x2005;
constexpr uint32_t LogImportDetail = 0x2006;
constexpr uint32_t LogUnknownState = 0x102;

std::mutex ReaderLock;
THWPartXMLReader PartReader;
THWPartFinisher PartFinisher;

// Names that group elements without a record of their own; a keyword found anywhere in this text
// passes through with the enclosing context.
constexpr std::u16string_view TransparentNames =
    u"XML, #DOCUMENT, CONSTANTS, PARTLIST, WIZARDS, RELATIONS, REQUIRES, PROVIDES, DEFINES, CONFLICTS, DRAWING "
    u"SUBPARTS, OPERATIONMODE, COMPONENT, DEFAULTS, OPTION, LOGICS, COMPONENTS, VIEWASSISTANTS, VIEWTEMPLATES, "
    u"HARDWARE";

// Whether a line of the code would be written; texts made only for the log wait for it.
bool Logged(uint32_t Code) {
    return Vaqinfo_ns::CodePasses(Code, Vaqinfo_ns::InfoFormatter().GetMessageFilter());
}

template <class T>
T* As(IHWInfo* Context) {
    return Context != nullptr ? Bo_ns::MemoCast<T>(Context) : nullptr;
}

bool IsPartOrBlock(IHWInfo* Context) {
    return As<THWPartInfo>(Context) != nullptr || As<THWFctBlock>(Context) != nullptr;
}

// The upper-case names that the dispatcher knows, made once: an element with one of them (any
// letter case, ASCII) needs no text of its own.
class TKeywordTable {
public:
    TKeywordTable() {
        static constexpr const char* Names[] = {
            "AUTOCONNECT",   "CHANNEL",       "COMPONENT",     "COMPONENTS",     "CONFIG",        "CONFIGACTION",
            "CONFLICTS",     "CONSTANTS",     "DEFAULTMODE",   "DEFAULTS",       "DEFINE",        "DEFINES",
            "DISPLAY",       "DRAW",          "DRAWING",       "EDITOR",         "ENCODER",       "FUNCTIONBLOCK",
            "GUIFRAME",      "HARDWARE",      "INCLUDE",       "INFO",           "INTERFACE",     "KEY",
            "LINE",          "LOGIC",         "LOGICS",        "MESSAGE",        "OPERATIONMODE", "OPTION",
            "PART",          "PARTINFO",      "PARTLIST",      "PARTMODE",       "PATCH",         "PROPERTY",
            "PROVIDES",      "RELATEDPART",   "RELATION",      "RELATIONS",      "REQUIRES",      "RESOURCE",
            "SIGNAL",        "STATICROUTING", "STRING",        "STRINGLIST",     "SUBBLOCK",      "SUBPART",
            "SUBPARTS",      "VIEW",          "VIEWASSISTANT", "VIEWASSISTANTS", "VIEWELEMENT",   "VIEWTEMPLATE",
            "VIEWTEMPLATES", "WIZARDS",       "XML",           "XMLCLASS",
        };
        for (const char* Name : Names)
            FTexts.emplace(Name, UnicodeString::FromUtf8(Name));
    }
    // The text of an upper-case ASCII name, or null.
    const UnicodeString* Find(std::string_view Upper) const {
        const auto It = FTexts.find(Upper);
        return It != FTexts.end() ? &It->second : nullptr;
    }

private:
    std::map<std::string, UnicodeString, std::less<>> FTexts;
};

// The element's keyword: its name in upper case ("#DOCUMENT" for the document node). Known names
// come from the table; others are made in Spare.
const UnicodeString& KeywordOf(const Platform::TXmlNode& Node, UnicodeString& Spare) {
    static const UnicodeString Document = u"#DOCUMENT";
    static const TKeywordTable Table;
    if (Node.NodeType() == Platform::TXmlNodeType::Document)
        return Document;
    const char* Name = Node.NameUtf8();
    char Upper[32];
    size_t Length = 0;
    for (; Name[Length] != '\0' && Length < sizeof Upper; ++Length) {
        const char C = Name[Length];
        if (static_cast<unsigned char>(C) >= 0x80)
            break;
        Upper[Length] = C >= 'a' && C <= 'z' ? static_cast<char>(C - 'a' + 'A') : C;
    }
    if (Name[Length] == '\0') {
        if (const UnicodeString* Known = Table.Find(std::string_view(Upper, Length)))
            return *Known;
    }
    Spare = UnicodeString::FromUtf8(Name).UpperCase();
    return Spare;
}

// The local time as DOS date and time (date in the high word).
uint32_t DosTimestampNow() {
    const std::time_t Now = std::time(nullptr);
    std::tm Local{};
    localtime_r(&Now, &Local);
    const uint32_t Date = (static_cast<uint32_t>(std::max(Local.tm_year - 80, 0)) << 9) |
                          (static_cast<uint32_t>(Local.tm_mon + 1) << 5) | static_cast<uint32_t>(Local.tm_mday);
    const uint32_t Time = (static_cast<uint32_t>(Local.tm_hour) << 11) | (static_cast<uint32_t>(Local.tm_min) << 5) |
                          static_cast<uint32_t>(Local.tm_sec / 2);
    return (Date << 16) | Time;
}

bool FileExists(const UnicodeString& Path) {
    struct stat Info {};
    return ::stat(Path.ToUtf8().c_str(), &Info) == 0 && S_ISREG(Info.st_mode);
}

UnicodeString Absolute(const UnicodeString& Path) {
    if (!Path.empty() && Path[0] == u'/')
        return Path;
    char Buffer[4096];
    if (::getcwd(Buffer, sizeof Buffer) == nullptr)
        return Path;
    return UnicodeString::FromUtf8(Buffer) + u"/" + Path;
}

} // namespace

void SetPartXMLReader(THWPartXMLReader Reader) {
    std::lock_guard<std::mutex> Guard(ReaderLock);
    PartReader = std::move(Reader);
}

THWPartXMLReader GetPartXMLReader() {
    std::lock_guard<std::mutex> Guard(ReaderLock);
    return PartReader ? PartReader : THWPartXMLReader(&ReadBuiltInPartElement);
}

void SetPartFinisher(THWPartFinisher Finisher) {
    std::lock_guard<std::mutex> Guard(ReaderLock);
    PartFinisher = std::move(Finisher);
}

THWPartFinisher GetPartFinisher() {
    std::lock_guard<std::mutex> Guard(ReaderLock);
    return PartFinisher ? PartFinisher : THWPartFinisher(&FinishBuiltInPart);
}

UnicodeString GetHWInfoStateName(int32_t State) {
    switch (State) {
    case hisGeneralFailure:
        return u"hisGeneralFailure";
    case hisFileMissing:
        return u"hisFileMissing";
    case hisInvalidSetPointer:
        return u"hisInvalidSetPointer";
    case hisXMLStructError:
        return u"hisXMLStructError";
    case hisVersionInfoRequired:
        return u"hisVersionInfoRequired";
    case hisPreloadFailed:
        return u"hisPreloadFailed";
    case hisOk:
        return u"hisOk";
    case hisAlreadyImported:
        return u"hisAlreadyImported";
    case hisNotAvailable:
        return u"hisNotAvailable";
    default:
        break;
    }
    VAQLog(LogUnknownState, u"Got unknown HWInfoState(%i)", State);
    return {};
}

IHWInfo* AddPartToRoot(THWInfoRoot* Root, const Platform::TXmlNode& Node) {
    const int32_t Type = GetIntAttribute(Root, Node, u"typeid", HWAttrAbsent, u"PartType");
    if (Type == HWAttrAbsent) {
        // The part is not read: its other attributes are not named as unknown.
        StopAttributeReading(Node);
        if (IHWInfoDB* Database = Root->GetHWInfoDB())
            Database->ReportImportWarning(
                u"Invalid Part TypeID: <PART> requires the attribute 'typeid' with a part type", &Node);
        return nullptr;
    }
    // A second definition of a type stays, as it always did, but is named: the look-ups by type
    // find only one of them.
    if (Root->GetPartInfo(Type) != nullptr) {
        if (IHWInfoDB* Database = Root->GetHWInfoDB())
            Database->ReportImportWarning(
                Platform::Format(u"XML Import warning: Part TypeID %d is defined more than once", Type), &Node);
    }
    auto* Part = Bo_ns::MemoCast<THWPartInfo>(Root->GetParts()->Add(InvalidIndex));
    if (Part == nullptr)
        return nullptr;
    Part->SetID(static_cast<uint32_t>(Type), 0);
    Part->SetTypeID(Type);
    Part->SetName(GetStringAttribute(Root, Node, u"name", u""));
    Part->SetDefaultLabel(GetStringAttribute(Root, Node, u"defaultlabel", u""));
    Part->SetClass(GetIntAttribute(Root, Node, u"class", HWAttrAbsent, u"UnitClassType"));
    if (Logged(LogImportDebug))
        VAQLog(LogImportDebug, u"HWInfo: Added Part %s (%s) TypeiD=%d", Part->GetName(),
               Root->GetLangString(Platform::Format(u"%d", Part->GetClass())), Type);
    return Part;
}

// One document of the set; counts its part elements once.
class TXMLImport::TXMLImportDocumentHWDB : public Bo_ns::TVAQXMLImportDocumentBase {
public:
    TVAQXMLImportDocumentBase* CreateDocument(const UnicodeString& Name) override {
        return Adopt(Name, new TXMLImportDocumentHWDB());
    }
    int32_t GetPartCount() {
        if (!FCounted && GetDocument() != nullptr) {
            FCounted = true;
            CountPartElements(GetDocument()->Root());
        }
        return FPartCount;
    }

private:
    void CountPartElements(const Platform::TXmlNode& Node) {
        // Iterative: a deep document must not exhaust the stack.
        std::vector<Platform::TXmlNode> Pending{Node};
        while (!Pending.empty()) {
            const Platform::TXmlNode Current = Pending.back();
            Pending.pop_back();
            for (const Platform::TXmlNode Child : Current.ChildNodes()) {
                if (Child.NodeType() != Platform::TXmlNodeType::Element)
                    continue;
                if (std::string_view(Child.NameUtf8()) == "part")
                    ++FPartCount;
                Pending.push_back(Child);
            }
        }
    }
    int32_t FPartCount = 0;
    bool FCounted = false;
};

TXMLImport::TXMLImport(const UnicodeString& Folder)
    : FFolder(Folder), FDocument(std::make_unique<TXMLImportDocumentHWDB>()) {
    if (FFolder.empty())
        FFolder = u"xml/";
    if (FFolder.back() != u'/' && FFolder.back() != u'\\')
        FFolder += u"/";
}

TXMLImport::~TXMLImport() = default;

void TXMLImport::ReportError(const UnicodeString& Text) {
    Report(Text, nullptr);
}

UnicodeString TXMLImport::GetBaseFolder() {
    return FFolder;
}

void TXMLImport::Report(const UnicodeString& Text, const Platform::TXmlNode* Node) {
    if (FDatabase != nullptr)
        FDatabase->ReportImportWarning(Text, Node);
}

int32_t TXMLImport::Import(IHWInfoRoot* DataSet) {
    FRoot = DataSet != nullptr ? Bo_ns::MemoCast<THWInfoRoot>(DataSet->GetHWInfo()) : nullptr;
    if (FRoot == nullptr) {
        VAQLog(LogImportError, u"ImportXML error: No valid data set");
        return hisInvalidSetPointer;
    }
    FDatabase = FRoot->GetHWInfoDB();
    UnicodeString Master = u"master.xml";
    if (FileExists(FFolder + u"master_test.xml"))
        Master = u"master_test.xml";
    const UnicodeString Path = Absolute(FFolder + Master);
    if (!FileExists(Path)) {
        // Named as the folder was given.
        const UnicodeString Text = Platform::Format(u"ImportXML error: File does not exist: %s%s", FFolder, Master);
        VAQLog(LogImportError, u"%s", Text);
        Report(Text, nullptr);
        return hisFileMissing;
    }
    // The readers in place when the import starts serve all of it.
    FPartReader = GetPartXMLReader();
    int32_t Documents = 0;
    const int32_t Preloaded = PreloadXML(Master, Documents);
    if (Preloaded != hisOk)
        return Preloaded;
    FDepth = 0;
    FIncludeStack.clear();
    const int32_t Result = ImportXMLFile(Master, nullptr);
    if (Result == hisOk) {
        AfterParsing();
        FRoot->DoCacheXMLClassDefs();
    }
    return Result;
}

int32_t TXMLImport::PreloadXML(const UnicodeString& FileName, int32_t& DocumentCount) {
    DocumentCount = 0;
    FDocument->Reset();
    FDocument->Init(FileName, nullptr, this);
    const int32_t State = FDocument->PreloadDocument();
    if (State != Bo_ns::TVAQXMLImportDocumentBase::xdsPreloaded) {
        if (State == Bo_ns::TVAQXMLImportDocumentBase::xdsIncludeWithoutValue)
            Report(Platform::Format(u"ImportXML error: Got NO value from <include> element in document(%s%s)", FFolder,
                                    FileName),
                   nullptr);
        else
            Report(Platform::Format(u"ImportXML error: Failed to preload document %s%s", FFolder, FileName), nullptr);
        return hisPreloadFailed;
    }
    DocumentCount = FDocument->CountDocuments();
    return hisOk;
}

int32_t TXMLImport::ImportXMLFile(const UnicodeString& FileName, IHWInfo* Context) {
    Platform::TXmlNode RootElement;
    if (FDocument->OpenDocument(FileName, RootElement) != Bo_ns::TVAQXMLImportDocumentBase::xdsLoaded)
        return hisOk;
    const UnicodeString Key = FileName.Trim().LowerCase();
    for (const UnicodeString& Open : FIncludeStack) {
        if (Open == Key) {
            Report(Platform::Format(u"XML Import error: include cycle: %s", FileName), nullptr);
            return hisXMLStructError;
        }
    }
    FIncludeStack.push_back(Key);
    // Messages of the readers name the document they come from.
    THWImportDocumentScope Document(FileName.Trim());
    int32_t State = hisOk;
    // The document node first: the file's top element is dispatched like any other.
    const Platform::TXmlNode DocumentNode = RootElement.Parent();
    ImportXMLNode(DocumentNode ? DocumentNode : RootElement, Context, IsPartOrBlock(Context), State);
    FIncludeStack.pop_back();
    return State;
}

int32_t TXMLImport::ImportXMLNode(const Platform::TXmlNode& Node, IHWInfo* Context, bool InPart, int32_t& State) {
    if (!Node || State != hisOk)
        return State;
    if (Context != nullptr && FRoot->GetRootInfo()->Version == 0) {
        State = hisVersionInfoRequired;
        return State;
    }
    if (FDepth >= MaxNestingDepth) {
        Report(Platform::Format(u"XML Import error: nesting deeper than %d levels at: %s", MaxNestingDepth,
                                UnicodeString::FromUtf8(Node.NameUtf8())),
               &Node);
        State = hisXMLStructError;
        return State;
    }
    struct TLevel {
        int32_t& Depth;
        explicit TLevel(int32_t& D) : Depth(D) { ++Depth; }
        ~TLevel() { --Depth; }
    } Level(FDepth);

    UnicodeString Spare;
    const UnicodeString& Keyword = KeywordOf(Node, Spare);
    VAQLog(LogImportDetail, u"READING NODE %s", Keyword);
    IHWInfo* ChildContext = Context;
    bool Skip = false;
    // The attributes that the readers look up while the element and its children are read are the
    // element's known ones; the others are named when the element is done.
    struct TUnknownAttributes {
        TXMLImport& Import;
        const Platform::TXmlNode& Node;
        TXMLAttributeUse Use;
        TUnknownAttributes(TXMLImport& I, const Platform::TXmlNode& N) : Import(I), Node(N), Use(N) {}
        ~TUnknownAttributes() {
            if (Use.Asked())
                for (const Platform::TXmlAttribute& Attribute : Use.Unread())
                    Import.Report(Platform::Format(u"XML Import warning: unknown attribute '%s' of <%s>",
                                                   Attribute.Name(), UnicodeString::FromUtf8(Node.NameUtf8())),
                                  &Node);
        }
    } Attributes(*this, Node);
    if (!Dispatch(Keyword, Node, ChildContext, InPart, State, Skip))
        return State;
    // An element whose reader stopped at a missing required attribute has been reported once.
    if (Skip || Attributes.Use.Stopped())
        return State;
    // The children share one context; whether it is a part or a block is asked once, when the
    // first child is read (most elements that make a record have none).
    enum : uint8_t { Unknown, No, Yes } ChildInPart = ChildContext == Context ? (InPart ? Yes : No) : Unknown;
    for (const Platform::TXmlNode Child : Node.ChildNodes()) {
        if (State != hisOk)
            break;
        const Platform::TXmlNodeType Type = Child.NodeType();
        if (Type != Platform::TXmlNodeType::Element && Type != Platform::TXmlNodeType::Document &&
            Type != Platform::TXmlNodeType::DocType)
            continue;
        if (ChildInPart == Unknown)
            ChildInPart = IsPartOrBlock(ChildContext) ? Yes : No;
        const int32_t Result = ImportXMLNode(Child, ChildContext, ChildInPart == Yes, State);
        if (Result != hisOk && Result != hisAlreadyImported)
            Report(Platform::Format(u"XML Import error %s at: %s\n", GetHWInfoStateName(Result),
                                    Child.StartTag(XMLShownChars)),
                   nullptr);
    }
    return State;
}

int32_t TXMLImport::ReadInfo(const Platform::TXmlNode& Node) {
    THWInfoRootInfo Info;
    Info.Version = static_cast<uint32_t>(GetIntAttribute(FRoot, Node, u"Version", HWAttrAbsent, u""));
    if (Info.Version == static_cast<uint32_t>(HWAttrAbsent) || Info.Version == static_cast<uint32_t>(HWAttrAny) ||
        Info.Version == 0) {
        Report(u"XML Import error: INFO requires a Version", &Node);
        return hisVersionInfoRequired;
    }
    Info.Timestamp = DosTimestampNow();
    Info.DataSource = hisXML;
    Info.Comment.SetText(Node.Text().Trim());
    // In the database's renumbering mode (a re-import) the version becomes the newest set's plus
    // one and the import goes on.
    const bool Known = FDatabase != nullptr && FDatabase->HasDataSet(Info.Version, &Info);
    FRoot->SetRootInfo(Info);
    if (Known)
        return hisAlreadyImported;
    if (FDatabase != nullptr)
        FDatabase->SelectDataSet(FRoot->GetID());
    return hisOk;
}

int32_t TXMLImport::ReadInclude(const Platform::TXmlNode& Node, IHWInfo* Context) {
    const UnicodeString FileName = Node.Text().Trim();
    const UnicodeString Group = Platform::Format(u"__TEMPORARY__XML_IMPORT_%u", static_cast<uint32_t>(FDepth));
    Bo_ns::IVAQPropertyManager* Manager = Context != nullptr ? Context->GetPropertyManagerIntf() : nullptr;
    if (Manager != nullptr) {
        const uint16_t Number = Manager->AddDynaPropGroup(Group, static_cast<uint16_t>(1003 + FDepth));
        for (Platform::TXmlAttribute Attribute = Node.FirstAttribute(); Attribute; Attribute = Attribute.Next()) {
            Bo_ns::TVAQPropertyInfoTypesEx Info =
                Bo_ns::PropHeld(Attribute.Name().UpperCase(),
                                Bo_ns::ttyp(&Bo_ns::ClassID_TBVarString2,
                                            Bo_ns::TVAQVarParam(Bo_ns::TVAQPropertyData(Attribute.Value()),
                                                                Bo_ns::TVAQPropertyData(int32_t{255}))));
            Manager->AddDynaProp(Info, Number, true);
        }
    }
    if (Logged(LogImportDebug))
        VAQLog(LogImportDebug, u"XML INCLUDE %s, Vars=%s", Node.Xml(),
               Manager != nullptr ? Manager->Dump() : UnicodeString(u"(none)"));
    const int32_t State = ImportXMLFile(FileName, Context);
    if (Manager != nullptr)
        Manager->DeleteDynaPropGroup(Group);
    if (State != hisOk)
        Report(Platform::Format(u"File import failed %s\n", FileName), nullptr);
    return State;
}

bool TXMLImport::Dispatch(const UnicodeString& Keyword, const Platform::TXmlNode& Node, IHWInfo*& Context,
                          const bool InPart, int32_t& State, bool& Skip) {
    // Ends the import with a structure error.
    const auto Fail = [&](std::u16string_view Text) {
        if (!Text.empty())
            Report(UnicodeString(Text), &Node);
        State = hisXMLStructError;
        return false;
    };
    // Hands a part or function-block element to the part readers.
    const auto ReadPartElement = [&](const UnicodeString& Name) {
        bool Handled = false;
        IHWInfo* Result = nullptr;
        if (FPartReader)
            Result = FPartReader(Context, Name, Node, Handled);
        if (!Handled) {
            Report(Platform::Format(u"XML Import warning: <%s> is not supported yet\n", Keyword), &Node);
            Skip = true;
            return true;
        }
        Context = Result;
        return true;
    };
    IHWInfo* const Current = Context;

    if (Keyword == u"INFO") {
        if (Current != nullptr)
            return Fail({});
        State = ReadInfo(Node);
        return State == hisOk;
    }
    if (Keyword == u"INCLUDE") {
        State = ReadInclude(Node, Current);
        Skip = true;
        return State == hisOk;
    }
    if (Keyword == u"PART") {
        Context = AddPartToRoot(FRoot, Node);
        return true;
    }
    if (Keyword == u"PARTINFO") {
        if (As<THWPartInfo>(Current) == nullptr)
            return Fail(u"<PARTINFO> is only valid in part definition");
        return true;
    }
    if (Keyword == u"DEFAULTMODE") {
        if (auto* Part = As<THWPartInfo>(Current)) {
            int32_t Mode = 0;
            if (!ParseXMLInteger(Node.Text().Trim(), Mode))
                Mode = 0;
            Part->SetDefaultMode(Mode);
        }
        return true;
    }
    struct TPartOnly {
        std::u16string_view Keyword;
        std::u16string_view Message;
    };
    static constexpr TPartOnly PartOnly[] = {
        {u"PARTMODE", u"<PARTMODE> is only valid in part definition"},
        {u"FUNCTIONBLOCK", u"<FUNCTIONBLOCK> is only valid in part definition"},
        {u"PATCH", u"<PATCH> is only valid in part definition"},
        {u"VIEW", u"<VIEW> is only valid in part definition"},
    };
    for (const TPartOnly& Entry : PartOnly) {
        if (Keyword == Entry.Keyword) {
            if (As<THWPartInfo>(Current) == nullptr)
                return Fail(Entry.Message);
            return ReadPartElement(Keyword);
        }
    }
    static constexpr TPartOnly PartOrBlock[] = {
        {u"SUBPART", u"<SUBPART> is only valid in <PART> or <FUNCTIONBLOCK>"},
        {u"RELATEDPART", u"<RELATEDPART> is only valid in <PART> or <FUNCTIONBLOCK>"},
        {u"COMPONENT", u"<COMPONENT> is only valid in <PART> or <FUNCTIONBLOCK>"},
    };
    for (const TPartOnly& Entry : PartOrBlock) {
        if (Keyword == Entry.Keyword) {
            if (!InPart)
                return Fail(Entry.Message);
            return ReadPartElement(Keyword);
        }
    }
    if (Keyword == u"DRAW") {
        auto* View = As<THWPartView>(Current);
        if (View == nullptr)
            return Fail(u"<DRAW> is only valid in <VIEW>");
        Context = View->ImportPaintCmd(Node);
        return true;
    }
    if (Keyword == u"RESOURCE") {
        const Platform::TXmlNode Parent = Node.Parent();
        const UnicodeString ParentName =
            Parent ? UnicodeString::FromUtf8(Parent.NameUtf8()).UpperCase() : UnicodeString();
        if (InPart)
            return ReadPartElement(ParentName == u"CONFLICTS" ? UnicodeString(u"RULE")
                                   : ParentName == u"DEFINES" ? UnicodeString(u"CONST")
                                                              : Keyword);
        if (auto* Interface = As<THWInterface>(Current)) {
            Context = Bo_ns::MemoCast<IHWInfo>(Interface->AddResource(Node));
            return true;
        }
        return Fail(u"<RESOURCE> is only valid in part definitions");
    }
    if (Keyword == u"AUTOCONNECT") {
        if (InPart) {
            IHWInfo* Keep = Context;
            const bool Result = ReadPartElement(Keyword);
            Context = Keep;
            return Result;
        }
        return true;
    }
    if (Keyword == u"STRINGLIST") {
        auto* Database = Bo_ns::MemoCast<IHWImportTarget>(FDatabase);
        Context = Database != nullptr ? Database->AddStringList(Node) : nullptr;
        return true;
    }
    if (Keyword == u"STRING") {
        auto* List = As<THWStringList>(Current);
        if (List == nullptr)
            return Fail(u"<STRING> is only valid in <STRINGLIST>");
        List->AddString(Node);
        return true;
    }
    if (Keyword == u"DEFINE") {
        if (Current != nullptr)
            return Fail({});
        Context = FRoot->AddDefine(Node);
        return true;
    }
    if (Keyword == u"CONFIG") {
        if (As<THWFctBlock>(Current) != nullptr)
            return true;
        if (As<THWPartInfo>(Current) == nullptr)
            return Fail(u"<CONFIG> is only valid in part definitions");
        return ReadPartElement(Keyword);
    }
    if (Keyword == u"KEY") {
        if (InPart)
            return ReadPartElement(Keyword);
        if (As<THWViewAssistant>(Current) != nullptr) {
            Context = THWAssistedKey::Add(Current, Node);
            return true;
        }
        return Fail(u"<KEY> is only valid in part definition or <VIEWASSISTANT>");
    }
    static constexpr TPartOnly BlockElements[] = {
        {u"INTERFACE", u"<INTERFACE> is only valid in part definitions"},
        {u"DISPLAY", u"<DISPLAY> is only valid in part definition"},
        {u"ENCODER", u"<ENCODER> is only valid in part definition"},
        {u"SIGNAL", u"<SIGNAL> is only valid in part definition"},
        {u"LOGIC", u"<LOGIC> is only valid in part definition"},
        {u"STATICROUTING", u"<STATICROUTING> is only valid in part definition"},
    };
    for (const TPartOnly& Entry : BlockElements) {
        if (Keyword == Entry.Keyword) {
            if (!InPart)
                return Fail(Entry.Message);
            return ReadPartElement(Keyword);
        }
    }
    if (Keyword == u"LINE") {
        auto* Display = As<THWDisplay>(Current);
        if (Display == nullptr)
            return Fail(u"<LINE> is only valid in <DISPLAY>");
        Context = Display->AddLine(Node);
        return true;
    }
    if (Keyword == u"CHANNEL") {
        auto* Signal = As<THWSignal>(Current);
        if (Signal == nullptr)
            return Fail(u"<CHANNEL> is only valid in <SIGNAL>");
        Context = Bo_ns::MemoCast<IHWInfo>(Signal->AddChannel(Node));
        return true;
    }
    if (Keyword == u"RELATION") {
        if (Current == nullptr) {
            FRoot->GetRelations()->AddRelation(Node);
            return true;
        }
        if (InPart) {
            IHWInfo* Keep = Context;
            const bool Result = ReadPartElement(Keyword);
            Context = Keep;
            return Result;
        }
        if (auto* View = As<THWPartView>(Current)) {
            View->AddKeyValue(Node);
            return true;
        }
        if (auto* Interface = As<THWInterface>(Current)) {
            Interface->AddKeyValue(Node);
            return true;
        }
        if (auto* Assistant = As<THWViewAssistant>(Current)) {
            Assistant->AddList(Node);
            return true;
        }
        return Fail(u"<RELATION> is only valid in part definition, view or XMLClass");
    }
    if (Keyword == u"CONFIGACTION") {
        if (Current != nullptr)
            return Fail(u"<CONFIGACTION> is only valid in <ROOT>");
        FRoot->GetConfCtrlActions()->AddAction(Node);
        return true;
    }
    if (Keyword == u"PROPERTY") {
        if (As<THWPartInfo>(Current) != nullptr) {
            IHWInfo* Keep = Context;
            const bool Result = ReadPartElement(Keyword);
            if (!Skip)
                Context = Keep;
            return Result;
        }
        if (auto* Group = As<TXMLPropertyGroup>(Current)) {
            Context = Group->AddXMLProperty(Node);
            return true;
        }
        return Fail(u"<PROPERTY> is only valid in part definition or XMLClass");
    }
    if (Keyword == u"XMLCLASS") {
        if (Current != nullptr)
            return Fail(u"<XMLClass> is only valid in <ROOT>");
        Context = FRoot->AddXMLClass(Node);
        return true;
    }
    if (Keyword == u"SUBBLOCK") {
        auto* Class = As<TXMLClass>(Current);
        if (Class == nullptr)
            return Fail(u"<SUBBLOCK> is only valid in <XMLCLASS>");
        Context = Class->AddXMLPropGroup(Node);
        return true;
    }
    if (Keyword == u"GUIFRAME") {
        auto* Class = As<TXMLClass>(Current);
        if (Class == nullptr)
            return Fail(u"<GUIFRAME> is only valid in XMLClass");
        Context = Class->AddXMLGUIFrame(Node);
        return true;
    }
    if (Keyword == u"EDITOR") {
        if (auto* Frame = As<TXMLGUIFrameDef>(Current)) {
            Context = Frame->AddXMLControl(Node, nullptr);
            return true;
        }
        if (auto* Control = As<TXMLGUIControlDef>(Current)) {
            IBlockObject* Container = Control->GetParent();
            IBlockObject* Owner = Container != nullptr ? Container->GetParent() : nullptr;
            auto* Frame = Owner != nullptr ? Bo_ns::MemoCast<TXMLGUIFrameDef>(Owner) : nullptr;
            Context = Frame != nullptr ? Frame->AddXMLControl(Node, Control) : nullptr;
            return true;
        }
        return Fail(u"<EDITOR> is only valid in <XMLCLASS> or <EDITOR>");
    }
    if (Keyword == u"MESSAGE") {
        if (Current == nullptr) {
            FRoot->AddChangeMessage(Node);
            return true;
        }
        if (InPart)
            return ReadPartElement(Keyword);
        return Fail(u"<MESSAGE> is only valid in <DATASET>, <PARTINFO> or <FCTBLOCK>");
    }
    if (Keyword == u"VIEWASSISTANT") {
        if (Current != nullptr)
            return Fail(u"<viewassistant> is only valid in <ROOT>");
        Context = THWViewAssistant::Add(FRoot, Node);
        return true;
    }
    if (Keyword == u"VIEWTEMPLATE") {
        if (Current != nullptr && As<THWViewAssistant>(Current) == nullptr)
            return Fail(u"<viewtemplate> is only valid in <viewassistant>");
        Context = Current != nullptr ? THWViewTemplate::Add(Current, Node) : nullptr;
        return true;
    }
    if (Keyword == u"VIEWELEMENT") {
        if (Current != nullptr && As<THWViewTemplate>(Current) == nullptr)
            return Fail(u"<viewelement> is only valid in <viewtemplate>");
        Context = Current != nullptr ? THWViewElem::Add(Current, Node) : nullptr;
        return true;
    }
    // No keyword: a property of the context, a transparent grouping name, or a warning.
    if (Current != nullptr) {
        Bo_ns::IVAQPropertyManager* Manager = Current->GetPropertyManagerIntf();
        if (Manager != nullptr && Manager->HasProperty(Keyword, true)) {
            Manager->SetPropData(Keyword, Bo_ns::TVAQPropertyData(Node.Text()));
            return true;
        }
    }
    if (!Keyword.empty() && TransparentNames.find(std::u16string_view(Keyword)) != std::u16string_view::npos)
        return true;
    UnicodeString ClassName = u"(none)";
    if (Current != nullptr && Current->GetBlockObjectIntf() != nullptr)
        ClassName = Current->GetBlockObjectIntf()->GetClassName();
    Report(Platform::Format(u"XML Import warning: invalid key word or no known property of class '%s': '%s'\n",
                            ClassName, Keyword),
           &Node);
    return true;
}

void TXMLImport::AfterParsing() {
    THWDBObjectVector* Parts = FRoot->GetParts();
    std::vector<THWPartInfo*> List;
    {
        TBAutoLock Lock(Parts->GetBlockObject(), 0, "TXMLImport::AfterParsing");
        for (auto It = Parts->GetCBegin(); It != Parts->GetCEnd(); ++It)
            if (auto* Part = Bo_ns::MemoCast<THWPartInfo>(*It))
                List.push_back(Part);
    }
    const THWPartFinisher Finisher = GetPartFinisher();
    for (THWPartInfo* Part : List)
        if (Finisher)
            Finisher(Part);
    if (!FReference.OutputFolder.empty()) {
        CompareWithReference(u"classdef", FRoot->GetXMLClasses()->GetBlockObject());
        CompareWithReference(u"Parts", Parts->GetBlockObject());
    }
    FRoot->GetConsts()->RebuildNamespaces();
}

void TXMLImport::CompareWithReference(const UnicodeString& Name, Bo_ns::IBlockObject* Container) {
    constexpr uint64_t MaxReferenceBytes = uint64_t{256} * 1024 * 1024;
    const auto Join = [](const UnicodeString& Folder, const UnicodeString& File) {
        std::string Path = Folder.ToUtf8();
        if (!Path.empty() && Path.back() != '/')
            Path += '/';
        return Path + File.ToUtf8();
    };
    Platform::TMemoryStream Stream;
    {
        // The write time is kept, so that the same data set writes the same text.
        TJSONFilter Filter(&Stream, bffKeepWriteTime, &HWInfoFileVersion);
        Filter.Write(u"TestData", Container);
    }
    const std::string Testing = Join(FReference.OutputFolder, Name + u"_testing.json");
    UnicodeString Error;
    const bool Saved = FReference.SaveTesting
                           ? FReference.SaveTesting(Testing, Stream.Memory(), static_cast<size_t>(Stream.Size()), Error)
                           : SaveHWFile(Testing, Stream.Memory(), static_cast<size_t>(Stream.Size()), Error);
    if (!Saved) {
        const UnicodeString Text =
            Platform::Format(u"ImportXML error: cannot write %s: %s", UnicodeString::FromUtf8(Testing), Error);
        VAQLog(LogImportError, u"%s", Text);
        Report(Text, nullptr);
        return;
    }
    const std::string Stable = Join(FReference.StableFolder.empty() ? FReference.OutputFolder : FReference.StableFolder,
                                    Name + u"_stable.json");
    std::vector<uint8_t> Old;
    const THWFileRead Read = ReadRegularFile(Stable, MaxReferenceBytes, Old, Error);
    if (Read == THWFileRead::Missing)
        return;
    std::printf("Starting %s comparisation\n", Name.ToUtf8().c_str());
    const bool Equal = Read == THWFileRead::OK && Old.size() == static_cast<size_t>(Stream.Size()) &&
                       std::equal(Old.begin(), Old.end(), static_cast<const uint8_t*>(Stream.Memory()));
    if (!Equal) {
        const UnicodeString Text =
            Platform::Format(u"ATTENTION: HWDB %s changed\n\nPlease compare %s vs %s before accepting!\n\nTo accept, "
                             u"press 'YES' and commit "
                             u"to RCS with sources",
                             Name, UnicodeString::FromUtf8(Stable), UnicodeString::FromUtf8(Testing));
        std::printf("%s\n", Text.ToUtf8().c_str());
        bool Accept = false;
        if (FReference.Prompt)
            Accept = FReference.Prompt(Text);
        else
            VAQLog(LogImportError, u"%s", Text);
        // The stable file is replaced in one step: a failed write leaves it as it was.
        if (Accept && !SaveHWFile(Stable, Stream.Memory(), static_cast<size_t>(Stream.Size()), Error))
            VAQLog(LogImportError, u"ImportXML error: cannot replace %s: %s", UnicodeString::FromUtf8(Stable), Error);
    }
    std::printf("Finished %s comparisation\n", Name.ToUtf8().c_str());
}

} // namespace Hwinfo_ns
