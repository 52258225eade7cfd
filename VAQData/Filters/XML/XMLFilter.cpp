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

} // namespace

// The element children of one element in document order and which of them were consumed.
struct TXMLFilter::TChildIndex : TTextChildList<TXmlNode> {};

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
                It->second.Add(Child.NameUtf8(), Child);
    }
    return It->second;
}

TXmlNode TXMLFilter::LookupReduced(std::string_view Name, bool CheckID, const char16_t* Details) {
    if (!FNode || !FDoc) {
        SetResult(bfrMissing, Details);
        return {};
    }
    TChildIndex& Index = OwnIndex();
    if (const size_t Taken = Index.Take(Name); Taken != TTextChildIndex::None)
        return Index.Nodes[Taken];
    if (FListMode) {
        FListMode = false;
        SetResult(bfrListEnd, Details);
        return {};
    }
    // Every child of that name was consumed: a name read again reads its first element again.
    if (const size_t First = Index.First(Name); First != TTextChildIndex::None)
        return Index.Nodes[First];
    Missed(CheckID, bfrMissing, Details);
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
    // A value is text: an element inside is no part of it, and no value is read.
    for (TXmlNode Child = Element.FirstChild(); Child; Child = Child.NextSibling()) {
        if (Child.NodeType() == Platform::TXmlNodeType::Element) {
            SetResult(bfrWrongType, Platform::Format(u"%s: the value holds the element <%s>", Name,
                                                     UnicodeString::FromUtf8(Child.NameUtf8()))
                                        .c_str());
            return false;
        }
    }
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

TTextChildIndex* TXMLFilter::ChildIndex() {
    return FNode && FDoc ? &OwnIndex() : nullptr;
}

bool TXMLFilter::ChildBlockID(TTextChildIndex& Index, size_t Child, uint32_t& ID) {
    return BlockInfoID(static_cast<TChildIndex&>(Index).Nodes[Child], ID);
}

void TXMLFilter::ReadBlockInfo(bool& HaveID, uint32_t& ID, bool& HaveOption, uint32_t& Option) {
    HaveID = HaveOption = false;
    TChildIndex& Index = OwnIndex();
    for (size_t I = 0; I < Index.Items.size(); ++I) {
        TTextChildIndex::TItem& Item = Index.Items[I];
        if (Item.Consumed || Item.Name != "BlockInfo")
            continue;
        Item.Consumed = true;
        Index.Next = I + 1;
        std::string Spare;
        uint64_t Bits = 0;
        for (TXmlNode Node = Index.Nodes[I].FirstChild(); Node; Node = Node.NextSibling()) {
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
        TextForms::AppendHex(Text, TextForms::LoadBits(Value, Bits), Bits / 4, false);
        AddAscii(Name, Text);
    } else if (FState == bfsReading) {
        std::string_view Text;
        if (ValueText(Name, Text)) {
            uint64_t Read = 0;
            if (TextForms::ParseInteger(Text, Bits, Signed, Read) == TextForms::TNumberRead::Ok)
                TextForms::StoreBits(Value, Bits, Read);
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
        FNode.AddChild(Wide(TextForms::ReducedName(Name))).SetText(TextForms::StreamHexText(Stream));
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
    auto* Sub = NestedFilter<TXMLFilter>(SubFilter, Name);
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
        MissedBlock(Sub);
        return;
    }
    Sub->FNode = Element;
    Sub->ReadBlockInfo(Sub->FHaveID, Sub->FReadID, Sub->FHaveOption, Sub->FReadOption);
    Sub->FoundBlock(ID, Option);
}

// ---------------------------------------------------------------------------------------------
// Root operations

int16_t TXMLFilter::Read(const char16_t* RootName, IBlockObject* Root, bool SkipAfterLoading) {
    BeginRootIO(bfsReading, "TXMLFilter::Read");
    FDoc = std::make_shared<TDocumentState>();
    FNode = TXmlNode();
    FOwnIndex = nullptr;
    std::string Bytes;
    std::string_view View;
    if (DocumentBytes(u"XML", Bytes, View)) {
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
    if (FResult < bfrFirstError && FileHeaderFollows(RootName)) {
        if (!FNode.FindChild(u"FileID"))
            SetResult(bfrFirstError, u"no file header");
        else
            DoIOFileHeader();
    }
    if (FResult < bfrFirstError)
        RootBlock(RootName, Root);
    return EndRootRead(Root, SkipAfterLoading, "TXMLFilter::Read");
}

int16_t TXMLFilter::Write(const char16_t* RootName, IBlockObject* Root) {
    BeginRootIO(bfsWriting, "TXMLFilter::Write");
    FDoc = std::make_shared<TDocumentState>();
    FNode = FDoc->Document.Root().AddChild(u"VAQ");
    if (FileHeaderFollows(RootName))
        DoIOFileHeader();
    RootBlock(RootName, Root);
    if (TreeWritten()) {
        try {
            FDoc->Document.SaveToStream(*FStream, Platform::TXmlEncoding::Utf16, u"    ");
        } catch (const std::exception& Error) {
            NotWritten(u"XML document", Error);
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
