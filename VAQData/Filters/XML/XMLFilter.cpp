// TXMLFilter: reads and writes a tree of block objects as a UTF-16 XML document, one element per block and per value.
#include "VAQData/Filters/XML/XMLFilter.h"

#include "Platform/Exception.h"
#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/BlockValue.h"
#include "VAQData/Core/VAQMemoryStream.h"
#include "VAQData/Filters/XML/TextForms.h"
#include "VAQUtil/VAQDbgHelp.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQStringHelpers.h"
#include "VAQUtil/VAQTextCodes.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace Bo_ns {

using namespace Vaqinfo_ns;
using Platform::TXmlNode;

namespace {

UnicodeString Wide(std::string_view Ascii) {
    UnicodeString Text;
    Text.reserve(Ascii.size());
    for (char C : Ascii)
        Text += static_cast<char16_t>(static_cast<unsigned char>(C));
    return Text;
}

uint64_t LoadBits(const void* Value, int Bits) {
    switch (Bits) {
    case 8:
        return *static_cast<const uint8_t*>(Value);
    case 16:
        return *static_cast<const uint16_t*>(Value);
    case 32:
        return *static_cast<const uint32_t*>(Value);
    default:
        return *static_cast<const uint64_t*>(Value);
    }
}

void StoreBits(void* Value, int Bits, uint64_t V) {
    switch (Bits) {
    case 8:
        *static_cast<uint8_t*>(Value) = static_cast<uint8_t>(V);
        break;
    case 16:
        *static_cast<uint16_t*>(Value) = static_cast<uint16_t>(V);
        break;
    case 32:
        *static_cast<uint32_t*>(Value) = static_cast<uint32_t>(V);
        break;
    default:
        *static_cast<uint64_t*>(Value) = V;
        break;
    }
}

} // namespace

// The children of one element in document order and which of them were consumed.
struct TXMLFilter::TChildIndex {
    struct TItem {
        const char* Name;
        TXmlNode Node;
        bool Consumed;
    };
    std::vector<TItem> Items;
    size_t Next = 0; // the item after the last consumed one
};

struct TXMLFilter::TDocumentState {
    Platform::TXmlDocument Document;
    std::unordered_map<const void*, TChildIndex> Index;
    std::string Spare;
};

TXMLFilter::TXMLFilter(Platform::TStream* Stream, uint32_t Flags, const TBlockFilterVersion* Version)
    : TTextFilterBase(Stream, Flags, Version, 6) {}

TXMLFilter::TXMLFilter(const UnicodeString& FileName, uint32_t Flags, const TBlockFilterVersion* Version)
    : TTextFilterBase(FileName, Flags, Version, 6) {}

TXMLFilter::TXMLFilter(TXMLFilter* Parent)
    : TTextFilterBase(Parent), FDoc(Parent->FDoc), FNode(Parent->FNode), FLenient(Parent->FLenient) {}

TXMLFilter::~TXMLFilter() = default;

// ---------------------------------------------------------------------------------------------
// Looking children up

TXMLFilter::TChildIndex& TXMLFilter::IndexOf(const TXmlNode& Node) {
    auto [It, Made] = FDoc->Index.try_emplace(Node.Key());
    if (Made) {
        for (TXmlNode Child = Node.FirstChild(); Child; Child = Child.NextSibling())
            if (Child.NodeType() == Platform::TXmlNodeType::Element)
                It->second.Items.push_back({Child.NameUtf8(), Child, false});
    }
    return It->second;
}

TXmlNode TXMLFilter::LookupReduced(std::string_view Name, bool CheckID, const char16_t* Details) {
    if (!FNode || !FDoc) {
        SetResult(bfrMissing, Details);
        return {};
    }
    TChildIndex& Index = OwnIndex();
    const size_t Count = Index.Items.size();
    auto Matches = [&](const TChildIndex::TItem& Item) {
        return std::strncmp(Item.Name, Name.data(), Name.size()) == 0 && Item.Name[Name.size()] == 0;
    };
    for (size_t Pass = 0; Pass < 2; ++Pass) {
        const size_t From = Pass == 0 ? Index.Next : 0;
        const size_t To = Pass == 0 ? Count : Index.Next;
        for (size_t I = From; I < To; ++I) {
            TChildIndex::TItem& Item = Index.Items[I];
            if (!Item.Consumed && Matches(Item)) {
                Item.Consumed = true;
                Index.Next = I + 1;
                return Item.Node;
            }
        }
    }
    if (FListMode) {
        FListMode = false;
        SetResult(bfrListEnd, Details);
        return {};
    }
    // Every child of that name was consumed: a name read again reads its first element again.
    for (TChildIndex::TItem& Item : Index.Items)
        if (Matches(Item))
            return Item.Node;
    if (CheckID)
        FMissedWithCheck = true;
    else
        SetResult(bfrMissing, Details);
    return {};
}

TXmlNode TXMLFilter::Lookup(const char16_t* Name, bool CheckID) {
    const TextForms::TReducedName Reduced(Name);
    return LookupReduced(Reduced.View(), CheckID, Name);
}

bool TXMLFilter::ValueText(const char16_t* Name, std::string_view& Text) {
    const TXmlNode Element = Lookup(Name, false);
    if (!Element)
        return false;
    Text = Element.TextUtf8(FDoc->Spare);
    return true;
}

bool TXMLFilter::BlockInfoID(const TXmlNode& Element, uint32_t& ID) {
    const TXmlNode Info = Element.FindChild(u"BlockInfo");
    if (!Info)
        return false;
    const TXmlNode IDNode = Info.FindChild(u"ID");
    if (!IDNode)
        return false;
    std::string Spare;
    uint64_t Bits = 0;
    if (TextForms::ParseInteger(IDNode.TextUtf8(Spare), 32, false, Bits) != TextForms::TNumberRead::Ok)
        return false;
    ID = static_cast<uint32_t>(Bits);
    return true;
}

TXMLFilter::TChildIndex& TXMLFilter::OwnIndex() {
    if (FOwnIndex == nullptr)
        FOwnIndex = &IndexOf(FNode);
    return *FOwnIndex;
}

void TXMLFilter::ReadBlockInfo(bool& HaveID, uint32_t& ID, bool& HaveOption, uint32_t& Option) {
    HaveID = HaveOption = false;
    TChildIndex& Index = OwnIndex();
    for (size_t I = 0; I < Index.Items.size(); ++I) {
        TChildIndex::TItem& Item = Index.Items[I];
        if (Item.Consumed || std::strcmp(Item.Name, "BlockInfo") != 0)
            continue;
        Item.Consumed = true;
        Index.Next = I + 1;
        std::string Spare;
        uint64_t Bits = 0;
        for (TXmlNode Node = Item.Node.FirstChild(); Node; Node = Node.NextSibling()) {
            const char* Name = Node.NameUtf8();
            const bool IsID = std::strcmp(Name, "ID") == 0;
            if (!IsID && std::strcmp(Name, "BlockOption") != 0)
                continue;
            if ((IsID ? HaveID : HaveOption) ||
                TextForms::ParseInteger(Node.TextUtf8(Spare), 32, false, Bits) != TextForms::TNumberRead::Ok)
                continue;
            (IsID ? HaveID : HaveOption) = true;
            (IsID ? ID : Option) = static_cast<uint32_t>(Bits);
        }
        return;
    }
}

// ---------------------------------------------------------------------------------------------
// Values

void TXMLFilter::AddAscii(const char16_t* Name, std::string_view Text) {
    TXmlNode Element = FNode.AddChild(Wide(TextForms::ReducedName(Name)));
    if (!Text.empty())
        Element.SetText(Wide(Text));
}

void TXMLFilter::WriteString(const char16_t* Name, const UnicodeString& Text) {
    std::u16string Clean;
    if (TextForms::HasNonXmlChar(Text)) {
        if (!FLenient) {
            SetResult(bfrFirstError,
                      Platform::Format(u"%s: the text holds a character that XML cannot carry", Name).c_str());
            return;
        }
        std::u16string Replaced = Text;
        TextForms::ReplaceNonXmlChars(Replaced);
        Clean = Vaqutil_ns::ReplaceInvalidXmlChar(Replaced);
    } else {
        Clean = Vaqutil_ns::ReplaceInvalidXmlChar(Text);
    }
    try {
        TXmlNode Element = FNode.AddChild(Wide(TextForms::ReducedName(Name)));
        if (!Clean.empty())
            Element.SetText(Clean);
    } catch (const std::exception& Error) {
        const UnicodeString Message = UnicodeString::FromUtf8(Error.what());
        VAQLog(VAQ_CAT_GENERAL | VAQ_LVL_ERROR, u"%s - %s", u"TXMLFilter::WriteString", Message);
        SetResult(bfrFirstError, Platform::Format(u"%s: %s", Name, Message).c_str());
    }
}

int16_t TXMLFilter::Integer(const char16_t* Name, void* Value, int Bits, bool Signed) {
    FValueName = Name;
    if (FState == bfsWriting) {
        std::string Text;
        TextForms::AppendHex(Text, LoadBits(Value, Bits), Bits / 4, false);
        AddAscii(Name, Text);
    } else if (FState == bfsReading) {
        std::string_view Text;
        if (ValueText(Name, Text)) {
            uint64_t Read = 0;
            if (TextForms::ParseInteger(Text, Bits, Signed, Read) == TextForms::TNumberRead::Ok)
                StoreBits(Value, Bits, Read);
            else
                SetResult(bfrWrongType, Platform::Format(u"%s: \"%s\"", Name, UnicodeString::FromUtf8(Text)).c_str());
        }
    }
    FValueName = nullptr;
    return FResult;
}

int16_t TXMLFilter::DoIO(const char16_t* Name, double& Value) {
    FValueName = Name;
    if (FState == bfsWriting) {
        AddAscii(Name, TextForms::DoubleText(Value));
    } else if (FState == bfsReading) {
        std::string_view Text;
        if (ValueText(Name, Text) && !TextForms::ParseDouble(Text, Value))
            SetResult(bfrWrongType, Platform::Format(u"%s: \"%s\"", Name, UnicodeString::FromUtf8(Text)).c_str());
    }
    FValueName = nullptr;
    return FResult;
}

int16_t TXMLFilter::DoIO(const char16_t* Name, bool& Value) {
    FValueName = Name;
    if (FState == bfsWriting) {
        AddAscii(Name, Value ? "true" : "false");
    } else if (FState == bfsReading) {
        std::string_view Text;
        if (ValueText(Name, Text))
            Value = Text == "true";
    }
    FValueName = nullptr;
    return FResult;
}

int16_t TXMLFilter::DoIO(const char16_t* Name, IBlockValue& Value, const void* Key) {
    if (Key != nullptr && FSerialized != nullptr && !FSerialized->Insert(Key))
        return FResult;
    FValueName = Name;
    if (FState == bfsWriting) {
        UnicodeString Text;
        Value.GetAsText(Text, true);
        WriteString(Name, Text);
    } else if (FState == bfsReading) {
        std::string_view Text;
        if (ValueText(Name, Text)) {
            UnicodeString Wide16;
            if (TextForms::Utf8ToUtf16Strict(Text, Wide16))
                Value.SetAsText(Wide16);
            else
                SetResult(bfrWrongType, Name);
        }
    }
    FValueName = nullptr;
    return FResult;
}

int16_t TXMLFilter::DoIO(const char16_t* Name, Platform::TStream* Stream) {
    const UnicodeString SizeName = UnicodeString(Name != nullptr ? Name : u"") + u"Size";
    if (FState == bfsWriting) {
        uint32_t Size = Stream != nullptr ? static_cast<uint32_t>(Stream->Size()) : 0;
        Integer(SizeName.c_str(), &Size, 32, false);
        FValueName = Name;
        UnicodeString Text;
        if (Stream != nullptr && Stream->Size() > 0) {
            const int64_t Position = Stream->Position();
            Stream->SetPosition(0);
            Vaqutil_ns::StreamToHexText(*Stream, Text, Stream->Size());
            Stream->SetPosition(Position);
        }
        FNode.AddChild(Wide(TextForms::ReducedName(Name))).SetText(Text);
    } else if (FState == bfsReading) {
        // The length is informative: the digits give the bytes.
        LookupReduced(TextForms::ReducedName(SizeName.c_str()), true, nullptr);
        FMissedWithCheck = false;
        FValueName = Name;
        std::string_view Text;
        if (ValueText(Name, Text)) {
            if (!TextForms::ReadHexBytes(Text, Stream))
                SetResult(bfrWrongType, Platform::Format(u"%s: no hexadecimal byte text", Name).c_str());
        }
    }
    FValueName = nullptr;
    return FResult;
}

// ---------------------------------------------------------------------------------------------
// Blocks

void TXMLFilter::BeginSubBlock(TBlockFilter*& SubFilter, const char16_t* Name, int32_t* ID, uint32_t* Option,
                               bool CheckID, int32_t, bool) {
    auto* Sub = new TXMLFilter(this);
    SubFilter = Sub;
    Sub->FBlockName = Name != nullptr ? Name : u"";
    const uint32_t BlockOption = Option != nullptr ? *Option : 0;
    const bool Headerless = (BlockOption & 0x1) != 0;
    if (FState == bfsWriting) {
        if (!Headerless && FResult < bfrFirstError) {
            Sub->FNode = FNode.AddChild(Wide(TextForms::ReducedName(Name)));
            TXmlNode Info = Sub->FNode.AddChild(u"BlockInfo");
            std::string Text;
            TextForms::AppendHex(Text, static_cast<uint32_t>(ID != nullptr ? *ID : 0), 8, false);
            Info.AddChild(u"ID").SetText(Wide(Text));
            Text.clear();
            TextForms::AppendHex(Text, BlockOption, 8, false);
            Info.AddChild(u"BlockOption").SetText(Wide(Text));
        }
        return;
    }
    if (FState != bfsReading || FResult >= bfrFirstError)
        return;
    if (Headerless) {
        Sub->FFound = true;
        return;
    }
    FMissedWithCheck = false;
    const TXmlNode Element = Lookup(Name, CheckID);
    if (!Element) {
        if (FMissedWithCheck)
            Sub->FResult = bfrOtherID;
        FMissedWithCheck = false;
        return;
    }
    Sub->FNode = Element;
    Sub->FFound = true;
    Sub->ReadBlockInfo(Sub->FHaveID, Sub->FReadID, Sub->FHaveOption, Sub->FReadOption);
    if (Sub->FHaveID && ID != nullptr)
        *ID = static_cast<int32_t>(Sub->FReadID);
    if (Sub->FHaveOption && Option != nullptr)
        *Option = Sub->FReadOption;
}

int32_t TXMLFilter::EndSubBlock(TBlockFilter*& SubFilter, uint32_t) {
    auto* Sub = static_cast<TXMLFilter*>(SubFilter);
    if (Sub == nullptr)
        return -1;
    if (Sub != this)
        EndNestedFilter(Sub);
    SubFilter = nullptr;
    Progress();
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Look-ahead

int32_t TXMLFilter::PeekNextBlockID() {
    if (FState != bfsReading || !FNode || !FDoc)
        return 0;
    TChildIndex& Index = OwnIndex();
    uint32_t ID = 0;
    if (Index.Next < Index.Items.size() && BlockInfoID(Index.Items[Index.Next].Node, ID))
        return static_cast<int32_t>(ID);
    return 0;
}

void TXMLFilter::SkipBlock(int32_t ID, bool) {
    if (FState != bfsReading || !FNode || !FDoc)
        return;
    TChildIndex& Index = OwnIndex();
    if (Index.Next >= Index.Items.size())
        return;
    if (ID == 0 || PeekNextBlockID() == ID) {
        Index.Items[Index.Next].Consumed = true;
        ++Index.Next;
    }
}

bool TXMLFilter::SeekToChildID(int32_t ID) {
    if (ID == 0)
        return true;
    if (FState != bfsReading || !FNode || !FDoc)
        return false;
    TChildIndex& Index = OwnIndex();
    for (size_t I = Index.Next; I < Index.Items.size(); ++I) {
        uint32_t Found = 0;
        if (!Index.Items[I].Consumed && BlockInfoID(Index.Items[I].Node, Found) && Found == static_cast<uint32_t>(ID)) {
            Index.Next = I;
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Root operations

int16_t TXMLFilter::Read(const char16_t* RootName, IBlockObject* Root, bool SkipAfterLoading) {
    FState = bfsReading;
    if (FFirstIO) {
        OpenForIO();
        FResult = bfrOK;
        if ((FFlags & bffContinued) != 0)
            FFirstIO = false;
    }
    if (FStream == nullptr)
        throw Platform::Exception(u"TXMLFilter::Read: no stream");
    FDoc = std::make_shared<TDocumentState>();
    FNode = TXmlNode();
    FOwnIndex = nullptr;
    const int64_t Start = FStream->Position();
    const int64_t Length = FStream->Size() - Start;
    if (Length > TextForms::MaxDocumentBytes) {
        SetResult(bfrFirstError,
                  Platform::Format(u"XML document too large: %lld bytes", static_cast<long long>(Length)).c_str());
    } else {
        // A memory stream is parsed in place.
        std::string Bytes;
        std::string_view View;
        if (auto* Memory = dynamic_cast<Platform::TMemoryStream*>(FStream); Memory != nullptr && Length > 0) {
            View = std::string_view(static_cast<const char*>(Memory->Memory()) + Start, static_cast<size_t>(Length));
            FStream->SetPosition(Start + Length);
        } else if (auto* Own = dynamic_cast<TVAQMemoryStream*>(FStream); Own != nullptr && Length > 0) {
            View = std::string_view(static_cast<const char*>(Own->Memory()) + Start, static_cast<size_t>(Length));
            FStream->SetPosition(Start + Length);
        } else if (Length > 0) {
            Bytes.resize(static_cast<size_t>(Length));
            FStream->ReadBuffer(Bytes.data(), Length);
            View = Bytes;
        }
        FDoc->Document.SetKeepSpaceOnlyText(true);
        if (!FDoc->Document.LoadFromMemory(View)) {
            const Platform::TXmlParseError& Error = FDoc->Document.ParseError();
            SetResult(bfrFirstError, Platform::Format(u"XML parse error: %s line(%d) column(%d)", Error.Reason,
                                                      Error.Line, Error.LinePos)
                                         .c_str());
        } else {
            FNode = FDoc->Document.DocumentElement();
            FOwnIndex = nullptr;
        }
    }
    if (FResult < bfrFirstError && (FFlags & bffNoStreamHeader) == 0) {
        GetFileID()->SetText(RootName != nullptr ? RootName : u"");
        if (!FNode.FindChild(u"FileID"))
            SetResult(bfrFirstError, u"no file header");
        else
            DoIOFileHeader();
    }
    if (FResult < bfrFirstError) {
        IBlockObject* Object = Root;
        DoIONamedBO(RootName, Object, 0);
    }
    CloseAfterIO();
    const int16_t Result = GetWorstMessage()->IOState;
    if (!SkipAfterLoading && Result < bfrFirstError && Root != nullptr) {
        TVAQExceptionStruct Guard(__FILE__, "TXMLFilter::Read", __LINE__, "BO->DoAfterLoading(this)");
        Guard.Call([&] { Root->DoAfterLoading(this); });
    }
    return Result;
}

int16_t TXMLFilter::Write(const char16_t* RootName, IBlockObject* Root) {
    FState = bfsWriting;
    if (FFirstIO) {
        OpenForIO();
        FResult = bfrOK;
        if ((FFlags & bffContinued) != 0)
            FFirstIO = false;
    }
    if (FStream == nullptr)
        throw Platform::Exception(u"TXMLFilter::Write: no stream");
    FDoc = std::make_shared<TDocumentState>();
    FNode = FDoc->Document.Root().AddChild(u"VAQ");
    if ((FFlags & bffNoStreamHeader) == 0) {
        GetFileID()->SetText(RootName != nullptr ? RootName : u"");
        DoIOFileHeader();
    }
    IBlockObject* Object = Root;
    DoIONamedBO(RootName, Object, 0);
    if (FResult < bfrFirstError && GetWorstMessage()->IOState < bfrFirstError) {
        try {
            FDoc->Document.SaveToStream(*FStream, Platform::TXmlEncoding::Utf16, u"    ");
        } catch (const std::exception& Error) {
            SetResult(bfrFirstError,
                      Platform::Format(u"XML document not written: %s", UnicodeString::FromUtf8(Error.what())).c_str());
        }
    }
    CloseAfterIO();
    FDoc.reset();
    FNode = TXmlNode();
    return GetWorstMessage()->IOState;
}

// ---------------------------------------------------------------------------------------------
// Debug documents

int16_t WriteDebugXML(IBlockObject* Object, Platform::TStream& Stream, uint32_t Flags, TBlockFilterVersion* Version) {
    TXMLFilter Filter(&Stream, Flags, Version);
    Filter.SetLenientText(true);
    return Filter.Write(u"DebugObject", Object);
}

UnicodeString DebugXMLText(IBlockObject* Object, TBlockFilterVersion* Version) {
    Platform::TMemoryStream Stream;
    WriteDebugXML(Object, Stream, bffNoStreamHeader, Version);
    const auto* Bytes = static_cast<const uint8_t*>(Stream.Memory());
    const size_t Size = static_cast<size_t>(Stream.Size());
    UnicodeString Text;
    Text.reserve(Size / 2);
    // Behind the 2-byte byte-order mark: UTF-16 little-endian code units.
    for (size_t Index = 2; Index + 1 < Size; Index += 2)
        Text += static_cast<char16_t>(Bytes[Index] | (Bytes[Index + 1] << 8));
    return Text;
}

} // namespace Bo_ns
