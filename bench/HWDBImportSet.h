// Builds a larger hardware definition set from the sample: the sample's files, and copies of every
// file that defines parts, with each part type renamed (its own define with a new number) so that
// the copies import as parts of their own.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace hwdbbench {

inline std::string ReadText(const std::filesystem::path& Path) {
    std::ifstream In(Path, std::ios::binary);
    if (!In)
        throw std::runtime_error("cannot read " + Path.string());
    return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

inline void WriteText(const std::filesystem::path& Path, const std::string& Text) {
    std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
    Out << Text;
    if (!Out)
        throw std::runtime_error("cannot write " + Path.string());
}

// Replaces every occurrence of From in Text by To.
inline void ReplaceAll(std::string& Text, const std::string& From, const std::string& To) {
    for (size_t At = Text.find(From); At != std::string::npos; At = Text.find(From, At + To.size()))
        Text.replace(At, From.size(), To);
}

// Writes into Target the sample of Source and Copies - 1 renumbered copies of its part files, so
// that the set holds Copies times the sample's parts. The part-type defines of the sample must be
// written as <DEFINE type="PartType" Name="X" Value="n"/>, and the parts refer to them as "$X".
// Answers the number of files written.
inline size_t MakeRenumberedSet(const std::filesystem::path& Source, const std::filesystem::path& Target, int Copies) {
    namespace fs = std::filesystem;
    fs::create_directories(Target);
    std::vector<std::string> PartFiles;
    size_t Written = 0;
    for (const fs::directory_entry& Entry : fs::directory_iterator(Source)) {
        if (!Entry.is_regular_file() || Entry.path().extension() != ".xml")
            continue;
        const std::string Text = ReadText(Entry.path());
        WriteText(Target / Entry.path().filename(), Text);
        ++Written;
        if (Text.find("<PART ") != std::string::npos)
            PartFiles.push_back(Entry.path().filename().string());
    }
    const std::string Defines = ReadText(Source / "defines.xml");
    const std::regex PartType(R"re(<DEFINE type="PartType" Name="([A-Za-z0-9_]+)" Value="[^"]*"/>)re");
    std::vector<std::string> Names;
    for (auto It = std::sregex_iterator(Defines.begin(), Defines.end(), PartType); It != std::sregex_iterator(); ++It)
        Names.push_back((*It)[1].str());
    if (Names.empty() || PartFiles.empty())
        throw std::runtime_error("the sample in " + Source.string() + " has no part types");

    std::string NewDefines = "<HARDWARE><DEFINES>\n";
    std::string Includes = "  <include>copy_defines.xml</include>\n";
    for (int Copy = 1; Copy < Copies; ++Copy) {
        const std::string Suffix = "Copy" + std::to_string(Copy);
        for (size_t I = 0; I < Names.size(); ++I)
            NewDefines += "  <DEFINE type=\"PartType\" Name=\"" + Names[I] + Suffix + "\" Value=\"" +
                          std::to_string(10000 + Copy * 100 + static_cast<int>(I)) + "\"/>\n";
        for (const std::string& File : PartFiles) {
            std::string Text = ReadText(Source / File);
            for (const std::string& Name : Names)
                ReplaceAll(Text, "\"$" + Name + "\"", "\"$" + Name + Suffix + "\"");
            const std::string CopyName = Suffix + "_" + File;
            WriteText(Target / CopyName, Text);
            ++Written;
            Includes += "  <include>" + CopyName + "</include>\n";
        }
    }
    NewDefines += "</DEFINES></HARDWARE>\n";
    WriteText(Target / "copy_defines.xml", NewDefines);
    ++Written;

    std::string Master = ReadText(Source / "master.xml");
    const size_t End = Master.rfind("</HARDWARE>");
    if (End == std::string::npos)
        throw std::runtime_error("the sample's master.xml has no </HARDWARE>");
    Master.insert(End, Includes);
    WriteText(Target / "master.xml", Master);
    return Written;
}

} // namespace hwdbbench
