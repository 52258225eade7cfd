// The attribute readers of the XML hardware definitions that the records of the database use: integers, lists of
// integers and texts.
#pragma once

#include "HWDB/Core/HWInfoIntf.h"
#include "Platform/XmlDocument.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Hwinfo_ns {

// The attribute of that name, found without regard to case; a null attribute when there is none.
// Every attribute reader looks attributes up through it.
Platform::TXmlAttribute FindXMLAttribute(const Platform::TXmlNode& Node, std::u16string_view Name);

// Import messages show an element by its start tag, cut to this many characters.
inline constexpr size_t XMLShownChars = 200;

// While it is open, notes for one element which of its attributes the readers look up on this
// thread (through FindXMLAttribute); the import reports the others as unknown. Uses nest: a
// look-up is noted by the innermost open use of its element. A reader that stops at a missing
// required attribute says so (StopAttributeReading): the attributes it did not reach are then not
// reported.
class TXMLAttributeUse {
public:
    explicit TXMLAttributeUse(const Platform::TXmlNode& Node) noexcept;
    ~TXMLAttributeUse();
    TXMLAttributeUse(const TXMLAttributeUse&) = delete;
    TXMLAttributeUse& operator=(const TXMLAttributeUse&) = delete;

    // Whether a reader asked for any attribute of the element, found or not, and did not stop
    // reading it.
    bool Asked() const noexcept { return FAsked && !FStopped; }
    void Stop() noexcept { FStopped = true; }
    bool Stopped() const noexcept { return FStopped; }
    // The element's attributes that no reader looked up, in document order (of the first 64).
    std::vector<Platform::TXmlAttribute> Unread() const;

    // The open use of the element, or null.
    static TXMLAttributeUse* Of(const Platform::TXmlNode& Node) noexcept;
    void Note(size_t Index) noexcept;

private:
    Platform::TXmlNode FNode;
    TXMLAttributeUse* FOuter;
    uint64_t FRead = 0;
    bool FAsked = false;
    bool FStopped = false;
};

// The reader of the element stopped at a missing or unusable required attribute, which its own
// message names: the element's other attributes are not reported as unknown, and the import does
// not read its children (they would have no record to go to).
void StopAttributeReading(const Platform::TXmlNode& Node) noexcept;

// Every value is first expanded against the reading record (its '$'-variables and functions);
// expressions are evaluated with the record as the context. Nothing read during an import assigns:
// evaluation and expansion run with the evaluator's flag that refuses assignments. Warnings go to
// the database's import messages together with the element.

// An integer attribute: absent gives the default (nothing is evaluated); "*" gives 0x7FFFFFFE and
// "/" 0x7FFFFFFA. With a namespace a plain number is taken as it is, with the warning
// "WARNING: Value not in namespace: <namespace>.<value>" when no define of the namespace has the
// value. Anything else is evaluated, '$'-names in the namespace.
int32_t GetIntAttribute(IHWInfo* Record, const Platform::TXmlNode& Node, std::u16string_view Name, int32_t Default,
                        std::u16string_view Namespace);

// A list of integers separated by the separator, each evaluated as GetIntAttribute evaluates (no
// namespace test, no "*" or "/"). The list is cleared first; answers the number of entries.
int32_t GetIntListAttribute(IHWInfo* Record, const Platform::TXmlNode& Node, std::u16string_view Name,
                            std::vector<int32_t>& List, std::u16string_view Separator, std::u16string_view Namespace);

// A text attribute, expanded with the flags; absent gives the empty text. With a namespace the
// result is "<namespace>.<text without leading '$'>", with a warning when the data set defines no
// constant of that name.
UnicodeString GetStringAttribute(IHWInfo* Record, const Platform::TXmlNode& Node, std::u16string_view Name,
                                 std::u16string_view Namespace, uint32_t Flags = 0);

// The integer reader under its earlier name.
inline int32_t ReadXMLIntAttribute(IHWInfo* Context, const Platform::TXmlNode& Node, std::u16string_view Name,
                                   int32_t Default, std::u16string_view Namespace) {
    return GetIntAttribute(Context, Node, Name, Default, Namespace);
}

// The attribute's text as it stands (not expanded), or the default when it is absent.
UnicodeString ReadXMLTextAttribute(const Platform::TXmlNode& Node, std::u16string_view Name,
                                   const UnicodeString& Default);

// A plain integer text: optional sign and decimal digits, or "0x" and hexadecimal digits, within
// 32 bits (hexadecimal up to 0xFFFFFFFF). False for anything else.
bool ParseXMLInteger(std::u16string_view Text, int32_t& Value);

} // namespace Hwinfo_ns
