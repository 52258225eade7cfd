// TVAQXMLImportDocumentBase: one XML file of an import set, with its include elements resolved into further documents
// of the set.
#include "VAQData/Filters/XML/XMLImportDocument.h"

#include "Platform/FileIO.h"
#include "Platform/Format.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace Bo_ns {

using namespace Vaqinfo_ns;

namespace {

constexpr uint32_t LogAdded = 0x104;
constexpr uint32_t LogLoadError = 0x2002;
constexpr uint32_t LogPreloadError = 0x103;
constexpr uint32_t LogIncludeError = 0x102;

bool EqualNoCase(std::string_view A, std::string_view B) {
    if (A.size() != B.size())
        return false;
    for (size_t I = 0; I < A.size(); ++I) {
        char X = A[I], Y = B[I];
        if (X >= 'A' && X <= 'Z')
            X = static_cast<char>(X - 'A' + 'a');
        if (Y >= 'A' && Y <= 'Z')
            Y = static_cast<char>(Y - 'A' + 'a');
        if (X != Y)
            return false;
    }
    return true;
}

std::string RealPath(const std::string& Path) {
    char Buffer[PATH_MAX];
    return ::realpath(Path.c_str(), Buffer) != nullptr ? std::string(Buffer) : std::string();
}

// This reader's text for a file that was refused or could not be read.
UnicodeString ImportReadErrorText(const Platform::TFileReadError& Error, int64_t Limit) {
    switch (Error.kind) {
    case Platform::TFileReadError::IsDirectory:
    case Platform::TFileReadError::NotRegular:
        return u"not a regular file";
    case Platform::TFileReadError::TooLarge:
        return Platform::Format(u"the file holds more than %lld bytes", static_cast<long long>(Limit));
    default:
        return UnicodeString::FromUtf8(Error.reason);
    }
}

// Visits the elements below the node in document order, without recursion: a deep document must not
// exhaust the stack.
template <class F>
void ForEachElement(const Platform::TXmlNode& Node, F&& Visit) {
    Platform::TXmlNode Current = Node.FirstChild();
    while (Current) {
        const bool Element = Current.NodeType() == Platform::TXmlNodeType::Element;
        if (Element)
            Visit(Current);
        if (Element && Current.FirstChild()) {
            Current = Current.FirstChild();
            continue;
        }
        while (Current && Current != Node && !Current.NextSibling())
            Current = Current.Parent();
        if (!Current || Current == Node)
            break;
        Current = Current.NextSibling();
    }
}

// The depth of the deepest element below the node (its children are at depth 1), counted without
// recursion and no further than Limit + 1.
int32_t ElementDepth(const Platform::TXmlNode& Node, int32_t Limit) {
    int32_t Deepest = 0;
    int32_t Depth = 0;
    Platform::TXmlNode Current = Node.FirstChild();
    while (Current) {
        if (Current.NodeType() == Platform::TXmlNodeType::Element) {
            Deepest = std::max(Deepest, Depth + 1);
            if (Deepest > Limit)
                return Deepest;
            if (Current.FirstChild()) {
                Current = Current.FirstChild();
                ++Depth;
                continue;
            }
        }
        while (Current && Current != Node && !Current.NextSibling()) {
            Current = Current.Parent();
            --Depth;
        }
        if (!Current || Current == Node)
            break;
        Current = Current.NextSibling();
    }
    return Deepest;
}

} // namespace

TVAQXMLImportDocumentBase::TVAQXMLImportDocumentBase() = default;

TVAQXMLImportDocumentBase::~TVAQXMLImportDocumentBase() {
    Reset();
}

TVAQXMLImportDocumentBase* TVAQXMLImportDocumentBase::Adopt(const UnicodeString& Name,
                                                            TVAQXMLImportDocumentBase* Document) {
    TVAQXMLImportDocumentBase* Root = FRoot != nullptr ? FRoot : this;
    if (!Root->RegisterDocument(Name, Document)) {
        delete Document;
        return Root->FindDocument(Name);
    }
    return Document;
}

TVAQXMLImportDocumentBase* TVAQXMLImportDocumentBase::CreateDocument(const UnicodeString& Name) {
    return Adopt(Name, new TVAQXMLImportDocumentBase());
}

void TVAQXMLImportDocumentBase::Unload() {
    FRootElement = Platform::TXmlNode();
    FDocument.reset();
    if (FState == xdsLoaded)
        FState = xdsInitialised;
}

void TVAQXMLImportDocumentBase::Init(const UnicodeString& Name, TVAQXMLImportDocumentBase* Parent,
                                     IVAQXMLImportDocBaseCB* Callback) {
    FName = Name;
    FCallback = Callback;
    if (Callback != nullptr)
        FFolder = Callback->GetBaseFolder();
    if (Parent != nullptr) {
        FRoot = Parent->FRoot != nullptr ? Parent->FRoot : Parent;
        ++FIncludedBy[Parent];
        if (FIncludes.count(Parent) == 0)
            ++Parent->FIncludes[this];
    } else {
        FRoot = this;
        FNames = std::make_unique<std::map<UnicodeString, TVAQXMLImportDocumentBase*>>();
        RegisterDocument(Name, this);
    }
    FState = xdsInitialised;
}

TVAQXMLImportDocumentBase* TVAQXMLImportDocumentBase::FindDocument(const UnicodeString& Name) {
    if (FRoot != nullptr && FRoot != this)
        return FRoot->FindDocument(Name);
    if (!FNames)
        return nullptr;
    const auto It = FNames->find(Name.LowerCase());
    return It != FNames->end() ? It->second : nullptr;
}

bool TVAQXMLImportDocumentBase::RegisterDocument(const UnicodeString& Name, TVAQXMLImportDocumentBase* Document) {
    if (FRoot != nullptr && FRoot != this)
        return FRoot->RegisterDocument(Name, Document);
    if (!FNames)
        FNames = std::make_unique<std::map<UnicodeString, TVAQXMLImportDocumentBase*>>();
    if (!FNames->emplace(Name.LowerCase(), Document).second)
        return false;
    VAQLog(LogAdded, u"ImportXML - added import document(%s)", Name);
    return true;
}

void TVAQXMLImportDocumentBase::Report(uint32_t LogCode, const UnicodeString& Text) {
    VAQLog(LogCode, u"%s", Text);
    if (FCallback != nullptr)
        FCallback->ReportError(Text);
}

bool TVAQXMLImportDocumentBase::ResolvePath(std::string& Path, UnicodeString& Shown, int& Opened) const {
    Opened = -1;
    UnicodeString Name = FName.Trim();
    UnicodeString Folder = FFolder;
    for (char16_t& C : Name)
        if (C == u'\\')
            C = u'/';
    for (char16_t& C : Folder)
        if (C == u'\\')
            C = u'/';
    if (!Folder.empty() && Folder.back() != u'/')
        Folder += u'/';
    Shown = Folder + Name;
    const std::string Relative = Name.ToUtf8();
    // Only names inside the folder: no absolute name, no drive, no step up.
    if (Relative.empty() || Relative[0] == '/' || (Relative.size() > 1 && Relative[1] == ':'))
        return false;
    for (size_t Start = 0; Start <= Relative.size();) {
        const size_t End = std::min(Relative.find('/', Start), Relative.size());
        if (Relative.compare(Start, End - Start, "..") == 0 && End - Start == 2)
            return false;
        Start = End + 1;
    }
    // The documents of a set share their folder: it is resolved once per set.
    const TVAQXMLImportDocumentBase* Root = FRoot != nullptr ? FRoot : this;
    const std::string FolderText = Folder.empty() ? std::string(".") : Folder.ToUtf8();
    if (Root->FResolvedFolderReal.empty() || Root->FResolvedFolder != FolderText) {
        Root->FResolvedFolderReal = RealPath(FolderText);
        Root->FResolvedFolder = FolderText;
    }
    const std::string FolderReal = Root->FResolvedFolderReal;
    if (FolderReal.empty())
        return false;
    std::string Candidate = FolderReal + "/" + Relative;
    struct stat Info {};
    // A file (no link) named directly in the resolved folder is its own real path. It is opened
    // without following a link and without waiting on a pipe; the reader refuses it when it is no
    // regular file, as it would after the look-up below.
    if (Relative.find('/') == std::string::npos) {
        const int Fd = ::open(Candidate.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
        if (Fd >= 0) {
            Opened = Fd;
            Path = Candidate;
            return true;
        }
    }
    if (::stat(Candidate.c_str(), &Info) != 0) {
        // The only file of that folder whose name matches without regard to case.
        const size_t Slash = Candidate.rfind('/');
        const std::string Dir = Candidate.substr(0, Slash);
        const std::string Leaf = Candidate.substr(Slash + 1);
        DIR* Listing = ::opendir(Dir.c_str());
        if (Listing == nullptr)
            return false;
        std::string Match;
        int Matches = 0;
        while (const dirent* Entry = ::readdir(Listing)) {
            if (EqualNoCase(Entry->d_name, Leaf)) {
                Match = Entry->d_name;
                ++Matches;
            }
        }
        ::closedir(Listing);
        if (Matches != 1)
            return false;
        Candidate = Dir + "/" + Match;
    }
    const std::string Real = RealPath(Candidate);
    if (Real.empty() || Real.compare(0, FolderReal.size() + 1, FolderReal + "/") != 0)
        return false;
    Path = Real;
    return true;
}

int32_t TVAQXMLImportDocumentBase::LoadDocument() {
    if (FState == xdsLoaded)
        return FState;
    if (FState != xdsInitialised)
        return FState;
    std::string Path;
    UnicodeString Shown;
    int Opened = -1;
    if (!ResolvePath(Path, Shown, Opened)) {
        FState = xdsNotFound;
        Report(LogLoadError, Platform::Format(u"ImportXML error: File not found: %s", Shown));
        return FState;
    }
    std::string Bytes;
    Platform::TFileReadError Failure;
    bool Read = false;
    if (Opened >= 0) {
        Read = Platform::ReadOpenRegularFile(Opened, MaxDocumentBytes, Bytes, Failure);
        ::close(Opened);
    } else {
        Read = Platform::ReadRegularFile(Path, MaxDocumentBytes, Bytes, Failure);
    }
    if (!Read) {
        FState = xdsLoadFailed;
        Report(LogLoadError, Platform::Format(u"ImportXML - failed to load file(%s), error(%s)", Shown,
                                              ImportReadErrorText(Failure, MaxDocumentBytes)));
        return FState;
    }
    auto Document = std::make_unique<Platform::TXmlDocument>();
    if (!Document->LoadFromMemory(Bytes)) {
        const Platform::TXmlParseError& Parse = Document->ParseError();
        FState = xdsLoadFailed;
        Report(LogLoadError,
               Platform::Format(u"ImportXML - failed to load file(%s), error(%s) err-code(0x%08X) line(%i) column(%i)\n"
                                u"err-source:\n%s",
                                Shown, Parse.Reason, static_cast<unsigned>(Parse.ErrorCode), Parse.Line, Parse.LinePos,
                                Parse.SrcText));
        return FState;
    }
    // Nesting is checked before anything walks the document.
    if (const int32_t Limit = MaxElementDepth(); ElementDepth(Document->Root(), Limit) > Limit) {
        FState = xdsLoadFailed;
        Report(LogLoadError,
               Platform::Format(u"ImportXML - failed to load file(%s), error(elements nested deeper than %d levels)",
                                Shown, Limit));
        return FState;
    }
    FDocument = std::move(Document);
    FRootElement = Platform::TXmlNode();
    FState = xdsLoaded;
    AfterLoad();
    return FState;
}

int32_t TVAQXMLImportDocumentBase::PreloadDocument() {
    return Preload(0);
}

int32_t TVAQXMLImportDocumentBase::Preload(int32_t Depth) {
    if (FPreloaded)
        return xdsPreloaded;
    if (Depth > MaxIncludeDepth) {
        Report(LogLoadError, Platform::Format(u"ImportXML error: includes nested deeper than %d levels at document(%s)",
                                              MaxIncludeDepth, FName));
        return xdsLoadFailed;
    }
    FIncludeCount = 0;
    const int32_t Loaded = LoadDocument();
    if (Loaded != xdsLoaded) {
        VAQLog(LogPreloadError, u"ImportXML error: Failed to preload document .\\xml\\%s", FName);
        return Loaded;
    }
    FPreloaded = true;
    std::vector<Platform::TXmlNode> Includes;
    ForEachElement(FDocument->Root(), [&](const Platform::TXmlNode& Element) {
        if (EqualNoCase(Element.NameUtf8(), "include"))
            Includes.push_back(Element);
    });
    TVAQXMLImportDocumentBase* Root = FRoot != nullptr ? FRoot : this;
    int32_t Result = xdsPreloaded;
    for (const Platform::TXmlNode& Include : Includes) {
        if (Result != xdsPreloaded)
            break;
        const Platform::TXmlNode First = Include.FirstChild();
        const UnicodeString Name = First ? First.Text().Trim() : UnicodeString();
        if (Name.empty()) {
            VAQLog(LogIncludeError, u"ImportXML error: Got NO value from <include> element in document(.\\xml\\%s)",
                   FName);
            Result = xdsIncludeWithoutValue;
            break;
        }
        TVAQXMLImportDocumentBase* Included = FindDocument(Name);
        if (Included == nullptr) {
            Included = Root->CreateDocument(Name);
            if (Included == nullptr) {
                Result = xdsLoadFailed;
                break;
            }
            if (Included->FState == xdsNew) {
                Included->Init(Name, this, Root->FCallback);
            } else {
                ++Included->FIncludedBy[this];
                if (Included->FIncludes.count(this) == 0)
                    ++FIncludes[Included];
            }
        }
        ++FIncludeCount;
        Result = Included->Preload(Depth + 1);
        if (Result == xdsPreloaded)
            FIncludeCount += Included->FIncludeCount;
    }
    return Result;
}

int32_t TVAQXMLImportDocumentBase::OpenDocument(const UnicodeString& Name, Platform::TXmlNode& RootElement) {
    RootElement = Platform::TXmlNode();
    TVAQXMLImportDocumentBase* Document = FindDocument(Name);
    if (Document == nullptr)
        return xdsNotFound;
    if (Document->FRoot == nullptr || Document->FName.empty())
        Document->Init(Name, this, nullptr);
    const int32_t Preloaded = Document->PreloadDocument();
    if (Preloaded != xdsPreloaded)
        return Preloaded;
    RootElement = Document->GetRootElement();
    if (!RootElement || !RootElement.FirstChild())
        return xdsLoadFailed;
    return Document->FState;
}

Platform::TXmlNode TVAQXMLImportDocumentBase::GetRootElement() {
    if (FState != xdsLoaded || !FDocument)
        return {};
    if (!FRootElement)
        FRootElement = FDocument->DocumentElement();
    return FRootElement;
}

int32_t TVAQXMLImportDocumentBase::CountDocuments() {
    if (FRoot == this && FNames)
        return static_cast<int32_t>(FNames->size());
    return 1 + CountIncludes();
}

int32_t TVAQXMLImportDocumentBase::CountIncludes() {
    std::set<TVAQXMLImportDocumentBase*> Seen;
    std::vector<TVAQXMLImportDocumentBase*> Open;
    for (const auto& [Document, Count] : FIncludes)
        Open.push_back(Document);
    while (!Open.empty()) {
        TVAQXMLImportDocumentBase* Document = Open.back();
        Open.pop_back();
        if (Document == this || !Seen.insert(Document).second)
            continue;
        for (const auto& [Next, Count] : Document->FIncludes)
            Open.push_back(Next);
    }
    return static_cast<int32_t>(Seen.size());
}

UnicodeString TVAQXMLImportDocumentBase::NodeXMLText(const Platform::TXmlNode& Node) {
    return Node.Xml();
}

void TVAQXMLImportDocumentBase::Reset() {
    if (FRoot == this && FNames) {
        // Taken out first: a document's own Reset must not reach back into the map.
        auto Names = std::move(FNames);
        for (const auto& [Name, Document] : *Names)
            if (Document != this)
                delete Document;
    }
    FNames.reset();
    FResolvedFolder.clear();
    FResolvedFolderReal.clear();
    Unload();
    FPreloaded = false;
    FIncludeCount = 0;
    FCallback = nullptr;
    FIncludedBy.clear();
    FIncludes.clear();
    FRoot = nullptr;
    FState = xdsNew;
}

} // namespace Bo_ns
