// TTextFilterBase: what the XML and JSON block filters share: named child blocks, the record of the children a reader
// consumed and the look-ahead over it, the root read and write, and the hand-over of a nested block's messages.
#pragma once

#include "VAQData/Filters/BlockFilter.h"

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace Bo_ns {

// The children of one element or object in document order, and which of them a reader consumed. A
// form keeps its own handles of the children at the same positions (TTextChildList).
struct TTextChildIndex {
    static constexpr size_t None = SIZE_MAX;
    struct TItem {
        std::string_view Name;
        bool Consumed;
    };
    std::vector<TItem> Items;
    size_t Next = 0; // the item after the last consumed one

    // The first child of that name not consumed yet, looked for from Next to the end and then from
    // the start; it is consumed and Next moves behind it. None when there is none.
    size_t Take(std::string_view Name);
    // The first child of that name, consumed or not; None when there is none.
    size_t First(std::string_view Name) const;
};

template <class TNode>
struct TTextChildList : TTextChildIndex {
    std::vector<TNode> Nodes;
    void Add(std::string_view Name, const TNode& Node) {
        Items.push_back({Name, false});
        Nodes.push_back(Node);
    }
};

// The common part of the text forms. A derived filter finds or makes the block in its
// BeginSubBlock and records there what it read of the block's "BlockInfo".
class TTextFilterBase : public TBlockFilterBase {
public:
    TTextFilterBase(Platform::TStream* Stream, uint32_t Flags, const TBlockFilterVersion* Version, int32_t FilterType)
        : TBlockFilterBase(Stream, Flags, Version) {
        FFilterType = FilterType;
    }
    TTextFilterBase(const UnicodeString& FileName, uint32_t Flags, const TBlockFilterVersion* Version,
                    int32_t FilterType)
        : TBlockFilterBase(FileName, Flags, Version) {
        FFilterType = FilterType;
    }
    // The filter of a nested block.
    explicit TTextFilterBase(TTextFilterBase* Parent) : TBlockFilterBase(Parent) { FFilterType = Parent->FFilterType; }

    // Writing leaves out a missing child and an empty container given an ID; reading a missing
    // block leaves the object's values as they were and empties what it holds. The object's ID
    // comes from the block's "BlockInfo", else from a non-zero ID given, else it keeps its own.
    int16_t DoIONamedBO(const char16_t* Name, IBlockObject*& Object, int32_t ID) override;
    // A text stream needs no property object to read or write a value kept in a member.
    bool TakesDeclaredProperties() override { return GetState() == bfsReading || GetState() == bfsWriting; }

    // Ends a nested block: its filter's results pass to this one and it is released.
    int32_t EndSubBlock(TBlockFilter*& SubFilter, uint32_t Option) override;

    // Reading: the "ID" in the "BlockInfo" of the child after the last consumed one (the first when
    // none was consumed); 0 when that child is no block or there is none. Nothing moves.
    int32_t PeekNextBlockID() override;
    // Reading: consumes that child when its ID is the one given (0: any child).
    void SkipBlock(int32_t ID, bool Large) override;
    // Reading: makes the block with the ID among the children not yet consumed the next one; false
    // (nothing moves) when there is none. ID 0 is found at once.
    bool SeekToChildID(int32_t ID) override;

protected:
    // The function named by the guard around an object's stream operation.
    virtual const char* NamedBOFunction() const = 0;
    // Reading: the record of the current block's children; null when there is no block to read.
    virtual TTextChildIndex* ChildIndex() = 0;
    // Reading: the "ID" in the "BlockInfo" of that child in the record ChildIndex gave; false when it
    // has none.
    virtual bool ChildBlockID(TTextChildIndex& Index, size_t Child, uint32_t& ID) = 0;

    // A nested block's filter of the form, handed to the caller and named after the block.
    template <class TForm>
    TForm* NestedFilter(TBlockFilter*& SubFilter, const char16_t* Name) {
        auto* Sub = new TForm(static_cast<TForm*>(this));
        SubFilter = Sub;
        Sub->FBlockName = Name != nullptr ? Name : u"";
        return Sub;
    }
    // Ends a nested block's filter: its object count, messages (only a distinct list) and error
    // code pass to this filter, and the nested filter is released.
    void EndNestedFilter(TTextFilterBase* Sub);

    // Starts a root read or write in that state; at the first I/O the stream is opened (or rewound)
    // and the result cleared. Throws when there is no stream (Function names the operation).
    void BeginRootIO(int32_t State, const char* Function);
    // Reading a root: the document from the stream's position to its end, viewed in place in a
    // memory stream, else read into Spare; the stream is left at its end. False, with an error
    // result, when the document is larger than the text forms read (Form names it).
    bool DocumentBytes(const char16_t* Form, std::string& Spare, std::string_view& Bytes);
    // Unless bffNoStreamHeader: the file ID becomes the root name and true, so that the form
    // streams the file header.
    bool FileHeaderFollows(const char16_t* RootName);
    // The root object's block.
    void RootBlock(const char16_t* RootName, IBlockObject* Root) {
        IBlockObject* Object = Root;
        DoIONamedBO(RootName, Object, 0);
    }
    // Ends a root read: the stream closed, then the root's after-loading step unless it is skipped
    // or the read failed. Answers the state of the worst message.
    int16_t EndRootRead(IBlockObject* Root, bool SkipAfterLoading, const char* Function);
    // Writing a root: whether the tree went out without an error, so that the document is saved.
    bool TreeWritten() { return FResult < bfrFirstError && GetWorstMessage()->IOState < bfrFirstError; }
    // A document that could not be saved: the error "<What> not written: <reason>".
    void NotWritten(const char16_t* What, const std::exception& Error);

    // Reading, a name not found: with CheckID only noted (FMissedWithCheck), else the result Code.
    void Missed(bool CheckID, int16_t Code, const char16_t* Details) {
        if (CheckID)
            FMissedWithCheck = true;
        else
            SetResult(Code, Details);
    }
    // Reading, a nested block not found: a block looked up with CheckID gets the result 2.
    void MissedBlock(TTextFilterBase* Sub) {
        if (FMissedWithCheck)
            Sub->FResult = bfrOtherID;
        FMissedWithCheck = false;
    }
    // Reading, the nested block was found: what its "BlockInfo" held goes to the caller's ID and option.
    void FoundBlock(int32_t* ID, uint32_t* Option);

    // Reading: the block was found, and what its "BlockInfo" held.
    bool FFound = false;
    bool FHaveID = false;
    bool FHaveOption = false;
    uint32_t FReadID = 0;
    uint32_t FReadOption = 0;
    // Reading: a name looked up with CheckID was not found.
    bool FMissedWithCheck = false;
};

} // namespace Bo_ns
