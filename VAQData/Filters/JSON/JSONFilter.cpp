// TJSONFilter: reads and writes a tree of block objects as one styled JSON text, one object per block and one member per value.
#include "VAQData/Filters/JSON/JSONFilter.h"

#include "Platform/Exception.h"
#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "VAQData/BlockContainerIntf.h"
#include "VAQData/BlockObject.h"
#include "VAQData/BlockValue.h"
#include "VAQData/Filters/JSON/JSONWriter.h"
#include "VAQData/Filters/XML/TextForms.h"
#include "VAQUtil/VAQDbgHelp.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQTextCodes.h"

#include <json/json.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace Bo_ns {

using namespace Vaqinfo_ns;

namespace {

constexpr uint16_t BlockFlagKeepID = 0x40;

uint64_t LoadBits(const void* Value, int Bits) {
    switch (Bits) {
    case 8: return *static_cast<const uint8_t*>(Value);
    case 16: return *static_cast<const uint16_t*>(Value);
    case 32: return *static_cast<const uint32_t*>(Value);
    default: return *static_cast<const uint64_t*>(Value);
    }
}

void StoreBits(void* Value, int Bits, uint64_t V) {
    switch (Bits) {
    case 8: *static_cast<uint8_t*>(Value) = static_cast<uint8_t>(V); break;
    case 16: *static_cast<uint16_t*>(Value) = static_cast<uint16_t>(V); break;
    case 32: *static_cast<uint32_t*>(Value) = static_cast<uint32_t>(V); break;
    default: *static_cast<uint64_t*>(Value) = V; break;
    }
}

// Sign-extends the low Bits bits.
int64_t Signed64(uint64_t V, int Bits) {
    if (Bits >= 64)
        return static_cast<int64_t>(V);
    const uint64_t Sign = uint64_t{1} << (Bits - 1);
    return static_cast<int64_t>((V ^ Sign) - Sign);
}

// A JSON number, truth value or integral real as an integer of Bits bits; false when it is none
// or does not fit.
bool JsonInteger(const Json::Value& V, int Bits, bool Signed, uint64_t& Out) {
    const int64_t Lowest = !Signed ? 0 : Bits >= 64 ? INT64_MIN : -(int64_t{1} << (Bits - 1));
    const uint64_t Highest = Signed ? (uint64_t{1} << (Bits - 1)) - 1 : Bits >= 64 ? UINT64_MAX : (uint64_t{1} << Bits) - 1;
    switch (V.type()) {
    case Json::booleanValue:
        Out = V.asBool() ? 1 : 0;
        return true;
    case Json::intValue: {
        const int64_t I = V.asInt64();
        if (I < Lowest || (I >= 0 && static_cast<uint64_t>(I) > Highest))
            return false;
        Out = static_cast<uint64_t>(I) & (Bits >= 64 ? UINT64_MAX : (uint64_t{1} << Bits) - 1);
        return true;
    }
    case Json::uintValue: {
        const uint64_t U = V.asUInt64();
        if (U > Highest)
            return false;
        Out = U;
        return true;
    }
    case Json::realValue: {
        const double D = V.asDouble();
        if (!std::isfinite(D) || std::trunc(D) != D || D < static_cast<double>(Lowest) || D > static_cast<double>(Highest))
            return false;
        if (D < 0)
            Out = static_cast<uint64_t>(static_cast<int64_t>(D)) & (Bits >= 64 ? UINT64_MAX : (uint64_t{1} << Bits) - 1);
        else
            Out = static_cast<uint64_t>(D);
        return true;
    }
    default:
        return false;
    }
}

std::string_view StringOf(const Json::Value& V) {
    const char* Begin = nullptr;
    const char* End = nullptr;
    if (!V.getString(&Begin, &End) || Begin == nullptr)
        return {};
    return std::string_view(Begin, static_cast<size_t>(End - Begin));
}

std::string Quoted(std::string_view Text) {
    std::string Out;
    TJSONWriter::AppendQuoted(Out, Text);
    return Out;
}

} // namespace

// The members of one object in document order and which of them were consumed.
struct TJSONFilter::TMemberIndex {
    struct TItem {
        std::string_view Name;
        const Json::Value* Value;
        bool Consumed;
    };
    std::vector<TItem> Items;
    size_t Next = 0;
};

struct TJSONFilter::TShared {
    std::string Text;
    Json::Value Root;
    std::unordered_map<const Json::Value*, TMemberIndex> Index;
    TJSONWriter Writer;
};

TJSONFilter::TJSONFilter(Platform::TStream* Stream, uint32_t Flags, const TBlockFilterVersion* Version)
    : TBlockFilterBase(Stream, Flags, Version) {
    FFilterType = 7;
}

TJSONFilter::TJSONFilter(const UnicodeString& FileName, uint32_t Flags, const TBlockFilterVersion* Version)
    : TBlockFilterBase(FileName, Flags, Version) {
    FFilterType = 7;
}

TJSONFilter::TJSONFilter(TJSONFilter* Parent) : TBlockFilterBase(Parent), FShared(Parent->FShared), FObject(Parent->FObject) {
    FFilterType = 7;
}

TJSONFilter::~TJSONFilter() = default;

// ---------------------------------------------------------------------------------------------
// Looking members up

TJSONFilter::TMemberIndex& TJSONFilter::IndexOf(const Json::Value* Object) {
    auto [It, Made] = FShared->Index.try_emplace(Object);
    if (Made && Object->isObject()) {
        std::vector<TMemberIndex::TItem>& Items = It->second.Items;
        Items.reserve(Object->size());
        for (auto Member = Object->begin(); Member != Object->end(); ++Member) {
            const char* End = nullptr;
            const char* Name = Member.memberName(&End);
            Items.push_back({std::string_view(Name, static_cast<size_t>(End - Name)), &*Member, false});
        }
        std::sort(Items.begin(), Items.end(), [](const TMemberIndex::TItem& A, const TMemberIndex::TItem& B) {
            return A.Value->getOffsetStart() < B.Value->getOffsetStart();
        });
    }
    return It->second;
}

const Json::Value* TJSONFilter::Lookup(std::string_view Name, bool CheckID, int16_t Missing, const char16_t* Details) {
    if (FListMode && FListStarted) {
        if (FListArray != nullptr && FListIndex < FListArray->size())
            return &(*FListArray)[FListIndex++];
        FListMode = false;
        FListStarted = false;
        FListArray = nullptr;
        SetResult(bfrListEnd, Details);
        return nullptr;
    }
    if (FObject == nullptr || !FObject->isObject()) {
        SetResult(bfrMissing, Details);
        return nullptr;
    }
    TMemberIndex& Index = IndexOf(FObject);
    const Json::Value* Found = nullptr;
    const size_t Count = Index.Items.size();
    for (size_t Pass = 0; Pass < 2 && Found == nullptr; ++Pass) {
        const size_t From = Pass == 0 ? Index.Next : 0;
        const size_t To = Pass == 0 ? Count : Index.Next;
        for (size_t I = From; I < To; ++I) {
            TMemberIndex::TItem& Item = Index.Items[I];
            if (!Item.Consumed && Item.Name == Name) {
                Item.Consumed = true;
                Index.Next = I + 1;
                Found = Item.Value;
                break;
            }
        }
    }
    if (FListMode) {
        // The first element of a list: the member must be an array; a missing one is an empty list.
        FListStarted = true;
        FListIndex = 0;
        FListArray = nullptr;
        if (Found != nullptr && Found->isArray()) {
            FListArray = Found;
        } else if (Found != nullptr && !Found->isNull()) {
            FListMode = false;
            FListStarted = false;
            if (CheckID)
                FMissedWithCheck = true;
            else
                SetResult(bfrMissing, Details);
            return nullptr;
        }
        return Lookup(Name, CheckID, Missing, Details);
    }
    if (Found == nullptr) {
        // Every member of that name was consumed: a name read again reads its first member again.
        for (const TMemberIndex::TItem& Item : Index.Items)
            if (Item.Name == Name)
                return Item.Value;
        if (CheckID)
            FMissedWithCheck = true;
        else
            SetResult(Missing, Details);
    }
    return Found;
}

const Json::Value* TJSONFilter::ValueMember(const char16_t* Name) {
    return Lookup(TextForms::ReducedName(Name), false, bfrWrongType, Name);
}

void TJSONFilter::WrongType(const char16_t* Name) {
    SetResult(bfrWrongType, Name);
}

bool TJSONFilter::BlockInfoOf(const Json::Value& Block, bool& HaveID, uint32_t& ID, bool& HaveOption, uint32_t& Option) {
    HaveID = HaveOption = false;
    if (!Block.isObject())
        return false;
    const Json::Value* Info = Block.find("BlockInfo", "BlockInfo" + 9);
    if (Info == nullptr || !Info->isObject())
        return false;
    uint64_t Bits = 0;
    if (const Json::Value* V = Info->find("ID", "ID" + 2); V != nullptr && V->isIntegral() && JsonInteger(*V, 32, false, Bits)) {
        HaveID = true;
        ID = static_cast<uint32_t>(Bits);
    }
    if (const Json::Value* V = Info->find("BlockOption", "BlockOption" + 11);
        V != nullptr && V->isIntegral() && JsonInteger(*V, 32, false, Bits)) {
        HaveOption = true;
        Option = static_cast<uint32_t>(Bits);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Values

void TJSONFilter::Put(const char16_t* Name, std::string_view Json) {
    const std::string Reduced = TextForms::ReducedName(Name);
    if (FListMode)
        FShared->Writer.Element(Reduced, Json);
    else
        FShared->Writer.Member(Reduced, Json);
}

int16_t TJSONFilter::Number(const char16_t* Name, void* Value, int Bits, bool Signed) {
    FValueName = Name;
    if (FState == bfsWriting) {
        const uint64_t V = LoadBits(Value, Bits);
        Put(Name, Signed ? std::to_string(Signed64(V, Bits)) : std::to_string(V));
    } else if (FState == bfsReading) {
        if (const Json::Value* Member = ValueMember(Name)) {
            uint64_t Read = 0;
            if (JsonInteger(*Member, Bits, Signed, Read))
                StoreBits(Value, Bits, Read);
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
        const uint64_t V = LoadBits(Value, Bits);
        std::string Text = "\"";
        TextForms::AppendHex(Text, Signed ? static_cast<uint64_t>(Signed64(V, Bits)) : V, 16, true);
        Text += '"';
        Put(Name, Text);
    } else if (FState == bfsReading) {
        if (const Json::Value* Member = ValueMember(Name)) {
            uint64_t Read = 0;
            bool Ok = Member->isString() &&
                      TextForms::ParseInteger(StringOf(*Member), 64, Signed, Read) == TextForms::TNumberRead::Ok;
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
                StoreBits(Value, Bits, Read);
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
        if (const Json::Value* Member = ValueMember(Name)) {
            double Read = 0;
            bool Ok = false;
            if (Member->isBool()) {
                Read = Member->asBool() ? 1 : 0;
                Ok = true;
            } else if (Member->isNumeric()) {
                // The number's own text, so that every bit comes back.
                const ptrdiff_t Start = Member->getOffsetStart();
                const ptrdiff_t Limit = Member->getOffsetLimit();
                const std::string& Text = FShared->Text;
                if (Start >= 0 && Limit > Start && static_cast<size_t>(Limit) <= Text.size())
                    Ok = TextForms::ParseDouble(std::string_view(Text).substr(static_cast<size_t>(Start),
                                                                              static_cast<size_t>(Limit - Start)),
                                                Read);
                if (!Ok) {
                    Read = Member->asDouble();
                    Ok = true;
                }
            } else if (Member->isString()) {
                const std::string_view Text = StringOf(*Member);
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
        if (const Json::Value* Member = ValueMember(Name)) {
            if (Member->isBool())
                Value = Member->asBool();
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
        if (const Json::Value* Member = ValueMember(Name)) {
            UnicodeString Text;
            if (Member->isString() && TextForms::Utf8ToUtf16Strict(StringOf(*Member), Text))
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
        UnicodeString Text;
        if (Stream != nullptr && Stream->Size() > 0) {
            const int64_t Position = Stream->Position();
            Stream->SetPosition(0);
            Vaqutil_ns::StreamToHexText(*Stream, Text, Stream->Size());
            Stream->SetPosition(Position);
        }
        Put(Name, Quoted(Text.ToUtf8()));
    } else if (FState == bfsReading) {
        // The length is informative: the digits give the bytes.
        if (!FListMode) {
            Lookup(TextForms::ReducedName(SizeName.c_str()), true, bfrWrongType, nullptr);
            FMissedWithCheck = false;
        }
        FValueName = Name;
        if (const Json::Value* Member = ValueMember(Name)) {
            const std::string_view Text = Member->isString() ? StringOf(*Member) : std::string_view("-");
            if (!TextForms::IsHexBytesText(Text)) {
                WrongType(Name);
            } else if (Stream != nullptr) {
                std::vector<uint8_t> Bytes(Text.size() / 2);
                auto Nibble = [](char C) { return C <= '9' ? C - '0' : (C | 0x20) - 'a' + 10; };
                for (size_t I = 0; I < Bytes.size(); ++I)
                    Bytes[I] = static_cast<uint8_t>(Nibble(Text[2 * I]) << 4 | Nibble(Text[2 * I + 1]));
                Stream->SetSize(0);
                Stream->SetPosition(0);
                if (!Bytes.empty())
                    Stream->WriteBuffer(Bytes.data(), static_cast<int64_t>(Bytes.size()));
                Stream->SetPosition(0);
            }
        }
    }
    FValueName = nullptr;
    return FResult;
}

// ---------------------------------------------------------------------------------------------
// Blocks

void TJSONFilter::BeginSubBlock(TBlockFilter*& SubFilter, const char16_t* Name, int32_t* ID, uint32_t* Option,
                                bool CheckID, int32_t, bool) {
    auto* Sub = new TJSONFilter(this);
    SubFilter = Sub;
    Sub->FBlockName = Name != nullptr ? Name : u"";
    const std::string Reduced = TextForms::ReducedName(Name);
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
    const Json::Value* Block = Lookup(Reduced, CheckID, bfrMissing, Name);
    if (Block == nullptr) {
        if (FMissedWithCheck)
            Sub->FResult = bfrOtherID;
        FMissedWithCheck = false;
        return;
    }
    if (!Block->isObject()) {
        SetResult(bfrWrongType, Name);
        return;
    }
    Sub->FObject = Block;
    Sub->FFound = true;
    // "BlockInfo" is consumed when it comes first, as written.
    TMemberIndex& Index = Sub->IndexOf(Block);
    if (!Index.Items.empty() && Index.Items[0].Name == "BlockInfo") {
        Index.Items[0].Consumed = true;
        Index.Next = 1;
    }
    BlockInfoOf(*Block, Sub->FHaveID, Sub->FReadID, Sub->FHaveOption, Sub->FReadOption);
    if (Sub->FHaveID && ID != nullptr)
        *ID = static_cast<int32_t>(Sub->FReadID);
    if (Sub->FHaveOption && Option != nullptr)
        *Option = Sub->FReadOption;
}

int32_t TJSONFilter::EndSubBlock(TBlockFilter*& SubFilter, uint32_t) {
    auto* Sub = static_cast<TJSONFilter*>(SubFilter);
    if (Sub == nullptr)
        return -1;
    if (Sub != this) {
        AddObjectCount(Sub->GetObjectCountDelta());
        if (FState == bfsWriting)
            FShared->Writer.EndObject();
        if (Sub->FMessages && Sub->FMessages.get() != GetMessages()) {
            TBlockMsgVector& From = *Sub->FMessages;
            for (uint32_t I = 0; I < From.Size(); ++I)
                if (const TBlockMsg* Message = From[I])
                    SetResult(Message->IOState, Message->Details.GetStringRef().c_str());
        }
        if (Sub->FResult >= bfrFirstError && Sub->FResult > FResult)
            FResult = Sub->FResult;
        Sub->Release();
    }
    SubFilter = nullptr;
    Progress();
    return -1;
}

int16_t TJSONFilter::DoIONamedBO(const char16_t* Name, IBlockObject*& Object, int32_t ID) {
    const bool Writing = FState == bfsWriting;
    const bool Reading = FState == bfsReading;
    if (!Writing && !Reading)
        return FResult;
    if (Writing) {
        if (Object == nullptr)
            return FResult;
        if (ID != 0) {
            if (auto* Container = dynamic_cast<IBBaseContainer*>(Object); Container != nullptr && Container->Size() == 0)
                return FResult;
        }
    }
    if (Object == nullptr) {
        if (FResult < bfrFirstError)
            SetResult(bfrNoInstance, Name);
        return FResult;
    }
    if (FResult >= bfrFirstError)
        return FResult;
    if (FDepth + 1 > TextForms::MaxBlockDepth) {
        SetResult(bfrFirstError,
                  Platform::Format(u"%s: blocks nested deeper than %d levels", Name, TextForms::MaxBlockDepth).c_str());
        return FResult;
    }
    Object->BeforeIO(this);
    int32_t BlockID = (Writing && ID == 0) ? static_cast<int32_t>(Object->GetID()) : ID;
    uint32_t Option = *Object->GetIOParamPtr() & 0xFFFF;
    TBlockFilter* SubFilter = nullptr;
    BeginSubBlock(SubFilter, Name, &BlockID, &Option, Reading && ID != 0, -1, false);
    auto* Sub = static_cast<TJSONFilter*>(SubFilter);
    const bool Missed = Sub->FResult == bfrOtherID;
    bool Streamed = false;
    try {
        if (FResult < bfrFirstError && Sub->FResult < bfrFirstError && (Writing || Sub->FFound)) {
            if (Reading) {
                if (Sub->FHaveOption) {
                    const uint16_t Read = static_cast<uint16_t>(Sub->FReadOption);
                    Object->SetIOParam(&Read);
                }
                if ((Object->GetBlockFlags() & BlockFlagKeepID) == 0) {
                    const uint32_t NewID = Sub->FHaveID ? Sub->FReadID : ID != 0 ? static_cast<uint32_t>(ID) : Object->GetID();
                    if (Object->GetID() != NewID)
                        Object->SetID(NewID, sidNotify);
                }
            }
            Sub->SetCurrentObject(Object);
            AddObjectCount(1);
            TVAQExceptionStruct Guard(__FILE__, "TJSONFilter::DoIONamedBO", __LINE__, "BO->DoIOObject(BF)");
            Guard.Call([&] { Object->DoIOObject(Sub); });
            Streamed = true;
        }
        if (Reading && !Streamed)
            Object->ClearWithoutNotify();
    } catch (...) {
        Sub->Release();
        throw;
    }
    EndSubBlock(SubFilter, Option);
    if (Missed && FResult < bfrOtherID)
        return bfrOtherID;
    return FResult;
}

// ---------------------------------------------------------------------------------------------
// Look-ahead

int32_t TJSONFilter::PeekNextBlockID() {
    if (FState != bfsReading || FObject == nullptr || !FObject->isObject())
        return 0;
    TMemberIndex& Index = IndexOf(FObject);
    bool HaveID = false, HaveOption = false;
    uint32_t ID = 0, Option = 0;
    if (Index.Next < Index.Items.size() && BlockInfoOf(*Index.Items[Index.Next].Value, HaveID, ID, HaveOption, Option) &&
        HaveID)
        return static_cast<int32_t>(ID);
    return 0;
}

void TJSONFilter::SkipBlock(int32_t ID, bool) {
    if (FState != bfsReading || FObject == nullptr || !FObject->isObject())
        return;
    TMemberIndex& Index = IndexOf(FObject);
    if (Index.Next >= Index.Items.size())
        return;
    if (ID == 0 || PeekNextBlockID() == ID) {
        Index.Items[Index.Next].Consumed = true;
        ++Index.Next;
    }
}

bool TJSONFilter::SeekToChildID(int32_t ID) {
    if (ID == 0)
        return true;
    if (FState != bfsReading || FObject == nullptr || !FObject->isObject())
        return false;
    TMemberIndex& Index = IndexOf(FObject);
    for (size_t I = Index.Next; I < Index.Items.size(); ++I) {
        bool HaveID = false, HaveOption = false;
        uint32_t Found = 0, Option = 0;
        if (!Index.Items[I].Consumed && BlockInfoOf(*Index.Items[I].Value, HaveID, Found, HaveOption, Option) && HaveID &&
            Found == static_cast<uint32_t>(ID)) {
            Index.Next = I;
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Root operations

int16_t TJSONFilter::Read(const char16_t* RootName, IBlockObject* Root, bool SkipAfterLoading) {
    FState = bfsReading;
    if (FFirstIO) {
        OpenForIO();
        FResult = bfrOK;
        if ((FFlags & bffContinued) != 0)
            FFirstIO = false;
    }
    if (FStream == nullptr)
        throw Platform::Exception(u"TJSONFilter::Read: no stream");
    FShared = std::make_shared<TShared>();
    FObject = nullptr;
    const int64_t Length = FStream->Size() - FStream->Position();
    if (Length > TextForms::MaxDocumentBytes) {
        SetResult(bfrFirstError, Platform::Format(u"JSON document too large: %lld bytes", static_cast<long long>(Length)).c_str());
    } else {
        std::string& Text = FShared->Text;
        Text.resize(static_cast<size_t>(std::max<int64_t>(Length, 0)));
        if (!Text.empty())
            FStream->ReadBuffer(Text.data(), static_cast<int64_t>(Text.size()));
        Json::CharReaderBuilder Builder;
        Builder["collectComments"] = false;
        Builder["allowComments"] = true;
        Builder["failIfExtra"] = true;
        Builder["stackLimit"] = 2 * TextForms::MaxBlockDepth + 100;
        std::string Errors;
        bool Parsed = false;
        try {
            const std::unique_ptr<Json::CharReader> Reader(Builder.newCharReader());
            Parsed = Reader->parse(Text.data(), Text.data() + Text.size(), &FShared->Root, &Errors);
        } catch (const std::exception& Error) {
            Errors = Error.what();
        }
        if (!Parsed) {
            const UnicodeString Message =
                Platform::Format(u"JSONFilter.Read parse error, streamlen(%u), err-msg(%S)",
                                 static_cast<unsigned>(Text.size()), UnicodeString::FromUtf8(Errors));
            VAQLog(VAQ_CAT_GENERAL | VAQ_LVL_ERROR, u"%s", Message);
            SetResult(bfrFirstError, Message.c_str());
        } else if (!FShared->Root.isObject()) {
            SetResult(bfrFirstError, u"JSON document holds no object");
        } else {
            FObject = &FShared->Root;
        }
    }
    if (FResult < bfrFirstError && (FFlags & bffNoStreamHeader) == 0) {
        GetFileID()->SetText(RootName != nullptr ? RootName : u"");
        const Json::Value* Header = Lookup("FileHeader", true, bfrMissing, nullptr);
        FMissedWithCheck = false;
        if (Header == nullptr || !Header->isObject()) {
            SetResult(bfrFirstError, u"no file header");
        } else {
            const Json::Value* Top = FObject;
            FObject = Header;
            DoIOFileHeader();
            FObject = Top;
        }
    }
    if (FResult < bfrFirstError) {
        IBlockObject* Object = Root;
        DoIONamedBO(RootName, Object, 0);
    }
    CloseAfterIO();
    const int16_t Result = GetWorstMessage()->IOState;
    if (!SkipAfterLoading && Result < bfrFirstError && Root != nullptr) {
        TVAQExceptionStruct Guard(__FILE__, "TJSONFilter::Read", __LINE__, "BO->DoAfterLoading(this)");
        Guard.Call([&] { Root->DoAfterLoading(this); });
    }
    FObject = nullptr;
    FShared.reset();
    return Result;
}

int16_t TJSONFilter::Write(const char16_t* RootName, IBlockObject* Root) {
    FState = bfsWriting;
    if (FFirstIO) {
        OpenForIO();
        FResult = bfrOK;
        if ((FFlags & bffContinued) != 0)
            FFirstIO = false;
    }
    if (FStream == nullptr)
        throw Platform::Exception(u"TJSONFilter::Write: no stream");
    FShared = std::make_shared<TShared>();
    TJSONWriter& Writer = FShared->Writer;
    Writer.Begin();
    if ((FFlags & bffNoStreamHeader) == 0) {
        GetFileID()->SetText(RootName != nullptr ? RootName : u"");
        Writer.BeginObject("FileHeader");
        DoIOFileHeader();
        Writer.EndObject();
    }
    IBlockObject* Object = Root;
    DoIONamedBO(RootName, Object, 0);
    const std::string& Text = Writer.Finish();
    if (FResult < bfrFirstError && GetWorstMessage()->IOState < bfrFirstError) {
        try {
            FStream->WriteBuffer(Text.data(), static_cast<int64_t>(Text.size()));
        } catch (const std::exception& Error) {
            SetResult(bfrFirstError,
                      Platform::Format(u"JSON text not written: %s", UnicodeString::FromUtf8(Error.what())).c_str());
        }
    }
    CloseAfterIO();
    FShared.reset();
    return GetWorstMessage()->IOState;
}

} // namespace Bo_ns
