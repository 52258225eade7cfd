// The texts of a request's URL: a token as a query value and the check of a host text.
#include "Shared/Web/UrlText.h"

#include <string>

namespace Vaqsvc_web {

UnicodeString PercentEncode(const UnicodeString& Token) {
    static const char Hex[] = "0123456789ABCDEF";
    std::string Out;
    for (const char C : Token.ToUtf8()) {
        const auto Byte = static_cast<unsigned char>(C);
        if ((Byte >= 'A' && Byte <= 'Z') || (Byte >= 'a' && Byte <= 'z') || (Byte >= '0' && Byte <= '9') ||
            Byte == '-' || Byte == '.' || Byte == '_' || Byte == '~') {
            Out += C;
        } else {
            Out += '%';
            Out += Hex[Byte >> 4];
            Out += Hex[Byte & 15];
        }
    }
    return UnicodeString::FromAnsi(Out);
}

bool IsUrlHost(const UnicodeString& Host) {
    if (Host.empty() || Host.size() > 255)
        return false;
    size_t Index = 0;
    if (Host[0] == u'[') {
        const size_t Close = Host.find(u']');
        if (Close == UnicodeString::npos || Close < 2)
            return false;
        for (size_t I = 1; I < Close; ++I) {
            const char16_t C = Host[I];
            if (!((C >= u'0' && C <= u'9') || (C >= u'a' && C <= u'f') || (C >= u'A' && C <= u'F') || C == u':' ||
                  C == u'.'))
                return false;
        }
        Index = Close + 1;
        if (Index == Host.size())
            return true;
        if (Host[Index] != u':' || Index + 1 == Host.size())
            return false;
        for (size_t I = Index + 1; I < Host.size(); ++I)
            if (Host[I] < u'0' || Host[I] > u'9')
                return false;
        return true;
    }
    for (const char16_t C : Host)
        if (!((C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z') || (C >= u'0' && C <= u'9') || C == u'.' ||
              C == u'-' || C == u':'))
            return false;
    return true;
}

} // namespace Vaqsvc_web
