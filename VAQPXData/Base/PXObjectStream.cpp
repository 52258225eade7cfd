// TPXObject: the passes over a subtree (validation, data fix, id localisation) and the copy through a memory stream
// with its binary32 writing and reading.
#include "VAQPXData/Base/PXObject.h"

#include "VAQPXData/Base/PXClassIDs.h"

#include "Platform/Encoding.h"
#include "Platform/Messages.h"
#include "Platform/Streams.h"
#include "Shared/Services/VAQApp.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/StreamHeader.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Identifiers/ItemRegisterIntf.h"
#include "VAQUtil/VAQFileVersion.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQVersionData.h"

#include <exception>
#include <mutex>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t CopyLogCode = 0x2002;
// The copy stream has no stream header and is read and written without jobs; strings go wide, so
// that no character is lost on the way.
constexpr uint32_t CopyWriteFlags = 0x18001 | bffWideStrings;
constexpr uint32_t CopyReadFlags = 0x10001 | bffWideStrings;
constexpr uint16_t CopyingFlag = 0x100;
constexpr uint16_t NoProviderReadFlag = 0x40;
constexpr uint32_t DataFixedMessage = 0x0400 + 0x35;

// Switches the project's id checks off for the life of the guard, also when the pass throws.
class TNoIDCheck {
public:
    explicit TNoIDCheck(IPXProject* Project) : FRegister(Project != nullptr ? Project->AsIR() : nullptr) {
        if (FRegister != nullptr)
            FRegister->SetNoIDCheck(true);
    }
    ~TNoIDCheck() {
        if (FRegister != nullptr)
            FRegister->SetNoIDCheck(false);
    }
    TNoIDCheck(const TNoIDCheck&) = delete;
    TNoIDCheck& operator=(const TNoIDCheck&) = delete;

private:
    IItemRegister* FRegister;
};

// Sets block flags on objects and clears them again when it goes.
class TFlagMark {
public:
    TFlagMark(uint16_t Flag, IBlockObject* A, IBlockObject* B = nullptr) : FFlag(Flag), FA(A), FB(B) {
        for (IBlockObject* O : {FA, FB})
            if (O != nullptr)
                O->SetBlockFlags(static_cast<uint16_t>(O->GetBlockFlags() | FFlag));
    }
    ~TFlagMark() {
        for (IBlockObject* O : {FA, FB})
            if (O != nullptr)
                O->SetBlockFlags(static_cast<uint16_t>(O->GetBlockFlags() & ~FFlag));
    }
    TFlagMark(const TFlagMark&) = delete;
    TFlagMark& operator=(const TFlagMark&) = delete;

private:
    uint16_t FFlag;
    IBlockObject* FA;
    IBlockObject* FB;
};

// The object's own item-id provider: an object that hands out the provider of one of its members (the resource-file
// manager hands out its file database's) has none of its own, so that a copy neither reads nor forces its id into
// the member's.
IItemIDProvider* ProviderOf(IPXObject* Object) {
    auto* Providing = dynamic_cast<IItemIDProviding*>(Object);
    IItemIDProvider* Provider = Providing != nullptr ? Providing->GetItemIDProvider() : nullptr;
    const IBlockObject* Owner = Provider != nullptr ? Provider->GetOwner() : nullptr;
    return Owner == nullptr || Owner == Object->AsBlockObject() ? Provider : nullptr;
}

void RestoreProviderID(IItemIDProvider* Provider, uint32_t ID) {
    if (Provider != nullptr && Provider->GetID() != ID)
        Provider->ForceID(ID);
}

void LogFilterFailure(TBlockFilter& Filter, IBlockObject* Object, int16_t Code) {
    UnicodeString Text;
    Filter.GetMessagesText(Text);
    Vaqinfo_ns::InfoFormatter().Print(CopyLogCode, u"TPXObject: reading %s failed (%d): %s", Object->GetClassName(),
                                      static_cast<int32_t>(Code), Text);
}

uint32_t PackedProgramVersion() {
    const UnicodeString Text = Vaqutil_ns::ProgramVersionText();
    uint32_t Parts[4] = {0, 0, 0, 0};
    size_t Index = 0;
    for (char16_t C : Text) {
        if (C == u'.') {
            if (++Index == 4)
                break;
        } else if (C >= u'0' && C <= u'9') {
            Parts[Index] = Parts[Index] * 10 + static_cast<uint32_t>(C - u'0');
        }
    }
    return (Parts[0] & 0xFF) << 24 | (Parts[1] & 0xFF) << 16 | (Parts[2] & 0xFF) << 8 | (Parts[3] & 0xFF);
}

} // namespace

void InitProjectFileVersion() {
    static std::once_flag Once;
    std::call_once(Once, [] {
        ProjectFileVersion.CurrentFileVersion.SetValue(PackedProgramVersion());
        ProjectFileVersion.LowestSoftwareVersion.SetValue(0x09016400u);
        ProjectFileVersion.LowestFirmwareVersion.SetValue(0x09640000u);
        ProjectFileVersion.LowestReadableFileVersion.SetValue(0x08020400u);
    });
}

// ---- passes

bool TPXObject::ValidData() {
    TNoIDCheck Guard(FProject);
    IPXModelPasses* Passes = GetModelPasses();
    if (Passes == nullptr)
        return true;
    UnicodeString Text;
    return Passes->Validate(u"Project", this, Text) == 0;
}

bool TPXObject::FixData(std::vector<TPXResultMessage>* Results) {
    bool Fixed = false;
    {
        TNoIDCheck Guard(FProject);
        if (IPXModelPasses* Passes = GetModelPasses()) {
            bool Ran = false;
            std::vector<TPXResultMessage> Messages;
            UnicodeString Text;
            const uint32_t Count = Passes->FixData(u"Project", this, Ran, Messages, Text);
            if (Ran && Results != nullptr)
                for (TPXResultMessage& Message : Messages) {
                    const bool SnapshotLoadable = Message.ObjectClass != nullptr &&
                                                  IsSameClassID(*Message.ObjectClass, ClassID_TMixerSnapshot) &&
                                                  Message.PropertyName == u"LoadableTo";
                    if (!SnapshotLoadable)
                        Results->push_back(std::move(Message));
                }
            Fixed = Count != 0;
        }
    }
    if (Vaqapp::IVAQApp* App = GetProcessVAQApp())
        if (const HWND Window = App->GetHandle(); Window != 0)
            ::SendMessage(Window, DataFixedMessage, 0, 0);
    return Fixed;
}

void TPXObject::LocalizeIDs(bool Flag) {
    TNoIDCheck Guard(FProject);
    if (IPXModelPasses* Passes = GetModelPasses())
        Passes->LocalizeIDs(u"PXObject", this, Flag);
}

// ---- copies

int16_t TPXObject::WriteToStream(Platform::TStream* Stream, TBlockFilterVersion* Version) {
    if (Stream == nullptr)
        return bfrFirstError;
    const uint32_t ID = GetID();
    IItemIDProvider* Provider = ProviderOf(this);
    if (Provider != nullptr)
        (void)Provider->GetID(); // takes up an id its owner changed
    TBinaryFilter32 Filter(Stream, CopyWriteFlags, Version);
    const int16_t Code = Filter.Write(u"BO", this);
    RestoreProviderID(Provider, ID);
    return Code;
}

int16_t TPXObject::ReadFromStream(Platform::TStream* Stream, TBlockFilterVersion* Version) {
    if (Stream == nullptr)
        return bfrFirstError;
    const uint32_t ID = GetID();
    IItemIDProvider* Provider = ProviderOf(this);
    // The image from which a failed read restores the object.
    Platform::TMemoryStream Image;
    const bool HaveImage = WriteToStream(&Image, Version) < bfrFirstError;

    auto ReadFrom = [this, Version, Provider](Platform::TStream* From) {
        InitValues();
        if (Version != nullptr)
            Version->FileVersionRead.SetValue(Version->CurrentFileVersion.GetValue());
        TFlagMark Mark(NoProviderReadFlag, Provider == nullptr ? static_cast<IBlockObject*>(this) : nullptr);
        TBinaryFilter32 Filter(From, CopyReadFlags, Version);
        int16_t Code = bfrFirstError;
        try {
            Code = Filter.Read(u"BO", this, false);
        } catch (const std::exception& Error) {
            Vaqinfo_ns::InfoFormatter().Print(CopyLogCode, u"TPXObject: reading %s failed: %s", GetClassName(),
                                              UnicodeString::FromUtf8(Error.what()));
            return static_cast<int16_t>(bfrFirstError);
        }
        if (Code >= bfrFirstError)
            LogFilterFailure(Filter, this, Code);
        return Code;
    };
    int16_t Code = ReadFrom(Stream);
    if (Code >= bfrFirstError) {
        if (HaveImage)
            ReadFrom(&Image);
    } else if (IPXModelPasses* Passes = GetModelPasses()) {
        Passes->ResolveReferences(u"PXObjectCopy", this);
    }
    if (GetID() != ID)
        SetID(ID, sidQuiet);
    RestoreProviderID(Provider, ID);
    return Code;
}

int16_t TPXObject::CopyFromObject(IBlockObject* Source, TBlockFilterVersion* Version) {
    auto* From = Source != nullptr ? dynamic_cast<IPXObject*>(Source) : nullptr;
    if (From == nullptr)
        return bfrFirstError;
    // The process's record stays untouched: reading sets the record's read-in version.
    TBlockFilterVersion Own;
    if (Version == nullptr) {
        InitProjectFileVersion();
        Own = ProjectFileVersion;
        Version = &Own;
    }
    TFlagMark Mark(CopyingFlag, Source, this);
    Platform::TMemoryStream Stream;
    const int16_t Written = From->WriteToStream(&Stream, Version);
    if (Written >= bfrFirstError)
        return Written;
    return ReadFromStream(&Stream, Version);
}

void TPXObject::CopyFrom(IBlockObject* Source, TBlockFilterVersion* Version) {
    CopyFromObject(Source, Version);
}

} // namespace Pxd_ns
