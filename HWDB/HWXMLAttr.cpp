// The integer and text attribute readers of the XML hardware definitions.
#include "HWDB/HWXMLAttr.h"

namespace Hwinfo_ns {

Platform::TXmlAttribute FindXMLAttribute(const Platform::TXmlNode& Node, std::u16string_view Name) {
    if (!Node)
        return {};
    const UnicodeString Wanted = UnicodeString(Name).UpperCase();
    for (Platform::TXmlAttribute Attr = Node.FirstAttribute(); Attr; Attr = Attr.Next())
        if (Attr.Name().UpperCase() == Wanted)
            return Attr;
    return {};
}

bool ParseXMLInteger(std::u16string_view Text, int32_t& Value) {
    while (!Text.empty() && (Text.front() == u' ' || Text.front() == u'\t')) Text.remove_prefix(1);
    while (!Text.empty() && (Text.back() == u' ' || Text.back() == u'\t')) Text.remove_suffix(1);
    if (Text.size() > 2 && Text[0] == u'0' && (Text[1] == u'x' || Text[1] == u'X')) {
        uint64_t Number = 0;
        for (char16_t C : Text.substr(2)) {
            uint32_t Digit;
            if (C >= u'0' && C <= u'9') Digit = C - u'0';
            else if (C >= u'a' && C <= u'f') Digit = C - u'a' + 10;
            else if (C >= u'A' && C <= u'F') Digit = C - u'A' + 10;
            else return false;
            Number = Number * 16 + Digit;
            if (Number > 0xFFFFFFFFu) return false;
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
        if (C < u'0' || C > u'9') return false;
        Number = Number * 10 + (C - u'0');
        if (Number > 0x80000000LL) return false;
    }
    if (Negative) Number = -Number;
    if (Number > 0x7FFFFFFFLL) return false;
    Value = static_cast<int32_t>(Number);
    return true;
}

int32_t ReadXMLIntAttribute(IHWInfo* Context, const Platform::TXmlNode& Node, std::u16string_view Name,
                            int32_t Default, std::u16string_view Namespace) {
    const Platform::TXmlAttribute Attr = FindXMLAttribute(Node, Name);
    if (!Attr)
        return Default;
    const UnicodeString Text = Attr.Value();
    if (Text == u"*")
        return HWAttrAny;
    if (Text == u"/")
        return HWAttrAbsent;
    int32_t Value = 0;
    if (ParseXMLInteger(Text, Value))
        return Value;
    if (!Namespace.empty() && Context != nullptr) {
        const TKindedValue Found = Context->GetDefineByName(UnicodeString(Namespace) + u"." + Text);
        if (Found.IsValid())
            return Found.Value;
    }
    return HWUndefined;
}

UnicodeString ReadXMLTextAttribute(const Platform::TXmlNode& Node, std::u16string_view Name, const UnicodeString& Default) {
    const Platform::TXmlAttribute Attr = FindXMLAttribute(Node, Name);
    return Attr ? Attr.Value() : Default;
}

} // namespace Hwinfo_ns
