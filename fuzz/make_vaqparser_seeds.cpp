// Writes the seed files of the expression engine's fuzz target: the texts of its table tests and bad inputs, each
// behind an option byte. Run by hand only: fuzz_vaqparser_seeds <folder>.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

void Save(const std::filesystem::path& Path, uint8_t Pick, const std::u16string& Text) {
    std::ofstream Out(Path, std::ios::binary);
    Out.put(static_cast<char>(Pick));
    for (char16_t C : Text) {
        Out.put(static_cast<char>(C & 0xFF));
        Out.put(static_cast<char>(C >> 8));
    }
}

std::u16string Repeat(const std::u16string& Part, size_t Count) {
    std::u16string Text;
    for (size_t I = 0; I < Count; ++I)
        Text += Part;
    return Text;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path Folder(argv[1]);
    std::filesystem::create_directories(Folder);
    const std::vector<std::u16string> Table = {
        u"",
        u"7",
        u"0x10",
        u"010",
        u" 12",
        u"0xFFFFFFFF",
        u"99999999999",
        u"-5",
        u"(2)*3",
        u"(1)*2+3",
        u"2+3*4",
        u"8-2-1",
        u"1 = 1",
        u"=5",
        u"1 EQ 2",
        u"1 AND-1",
        u"2*-3",
        u"1+2=3",
        u"3=1+2",
        u"1 and 2",
        u"1,2",
        u"(2)(3)",
        u"3 MOD 2",
        u"-7 MOD 2",
        u"7 / 0",
        u"7 MOD 0",
        u"2 POW 5",
        u"SQR 17",
        u"8 ALIGNUP 4",
        u"9 ALIGNDOWN 4",
        u"1 BAND 3 BOR 4",
        u"2 MAX 9 MIN 4",
        u"5 GT 3",
        u"10 GT 3 AND 2 LT 1",
        u"0 AND 1",
        u"0 OR 5",
        u"(0-2147483647-1) / (0-1)",
        u"2147483647+1",
        u"2 POW 40",
        u"SQR (0-4)",
        u"$DEFINED",
        u"$UNDEFINED",
        u"$DEFINEDX",
        u"'a+b'",
        u"(1",
        u"$ABS(5)",
        u"$UPCASE(abc)",
        u"(1 + 2) * 3",
        u"a b",
        u"$A+$B*2",
        u"${A.B}",
        u"$A.B.C",
        u"($A)",
        u"$A: 1, $B: 2",
        u"$CALC(1+(2))",
        u"1\\",
        u"\\",
        u"$",
        u"()'x'",
    };
    int Number = 0;
    char Name[32];
    for (const std::u16string& Text : Table) {
        std::snprintf(Name, sizeof Name, "table%03d", Number++);
        Save(Folder / Name, static_cast<uint8_t>(Number % 4), Text);
    }
    const std::vector<std::u16string> Bad = {
        Repeat(u"(", 1000) + u"1" + Repeat(u")", 1000),
        Repeat(u"(", 1000),
        Repeat(u")", 1000),
        u"'abc + 1",
        Repeat(u"$", 300),
        u"${abc + 1",
        u"}{",
        std::u16string(u"1+\0+2", 5),
        u"\xD800+1\xDC00",
        Repeat(u"1+", 600) + u"1",
        u"MOD SQR POW = EQ NE GT LT GE LE BAND BOR AND OR MAX MIN ALIGNUP ALIGNDOWN :",
        u"+1+ AND 1 AND *2* :",
        Repeat(u",", 10000),
        Repeat(u"a (", 40) + u"1",
    };
    Number = 0;
    for (const std::u16string& Text : Bad) {
        std::snprintf(Name, sizeof Name, "bad%03d", Number++);
        Save(Folder / Name, static_cast<uint8_t>(Number % 4), Text);
    }
    std::printf("%d seeds written to %s\n", static_cast<int>(Table.size() + Bad.size()), argv[1]);
    return 0;
}
