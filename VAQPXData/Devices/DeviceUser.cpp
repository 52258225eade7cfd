// Console users: properties, the two stream layouts with their upgrades, password hashing, tokens, the name check and
// the console character set.
#include "VAQPXData/Devices/DeviceUser.h"

#include "Platform/Format.h"
#include "Shared/Services/VAQApp.h"
#include "Shared/Services/VAQServiceCrypto.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/CastMemo.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Identifiers/ResultInfo.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQData/Values/CharFilters.h"
#include "VAQPXData/Base/IDSchemes.h"
#include "VAQPXData/Base/PXCast.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <atomic>
#include <cstring>
#include <initializer_list>
#include <sys/random.h>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t UserNameInUseMessage = 0xA1020046;
constexpr uint32_t UserWarningCode = 0x2004;

// The stream orders of the two layouts.
constexpr std::initializer_list<const char16_t*> UserOldLayout = {
    u"Name",     u"PIN",         u"AuthGroup", u"AutoLock",    u"DisplayUserName", u"Token",
    u"Password", u"PasswordCRC", u"UserCRC",   u"SpecialInfo", u"PINStr",          u"PasswordHash"};
constexpr std::initializer_list<const char16_t*> UserCurrentLayout = {
    u"Name", u"AuthGroup", u"AutoLock", u"DisplayUserName", u"Token", u"SpecialInfo", u"PasswordHash"};

// The first 128 characters of the console character set, then the code points of its symbols.
constexpr char16_t UserConsoleChars[] =
    u"0123456789abcdefghijklmnopqrstuvwxyz *+-.#,ABCDEFGHIJKLMNOPQRSTUVWXYZ_:;\\/(=%&}?^!.<>)\u00F7[{~\u00D7_]-@"
    u"\u00A1,?\u00FC\u00C9\u00C5\u00E1\u00EA\u00E8\u00D6\u00F2\u00F8\u00D8\u00A5\u00F9\u00DC\u00E7\u00DF|\u00E0"
    u"\u00C4\u00E9\u00F3\u00F1\u00E4\u00C6\u00F6\u00E6\u00BF\u20AC\u00FB$\u00A3";
constexpr char32_t UserConsoleSymbols[] = {
    0x1F6A6, 0x1F4DE, 0x260E,  0x1F507, 0x1F508, 0x1F50A, 0x1F4AC, 0x2714,  0x274C,  0x26C5,  0x1F553, 0x1F468,
    0x1F444, 0x1F4BD, 0x1F399, 0x1F39A, 0x1F39B, 0x1F4FC, 0x1F4E1, 0x26A0,  0x1F4F0, 0x1F30D, 0x1F3B5, 0x1F442,
    0x1F6F0, 0x1F310, 0x1F3A7, 0x1F3A5, 0x1F4BF, 0x1F3AC, 0x1F4F1, 0x1F469, 0x1F3A4, 0x1F4FA, 0x1F4BB, 0x1F4FB,
    0x1F30F, 0x1F30E, 0x1F3B6, 0x1F4C6, 0x23F0,  0x1F3B8, 0x1F642, 0x1F609, 0x1F601, 0x1F641, 0x26BD,  0x1F3C0,
    0x1F3C8, 0x1F3C9, 0x1F44F, 0x26EA,  0x1F512, 0x1F319, 0x1F31E, 0x1F60D, 0x2B50,  0x1F3CD, 0x1F697, 0x1F6B4,
    0x1F3C1, 0x1F3BF, 0x26F8,  0x1F3D2, 0x1F94A, 0x26F5,  0x1F3B9, 0x1F634, 0x1F602, 0x1F54D, 0x1F3BE, 0x1F3C7,
    0x1F4E3, 0x1F60E, 0x26E9,  0x1F3D0, 0x1F54C, 0x1F3BB, 0x1F3B7, 0x26F3,  0x1F3BA, 0x1F941};
static_assert(std::size(UserConsoleChars) - 1 == 128, "the console's plain characters");
static_assert(std::size(UserConsoleSymbols) == 82, "the console's symbols");

void AppendCodePoint(std::u16string& Text, char32_t CodePoint) {
    if (CodePoint < 0x10000) {
        Text.push_back(static_cast<char16_t>(CodePoint));
        return;
    }
    const char32_t Rest = CodePoint - 0x10000;
    Text.push_back(static_cast<char16_t>(0xD800 + (Rest >> 10)));
    Text.push_back(static_cast<char16_t>(0xDC00 + (Rest & 0x3FF)));
}

// The code point at Index and the number of units it takes; a lone surrogate stands for itself.
char32_t CodePointAt(std::u16string_view Text, size_t Index, size_t& Units) noexcept {
    const char16_t First = Text[Index];
    Units = 1;
    if (First >= 0xD800 && First <= 0xDBFF && Index + 1 < Text.size()) {
        const char16_t Second = Text[Index + 1];
        if (Second >= 0xDC00 && Second <= 0xDFFF) {
            Units = 2;
            return 0x10000 + ((char32_t(First) - 0xD800) << 10) + (char32_t(Second) - 0xDC00);
        }
    }
    return First;
}

bool IsSurrogate(char32_t CodePoint) noexcept {
    return CodePoint >= 0xD800 && CodePoint <= 0xDFFF;
}

bool IsInConsoleSet(char32_t CodePoint) noexcept {
    if (IsSurrogate(CodePoint))
        return false;
    for (char16_t Char : std::u16string_view(UserConsoleChars))
        if (Char == CodePoint)
            return true;
    for (char32_t Symbol : UserConsoleSymbols)
        if (Symbol == CodePoint)
            return true;
    return false;
}

bool SystemTokenBytes(std::array<uint8_t, 16>& Bytes) {
    size_t Filled = 0;
    while (Filled < Bytes.size()) {
        const ssize_t Got = getrandom(Bytes.data() + Filled, Bytes.size() - Filled, 0);
        if (Got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        Filled += static_cast<size_t>(Got);
    }
    return true;
}

std::atomic<TUserTokenSource> UserTokenSource{nullptr};

void WipeText(std::u16string& Text) noexcept {
    if (!Text.empty())
        explicit_bzero(Text.data(), Text.size() * sizeof(char16_t));
    Text.clear();
}

// A property of a named data type, or a plain number while the type is not registered.
TVAQPropertyInfoTypesEx UserNamedTypeProp(TPXObject* Owner, const char16_t* Name, const char16_t* TypeName) {
    if (GetClassBroker()->FindClassByName(UnicodeString(TypeName)) != nullptr)
        return PropHeld(Name, ttyp(UnicodeString(TypeName), Owner, static_cast<IVAQPropertyManager*>(Owner)));
    return PropHeld(Name, ttypUInt32);
}

ttyp UserTextType(int32_t MaxLength, int32_t Flags, ICharFilter* Filter) {
    return ttyp(&ClassID_TBVarString2,
                TVAQVarParam(TVAQPropertyData(std::u16string_view(u"")), TVAQPropertyData(MaxLength),
                             TVAQPropertyData(Flags), TVAQPropertyData(static_cast<void*>(Filter))));
}

// The crypto service of the process's application, held for one hashing.
class TUserCryptoAccess {
public:
    TUserCryptoAccess() {
        FApp = GetProcessVAQApp();
        if (FApp != nullptr)
            FService = FApp->QueryService(Vaqsvc_crypto::IVAQServiceCrypto::GetServiceID(), true);
        FCrypto = FService != nullptr ? dynamic_cast<Vaqsvc_crypto::IVAQServiceCrypto*>(FService) : nullptr;
    }
    ~TUserCryptoAccess() {
        if (FApp != nullptr && FService != nullptr)
            FApp->ReleaseService(FService, Vaqsvc_crypto::IVAQServiceCrypto::GetServiceID());
    }
    TUserCryptoAccess(const TUserCryptoAccess&) = delete;
    TUserCryptoAccess& operator=(const TUserCryptoAccess&) = delete;
    Vaqsvc_crypto::IVAQServiceCrypto* Get() const noexcept { return FCrypto; }

private:
    Vaqapp::IVAQApp* FApp = nullptr;
    Vaqapp::IVAQAppService* FService = nullptr;
    Vaqsvc_crypto::IVAQServiceCrypto* FCrypto = nullptr;
};

} // namespace

// ---- texts

std::u16string_view ConsoleCharacterSet() {
    static const std::u16string Set = [] {
        std::u16string Text(UserConsoleChars);
        for (char32_t Symbol : UserConsoleSymbols)
            AppendCodePoint(Text, Symbol);
        return Text;
    }();
    return Set;
}

bool IsConsoleDisplayable(std::u16string_view Text) {
    for (size_t Index = 0; Index < Text.size();) {
        size_t Units = 1;
        if (!IsInConsoleSet(CodePointAt(Text, Index, Units)))
            return false;
        Index += Units;
    }
    return true;
}

UnicodeString FormatUserToken(const std::array<uint8_t, 16>& Bytes) {
    static constexpr char16_t Hex[] = u"0123456789ABCDEF";
    std::u16string Text;
    Text.reserve(35);
    for (size_t Index = 0; Index < Bytes.size(); ++Index) {
        if (Index != 0 && Index % 4 == 0)
            Text.push_back(u'-');
        Text.push_back(Hex[Bytes[Index] >> 4]);
        Text.push_back(Hex[Bytes[Index] & 0x0F]);
    }
    return UnicodeString(Text);
}

TUserTokenSource SetUserTokenSource(TUserTokenSource Source) noexcept {
    return UserTokenSource.exchange(Source);
}

bool ParsePINText(std::u16string_view Text, uint16_t& PIN) {
    uint32_t Value = 0;
    for (char16_t Char : Text.substr(0, 4)) {
        uint32_t Digit = 0;
        if (Char == u' ')
            Digit = 0;
        else if (Char >= u'0' && Char <= u'9')
            Digit = Char - u'0';
        else if (Char >= u'A' && Char <= u'F')
            Digit = Char - u'A' + 10;
        else if (Char >= u'a' && Char <= u'f')
            Digit = Char - u'a' + 10;
        else
            return false;
        Value = Value << 4 | Digit;
    }
    PIN = static_cast<uint16_t>(Value);
    return true;
}

// ---- construction

TDeviceUser::TDeviceUser(IBlockObject* Parent, TVAQClassInfo* ClassInfo)
    : TPXXMLObject(Parent, 0, XMLClassKey, false, 0) {
    (void)ClassInfo;
    SetClassInfo(FindPXClassID("TDeviceUser"));
    IPXProject* Project = GetProject();
    FProvider.emplace(this, nullptr, Project != nullptr ? Project->AsIR() : nullptr, FindNamedIDScheme(u"User", 103),
                      CachedCast<IIDSpace>(Parent), true);
    TVAQPropertyInfoTypesEx Props[] = {
        PropObject(u"Name", &GetOwnLabel(),
                   tacc(tamDirect, tamDirect, PropEvent<&TDeviceUser::NameBeforeChange>(this), TVAQPropEvent{})),
        PropHeld(u"PIN", ttypUInt16),
        UserNamedTypeProp(this, u"AuthGroup", u"PX5_AUTHBITS"),
        UserNamedTypeProp(this, u"AutoLock", u"PX5_AUTOLOCK_TIME"),
        PropBits<7, 1>(u"DisplayUserName", FFlags, ttypUInt8),
        PropHeld(u"Token", ttypText127),
        PropFunc<&TDeviceUser::GetPassword, &TDeviceUser::SetPassword>(
            u"Password", this, UserTextType(NameMaxLength, 100, CharFilterAllValid)),
        PropHeld(u"PasswordCRC", ttypUInt32),
        PropHeld(u"UserCRC", ttypUInt32),
        PropFunc<&TDeviceUser::GetSpecialInfo, &TDeviceUser::SetSpecialInfo>(u"SpecialInfo", this, ttypUInt32),
        PropFunc<&TDeviceUser::GetPINStr, &TDeviceUser::SetPINStr>(u"PINStr", this,
                                                                   UserTextType(4, 0, CharFilterNumbers)),
        PropHeld(u"PasswordHash", ttypText127),
    };
    static_assert(std::size(Props) == 12);
    AddProperties(Props, std::size(Props), FixedPropGroup);
}

TDeviceUser::~TDeviceUser() {
    WipeClearPassword();
    if (FProvider)
        FProvider->Withdraw();
    FProvider.reset();
}

IVAQClass* TDeviceUser::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* User = new TDeviceUser(Parent, ClassInfo);
    ClassInfo = User->GetClassInfo();
    return static_cast<TPXObject*>(User);
}

bool TDeviceUser::SetID(uint32_t ID, int Mode) {
    const uint32_t Old = GetID();
    const bool Changed = TPXXMLObject::SetID(ID, Mode);
    if (FProvider && GetID() != Old)
        FProvider->OwnerIDChanged(GetID());
    return Changed;
}

UnicodeString TDeviceUser::GetDefaultLabel() {
    return Platform::Format(u"(%s %u)", GetTypeTag(), GetID() & ~0x8000u);
}

bool TDeviceUser::ListSearchProps(TObjectsList& List) {
    List.Clear();
    List.FromCommaText(u"AuthGroup, DisplayUserName, Token");
    return true;
}

void TDeviceUser::InitNewUser() {
    if (FProvider)
        FProvider->AssignNewID();
    GetOwnLabel().SetText(GetDefaultLabel());
    NewToken();
}

void TDeviceUser::AssignProviderID() {
    if (FProvider)
        FProvider->AssignNewID();
}

IItemIDProvider* TDeviceUser::GetItemIDProvider() {
    return FProvider ? &*FProvider : nullptr;
}

// ---- stream

int16_t TDeviceUser::DoIOObject(TBlockFilter* Filter) {
    const bool Reading = Filter->GetState() == bfsReading;
    const bool OldLayout = Reading && Filter->IsFileVersionLess(CurrentLayoutVersion);
    FReading = Reading;
    StreamValuesBlock(Filter, [this, OldLayout, Reading](TBlockFilter* Sub) {
        IPropertyIOFilter* IO = Sub->GetPropertyIO();
        if (IO == nullptr)
            return;
        for (const char16_t* Name : OldLayout ? UserOldLayout : UserCurrentLayout) {
            const std::u16string_view Key(Name);
            if (Key == u"SpecialInfo") {
                // Computed when written; a read value only tells about the password (SetSpecialInfo).
                TVAQPropertyData Value;
                GetSpecialInfo(Value);
                uint32_t Special = Value.AsUInt32();
                Sub->DoIO(Name, Special);
                if (Reading)
                    SetSpecialInfo(TVAQPropertyData(Special));
                continue;
            }
            if (Key == u"Password" || Key == u"PINStr") {
                // Old data only: the clear password waits for its hash; the PIN text repeats "PIN".
                TBVarString2 Text(this, TBVarString2::DefaultMaxLength, UnicodeString(), 0, nullptr);
                Sub->DoIO(Name, Text, nullptr);
                if (Key == u"Password") {
                    // Copied from the value's own buffer, which is wiped: no further copy of the clear text.
                    UnicodeString& Clear = Text.GetStringRef();
                    WipeClearPassword();
                    FClearPassword.assign(Clear.c_str(), Clear.size());
                    WipeText(Clear);
                }
                continue;
            }
            TVAQPropertyRef Ref = FindProperty(Name, false);
            if (Ref.IsValid() && IO->DoIOProperty(Ref.Get()) >= bfrFirstError)
                return;
        }
    });
    FReading = false;
    if (Reading) {
        if (Filter->IsFileVersionLess(TokenVersion))
            NewToken();
        if (Filter->IsFileVersionLess(HashedPasswordVersion))
            HashPassword(FClearPassword);
        WipeClearPassword();
    }
    return Filter->GetResult();
}

// ---- tokens and passwords

bool TDeviceUser::NewToken() {
    std::array<uint8_t, 16> Bytes{};
    const TUserTokenSource Source = UserTokenSource.load();
    if (!(Source != nullptr ? Source(Bytes) : SystemTokenBytes(Bytes)))
        return false;
    const bool Changed = SetPropValue(u"Token", FormatUserToken(Bytes)) == 1;
    Bytes.fill(0);
    return Changed;
}

void TDeviceUser::HashPassword(std::u16string& Clear) {
    TUserCryptoAccess Access;
    Vaqsvc_crypto::IVAQServiceCrypto* Crypto = Access.Get();
    if (Crypto == nullptr) {
        WipeText(Clear);
        ReportHashFailure(u"the password hashing service is not available");
        return;
    }
    std::u16string Encoded;
    const int32_t Code = Crypto->HashPassword(Clear, std::u16string(), Encoded);
    const bool Special = !IsConsoleDisplayable(Clear);
    WipeText(Clear);
    if (Code != 0) {
        WipeText(Encoded);
        VAQLog(LogCode, u"password hash of user %u failed with code %d", GetID(), Code);
        ReportHashFailure(Platform::Format(u"hashing failed with code %d", Code));
        return;
    }
    FPasswordSpecial = Special;
    SetPropValue(u"PasswordHash", Encoded);
    WipeText(Encoded);
    VAQLog(LogCode, u"password hash set for user %u", GetID());
}

void TDeviceUser::ReportHashFailure(const UnicodeString& Reason) {
    const UnicodeString Text = Platform::Format(u"User %s: the password was not taken (%s); the previous one stays",
                                                GetOwnLabel().GetText(), Reason);
    VAQLog(UserWarningCode, u"%s", Text);
    if (IPXProject* Project = GetProject())
        if (TVAQResultInfos* Results = Project->GetResultInfoList())
            if (IVAQResultInfo* Message = Results->AppendMessage())
                Message->SetMessage(risWarning, Text);
}

void TDeviceUser::WipeClearPassword() noexcept {
    WipeText(FClearPassword);
}

bool TDeviceUser::GetPassword(TVAQPropertyData& Value) {
    Value = TVAQPropertyData(std::u16string_view());
    return true;
}

bool TDeviceUser::SetPassword(const TVAQPropertyData& Value) {
    if (Value.GetKind() != pdkText && Value.GetKind() != pdkEmpty)
        return false;
    UnicodeString Text = Value.AsString();
    std::u16string Clear(Text.c_str(), Text.size());
    WipeText(Text);
    if (FReading) {
        // Kept until the read decides whether the password of this data version is hashed. Copied and
        // wiped, not moved: a short text moved leaves its characters in the source's own buffer.
        WipeClearPassword();
        FClearPassword.assign(Clear);
        WipeText(Clear);
        return true;
    }
    HashPassword(Clear);
    return true;
}

// ---- computed properties

bool TDeviceUser::GetSpecialInfo(TVAQPropertyData& Value) {
    const bool Special = FPasswordSpecial || !IsConsoleDisplayable(GetOwnLabel().GetText());
    Value = TVAQPropertyData(uint32_t{Special ? 1u : 0u});
    return true;
}

bool TDeviceUser::SetSpecialInfo(const TVAQPropertyData& Value) {
    // Only a read value counts: a 1 that the name alone does not explain comes from the password.
    if (!FReading)
        return false;
    if (Value.AsUInt32() == 1 && IsConsoleDisplayable(GetOwnLabel().GetText()))
        FPasswordSpecial = true;
    return true;
}

bool TDeviceUser::GetPINStr(TVAQPropertyData& Value) {
    Value = TVAQPropertyData(Platform::Format(u"%04X", uint32_t{GetPropValue<uint16_t>(u"PIN")}));
    return true;
}

bool TDeviceUser::SetPINStr(const TVAQPropertyData& Value) {
    if (Value.GetKind() != pdkText)
        return false;
    uint16_t PIN = 0;
    const UnicodeString Text = Value.AsString();
    if (!ParsePINText(std::u16string_view(Text.c_str(), Text.size()), PIN))
        return false;
    return SetPropValue(u"PIN", PIN) >= 0;
}

// ---- name check

bool TDeviceUser::IsNameTaken(const UnicodeString& Name) {
    auto* List = dynamic_cast<IBOBaseVector*>(GetParent());
    if (List == nullptr)
        return false;
    for (uint32_t Index = 0, Count = List->Size(); Index < Count; ++Index) {
        auto* Other = dynamic_cast<TDeviceUser*>(List->GetByIndex(Index));
        if (Other == nullptr || Other == this)
            continue;
        // Ordinal comparison of the UTF-16 texts, case-sensitive.
        const UnicodeString OtherName = Other->GetOwnLabel().GetText();
        if (!OtherName.empty() && OtherName == Name)
            return true;
    }
    return false;
}

void TDeviceUser::NameBeforeChange(IVAQProperty*, const TVAQPropertyData& OldValue, const TVAQPropertyData& NewValue,
                                   int32_t Event) {
    if (Event != tevBeforeChange || FReading)
        return;
    if (!IsNameTaken(NewValue.AsString()))
        return;
    Vaqinfo_ns::InfoFormatter().ShowMessageID(UserNameInUseMessage, u"O");
    const_cast<TVAQPropertyData&>(NewValue).Assign(OldValue, true);
}

} // namespace Pxd_ns
