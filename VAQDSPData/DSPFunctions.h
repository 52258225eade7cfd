// The DSP function table: TDSPFunction records (costs, limits, default parameter words, compositions) keyed by DSP mask
// and function id, read from "DSPResource.ini" or the built-in text.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQDSPData/DSPResource.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQData/Values/BVarString2.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace Dspfunctions_ns {

// Log codes of the function table: category 0x2000 with its level.
inline constexpr uint32_t DSPFctLogError = 0x2002;
inline constexpr uint32_t DSPFctLogWarning = 0x2003;
inline constexpr uint32_t DSPFctLogInfo = 0x2004;
inline constexpr uint32_t DSPFctLogHeavy = 0x2006;

// DSP generations of a DSP mask.
inline constexpr int32_t DSPMaskNet = 0x04;
inline constexpr int32_t DSPMaskGen21 = 0x08;

// One DSP function of one DSP generation: a plug-in, a building block or a processing root.
class TDSPFunction : public Bo_ns::TVAQEditObject {
public:
    static constexpr uint32_t MaxInstances = 256;
    static constexpr uint32_t MaxParamWords = 10;
    static constexpr uint32_t MaxDefaultProcs = 32;

    TDSPFunction();
    TDSPFunction(const TDSPFunction& Other);
    // Copies every field.
    TDSPFunction& operator=(const TDSPFunction& Other);
    ~TDSPFunction() override;

    // All numbers 0, all texts empty, the resource counters, parameter words and default processings 0.
    void Reset();
    // Stores the word when Instance < 256 and Word < 10; does nothing otherwise.
    void SetParamWord(uint32_t Instance, uint32_t Word, uint32_t Value);
    // The default word of an instance; 0 outside the table and for a word never set.
    uint32_t GetParamWord(uint32_t Instance, uint32_t Word) const noexcept;
    // One more than the highest instance whose words were set (the rows held).
    uint32_t GetParamWordRows() const noexcept { return static_cast<uint32_t>(FParamWords.size()); }
    // The key the table stores the record under: (DSPMask << 16) + FunctionID.
    uint32_t GetKey() const noexcept;

    // The edit object: the label.
    UnicodeString GetLabel() override { return Label.GetText(); }
    UnicodeString GetLabelText() const { return Label.GetString(); }
    bool SetLabel(const UnicodeString& Text) override { return Label.SetText(Text); }
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject*) override { return 0; }
    Bo_ns::TBBaseStringIntf* GetLabelObject() override { return &Label; }

    int32_t FunctionID = 0;
    int32_t PlugInID = 0; // 0x1000: made of other plug-ins; 0x2000: low-level, not shown
    int32_t GroupID = 0;  // 0x01 hidden, 0x02/0x04 fixed processing, 0x08 channel, 0x10 fitting macro, 0x80 developer
    Bo_ns::TBVarString2 Label;
    UnicodeString Name; // the section name
    TDSPResource Resource;
    int32_t Icon = 0;
    int32_t MaxPerProc = 0;
    int32_t MaxPerDSP = 0;
    int32_t MaxPerDevice = 0;
    int32_t ParamWords = 0;
    int32_t DefaultProcCount = 0;
    int32_t DefaultProcs[MaxDefaultProcs] = {};
    int32_t DSPMask = 0;
    UnicodeString PluginGroup;

private:
    // The default parameter words, row = instance, up to the highest instance set: a table of 256 x 10
    // words that is 0 wherever nothing was set, held only as far as it is used.
    std::vector<std::array<uint32_t, MaxParamWords>> FParamWords;
};

using TDSPFunctionPtr = std::shared_ptr<const TDSPFunction>;

// The process-wide table. Records are immutable once stored and shared: a record found stays valid for
// as long as its holder keeps it, also over a later ReadIniFile or Clear. A new table is built aside and
// published in one step, so readers on any thread see the old table or the new one, never a part.
class TDSPFunctionsInfo {
public:
    // The name of the file that replaces the built-in text.
    static constexpr const char* IniFileName = "DSPResource.ini";

    // (Re)builds the table from "DSPResource.ini" in the program's INI folder (Vaqutil_ns::GetIniFileFolder)
    // when that file exists, else from the built-in text. A file that exists but cannot be read is logged
    // as an error and the built-in text is read instead.
    static void ReadIniFile();
    // (Re)builds the table from an INI text in code page 1252 (what ReadIniFile does with the text it chose).
    static void ReadIniText(std::string_view Text);
    // Empties the table.
    static void Clear();

    // Copies the record of the exact key (DSPMask << 16) + FunctionID into Function; false (Function
    // unchanged) when there is none.
    static bool GetFunction(int32_t FunctionID, int32_t DSPMask, TDSPFunction& Function);
    // The stored record of the exact key, or null.
    static TDSPFunctionPtr FindFunction(int32_t FunctionID, int32_t DSPMask);
    // The label of the first record in key order with that function id whose DSPMask holds every bit of
    // the mask; "(unknown)" when none does.
    static UnicodeString GetFunctionLabel(int32_t FunctionID, int32_t DSPMask);
    // The function id of the first record in key order whose DSPMask holds every bit of the mask and
    // whose section name equals the name regardless of case; 0 when none does.
    static int32_t FindFunctionID(const UnicodeString& Name, int32_t DSPMask);
    // Number of records.
    static uint32_t GetCount();
    // The records in key order (a snapshot of the current table).
    static std::vector<TDSPFunctionPtr> GetFunctions();

    // The built-in text (code page 1252, CR LF lines).
    static std::string_view GetBuiltInText() noexcept;
};

} // namespace Dspfunctions_ns
