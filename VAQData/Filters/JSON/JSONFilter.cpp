// TJSONFilter: reads and writes a tree of block objects as one styled JSON text, one object per block and one member
// per value.
#include "VAQData/Filters/JSON/JSONFilter.h"

#include "Platform/Exception.h"
#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/BlockValue.h"
#include "VAQData/Core/VAQMemoryStream.h"
#include "VAQData/Filters/JSON/JSONDocument.h"
#include "VAQData/Filters/JSON/JSONWriter.h"
#include "VAQData/Filters/XML/TextForms.h"
#include "VAQUtil/VAQDbgHelp.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQTextCodes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace Bo_ns {

using namespace Vaqinfo_ns;

namespace {

// Sign-extends the low Bits bits.
int64_t Signed64(uint64_t V, int Bits) {
    if (Bits >= 64)
        return static_cast<int64_t>(V);
    const uint64_t Sign = uint64_t{1} << (Bits - 1);
    return static_cast<int64_t>((V ^ Sign) - Sign);
}

// A JSON number or truth value as an integer of Bits bits; false when it is none, has a fraction
// or does not fit.
bool JsonInteger(const TJSONDocument::TNode& V, int Bits, bool Signed, uint64_t& Out) {
    const int64_t Lowest = !Signed ? 0 : Bits >= 64 ? INT64_MIN : -(int64_t{1} << (Bits - 1));
    const uint64_t Highest = Signed       ? (uint64_t{1} << (Bits - 1)) - 1
                             : Bits >= 64 ? UINT64_MAX
                                          : (uint64_t{1} << Bits) - 1;
    const uint64_t Mask = Bits >= 64 ? UINT64_MAX : (uint64_t{1} << Bits) - 1;
    if (V.Type == TJSONType::True || V.Type == TJSONType::False) {
        Out = V.Type == TJSONType::True ? 1 : 0;
        return true;
    }
    if (V.Type != TJSONType::Number)
        return false;
    const char* First = V.Text.data();
    const char* Last = First + V.Text.size();
    if (V.Integral) {
        if (*First == '-') {
            int64_t I = 0;
            const auto [End, Error] = std::from_chars(First, Last, I);
            if (Error != std::errc() || End != Last || I < Lowest)
                return false;
            Out = static_cast<uint64_t>(I) & Mask;
            return true;
        }
        uint64_t U = 0;
        const auto [End, Error] = std::from_chars(First, Last, U);
        if (Error != std::errc() || End != Last || U > Highest)
            return false;
        Out = U;
        return true;
    }
    double D = 0;
    const auto [End, Error] = std::from_chars(First, Last, D);
    if (Error != std::errc() || End != Last || !std::isfinite(D) || std::trunc(D) != D ||
        D < static_cast<double>(Lowest) || D > static_cast<double>(Highest))
        return false;
    Out = D < 0 ? static_cast<uint64_t>(static_cast<int64_t>(D)) & Mask : static_cast<uint64_t>(D);
    return true;
}

std::string Quoted(std::string_view Text) {
    std::string Out;
    TJSONWriter::AppendQuoted(Out, Text);
    return Out;
}

} // namespace

// The members of one object in document order and which of them were consumed.
struct TJSONFilter::TMemberIndex : TTextChildList<uint32_t> {};

struct TJSONFilter::TShared {
    std::string Text;
    TJSONDocument Document;
    std::unordered_map<uint32_t, TMemberIndex> Index;
    TJSONWriter Writer;
};

TJSONFilter::TJSONFilter(Platform::TStream* Stream, uint32_t Flags, const TBlockFilterVersion* Version)
    : TTextFilterBase(Stream, Flags, Version, 7) {}

TJSONFilter::TJSONFilter(const UnicodeString& FileName, uint32_t Flags, const TBlockFilterVersion* Version)
    : TTextFilterBase(FileName, Flags, Version, 7) {}

TJSONFilter::TJSONFilter(TJSONFilter* Parent)
    : TTextFilterBase(Parent), FShared(Parent->FShared), FObject(Parent->FObject) {}

TJSONFilter::~TJSONFilter() = default;

// ---------------------------------------------------------------------------------------------
// Looking members up

TJSONFilter::TMemberIndex& TJSONFilter::IndexOf(uint32_t Object) {
    auto [It, Made] = FShared->Index.try_emplace(Object);
    const TJSONDocument& Doc = FShared->Document;
    if (Made && Doc[Object].Type == TJSONType::Object) {
        TMemberIndex& Index = It->second;
        Index.Items.reserve(Doc[Object].Count);
        Index.Nodes.reserve(Doc[Object].Count);
        for (uint32_t Child = Doc[Object].FirstChild; Child != TJSONDocument::None; Child = Doc[Child].NextSibling)
            Index.Add(Doc[Child].Name, Child);
    }
    return It->second;
}

uint32_t TJSONFilter::Lookup(std::string_view Name, bool CheckID, int16_t Missing, const char16_t* Details) {
    constexpr uint32_t None = TJSONDocument::None;
    const TJSONDocument& Doc = FShared->Document;
    if (FListMode && FListStarted) {
        if (FListNext != None) {
            const uint32_t Element = FListNext;
            FListNext = Doc[Element].NextSibling;
            return Element;
        }
        FListMode = false;
        FListStarted = false;
        SetResult(bfrListEnd, Details);
        return None;
    }
    if (FObject == None || Doc[FObject].Type != TJSONType::Object) {
        SetResult(bfrMissing, Details);
        return None;
    }
    TMemberIndex& Index = IndexOf(FObject);
    // A name that begins with a digit was written with "_" in front, as in XML, by earlier versions,
    // and an empty one as "_".
    std::string Earlier;
    if (Name.empty() || (Name[0] >= '0' && Name[0] <= '9'))
        Earlier = "_" + std::string(Name);
    size_t Taken = Index.Take(Name);
    if (Taken == TTextChildIndex::None && !Earlier.empty())
        Taken = Index.Take(Earlier);
    const uint32_t Found = Taken != TTextChildIndex::None ? Index.Nodes[Taken] : None;
    if (FListMode) {
        // The first element of a list: the member must be an array; a missing one is an empty list.
        FListStarted = true;
        FListNext = None;
        if (Found != None && Doc[Found].Type == TJSONType::Array) {
            FListNext = Doc[Found].FirstChild;
        } else if (Found != None && Doc[Found].Type != TJSONType::Null) {
            FListMode = false;
            FListStarted = false;
            Missed(CheckID, bfrMissing, Details);
            return None;
        }
        return Lookup(Name, CheckID, Missing, Details);
    }
    if (Found == None) {
        // Every member of that name was consumed: a name read again reads its first member again.
        size_t First = Index.First(Name);
        if (First == TTextChildIndex::None && !Earlier.empty())
            First = Index.First(Earlier);
        if (First != TTextChildIndex::None)
            return Index.Nodes[First];
        Missed(CheckID, Missing, Details);
    }
    return Found;
}

const TJSONDocument::TNode* TJSONFilter::ValueMember(const char16_t* Name) {
    const TextForms::TReducedName Reduced(Name, TextForms::TNameForm::JSON);
    const uint32_t Node = Lookup(Reduced.View(), false, bfrWrongType, Name);
    return Node != TJSONDocument::None ? &FShared->Document[Node] : nullptr;
}

TTextChildIndex* TJSONFilter::ChildIndex() {
    return FShared && FObject != TJSONDocument::None ? &IndexOf(FObject) : nullptr;
}

bool TJSONFilter::ChildBlockID(TTextChildIndex& Index, size_t Child, uint32_t& ID) {
    bool HaveID = false, HaveOption = false;
    uint32_t Option = 0;
    return BlockInfoOf(static_cast<TMemberIndex&>(Index).Nodes[Child], HaveID, ID, HaveOption, Option) && HaveID;
}

void TJSONFilter::WrongType(const char16_t* Name) {
    SetResult(bfrWrongType, Name);
}

bool TJSONFilter::BlockInfoOf(uint32_t Block, bool& HaveID, uint32_t& ID, bool& HaveOption, uint32_t& Option) const {
    HaveID = HaveOption = false;
    const TJSONDocument& Doc = FShared->Document;
    if (Block == TJSONDocument::None || Doc[Block].Type != TJSONType::Object)
        return false;
    const uint32_t Info = Doc.Find(Block, "BlockInfo");
    if (Info == TJSONDocument::None || Doc[Info].Type != TJSONType::Object)
        return false;
    uint64_t Bits = 0;
    if (const uint32_t V = Doc.Find(Info, "ID");
        V != TJSONDocument::None && Doc[V].Type == TJSONType::Number && JsonInteger(Doc[V], 32, false, Bits)) {
        HaveID = true;
        ID = static_cast<uint32_t>(Bits);
    }
    if (const uint32_t V = Doc.Find(Info, "BlockOption");
        V != TJSONDocument::None && Doc[V].Type == TJSONType::Number && JsonInteger(Doc[V], 32, false, Bits)) {
        HaveOption = true;
        Option = static_cast<uint32_t>(Bits);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Values

void TJSONFilter::Put(const char16_t* Name, std::string_view Json) {
    const TextForms::TReducedName Reduced(Name, TextForms::TNameForm::JSON);
    if (FListMode)
        FShared->Writer.Element(Reduced.View(), Json);
    else
        FShared->Writer.Member(Reduced.View(), Json);
}

int16_t TJSONFilter::Number(const char16_t* Name, void* Value, int Bits, bool Signed) {
    FValueName = Name;
    if (FState == bfsWriting) {
        const uint64_t V = TextForms::LoadBits(Value, Bits);
        Put(Name, Signed ? std::to_string(Signed64(V, Bits)) : std::to_string(V));
    } else if (FState == bfsReading) {
        if (const TJSONDocument::TNode* Member = ValueMember(Name)) {
            uint64_t Read = 0;
            if (JsonInteger(*Member, Bits, Signed, Read))
                TextForms::StoreBits(Value, Bits, Read);
            else
                WrongType(Name);
        }
    }
    FValueName = nullptr;
    return FResult;
}

int16_t TJSONFilter::HexString(const char16_t* Name, void* Value, int Bits, bool Signed) {
    FValueName = Name;
    if (FState == bfsWriting) {
        const uint64_t V = TextForms::LoadBits(Value, Bits);
        std::string Text = "\"";
        TextForms::AppendHex(Text, Signed ? static_cast<uint64_t>(Signed64(V, Bits)) : V, 16, true);
        Text += '"';
        Put(Name, Text);
    } else if (FState == bfsReading) {
        if (const TJSONDocument::TNode* Member = ValueMember(Name)) {
            uint64_t Read = 0;
            bool Ok = Member->Type == TJSONType::String &&
                      TextForms::ParseInteger(Member->Text, 64, Signed, Read) == TextForms::TNumberRead::Ok;
            if (Ok && Bits < 64) {
                // The 64-bit number must lie in the value's range.
                if (Signed) {
                    const int64_t S = static_cast<int64_t>(Read);
                    Ok = S >= -(int64_t{1} << (Bits - 1)) && S < (int64_t{1} << (Bits - 1));
                } else {
                    Ok = Read < (uint64_t{1} << Bits);
                }
            }
            if (Ok)
                TextForms::StoreBits(Value, Bits, Read);
            else
                WrongType(Name);
        }
    }
    FValueName = nullptr;
    return FResult;
}

int16_t TJSONFilter::DoIO(const char16_t* Name, double& Value) {
    FValueName = Name;
    if (FState == bfsWriting) {
        if (std::isnan(Value)) {
            Put(Name, "\"NaN\"");
        } else if (std::isinf(Value)) {
            Put(Name, Value < 0 ? "\"-Infinity\"" : "\"Infinity\"");
        } else {
            std::string Text = TextForms::DoubleText(Value);
            // A number without point or exponent would read back as an integer.
            if (Text.find_first_of(".e") == std::string::npos)
                Text += ".0";
            Put(Name, Text);
        }
    } else if (FState == bfsReading) {
        if (const TJSONDocument::TNode* Member = ValueMember(Name)) {
            double Read = 0;
            bool Ok = false;
            if (Member->Type == TJSONType::True || Member->Type == TJSONType::False) {
                Read = Member->Type == TJSONType::True ? 1 : 0;
                Ok = true;
            } else if (Member->Type == TJSONType::Number) {
                Ok = TextForms::ParseDouble(Member->Text, Read);
            } else if (Member->Type == TJSONType::String) {
                const std::string_view Text = Member->Text;
                Ok = (Text == "NaN" || Text == "Infinity" || Text == "-Infinity") && TextForms::ParseDouble(Text, Read);
            }
            if (Ok)
                Value = Read;
            else
                WrongType(Name);
        }
    }
    FValueName = nullptr;
    return FResult;
}

int16_t TJSONFilter::DoIO(const char16_t* Name, bool& Value) {
    FValueName = Name;
    if (FState == bfsWriting) {
        Put(Name, Value ? "true" : "false");
    } else if (FState == bfsReading) {
        if (const TJSONDocument::TNode* Member = ValueMember(Name)) {
            if (Member->Type == TJSONType::True || Member->Type == TJSONType::False)
                Value = Member->Type == TJSONType::True;
            else
                WrongType(Name);
        }
    }
    FValueName = nullptr;
    return FResult;
}

int16_t TJSONFilter::DoIO(const char16_t* Name, IBlockValue& Value, const void* Key) {
    if (Key != nullptr && FSerialized != nullptr && !FSerialized->Insert(Key))
        return FResult;
    FValueName = Name;
    if (FState == bfsWriting) {
        UnicodeString Text;
        Value.GetAsText(Text, true);
        std::string Utf8;
        if (!TextForms::Utf16ToUtf8Strict(Text, Utf8))
            SetResult(bfrFirstError, Platform::Format(u"%s: the text holds an unpaired surrogate", Name).c_str());
        else
            Put(Name, Quoted(Utf8));
    } else if (FState == bfsReading) {
        if (const TJSONDocument::TNode* Member = ValueMember(Name)) {
            UnicodeString Text;
            if (Member->Type == TJSONType::String && TextForms::Utf8ToUtf16Strict(Member->Text, Text))
                Value.SetAsText(Text);
            else
                WrongType(Name);
        }
    }
    FValueName = nullptr;
    return FResult;
}

int16_t TJSONFilter::DoIO(const char16_t* Name, Platform::TStream* Stream) {
    const UnicodeString SizeName = UnicodeString(Name != nullptr ? Name : u"") + u"Size";
    if (FState == bfsWriting) {
        uint32_t Size = Stream != nullptr ? static_cast<uint32_t>(Stream->Size()) : 0;
        Number(SizeName.c_str(), &Size, 32, false);
        FValueName = Name;
        Put(Name, Quoted(TextForms::StreamHexText(Stream).ToUtf8()));
    } else if (FState == bfsReading) {
        // The length is informative: the digits give the bytes.
        if (!FListMode) {
            Lookup(TextForms::ReducedName(SizeName.c_str(), TextForms::TNameForm::JSON), true, bfrWrongType, nullptr);
            FMissedWithCheck = false;
        }
        FValueName = Name;
        if (const TJSONDocument::TNode* Member = ValueMember(Name)) {
            const std::string_view Text = Member->Type == TJSONType::String ? Member->Text : std::string_view("-");
            if (!TextForms::ReadHexBytes(Text, Stream))
                WrongType(Name);
        }
    }
    FValueName = nullptr;
    return FResult;
}

// ---------------------------------------------------------------------------------------------
// Blocks

void TJSONFilter::BeginSubBlock(TBlockFilter*& SubFilter, const char16_t* Name, int32_t* ID, uint32_t* Option,
                                bool CheckID, int32_t, bool) {
    auto* Sub = NestedFilter<TJSONFilter>(SubFilter, Name);
    const TextForms::TReducedName ReducedName(Name, TextForms::TNameForm::JSON);
    const std::string_view Reduced = ReducedName.View();
    if (FState == bfsWriting) {
        TJSONWriter& Writer = FShared->Writer;
        if (FListMode)
            Writer.BeginElementObject(Reduced);
        else
            Writer.BeginObject(Reduced);
        Writer.BeginObject("BlockInfo");
        Writer.Member("ID", std::to_string(static_cast<uint32_t>(ID != nullptr ? *ID : 0)));
        Writer.Member("BlockOption", std::to_string(Option != nullptr ? *Option : 0));
        Writer.EndObject();
        return;
    }
    if (FState != bfsReading || FResult >= bfrFirstError)
        return;
    FMissedWithCheck = false;
    const uint32_t Block = Lookup(Reduced, CheckID, bfrMissing, Name);
    if (Block == TJSONDocument::None) {
        MissedBlock(Sub);
        return;
    }
    if (FShared->Document[Block].Type != TJSONType::Object) {
        SetResult(bfrWrongType, Name);
        return;
    }
    Sub->FObject = Block;
    // "BlockInfo" is consumed when it comes first, as written.
    TMemberIndex& Index = Sub->IndexOf(Block);
    if (!Index.Items.empty() && Index.Items[0].Name == "BlockInfo") {
        Index.Items[0].Consumed = true;
        Index.Next = 1;
    }
    BlockInfoOf(Block, Sub->FHaveID, Sub->FReadID, Sub->FHaveOption, Sub->FReadOption);
    Sub->FoundBlock(ID, Option);
}

int32_t TJSONFilter::EndSubBlock(TBlockFilter*& SubFilter, uint32_t Option) {
    if (SubFilter != nullptr && SubFilter != this && FState == bfsWriting)
        FShared->Writer.EndObject();
    return TTextFilterBase::EndSubBlock(SubFilter, Option);
}

// ---------------------------------------------------------------------------------------------
// Root operations

int16_t TJSONFilter::Read(const char16_t* RootName, IBlockObject* Root, bool SkipAfterLoading) {
    BeginRootIO(bfsReading, "TJSONFilter::Read");
    FShared = std::make_shared<TShared>();
    FObject = TJSONDocument::None;
    // The document's views point into the text: a memory stream's, or the copy the filter keeps.
    std::string_view Text;
    if (DocumentBytes(u"JSON", FShared->Text, Text)) {
        // Some editors save a byte-order mark in front of UTF-8; one is skipped, a second is an error.
        if (Text.starts_with("\xEF\xBB\xBF"))
            Text.remove_prefix(3);
        TJSONDocument& Doc = FShared->Document;
        bool Parsed = false;
        std::string Errors;
        try {
            Parsed = Doc.Parse(Text, 2 * TextForms::MaxBlockDepth + 100);
            Errors = Doc.Error();
        } catch (const std::exception& Error) {
            Errors = Error.what();
        }
        if (!Parsed) {
            const UnicodeString Message =
                Platform::Format(u"JSONFilter.Read parse error, streamlen(%u), err-msg(%S)",
                                 static_cast<unsigned>(Text.size()), UnicodeString::FromUtf8(Errors));
            VAQLog(VAQ_CAT_GENERAL | VAQ_LVL_ERROR, u"%s", Message);
            SetResult(bfrFirstError, Message.c_str());
        } else if (Doc[Doc.Root()].Type != TJSONType::Object) {
            SetResult(bfrFirstError, u"JSON document holds no object");
        } else {
            FObject = Doc.Root();
        }
    }
    if (FResult < bfrFirstError && FileHeaderFollows(RootName)) {
        const uint32_t Header = Lookup("FileHeader", true, bfrMissing, nullptr);
        FMissedWithCheck = false;
        if (Header == TJSONDocument::None || FShared->Document[Header].Type != TJSONType::Object) {
            SetResult(bfrFirstError, u"no file header");
        } else {
            const uint32_t Top = FObject;
            FObject = Header;
            DoIOFileHeader();
            FObject = Top;
        }
    }
    if (FResult < bfrFirstError)
        RootBlock(RootName, Root);
    const int16_t Result = EndRootRead(Root, SkipAfterLoading, "TJSONFilter::Read");
    FObject = TJSONDocument::None;
    FShared.reset();
    return Result;
}

int16_t TJSONFilter::Write(const char16_t* RootName, IBlockObject* Root) {
    BeginRootIO(bfsWriting, "TJSONFilter::Write");
    FShared = std::make_shared<TShared>();
    TJSONWriter& Writer = FShared->Writer;
    Writer.Begin();
    if (FileHeaderFollows(RootName)) {
        Writer.BeginObject("FileHeader");
        DoIOFileHeader();
        Writer.EndObject();
    }
    RootBlock(RootName, Root);
    const std::string& Text = Writer.Finish();
    if (TreeWritten()) {
        try {
            FStream->WriteBuffer(Text.data(), static_cast<int64_t>(Text.size()));
        } catch (const std::exception& Error) {
            NotWritten(u"JSON text", Error);
        }
    }
    CloseAfterIO();
    FShared.reset();
    return GetWorstMessage()->IOState;
}

} // namespace Bo_ns
