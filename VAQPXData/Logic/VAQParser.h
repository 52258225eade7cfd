// The expression engine of the logic system: the parser object TVAQParser with its arena, the nesting count of
// parsers that elements open, and the four free functions.
#pragma once

#include "VAQPXData/Logic/VAQParserIntf.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace Vaqparser {

class TExpression;

// A parser holds one tree of one text and evaluates or prints it any number of times with other contexts and
// flags. Its arena and print buffer are one heap block made with the parser and reused by every Parse, so parsing
// a text without identifiers and string literals allocates nothing. A parser belongs to one thread; it takes no
// locks.
class TVAQParser final : public IVAQParser, public IVAQParserBase, public IVAQParserAlloc {
public:
    // Depth is the nesting depth: 0 for a parser a caller makes, the creating element's depth plus one for a
    // parser that an element opens. A non-null text is parsed at once.
    explicit TVAQParser(const char16_t* Text = nullptr, int32_t Depth = 0);
    ~TVAQParser() override;
    TVAQParser(const TVAQParser&) = delete;
    TVAQParser& operator=(const TVAQParser&) = delete;

    // IVAQParser
    const char16_t* PrintToBuffer(IVAQClass* Context, std::u16string_view Text, uint32_t Flags) override;
    int32_t EvaluateInt(IVAQClass* Context, std::u16string_view Text, uint32_t Flags) override;
    int32_t Reserved3() const override { return 0; }
    void CollectNames(TObjectsList* List, uint32_t KindMask) override;
    IVAQClass* ResolveContext(IVAQClass* Context, std::u16string_view ObjectText) override;
    uint8_t ParseAndEvaluate(const char16_t* Text, IVAQClass* Context) override;
    uint8_t Evaluate(TVAQPropertyData& Value, IVAQClass* Context, std::u16string_view Text, uint32_t Flags) override;
    int32_t Print(UnicodeString& Out, IVAQClass* Context, std::u16string_view Text, uint32_t Flags) override;
    bool Parse(const char16_t* Text) override;
    const char16_t* GetName() const override { return u"Parser"; }
    int32_t GetNameLength() const override { return 6; }
    int32_t GetDepth() const override { return FDepth; }
    IVAQParserAlloc* GetAllocator() const override { return const_cast<TVAQParser*>(this); }
    int32_t Reserved15() const override { return 1; }
    int32_t Reserved16() const override { return 0; }
    IVAQParserBase* GetRoot() const override;
    void* Alloc(size_t Size) override;

    // IVAQParserBase: the parser as the owner of its root.
    uint8_t GetKind() const override { return vekParser; }
    const char16_t* GetText() const override { return GetName(); }
    int32_t GetLength() const override { return GetNameLength(); }
    uint8_t Get(TVAQPropertyData& Value, IVAQClass* Context, std::u16string_view Text, uint32_t Flags) override;
    void Collect(TObjectsList& List, uint32_t KindMask) override;
    IVAQParserBase* GetOwner() const override { return nullptr; }
    int32_t CountChildren(uint32_t) const override { return 0; }
    IVAQParserBase* ChildAt(int32_t, uint32_t) const override { return nullptr; }

    // IVAQParserAlloc
    bool Exhausted() const override { return FExhausted; }

    // Bytes of the arena in use.
    size_t ArenaFill() const noexcept { return FFill; }

private:
    void DestroyRoot() noexcept;

    int32_t FDepth;
    std::unique_ptr<std::byte[]> FBlock; // the arena, then the print buffer
    size_t FFill = 0;
    bool FExhausted = false;
    TExpression* FRoot = nullptr;
};

// Counts, per thread, the parsers that elements open for a text of their own while they evaluate or print (a
// function's argument, a braced name). Beyond VAQParserMaxNesting levels the nested step is to be skipped:
// Entered answers false and one WARN line (0x2003) is written.
class TVAQParserNesting {
public:
    TVAQParserNesting();
    ~TVAQParserNesting();
    TVAQParserNesting(const TVAQParserNesting&) = delete;
    TVAQParserNesting& operator=(const TVAQParserNesting&) = delete;
    bool Entered() const noexcept { return FEntered; }
    // Nested parsers open on the calling thread.
    static int32_t Level() noexcept;

private:
    bool FEntered;
};

// The free functions build a private parser for each call; they may run on any thread.
// True when the text evaluates with the code vprSuccess: the code, not the value ("5 LT 3" is true).
bool EvaluateExpressionIsTrue(const UnicodeString& Text, IVAQClass* Context);
// Evaluates into the caller's value; true for the code vprSuccess.
bool EvaluateExpression(const UnicodeString& Text, TVAQPropertyData& Value, IVAQClass* Context,
                        std::u16string_view ObjectText = {}, uint32_t Flags = 0);
// The printed text, at most VAQParserPrintChars - 1 characters.
UnicodeString PrintExpression(const UnicodeString& Text, IVAQClass* Context, std::u16string_view ObjectText = {},
                              uint32_t Flags = 0);
int32_t EvaluateExpressionInt(const UnicodeString& Text, IVAQClass* Context, std::u16string_view ObjectText = {},
                              uint32_t Flags = 0);

} // namespace Vaqparser
