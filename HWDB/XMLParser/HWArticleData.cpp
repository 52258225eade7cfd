// The import of the article data file into the function blocks of the active data set.
#include "HWDB/XMLParser/HWArticleData.h"

#include "HWDB/Core/HWLogCodes.h"

#include "HWDB/Core/HWFiles.h"
#include "HWDB/Core/HWInfoIntf.h"
#include "Platform/Encoding.h"
#include "Platform/Format.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <cmath>

namespace Hwinfo_ns {

namespace {
constexpr float MarkerFloat = static_cast<float>(HWAttrAbsent);

std::u16string_view TrimBlanks(std::u16string_view Text) {
    while (!Text.empty() && (Text.front() == u' ' || Text.front() == u'\t'))
        Text.remove_prefix(1);
    while (!Text.empty() && (Text.back() == u' ' || Text.back() == u'\t' || Text.back() == u'\r'))
        Text.remove_suffix(1);
    return Text;
}

// A decimal integer within 32 bits, or the marker.
int64_t ParseArticleInteger(std::u16string_view Text) {
    Text = TrimBlanks(Text);
    if (Text.empty() || Text.size() > 10)
        return HWAttrAbsent;
    int64_t Value = 0;
    for (char16_t C : Text) {
        if (C < u'0' || C > u'9')
            return HWAttrAbsent;
        Value = Value * 10 + (C - u'0');
    }
    return Value <= 0xFFFFFFFFLL ? Value : HWAttrAbsent;
}

// A number of the file scaled by 1000 in single precision, or the marker when it cannot be read
// or does not fit a 32-bit integer.
float ScaledValue(std::u16string_view Text, bool& Read) {
    double Value = 0;
    Read = false;
    if (!ParseArticleNumber(Text, Value))
        return MarkerFloat;
    const float Scaled = static_cast<float>(static_cast<float>(Value) * 1000.0f);
    if (!std::isfinite(Scaled) || std::fabs(Scaled) >= 2147483520.0f || static_cast<float>(Value) == MarkerFloat)
        return MarkerFloat;
    Read = true;
    return Scaled;
}
} // namespace

std::vector<UnicodeString> SplitArticleLine(std::u16string_view Line) {
    std::vector<UnicodeString> Fields;
    size_t I = 0;
    for (;;) {
        UnicodeString Field;
        if (I < Line.size() && Line[I] == u'"') {
            ++I;
            while (I < Line.size()) {
                if (Line[I] == u'"') {
                    if (I + 1 < Line.size() && Line[I + 1] == u'"') {
                        Field += u'"';
                        I += 2;
                        continue;
                    }
                    ++I;
                    break;
                }
                Field += Line[I++];
            }
        }
        while (I < Line.size() && Line[I] != u'|')
            Field += Line[I++];
        Fields.push_back(std::move(Field));
        if (I >= Line.size())
            break;
        ++I; // the "|"
    }
    return Fields;
}

bool ParseArticleNumber(std::u16string_view Text, double& Value) {
    Text = TrimBlanks(Text);
    bool Negative = false;
    if (!Text.empty() && (Text[0] == u'-' || Text[0] == u'+')) {
        Negative = Text[0] == u'-';
        Text.remove_prefix(1);
    }
    double Number = 0;
    double Scale = 0;
    bool Digits = false;
    bool Separator = false;
    for (char16_t C : Text) {
        if (C >= u'0' && C <= u'9') {
            Digits = true;
            if (Separator) {
                Scale /= 10;
                Number += (C - u'0') * Scale;
            } else {
                Number = Number * 10 + (C - u'0');
            }
        } else if ((C == u'.' || C == u',') && !Separator) {
            Separator = true;
            Scale = 1;
        } else {
            return false;
        }
    }
    if (!Digits || !std::isfinite(Number))
        return false;
    Value = Negative ? -Number : Number;
    return true;
}

UnicodeString DecodeArticleText(const std::vector<uint8_t>& Bytes) {
    if (Bytes.size() >= 2 && ((Bytes[0] == 0xFF && Bytes[1] == 0xFE) || (Bytes[0] == 0xFE && Bytes[1] == 0xFF))) {
        const bool Little = Bytes[0] == 0xFF;
        UnicodeString Text;
        for (size_t I = 2; I + 1 < Bytes.size(); I += 2)
            Text += static_cast<char16_t>(Little ? (Bytes[I] | Bytes[I + 1] << 8) : (Bytes[I] << 8 | Bytes[I + 1]));
        return Text;
    }
    std::string_view Raw(reinterpret_cast<const char*>(Bytes.data()), Bytes.size());
    if (Raw.size() >= 3 && Raw.substr(0, 3) == "\xEF\xBB\xBF")
        Raw.remove_prefix(3);
    std::u16string Text;
    if (Platform::Utf8ToUtf16(Raw, Text))
        return UnicodeString(std::move(Text));
    return UnicodeString::FromAnsi(Raw);
}

bool ImportArticleDataFile(IHWInfoDB& Database, const UnicodeString& FileName) {
    const std::string Path = ResolveHWDataFile(FileName);
    std::vector<uint8_t> Bytes;
    UnicodeString Error;
    const THWFileRead Outcome = ReadRegularFile(Path, MaxArticleFileBytes, Bytes, Error);
    if (Outcome == THWFileRead::Missing || Outcome == THWFileRead::NotRegular) {
        Database.ReportImportWarning(u"EKS import failed: data file does not exist: " + FileName, nullptr);
        return false;
    }
    if (Outcome != THWFileRead::OK) {
        Database.ReportImportWarning(
            Platform::Format(u"EKS import failed: data file cannot be read: %s (%s)", FileName, Error), nullptr);
        return false;
    }
    IHWInfoRoot* Active = Database.GetActiveDataSet();
    if (Active == nullptr) {
        Database.ReportImportWarning(u"EKS import failed: no HWINFO dataset selected/present", nullptr);
        return true;
    }
    const UnicodeString Text = DecodeArticleText(Bytes);
    size_t Start = 0;
    int32_t LineNumber = 0;
    while (Start <= Text.size()) {
        size_t End = Text.find(u'\n', Start);
        if (End == UnicodeString::npos)
            End = Text.size();
        const std::u16string_view Line(Text.data() + Start, End - Start);
        Start = End + 1;
        ++LineNumber;
        if (Line.size() > MaxArticleLineChars) {
            Database.ReportImportWarning(Platform::Format(u"EKS import: line %d is longer than %d characters, skipped",
                                                          LineNumber, static_cast<int32_t>(MaxArticleLineChars)),
                                         nullptr);
            continue;
        }
        const std::vector<UnicodeString> Fields = SplitArticleLine(TrimBlanks(Line));
        if (Fields.size() < 7)
            continue;
        const int64_t Article = ParseArticleInteger(Fields[0]);
        if (Article == HWAttrAbsent)
            continue;
        bool PowerRead = false;
        bool WeightRead = false;
        const float Power = ScaledValue(Fields[3], PowerRead);
        const float Weight = ScaledValue(Fields[6], WeightRead);
        const UnicodeString& State = Fields[5];
        IHWArticleBlock* Block = Active->FindFctBlockByArticle(static_cast<uint32_t>(Article));
        if (Block == nullptr)
            continue;
        const int32_t Status = State == u"standard" ? 0 : State == u"lieferzeit" ? 1 : State == u"anfrage" ? 2 : 3;
        Block->SetConstValue(u"RESOURCE.ITEMSTATUS", Status);
        if (PowerRead)
            Block->SetResourceEntry(u"RESOURCE.POWER48V", -static_cast<int32_t>(Power));
        if (WeightRead)
            Block->SetConstValue(u"RESOURCE.WEIGHT", static_cast<int32_t>(Weight));
        VAQLog(LogInfo, u"EKS Updated ArtNo %d \"%s\" Power = %5.0fmW Weight = %5.0fg State = %s",
               static_cast<int32_t>(Article), Fields[1], static_cast<double>(Power), static_cast<double>(Weight),
               State);
    }
    return true;
}

} // namespace Hwinfo_ns
