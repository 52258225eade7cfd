// What an expression reaches beyond its own text: the value and print of an identifier (special names, the context
// object's properties, resources of a hardware record, constants of a configured hardware part), the object an object
// text selects, the assignment ":" and the functions that open nested parsers or ask the hardware database through its
// port.
#include "VAQPXData/Logic/VAQParser.h"
#include "VAQPXData/Logic/VAQParserElements.h"

#include <string>

#include "HWDB/Core/HWConfigControlActionIntf.h"
#include "HWDB/Core/HWInfoIntf.h"
#include "HWDB/Core/HWInfoObject.h"
#include "Platform/Format.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/CastMemo.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQData/Properties/VAQProperty.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Intf/FitterIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQUtil/VAQInfoFormatter.h"

namespace Vaqparser {

namespace {

constexpr uint32_t NameLog = 0x08000006;   // the "Get:" and "Set:" lines
constexpr uint32_t AssignLog = 0x00002004; // the assignment's errors

bool StartsWith(std::u16string_view Text, std::u16string_view Prefix) noexcept {
    return Text.size() >= Prefix.size() && Text.substr(0, Prefix.size()) == Prefix;
}

UnicodeString ObjectName(IVAQClass* Object) {
    if (auto* Edit = Bo_ns::MemoCast<Bo_ns::IVAQEditObject>(Object))
        return Edit->GetLabel();
    return u"(noname)";
}

bool IsText(const TVAQPropertyData& Value) noexcept {
    return Value.GetKind() == Bo_ns::pdkText || Value.GetKind() == Bo_ns::pdkString;
}

// The text the database remembered for the name's hash before this look-up, so that asking does not make a name
// known (its string hash is asked without remembering it).
bool RememberedText(Hwinfo_ns::IHWInfoDB& Database, std::u16string_view Name, UnicodeString& Text) {
    const UnicodeString Normalised = Hwinfo_ns::NormaliseHWName(Name);
    UnicodeString Known = Database.HashToStr(Hwinfo_ns::HashNormalisedName(Normalised));
    if (Known != Normalised)
        return false;
    Text = std::move(Known);
    return true;
}

// Whether the database's newest data set has a resource (constant) of the name.
bool NewestSetHas(Hwinfo_ns::IHWInfoDB& Database, const UnicodeString& Name) {
    const uint32_t Newest = Database.GetNewestDataSet();
    Hwinfo_ns::IHWInfoRoot* Set = Database.GetDataSet(&Newest);
    return Set != nullptr && Set->HasConst(Name);
}

} // namespace

// Object texts select no other object: the context, or none for a "$CONTEXT" text against a block object.
IVAQClass* ResolveObjectText(IVAQClass* Context, std::u16string_view ObjectText) {
    if (Context != nullptr && StartsWith(ObjectText, u"$CONTEXT") && Bo_ns::MemoCast<Bo_ns::IBlockObject>(Context))
        return nullptr;
    return Context;
}

uint8_t TIdentifier::Get(TVAQPropertyData& Value, IVAQClass* Context, std::u16string_view Text, uint32_t Flags) {
    SetInt32(Value, VAQParserNoValue);
    const std::u16string_view ObjectText = !Text.empty() ? Text : std::u16string_view(FObjectPart);
    if (!ObjectText.empty())
        Context = ResolveContext(Context, ObjectText);
    auto& Log = Vaqinfo_ns::InfoFormatter();
    if (Context != nullptr && FName == u"OBJECTID") {
        if (auto* Block = Bo_ns::MemoCast<Bo_ns::IBlockObject>(Context)) {
            const uint32_t ID = Block->GetID();
            Value.Clear();
            Value = static_cast<unsigned int>(ID);
            Log.Print(NameLog, u"Get: ObjectID = %d (0x%08x)", static_cast<int32_t>(ID), ID);
            return vprSuccess;
        }
    }
    if (FName == u"OBJECTEXISTS") {
        const unsigned int Exists = Context != nullptr ? 1 : 0;
        Value.Clear();
        Value = Exists;
        Log.Print(NameLog, u"Get: ObjectExists = %d  (Object: %s)", static_cast<int32_t>(Exists),
                  UnicodeString(ObjectText));
        return vprSuccess;
    }
    if (auto* Manager = Bo_ns::MemoCast<Bo_ns::IVAQPropertyManager>(Context)) {
        Bo_ns::TVAQPropertyRef Ref = Manager->FindProperty(FName, true);
        if (Ref.IsValid()) {
            if ((Flags & vpfStringMode) != 0) {
                UnicodeString PropText;
                if (!Ref->GetText(PropText))
                    PropText.clear();
                SetWideText(Value, PropText);
                Log.Print(NameLog, u"Get: Property Value = '%s' (Property: %s)", PropText,
                          Ref->GetDescription().GetName());
            } else {
                TVAQPropertyData Held;
                Ref->GetValue(Held);
                const int32_t Number = OperandNumber(Held);
                SetInt32(Value, Number);
                Log.Print(NameLog, u"Get: Property Value = %d (0x%08x) (Property: %s)", Number,
                          static_cast<uint32_t>(Number), Ref->GetDescription().GetName());
            }
            return vprSuccess;
        }
    }
    if (auto* Record = Bo_ns::MemoCast<Hwinfo_ns::IHWInfo>(Context)) {
        if (Hwinfo_ns::IHWInfoDB* Database = Record->GetHWInfoDB()) {
            UnicodeString Known;
            if ((Flags & vpfStringMode) != 0 && RememberedText(*Database, FName, Known)) {
                SetWideText(Value, Known);
                return vprSuccess;
            }
            UnicodeString Resource;
            if (!ObjectText.empty()) {
                Resource.assign(ObjectText);
                Resource.push_back(u'.');
                Resource += FName;
            } else {
                Resource = NewestSetHas(*Database, FName) ? FName : UnicodeString(u"RESOURCE." + FName);
            }
            const Hwinfo_ns::TKindedValue Found = Record->GetDefineByHash2(Database->StrToHash(Resource));
            const int32_t Number = Found.Kind != Hwinfo_ns::hkvNone ? Found.Value : VAQParserNoValue;
            SetInt32(Value, Number);
            Log.Print(NameLog, u"Get: Object Resource = %d (0x%08x) (Resource: %s)", Number,
                      static_cast<uint32_t>(Number), Resource);
            return Number == VAQParserNoValue ? vprUnresolved : vprSuccess;
        }
    }
    if (auto* Part = Bo_ns::MemoCast<Pxd_ns::IHWConfigPart>(Context)) {
        UnicodeString ConstName;
        if (!ObjectText.empty()) {
            ConstName.assign(ObjectText);
            ConstName.push_back(u'.');
        }
        ConstName += FName;
        const int32_t Number = Part->GetConst(ConstName, Context, 0, 0);
        SetInt32(Value, Number);
        Log.Print(NameLog, u"Get: PartInfo Const = %d (0x%08x) (Resource: %s)", Number, static_cast<uint32_t>(Number),
                  ConstName);
        return vprSuccess;
    }
    return vprUnresolved;
}

int32_t TIdentifier::Print(UnicodeString& Out, IVAQClass* Context, std::u16string_view Text, uint32_t Flags) {
    const size_t Before = Out.size();
    if ((Flags & vpfPrintNames) != 0) {
        // The identifier as written, so that the print reproduces the source.
        Out.push_back(u'$');
        Out.append(OwnText());
        return static_cast<int32_t>(Out.size() - Before);
    }
    TVAQPropertyData Value;
    if (Get(Value, Context, Text, Flags | vpfStringMode) == vprSuccess) {
        if (IsText(Value)) {
            if (const char16_t* Printed = Value.AsText())
                Out += Printed;
        } else {
            Out += Platform::Format(u"%d", OperandNumber(Value));
        }
        return static_cast<int32_t>(Out.size() - Before);
    }
    Out.push_back(u'$');
    TVAQParserNesting Nesting;
    if (!Nesting.Entered()) {
        Out += FName;
        return static_cast<int32_t>(Out.size() - Before);
    }
    TVAQParser Nested(FName.c_str(), GetDepth() + 1);
    Out += Nested.PrintToBuffer(Context, Text, Flags);
    return static_cast<int32_t>(Out.size() - Before);
}

// Sets the property that the left identifier names on the object it resolves to, from the right side evaluated in
// string mode; errors are logged and the expression's value is left as it is. A control action takes numbers only:
// a text right side hands it the number the text reads as, and a text that reads as none is not handed on.
uint8_t AssignOperator(TVAQPropertyData&, const TVAQOperands& Operands) {
    IVAQParserBase* Target = Operands.Left;
    while (Target != nullptr && Target->GetKind() != vekIdentifier)
        Target = Target->ChildAt(0, 1u << vekIdentifier);
    // A right side missing from the text stands as a reference to a literal 0 of no characters: nothing to assign.
    const IVAQParserBase* Right = Operands.Right;
    if (Target == nullptr || Right == nullptr || (Right->GetKind() == vekReference && Right->GetLength() == 0))
        return vprSuccess;
    auto* Identifier = static_cast<TIdentifier*>(Target);
    const std::u16string_view ObjectText =
        !Operands.Text.empty() ? Operands.Text : std::u16string_view(Identifier->GetObjectPart());
    IVAQClass* Object = Identifier->ResolveContext(Operands.Context, ObjectText);
    TVAQPropertyData Value;
    if (Operands.Right->Get(Value, Operands.Context, Operands.Text, Operands.Flags | vpfStringMode) != vprSuccess)
        return vprSuccess;
    const UnicodeString Name(Identifier->OwnText());
    auto* Manager = Bo_ns::MemoCast<Bo_ns::IVAQPropertyManager>(Object);
    if (Manager == nullptr)
        return vprSuccess;
    int32_t Number = 0;
    int32_t Result = 0;
    if (auto* Action = Bo_ns::MemoCast<IHWConfigControlAction>(Object)) {
        bool Readable = true;
        if (IsText(Value)) {
            const char16_t* Chars = Value.AsText();
            const size_t Length = Chars != nullptr ? std::char_traits<char16_t>::length(Chars) : 0;
            Readable = Length > 0 && ScanNumber(Chars, Length, Number) > 0;
        } else {
            Number = OperandNumber(Value);
        }
        if (Readable) {
            Result = Action->SetControlProperty(Name, &Number);
        } else {
            Number = 0;
            Vaqinfo_ns::InfoFormatter().Print(AssignLog, u"%s",
                                              Platform::Format(u"Error: '%s' is no number for '%s' in '%s'",
                                                               UnicodeString(Value.AsText() ? Value.AsText() : u""),
                                                               Name, ObjectName(Object)));
        }
    } else {
        Number = OperandNumber(Value);
        if (IsText(Value)) {
            const char16_t* Chars = Value.AsText();
            const size_t Length = Chars != nullptr ? std::char_traits<char16_t>::length(Chars) : 0;
            if (Length == 0 || ScanNumber(Chars, Length, Number) == 0)
                Number = 0;
        }
        Result = Manager->WritePropValue(Name, Value);
    }
    auto& Log = Vaqinfo_ns::InfoFormatter();
    if (Result == -3) {
        Log.Print(AssignLog, u"%s",
                  Platform::Format(u"Error: Cannot assign (%d) to (%s.%s). Property is read only!", Number,
                                   ObjectName(Object), Name));
    } else if (Result == -2) {
        Log.Print(AssignLog, u"%s",
                  Platform::Format(u"Error: %d is out of range for '%s' in '%s'", Number, Name, ObjectName(Object)));
    } else if (Result == -1) {
        UnicodeString Message =
            Platform::Format(u"Error: '%s' is not a field of '%s'. Fields are: ", Name, ObjectName(Object));
        Manager->ListProperties(Message);
        Log.Print(AssignLog, u"%s", Message);
    }
    Log.Print(NameLog, u"Set: Value = %d (0x%08x) (Identifier: %s)", Number, static_cast<uint32_t>(Number), Name);
    return vprSuccess;
}

// The text of a kind-8 value (empty for none); false for every other kind.
static bool StringInput(const TVAQPropertyData& Input, UnicodeString& Text) {
    if (Input.GetKind() != Bo_ns::pdkString)
        return false;
    const char16_t* Chars = Input.AsText();
    Text = Chars != nullptr ? UnicodeString(Chars) : UnicodeString();
    return true;
}

// The hardware database's port, or null when there is no database.
static Pxd_ns::IPXHWDBPort* DatabasePort() noexcept {
    Pxd_ns::IPXHWDBPort* Port = Pxd_ns::GetHWDBPort();
    return Port != nullptr && Port->HasDatabase() ? Port : nullptr;
}

// A copy of the input; a kind-8 input's text evaluated by a nested parser into it, without string mode.
TVAQPropertyData CalcFunction(const TVAQPropertyData& Input, TFunction& Element, IVAQClass* Context,
                              std::u16string_view Text, uint32_t Flags) {
    TVAQPropertyData Result;
    Result.Assign(Input);
    UnicodeString Source;
    if (!StringInput(Input, Source))
        return Result;
    TVAQParserNesting Nesting;
    if (!Nesting.Entered())
        return Result;
    TVAQParser Nested(Source.c_str(), Element.GetDepth() + 1);
    Nested.Evaluate(Result, Context, Text, Flags & ~vpfStringMode);
    return Result;
}

// The hash of a kind-8 input's printed text: kind 3, or in string mode a kind-8 text "0X%08X" of its own. Empty
// without a database.
TVAQPropertyData StrToIdFunction(const TVAQPropertyData& Input, TFunction& Element, IVAQClass* Context,
                                 std::u16string_view Text, uint32_t Flags) {
    TVAQPropertyData Result;
    Pxd_ns::IPXHWDBPort* Port = DatabasePort();
    UnicodeString Source;
    if (Port == nullptr || !StringInput(Input, Source))
        return Result;
    TVAQParserNesting Nesting;
    if (!Nesting.Entered())
        return Result;
    TVAQParser Nested(Source.c_str(), Element.GetDepth() + 1);
    const UnicodeString Printed(Nested.PrintToBuffer(Context, Text, Flags));
    const uint32_t Hash = Port->StrToHash(Printed);
    if ((Flags & vpfStringMode) != 0) {
        const UnicodeString Formatted = Platform::Format(u"0X%08X", Hash);
        Result.AssignString(Formatted.c_str(), Formatted.size());
    } else {
        SetInt32(Result, static_cast<int32_t>(Hash));
    }
    return Result;
}

// A kind-8 text: the one the database remembered for the id that a kind-8 input's text evaluates to; no text without
// a database.
TVAQPropertyData IdToStrFunction(const TVAQPropertyData& Input, TFunction& Element, IVAQClass* Context,
                                 std::u16string_view Text, uint32_t Flags) {
    TVAQPropertyData Result;
    Result.AssignString(nullptr, 0);
    Pxd_ns::IPXHWDBPort* Port = DatabasePort();
    UnicodeString Source;
    if (Port == nullptr || !StringInput(Input, Source))
        return Result;
    TVAQParserNesting Nesting;
    if (!Nesting.Entered())
        return Result;
    TVAQParser Nested(Source.c_str(), Element.GetDepth() + 1);
    TVAQPropertyData Number;
    Nested.Evaluate(Number, Context, Text, Flags);
    const UnicodeString Found = Port->HashToStr(static_cast<uint32_t>(OperandNumber(Number)));
    Result.AssignString(Found.c_str(), Found.size());
    return Result;
}

} // namespace Vaqparser
