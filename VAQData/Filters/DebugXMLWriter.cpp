// TDebugXMLWriter: writes a tree of block objects as an XML document for an object's debug text and debug file.
#include "VAQData/Filters/DebugXMLWriter.h"

#include "Platform/Exception.h"
#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/BlockValue.h"
#include "VAQUtil/VAQStringHelpers.h"
#include "VAQUtil/VAQTextCodes.h"
#include "VAQUtil/VAQSync.h"

#include <algorithm>

namespace Bo_ns {

namespace {
constexpr int64_t MaxStreamDumpBytes = 256;
}

UnicodeString TDebugXMLWriter::ReduceName(const char16_t* Name) {
    UnicodeString Reduced;
    for (const char16_t* C = Name; C != nullptr && *C != 0; ++C) {
        if ((*C >= u'A' && *C <= u'Z') || (*C >= u'a' && *C <= u'z') || (*C >= u'0' && *C <= u'9'))
            Reduced += *C;
    }
    if (Reduced.empty() || (Reduced[0] >= u'0' && Reduced[0] <= u'9'))
        Reduced.insert(Reduced.begin(), u'_');
    return Reduced;
}

int16_t TDebugXMLWriter::Read(const char16_t*, IBlockObject*, bool) {
    FState = bfsReading;
    SetResult(bfrFirstError, u"The debug XML form cannot be read");
    return GetWorstMessage()->IOState;
}

int16_t TDebugXMLWriter::Write(const char16_t* RootName, IBlockObject* Root) {
    FState = bfsWriting;
    OpenForIO();
    if (FStream == nullptr)
        throw Platform::Exception(u"TDebugXMLWriter::Write: no stream");
    FResult = bfrOK;
    FDocument.Clear();
    FSaved.clear();
    FCurrent = FDocument.Root().AddChild(u"VAQ");
    if ((FFlags & bffNoStreamHeader) == 0) {
        GetFileID()->SetText(RootName != nullptr ? RootName : u"");
        DoIOFileHeader();
    }
    IBlockObject* Object = Root;
    DoIONamedBO(RootName, Object, 0);
    FDocument.SaveToStream(*FStream, Platform::TXmlEncoding::Utf16, u"    ");
    CloseAfterIO();
    return GetWorstMessage()->IOState;
}

void TDebugXMLWriter::AddValue(const char16_t* Name, const UnicodeString& Text) {
    FValueName = Name;
    Platform::TXmlNode Element = FCurrent.AddChild(ReduceName(Name));
    const std::u16string Clean = Vaqutil_ns::ReplaceInvalidXmlChar(Text);
    if (!Clean.empty())
        Element.SetText(Clean);
    FValueName = nullptr;
}

int16_t TDebugXMLWriter::Hex(const char16_t* Name, uint64_t Value, int Digits) {
    static const char16_t HexDigits[] = u"0123456789abcdef";
    UnicodeString Text = u"0x";
    for (int Shift = (Digits - 1) * 4; Shift >= 0; Shift -= 4)
        Text += HexDigits[(Value >> Shift) & 0xF];
    AddValue(Name, Text);
    return FResult;
}

int16_t TDebugXMLWriter::DoIO(const char16_t* Name, double& Value) {
    AddValue(Name, Platform::Format(u"%g", Value));
    return FResult;
}

int16_t TDebugXMLWriter::DoIO(const char16_t* Name, bool& Value) {
    AddValue(Name, Value ? u"true" : u"false");
    return FResult;
}

int16_t TDebugXMLWriter::DoIO(const char16_t* Name, IBlockValue& Value, const void*) {
    UnicodeString Text;
    Value.GetAsText(Text, true);
    AddValue(Name, Text);
    return FResult;
}

int16_t TDebugXMLWriter::DoIO(const char16_t* Name, Platform::TStream* Stream) {
    const UnicodeString BaseName = Name != nullptr ? UnicodeString(Name) : UnicodeString();
    const int64_t Size = Stream != nullptr ? Stream->Size() : 0;
    Hex((BaseName + u"Size").c_str(), static_cast<uint32_t>(Size), 8);
    UnicodeString Text;
    if (Stream != nullptr && Size > 0) {
        const int64_t Position = Stream->Position();
        Stream->SetPosition(0);
        Vaqutil_ns::StreamToHexText(*Stream, Text, std::min(Size, MaxStreamDumpBytes));
        Stream->SetPosition(Position);
    }
    AddValue(Name, Text);
    return FResult;
}

void TDebugXMLWriter::BeginSubBlock(TBlockFilter*& SubFilter, const char16_t* Name, int32_t* ID, uint32_t* Option,
                                    bool, int32_t, bool) {
    FSaved.push_back(FCurrent);
    const uint32_t BlockOption = Option != nullptr ? *Option : 0;
    if ((BlockOption & 0x1) == 0) {
        FCurrent = FCurrent.AddChild(ReduceName(Name));
        Platform::TXmlNode Parent = FCurrent;
        FCurrent = FCurrent.AddChild(u"BlockInfo");
        Hex(u"ID", static_cast<uint32_t>(ID != nullptr ? *ID : 0), 8);
        Hex(u"BlockOption", BlockOption, 8);
        FCurrent = Parent;
    }
    ++FDepth;
    SubFilter = this;
}

int32_t TDebugXMLWriter::EndSubBlock(TBlockFilter*& SubFilter, uint32_t) {
    if (!FSaved.empty()) {
        FCurrent = FSaved.back();
        FSaved.pop_back();
    }
    if (FDepth > 0)
        --FDepth;
    SubFilter = this;
    return -1;
}

int16_t TDebugXMLWriter::DoIONamedBO(const char16_t* Name, IBlockObject*& Object, int32_t ID) {
    if (Object == nullptr)
        return FResult;
    Object->BeforeIO(this);
    int32_t BlockID = ID != 0 ? ID : static_cast<int32_t>(Object->GetID());
    uint32_t Option = *Object->GetIOParamPtr() & 0xFFFF;
    TBlockFilter* Sub = this;
    BeginSubBlock(Sub, Name, &BlockID, &Option, false, -1, false);
    IBlockObject* const Previous = FCurrentObject;
    FCurrentObject = Object;
    try {
        auto* Lock = dynamic_cast<Vaqutil_ns::TSRWLock*>(Object);
        if (Lock != nullptr) {
            Vaqutil_ns::TBAutoLock Guard(Lock, 0, "TDebugXMLWriter::DoIONamedBO");
            AddObjectCount(1);
            Object->DoIOObject(this);
        } else {
            AddObjectCount(1);
            Object->DoIOObject(this);
        }
    } catch (...) {
        FCurrentObject = Previous;
        EndSubBlock(Sub, Option);
        throw;
    }
    FCurrentObject = Previous;
    EndSubBlock(Sub, Option);
    return FResult;
}

} // namespace Bo_ns
