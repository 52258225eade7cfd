// TPXObject::GetConst: the value of a named constant from the device's override, the part resource and define, the
// global constant, the hardware define and the constants table.
#include "VAQPXData/Base/PXObject.h"

#include "Platform/Encoding.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <array>
#include <bit>
#include <string>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t ConstLogCode = 0x2006;
constexpr uint32_t PartResourceOption = 0x10000000;
// Keys up to this many units are upper-cased on the stack.
constexpr size_t ShortKeyLength = 64;

// The upper-cased key: in the buffer when it fits, else in the long form.
class TUpperKey {
public:
    explicit TUpperKey(std::u16string_view Key) {
        if (Key.size() <= ShortKeyLength) {
            for (size_t I = 0; I < Key.size(); ++I) {
                const char16_t C = Key[I];
                FShort[I] = C < 0x80 ? (C >= u'a' && C <= u'z' ? char16_t(C - 0x20) : C) : Platform::ToUpperChar(C);
            }
            FView = std::u16string_view(FShort.data(), Key.size());
        } else {
            FLong.assign(Key);
            Platform::ToUpperInPlace(FLong);
            FView = FLong;
        }
    }
    std::u16string_view View() const noexcept { return FView; }

private:
    std::array<char16_t, ShortKeyLength> FShort;
    std::u16string FLong;
    std::u16string_view FView;
};

UnicodeString ValueText(const TKindedValue& Value) {
    if (Value.Kind == 0)
        return u"?";
    if (Value.Value == 0x7FFFFFFA)
        return u"/";
    if (Value.Value == 0x7FFFFFFE)
        return u"*";
    return Platform::Format(u"%d", Value.Value);
}

void LogSource(std::u16string_view Key, const char16_t* Source, const TKindedValue& Value) {
    auto& Log = Vaqinfo_ns::InfoFormatter();
    if (Log.GetMessageLevel() < 6)
        return;
    Log.Print(ConstLogCode, u"GetConst: <%s> source=%s value=%s", UnicodeString(Key), UnicodeString(Source),
              ValueText(Value));
}

// The CRC-32 of zlib (reflected polynomial 0xEDB88320), eight bytes a step: override keys are
// computed on every lookup, and keys are short, where zlib's own set-up costs more than the sum.
constexpr std::array<std::array<uint32_t, 256>, 8> MakeCrcTables() {
    std::array<std::array<uint32_t, 256>, 8> Tables{};
    for (uint32_t I = 0; I < 256; ++I) {
        uint32_t C = I;
        for (int K = 0; K < 8; ++K)
            C = (C & 1) != 0 ? 0xEDB88320u ^ (C >> 1) : C >> 1;
        Tables[0][I] = C;
    }
    for (uint32_t I = 0; I < 256; ++I)
        for (size_t T = 1; T < 8; ++T)
            Tables[T][I] = (Tables[T - 1][I] >> 8) ^ Tables[0][Tables[T - 1][I] & 0xFF];
    return Tables;
}
constexpr auto CrcTables = MakeCrcTables();

uint32_t Crc32Of(const void* Data, size_t Length) noexcept {
    const auto* P = static_cast<const uint8_t*>(Data);
    uint32_t C = 0xFFFFFFFFu;
    for (; Length >= 8; Length -= 8, P += 8) {
        const uint32_t A = C ^ (uint32_t(P[0]) | uint32_t(P[1]) << 8 | uint32_t(P[2]) << 16 | uint32_t(P[3]) << 24);
        C = CrcTables[7][A & 0xFF] ^ CrcTables[6][(A >> 8) & 0xFF] ^ CrcTables[5][(A >> 16) & 0xFF] ^
            CrcTables[4][A >> 24] ^ CrcTables[3][P[4]] ^ CrcTables[2][P[5]] ^ CrcTables[1][P[6]] ^ CrcTables[0][P[7]];
    }
    for (; Length > 0; --Length, ++P)
        C = CrcTables[0][(C ^ *P) & 0xFF] ^ (C >> 8);
    return ~C;
}

} // namespace

uint32_t OverrideKeyOf(std::u16string_view UpperKey) noexcept {
    if constexpr (std::endian::native == std::endian::little) {
        return Crc32Of(UpperKey.data(), UpperKey.size() * sizeof(char16_t));
    } else {
        std::u16string Bytes(UpperKey);
        for (char16_t& C : Bytes)
            C = static_cast<char16_t>((C >> 8) | (C << 8));
        return Crc32Of(Bytes.data(), Bytes.size() * sizeof(char16_t));
    }
}

int32_t TPXObject::GetConst(std::u16string_view Key, IVAQClass* Context, int32_t Default, uint32_t Flags) {
    const TUpperKey Upper(Key);
    const std::u16string_view Name = Upper.View();
    TPXObject* Object = Context != nullptr ? dynamic_cast<TPXObject*>(Context) : this;
    IBaseDevice* Device = Object != nullptr ? Object->GetDevice() : nullptr;
    IPXHWDBPort* Port = GetHWDBPort();

    if (Device != nullptr) {
        if ((Flags & gcfNoOverride) == 0) {
            int32_t Value = Default;
            if (Device->LookupOverride(OverrideKeyOf(Name), Value))
                return Value;
        }
        IHWFitter* Fitter = Device->GetCurrentFitter();
        if (Device->GetDeviceKind() == 7) {
            IIOUnit* Unit = Object->GetIOUnit();
            if (Unit == nullptr)
                Unit = Device->GetUnitForResource(u"ROUTER");
            if (Unit != nullptr) {
                if (!Unit->IsInitialising() && ((Flags & gcfAnyFittingState) != 0 || Device->GetFittingState() == 4) &&
                    Fitter != nullptr) {
                    const TKindedValue Value = Fitter->GetPartValue(Unit->GetUnitBlockID(), Name, PartResourceOption);
                    if ((Value.Kind == 1 || Value.Kind == 4) && Value.Value != UndefinedConstValue) {
                        LogSource(Name, u"PART_RESOURCE", Value);
                        return Value.Value;
                    }
                }
                if (Port != nullptr) {
                    const TKindedValue Value = Port->GetPartDefine(Unit->GetPartNumber(), Unit->GetPartMode(), Name);
                    if (Value.Kind == 4) {
                        LogSource(Name, u"PART_DEFINE", Value);
                        return Value.Value;
                    }
                }
            }
        }
        if (Port != nullptr && Fitter != nullptr) {
            const TKindedValue Value = Fitter->GetDataSetDefine(Name);
            if (Value.Kind != 0) {
                LogSource(Name, u"GLOBAL_CONST", Value);
                return Value.Value;
            }
        }
    }
    if (Port != nullptr) {
        const TKindedValue Value = Port->GetDefine(Name);
        if (Value.Kind == 4)
            return Value.Value;
    }
    IConstantsTable* Table = GetConstantsTable();
    const int32_t Value = Table != nullptr ? Table->Lookup(Name, Object) : 0;
    return Value == 0 && Default != 0 ? Default : Value;
}

} // namespace Pxd_ns
