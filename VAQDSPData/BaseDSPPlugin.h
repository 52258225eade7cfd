// TBaseDSPPlugin: the data core of a DSP plug-in instance: its type and index in the block ID and its parameter words.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQDSPData/DSPParamInfo.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Values/BVVector.h"

#include <cstdint>

namespace Vaqdspinfo_ns {

// A plug-in's block ID is (plug-in type << 8) + instance index. The parameter words are a value vector
// child (child id 2, element name "PARAMETERWORD"); each parameter is a bit field of one word as the
// catalogue describes it.
//
// Locking: every access to the words takes the word vector's lock, shared for reading (once for a whole
// GetParm) and exclusive for each single word write; SetParm and SetPluginType lock word by word.
class TBaseDSPPlugin : public Bo_ns::TBlockObject {
public:
    // Child id and element name of the parameter words.
    static constexpr uint32_t WordsChildID = 2;
    static constexpr const char16_t* WordElemName = u"PARAMETERWORD";

    // No type and no words until SetPluginType or a stream read gives the plug-in its ID.
    explicit TBaseDSPPlugin(Bo_ns::IBlockObject* Parent);
    ~TBaseDSPPlugin() override;

    // "(Unknown)" without a catalogue row, else the row's name and the instance index ("EQ 2").
    virtual UnicodeString GetText();
    // ID >> 8 (16 bits).
    virtual uint16_t GetPluginType();
    // The low byte of the ID.
    uint8_t GetIndex();
    // Sets the ID to (Type << 8) + Index; with a catalogue row the words are resized to the row's count (new
    // words 0) and every parameter set to its default. True when the ID, the word count or a parameter changed.
    virtual bool SetPluginType(uint16_t Type, uint8_t Index);
    // A read-only view of the word: the stored word, or a constant 0 for an index outside the words. The
    // pointer stays valid until the words are resized or read again; write through SetParmWord.
    virtual const uint32_t* GetParmWord(uint32_t WordIndex);
    virtual const uint32_t* GetParmWord(uint32_t WordIndex) const;
    // Writes the word; false when the index is outside the words or the word already holds the value.
    bool SetParmWord(uint32_t WordIndex, uint32_t Value);
    // Writes one parameter (limited to its range unless it is a raw bit field; a table parameter stores its
    // table entry) into its word, or with AllWords into every word of the row. True when a word changed.
    virtual bool SetParm(uint32_t Index, int32_t Value, bool AllWords = false);
    // The parameter's value (sign-extended for signed fields); 0 without a description.
    int32_t GetParm(uint32_t Index);
    // Copies the description of the parameter; false without a row or for an index beyond its parameters.
    virtual bool GetParmInfo(uint32_t Index, TDSPParamInfo& Info);
    // ParamCount of the row, 0 without a row.
    uint32_t GetParamCount();
    // The parameter's value as text (its formatted text when the description says so), "<Name>: " first
    // with WithName.
    UnicodeString GetParmText(uint32_t Index, bool WithName);
    // The bus mask of a program-bus parameter: "Bus %d - %d: " and eight digits, lowest bus first, per
    // group of eight buses of the instance's 32, never beyond bus 48.
    UnicodeString GetBusMaskText(uint32_t Index);
    // Every parameter's text with its name, joined by ", ".
    virtual UnicodeString GetParmsText();
    // The catalogue row of the current type, looked up afresh on every call, or null.
    virtual const TDSPPluginInfo* GetPluginInfo();

    // The words, for readers that take the vector's lock themselves.
    Bo_ns::TBVVector<unsigned int>* GetParmWords() noexcept { return FWords; }

    // "Values" (empty), then, unless the filter streams values only, the words as "&Parameters".
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;

private:
    // The word at the index read without the lock, 0 outside; the caller holds the lock.
    uint32_t WordNoLock(uint32_t WordIndex) const;

    Bo_ns::TBVVector<unsigned int>* FWords; // owned child
};

} // namespace Vaqdspinfo_ns
