// The attribute readers of the XML hardware definitions: integers, lists of integers and texts.
#include "HWDB/Expr/HWXMLAttr.h"

#include "HWDB/Expr/StringParser.h"
#include "HWDB/Expr/StringParserText.h"
#include "Platform/Format.h"

#include <algorithm>

namespace Hwinfo_ns {

namespace {

IVAQClass* ContextOf(IHWInfo* Record) {
    return Record != nullptr ? Record->GetSelf() : nullptr;
}

// A text that expansion gives back as it is: none of '^', '$' and '[', and short enough to be
// expanded at all.
bool ExpandsToItself(const UnicodeString& Text) {
    return Text.size() <= StringParserMaxTextLength &&
           StringParserDetail::FindExpandable(Text, 0) == std::u16string_view::npos;
}

// The attribute's text expanded against the record; false when the element has no such attribute.
bool ReadExpanded(IHWInfo* Record, const Platform::TXmlAttribute& Attr, uint32_t Flags, UnicodeString& Text) {
    if (!Attr)
        return false;
    Text = Attr.Value();
    if (!ExpandsToItself(Text))
        Text = TStringParser::ExpandVariables(ContextOf(Record), Text, UnicodeString(), Flags | spfNoAssign);
    return true;
}

bool ReadExpanded(IHWInfo* Record, const Platform::TXmlNode& Node, std::u16string_view Name, uint32_t Flags,
                  UnicodeString& Text) {
    return ReadExpanded(Record, FindXMLAttribute(Node, Name), Flags, Text);
}

// A value of one to nine decimal digits and nothing else: expansion leaves it alone, and both the
// evaluator and the number conversion read it as the plain number.
bool PlainDigits(const char* Text, int32_t& Value) {
    int32_t Number = 0;
    size_t Count = 0;
    for (; Text[Count] != '\0'; ++Count) {
        if (Count == 9 || Text[Count] < '0' || Text[Count] > '9')
            return false;
        Number = Number * 10 + (Text[Count] - '0');
    }
    if (Count == 0)
        return false;
    Value = Number;
    return true;
}

// Compares an attribute name with the wanted name as upper-case texts do, for names of ASCII
// letters: 1 equal, 0 different, -1 when a character outside ASCII leaves it to the full comparison.
int SameAsciiName(const char* Have, std::u16string_view Wanted) {
    const auto Upper = [](char16_t C) { return C >= u'a' && C <= u'z' ? static_cast<char16_t>(C - u'a' + u'A') : C; };
    size_t I = 0;
    for (; Have[I] != '\0'; ++I) {
        const auto Byte = static_cast<unsigned char>(Have[I]);
        if (Byte >= 0x80)
            return -1;
        if (I == Wanted.size())
            return 0;
        if (Wanted[I] >= 0x80)
            return -1;
        if (Upper(Byte) != Upper(Wanted[I]))
            return 0;
    }
    for (size_t K = I; K < Wanted.size(); ++K)
        if (Wanted[K] >= 0x80)
            return -1;
    return I == Wanted.size() ? 1 : 0;
}

int32_t EvaluateIn(IHWInfo* Record, const UnicodeString& Text, std::u16string_view Namespace) {
    return TStringParser::Evaluate(ContextOf(Record), Text, UnicodeString(Namespace).UpperCase(), spfNoAssign);
}

void Warn(IHWInfo* Record, const UnicodeString& Text, const Platform::TXmlNode& Node) {
    IHWInfoDB* Database = Record != nullptr ? Record->GetHWInfoDB() : GetHWInfoDBPtr();
    if (Database != nullptr)
        Database->ReportImportWarning(Text, &Node);
}

IHWDefines* DefinesOf(IHWInfo* Record) {
    IHWInfoRoot* Root = Record != nullptr ? Record->GetDSRoot() : nullptr;
    return Root != nullptr ? Root->GetDefines() : nullptr;
}

} // namespace

namespace {
thread_local TXMLAttributeUse* OpenAttributeUse = nullptr;
} // namespace

TXMLAttributeUse::TXMLAttributeUse(const Platform::TXmlNode& Node) noexcept : FNode(Node), FOuter(OpenAttributeUse) {
    OpenAttributeUse = this;
}

TXMLAttributeUse::~TXMLAttributeUse() {
    OpenAttributeUse = FOuter;
}

TXMLAttributeUse* TXMLAttributeUse::Of(const Platform::TXmlNode& Node) noexcept {
    for (TXMLAttributeUse* Use = OpenAttributeUse; Use != nullptr; Use = Use->FOuter)
        if (Use->FNode == Node)
            return Use;
    return nullptr;
}

void StopAttributeReading(const Platform::TXmlNode& Node) noexcept {
    if (TXMLAttributeUse* Use = TXMLAttributeUse::Of(Node))
        Use->Stop();
}

void TXMLAttributeUse::Note(size_t Index) noexcept {
    FAsked = true;
    if (Index < 64)
        FRead |= uint64_t{1} << Index;
}

std::vector<Platform::TXmlAttribute> TXMLAttributeUse::Unread() const {
    std::vector<Platform::TXmlAttribute> List;
    size_t Index = 0;
    for (Platform::TXmlAttribute Attr = FNode.FirstAttribute(); Attr && Index < 64; Attr = Attr.Next(), ++Index)
        if ((FRead & (uint64_t{1} << Index)) == 0)
            List.push_back(Attr);
    return List;
}

Platform::TXmlAttribute FindXMLAttribute(const Platform::TXmlNode& Node, std::u16string_view Name) {
    if (!Node)
        return {};
    TXMLAttributeUse* const Use = OpenAttributeUse != nullptr ? TXMLAttributeUse::Of(Node) : nullptr;
    UnicodeString Wanted;
    size_t Index = 0;
    for (Platform::TXmlAttribute Attr = Node.FirstAttribute(); Attr; Attr = Attr.Next(), ++Index) {
        const int Same = SameAsciiName(Attr.NameUtf8(), Name);
        if (Same == 0)
            continue;
        if (Same == -1) {
            if (Wanted.empty())
                Wanted = UnicodeString(Name).UpperCase();
            if (Attr.Name().UpperCase() != Wanted)
                continue;
        }
        if (Use != nullptr)
            Use->Note(Index);
        return Attr;
    }
    if (Use != nullptr)
        Use->Note(64);
    return {};
}

bool ParseXMLInteger(std::u16string_view Text, int32_t& Value) {
    while (!Text.empty() && (Text.front() == u' ' || Text.front() == u'\t'))
        Text.remove_prefix(1);
    while (!Text.empty() && (Text.back() == u' ' || Text.back() == u'\t'))
        Text.remove_suffix(1);
    if (Text.size() > 2 && Text[0] == u'0' && (Text[1] == u'x' || Text[1] == u'X')) {
        uint64_t Number = 0;
        for (char16_t C : Text.substr(2)) {
            uint32_t Digit;
            if (C >= u'0' && C <= u'9')
                Digit = C - u'0';
            else if (C >= u'a' && C <= u'f')
                Digit = C - u'a' + 10;
            else if (C >= u'A' && C <= u'F')
                Digit = C - u'A' + 10;
            else
                return false;
            Number = Number * 16 + Digit;
            if (Number > 0xFFFFFFFFu)
                return false;
        }
        Value = static_cast<int32_t>(static_cast<uint32_t>(Number));
        return true;
    }
    bool Negative = false;
    if (!Text.empty() && (Text[0] == u'-' || Text[0] == u'+')) {
        Negative = Text[0] == u'-';
        Text.remove_prefix(1);
    }
    if (Text.empty())
        return false;
    int64_t Number = 0;
    for (char16_t C : Text) {
        if (C < u'0' || C > u'9')
            return false;
        Number = Number * 10 + (C - u'0');
        if (Number > 0x80000000LL)
            return false;
    }
    if (Negative)
        Number = -Number;
    if (Number > 0x7FFFFFFFLL)
        return false;
    Value = static_cast<int32_t>(Number);
    return true;
}

namespace {

// An operand of the attribute's value that the evaluation could not read (it made the value
// 0x7FFFFFFF) goes to the import messages.
void WarnUndefined(IHWInfo* Record, const Platform::TXmlNode& Node, const Platform::TXmlAttribute& Attr,
                   const TUndefinedOperandWatch& Watch) {
    if (Watch.Met())
        Warn(Record,
             Platform::Format(u"XML Import warning: undefined value '%s' in %s=\"%s\"", Watch.First(), Attr.Name(),
                              Attr.Value()),
             Node);
}

// GetIntAttribute for a value that is not plain digits.
int32_t EvaluateIntAttribute(IHWInfo* Record, const Platform::TXmlNode& Node, const Platform::TXmlAttribute& Attr,
                             std::u16string_view Namespace) {
    UnicodeString Text = Attr.Value();
    // A plain "$Name" of a namespace, the common form, is looked up directly when nothing in
    // reach of the record makes it mean more.
    if (!Namespace.empty() && Text.size() > 1 && Text[0] == u'$') {
        int32_t Value = 0;
        if (StringParserDetail::EvaluateDollarName(ContextOf(Record), Text, UnicodeString(Namespace).UpperCase(),
                                                   Value))
            return Value;
    }
    if (!ExpandsToItself(Text))
        Text = TStringParser::ExpandVariables(ContextOf(Record), Text, UnicodeString(), spfNoAssign);
    if (Text == u"*")
        return HWAttrAny;
    if (Text == u"/")
        return HWAttrAbsent;
    int32_t Value = 0;
    if (!Namespace.empty() && StringParserDetail::ConvertNumber(Text, Value)) {
        IHWDefines* Defines = DefinesOf(Record);
        if (Defines == nullptr ||
            !Defines->IsValueInNamespace(UnicodeString(Namespace).UpperCase(), static_cast<uint32_t>(Value)))
            Warn(Record, Platform::Format(u"WARNING: Value not in namespace: %s.%d\n", Namespace, Value), Node);
        return Value;
    }
    return EvaluateIn(Record, Text, Namespace);
}

} // namespace

int32_t GetIntAttribute(IHWInfo* Record, const Platform::TXmlNode& Node, std::u16string_view Name, int32_t Default,
                        std::u16string_view Namespace) {
    const Platform::TXmlAttribute Attr = FindXMLAttribute(Node, Name);
    if (!Attr)
        return Default;
    int32_t Plain = 0;
    if (PlainDigits(Attr.ValueUtf8(), Plain)) {
        if (!Namespace.empty()) {
            IHWDefines* Defines = DefinesOf(Record);
            if (Defines == nullptr ||
                !Defines->IsValueInNamespace(UnicodeString(Namespace).UpperCase(), static_cast<uint32_t>(Plain)))
                Warn(Record, Platform::Format(u"WARNING: Value not in namespace: %s.%d\n", Namespace, Plain), Node);
        }
        return Plain;
    }
    const TUndefinedOperandWatch Watch;
    const int32_t Value = EvaluateIntAttribute(Record, Node, Attr, Namespace);
    WarnUndefined(Record, Node, Attr, Watch);
    return Value;
}

int32_t GetIntListAttribute(IHWInfo* Record, const Platform::TXmlNode& Node, std::u16string_view Name,
                            std::vector<int32_t>& List, std::u16string_view Separator, std::u16string_view Namespace) {
    List.clear();
    const Platform::TXmlAttribute Attr = FindXMLAttribute(Node, Name);
    UnicodeString Rest;
    if (!ReadExpanded(Record, Attr, 0, Rest))
        return 0;
    const TUndefinedOperandWatch Watch;
    // An entry of plain digits is its number, whatever the namespace.
    const auto Entry = [&](std::u16string_view Text) {
        if (!Text.empty() && Text.size() <= 9 &&
            std::all_of(Text.begin(), Text.end(), [](char16_t C) { return C >= u'0' && C <= u'9'; })) {
            int32_t Number = 0;
            for (char16_t C : Text)
                Number = Number * 10 + (C - u'0');
            return Number;
        }
        return EvaluateIn(Record, UnicodeString(Text), Namespace);
    };
    std::u16string_view View(Rest);
    while (!View.empty()) {
        const size_t At = Separator.empty() ? std::u16string_view::npos : View.find(Separator);
        if (At == std::u16string_view::npos) {
            List.push_back(Entry(View));
            break;
        }
        List.push_back(Entry(View.substr(0, At)));
        View.remove_prefix(At + 1);
    }
    WarnUndefined(Record, Node, Attr, Watch);
    return static_cast<int32_t>(List.size());
}

UnicodeString GetStringAttribute(IHWInfo* Record, const Platform::TXmlNode& Node, std::u16string_view Name,
                                 std::u16string_view Namespace, uint32_t Flags) {
    UnicodeString Text;
    if (!ReadExpanded(Record, Node, Name, Flags, Text))
        return UnicodeString();
    if (Namespace.empty())
        return Text;
    const UnicodeString Full = UnicodeString(Namespace) + u"." + UnicodeString(StripDollars(Text));
    IHWDefines* Defines = DefinesOf(Record);
    if (Defines == nullptr || !Defines->HasDefine(Full))
        Warn(Record, Platform::Format(u"Warning: Attribute '%s' Unknown element referenced:  \"%s\" ", Name, Full),
             Node);
    return Full;
}

UnicodeString ReadXMLTextAttribute(const Platform::TXmlNode& Node, std::u16string_view Name,
                                   const UnicodeString& Default) {
    const Platform::TXmlAttribute Attr = FindXMLAttribute(Node, Name);
    return Attr ? Attr.Value() : Default;
}

} // namespace Hwinfo_ns
