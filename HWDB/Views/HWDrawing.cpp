// THWPaintCmd, THWPartView and the paint-command store: properties, hashes, the import of DRAW elements, the move into
// the store and the pictures of commands.
#include "HWDB/Views/HWDrawing.h"

#include "HWDB/Expr/HWXMLAttr.h"
#include "HWDB/Expr/StringParser.h"
#include "HWDB/Records/HWFctBlock.h"
#include "HWDB/Views/HWPictureDecoder.h"
#include "Platform/Format.h"
#include "Platform/Registry.h"
#include "Platform/XmlDocument.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQUtil/VAQChecksum.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <cstdio>
#include <vector>

namespace Hwinfo_ns {

using namespace Bo_ns;
using Vaqutil_ns::TBAutoLock;

namespace {

constexpr uint32_t LogHashFailed = 0x2002;
constexpr uint32_t LogPictureRead = 0x2005;

const char16_t* const KindNames[] = {
    u"NoCmd", u"Sens",  u"Rect",       u"Line",     u"Elipse",     u"Slot",     u"Hole",          u"Screw",
    u"Bnc",   u"RJ45",  u"Madi",       u"Key",      u"Display",    u"Speaker",  u"Text",          u"Encoder",
    u"XLR3",  u"XLR4",  u"Connector",  u"TFT",      u"ToolLine",   u"ToolText", u"NetConnection", u"Image",
    u"view",  u"Fader", u"TextExport", u"FaderLED", u"FaderLevel",
};

// The CRC-32 of an 8-bit text upper-cased with the code page 1252 table.
uint32_t HashText(const std::string& Text) {
    const AnsiString Upper = AnsiString(Text).UpperCase();
    return Vaqutil_ns::Crc32Buffer(Upper.data(), Text.size());
}

std::string Narrow(const UnicodeString& Text) {
    return AnsiString::FromUnicode(Text);
}

template <class... A>
std::string Printf(const char* Format, A... Args) {
    char Buffer[256];
    const int Length = std::snprintf(Buffer, sizeof(Buffer), Format, Args...);
    return std::string(Buffer, Length > 0 ? std::min<size_t>(static_cast<size_t>(Length), sizeof(Buffer) - 1) : 0);
}

} // namespace

const char16_t* PaintCmdKindName(uint32_t Kind) noexcept {
    if (Kind < std::size(KindNames))
        return KindNames[Kind];
    if (Kind < hpcMetafile)
        return u"_NO_";
    if (Kind == hpcMetafile)
        return u"Metafile";
    return u"UNKNOWN";
}

int32_t GetScreenPixelsPerInch() {
    try {
        Platform::TRegistry Settings(Platform::TRegAccess::Read);
        Settings.SetRootKey(Platform::TRegRoot::CurrentUser);
        if (Settings.OpenKeyReadOnly(u"Software\\VAQ\\QL6100\\Screen") && Settings.ValueExists(u"PixelsPerInch") &&
            Settings.GetDataType(u"PixelsPerInch") == Platform::rdInteger) {
            const int32_t Value = Settings.ReadInteger(u"PixelsPerInch");
            if (Value >= 24 && Value <= 1200)
                return Value;
        }
    } catch (...) {
    }
    return 96;
}

// ---- THWPaintCmd ----

THWPaintCmd::THWPaintCmd(IBlockObject* Parent) : THWInfo(Parent) {
    TVAQPropertyInfoTypesEx Props[] = {
        PropHeld(u"Command", ttypUInt32),
        PropHeld(u"X1", ttypInt32),
        PropHeld(u"Y1", ttypInt32),
        PropHeld(u"X2", ttypInt32),
        PropHeld(u"Y2", ttypInt32),
        PropBits<0, 16>(u"UnitID", FPortWord, ttypUInt16),
        PropBits<16, 16>(u"LinkID", FPortWord, ttypUInt16),
        PropMember(u"PortInfo", FPortWord, ttypUInt32),
        PropBits<0, 8>(u"Style", FOptionWord, ttypUInt8),
        PropBits<8, 8>(u"LEDID", FOptionWord, ttypUInt8),
        PropBits<29, 2>(u"Facing", FOptionWord, ttypUInt8),
        PropBits<31, 1>(u"Embed", FOptionWord, ttypUInt8),
        PropMember(u"OptionsAll", FOptionWord, ttypUInt32),
        PropHeld(u"Text", ttypText127),
        PropHeld(u"PColor", ttypUInt32),
        PropHeld(u"BColor", ttypUInt32),
        PropHeld(u"MFName", ttypText127),
        PropHeld(u"Porttype", ttypText127),
        PropHeld(u"RemoteElemtype", ttypUInt32),
        PropHeld(u"Condition", ttypText127),
        PropHeld(u"MapType", ttypUInt32),
        PropHeld(u"Hash", ttypUInt32),
    };
    AddProperties(Props);
}

THWPaintCmd::~THWPaintCmd() = default;

int16_t THWPaintCmd::DoIOObject(TBlockFilter* Filter) {
    AttachIOJob(Filter, GetValuesName(), 1, 0, 0, false);
    IOProperties(Filter, pgFixed, true);
    FinishIOJob(Filter);
    return Filter->GetResult();
}

uint32_t THWPaintCmd::CreateHash() {
    const uint32_t Kind = GetCommand();
    const int32_t X1 = GetPropValue<int32_t>(u"X1");
    const int32_t Y1 = GetPropValue<int32_t>(u"Y1");
    const int32_t X2 = GetPropValue<int32_t>(u"X2");
    const int32_t Y2 = GetPropValue<int32_t>(u"Y2");
    std::string Text;
    if (Kind == hpcNoCmd) {
        Text = Printf("C(%u)_X1(%d)_Y1(%d)_X2(%d)_Y2(%d)_UNITID(%hu)LINKID(%hu)_EMBED(%hhu)", Kind, X1, Y1, X2, Y2,
                      static_cast<unsigned short>(FPortWord & 0xFFFF), static_cast<unsigned short>(FPortWord >> 16),
                      static_cast<unsigned char>(FOptionWord >> 31));
    } else if ((Kind >= 1 && Kind <= 19) || Kind == hpcImage || Kind == hpcMetafile) {
        Text = Printf("C(%u)_X1(%u)_Y1(%u)_X2(%u)_Y2(%u)", Kind, static_cast<uint32_t>(X1), static_cast<uint32_t>(Y1),
                      static_cast<uint32_t>(X2), static_cast<uint32_t>(Y2));
    } else {
        VAQLog(LogHashFailed, u"Failed to create hash for hw-paintcommand, type(%s) is UNKNOWN!",
               PaintCmdKindName(Kind));
        return 0;
    }
    return HashText(Text);
}

uint32_t THWPaintCmd::GetContentHash() {
    std::string Text = Printf("C(%u)_X1(%d)_Y1(%d)_X2(%d)_Y2(%d)_PortInfo(%08x)_Opt(%08x)_Tx(", GetCommand(),
                              GetPropValue<int32_t>(u"X1"), GetPropValue<int32_t>(u"Y1"), GetPropValue<int32_t>(u"X2"),
                              GetPropValue<int32_t>(u"Y2"), FPortWord, FOptionWord);
    Text += Narrow(GetPropText(u"Text", nullptr, u""));
    Text += Printf(")_PC(%08x)_BC(%08x)_", GetPropValue<uint32_t>(u"PColor"), GetPropValue<uint32_t>(u"BColor"));
    Text += Narrow(GetPropText(u"MFName", nullptr, u""));
    Text += "_";
    Text += Narrow(GetPropText(u"PortType", nullptr, u""));
    Text +=
        Printf("_%08x_%08x_%08x_", GetPropValue<uint32_t>(u"RemoteElemType"), GetPropValue<uint32_t>(u"MapType"), 0u);
    Text += Narrow(GetPropText(u"Condition", nullptr, u""));
    return HashText(Text);
}

THWMetafiles* THWPaintCmd::GetStore() {
    IHWInfoRoot* Root = GetDSRoot();
    return Root != nullptr ? Root->GetMetafiles() : nullptr;
}

THWPictureRef THWPaintCmd::GetImage(Platform::TCanvas* Graphics, bool Cache, const Platform::TRect* Target) {
    THWPictureRef Taken;
    if (Cache) {
        {
            std::lock_guard<std::mutex> Guard(FImageLock);
            Taken = FCachedImage;
        }
        AddImageRef();
    }
    const uint32_t Kind = GetCommand();
    if (Kind != hpcMetafile && Kind != hpcImage)
        return Taken;
    if (Taken)
        return Taken;
    THWMetafiles* Store = GetStore();
    if (Store == nullptr)
        return nullptr;
    const UnicodeString Name = GetPropText(u"MFName", nullptr, u"");
    const int32_t X2 = GetPropValue<int32_t>(u"X2");
    const int32_t Y2 = GetPropValue<int32_t>(u"Y2");
    THWPictureRef Result;
    if (Kind == hpcMetafile) {
        // A command without a size has no picture (the scale would divide by zero).
        if (X2 <= 0 || Y2 <= 0)
            return nullptr;
        double Scale = 1.0;
        if (Target != nullptr) {
            const double ScaleX = static_cast<double>(Target->Width()) / X2;
            const double ScaleY = static_cast<double>(Target->Height()) / Y2;
            Scale = ScaleY > ScaleX ? ScaleY : ScaleX;
        } else if (Cache) {
            Scale = GetScreenPixelsPerInch() / 254.0;
        }
        const double Width = X2 * Scale + 0.5;
        const double Height = Y2 * Scale + 0.5;
        if (!(Width >= 1 && Width <= MaxPictureSide && Height >= 1 && Height <= MaxPictureSide))
            return nullptr;
        Result = Store->GetFileImage(Name, Graphics, static_cast<int32_t>(Width), static_cast<int32_t>(Height), Cache);
    } else {
        Result = Store->GetBitmapFileImage(Name, Graphics, X2, Y2, Cache);
    }
    if (Cache) {
        std::lock_guard<std::mutex> Guard(FImageLock);
        FCachedImage = Result;
    }
    return Result;
}

bool THWPaintCmd::ReleaseImage() {
    std::lock_guard<std::mutex> Guard(FImageLock);
    if (!FCachedImage)
        return true;
    if (FImageRefs.load() != 0)
        return false;
    if (THWMetafiles* Store = GetStore())
        Store->ReleaseCachedImage(GetPropText(u"MFName", nullptr, u""));
    FCachedImage.reset();
    return true;
}

Vaqutil_ns::IVAQSyncObject* THWPaintCmd::GetImageLock() {
    if (FMetafile.load() == nullptr) {
        TBAutoLock Lock(this, 1, "THWPaintCmd::GetImageLock");
        if (FMetafile.load() == nullptr) {
            if (THWMetafiles* Store = GetStore())
                FMetafile.store(Store->GetMetafile(GetPropText(u"MFName", nullptr, u"")));
        }
    }
    auto* Record = dynamic_cast<THWMetafile*>(FMetafile.load());
    return Record != nullptr ? static_cast<Vaqutil_ns::IVAQSyncObject*>(Record->GetBlockObject()) : nullptr;
}

// ---- THWPaintCmdStore ----

bool THWPaintCmdStore::InsertUnique(uint32_t Hash, IBlockObject* Command) {
    std::lock_guard<std::mutex> Guard(FInsertLock);
    if (GetByIDFast(Hash) != nullptr)
        return false;
    Command->SetID(Hash, sidNotify);
    InsertElem(InvalidIndex, Command, true);
    return true;
}

bool THWPaintCmdStore::ReleaseImages() {
    TBAutoLock Lock(this, 0, "THWPaintCmdStore::ReleaseImages");
    for (auto It = GetCBegin(); It != GetCEnd(); ++It) {
        auto* Command = dynamic_cast<THWPaintCmd*>(*It);
        if (Command != nullptr && !Command->ReleaseImage())
            return false;
    }
    return true;
}

// ---- THWPartView ----

THWPartView::THWPartView(IBlockObject* Parent) : THWInfo(Parent) {
    TVAQPropertyInfoTypesEx Props[] = {
        PropHeld(u"Name", ttypText127),
        PropMember(u"Options", FOptions, ttypUInt32),
        PropHeld(u"BBoxWidth", ttypUInt32),
        PropHeld(u"BBoxHeight", ttypUInt32),
        PropHeld(u"Scale", ttypFloat),
        PropHeld(u"RemoteElemType", ttypUInt32),
        PropBits<31, 1>(u"ShowControls", FOptions, ttypUInt32),
        PropHeld(u"Hash", ttypUInt32),
    };
    AddProperties(Props);
    FPaintCmds = new THWDBObjectVector(&THWPaintCmdClassID, this, 2, u"HWPaintCmd");
    FCmdList = new TBVVector<uint32_t>(this, 4, u"HWCmd");
    FKeyValues = new THWRelations(this, 3, u"KeyValue");
}

THWPartView::~THWPartView() {
    delete FKeyValues;
    delete FCmdList;
    delete FPaintCmds;
}

int16_t THWPartView::DoIOObject(TBlockFilter* Filter) {
    StreamNamedValues(
        Filter,
        {u"Name", u"Options", u"BBoxWidth", u"BBoxHeight", u"Scale", u"RemoteElemType", u"ShowControls", u"Hash"},
        "THWPartView::DoIOObject");
    if ((Filter->GetFlags() & bffValuesOnly) == 0) {
        IBlockObject* Commands = FPaintCmds;
        IBlockObject* KeyValues = FKeyValues;
        IBlockObject* CmdList = FCmdList;
        Filter->DoIONamedBO(u"&PaintCmds", Commands, 2);
        Filter->DoIONamedBO(u"&KeyValues", KeyValues, 3);
        Filter->DoIONamedBO(u"&CmdList", CmdList, 4);
    }
    return Filter->GetResult();
}

bool THWPartView::IsSubpartHidden(int32_t Number) {
    return FKeyValues->HasKeyTerm(u"HIDDEN_SUBPARTS", Platform::Format(u"%d", Number));
}

THWPartInfo* THWPartView::GetPartInfo() {
    IBlockObject* Views = GetParent();
    return Views != nullptr ? dynamic_cast<THWPartInfo*>(Views->GetParent()) : nullptr;
}

IHWPaintCmd* THWPartView::GetPaintCmd(uint32_t ID) {
    return dynamic_cast<THWPaintCmd*>(FPaintCmds->GetByIDFast(ID));
}

void THWPartView::Report(const UnicodeString& Text, const Platform::TXmlNode& Node) {
    if (IHWInfoDB* Database = GetHWInfoDB())
        Database->ReportImportWarning(Text, &Node);
}

THWPaintCmd* THWPartView::ImportPaintCmd(const Platform::TXmlNode& Node) {
    // The id after the highest in use, from 1; from 255 on the lowest free one.
    uint32_t Highest = 0;
    {
        TBAutoLock Lock(FPaintCmds, 0, "THWPartView::ImportPaintCmd");
        for (auto It = FPaintCmds->GetCBegin(); It != FPaintCmds->GetCEnd(); ++It)
            Highest = std::max(Highest, (*It)->GetID());
    }
    const uint32_t ID = Highest < 255 ? Highest + 1 : FPaintCmds->GetLowestUniqueID(1);
    auto* Command = dynamic_cast<THWPaintCmd*>(FPaintCmds->Add(InvalidIndex));
    if (Command == nullptr)
        return nullptr;
    Command->SetID(ID, sidNotify);

    THWPartInfo* Part = GetPartInfo();
    const UnicodeString PartName = Part != nullptr ? Part->GetName() : UnicodeString();
    const UnicodeString ViewName = GetDisplayName();
    auto Int = [&](std::u16string_view Name, std::u16string_view Namespace) {
        return ReadXMLIntAttribute(Command, Node, Name, 0, Namespace);
    };
    Command->SetPropValue(u"Command", static_cast<uint32_t>(Int(u"Type", u"PaintCmd")));
    Command->SetPropValue(u"MapType", static_cast<uint32_t>(Int(u"MapType", u"RemoteControl")));
    Command->SetPropValue(u"RemoteElemType", static_cast<uint32_t>(Int(u"remoteElemType", u"RemoteControl")));
    for (const char16_t* Coordinate : {u"X1", u"X2", u"Y1", u"Y2"}) {
        Command->SetPropValue(Coordinate, Int(Coordinate, u""));
        const int32_t Value = Command->GetPropValue<int32_t>(Coordinate);
        if (Value < -MaxPaintCoordinate || Value > MaxPaintCoordinate)
            Report(Platform::Format(u"Specified size is invalid: Part: %s view %s cmd %d Value %s!", PartName, ViewName,
                                    static_cast<int32_t>(ID), Coordinate),
                   Node);
    }
    Command->SetPropValue(u"Embed", static_cast<uint8_t>(Int(u"embed", u"") & 1));
    Command->SetPropValue(u"Text", GetStringAttribute(Command, Node, u"text", u"", spfNoFunctions));
    Command->SetPropValue(u"PColor", static_cast<uint32_t>(Int(u"pcolor", u"ColorCode")));
    Command->SetPropValue(u"BColor", static_cast<uint32_t>(Int(u"bcolor", u"ColorCode")));
    Command->SetPropValue(u"Facing", static_cast<uint8_t>(Int(u"facing", u"") & 3));
    Command->SetPropValue(u"Style", static_cast<uint8_t>(Int(u"style", u"EncoderStyle")));
    Command->SetPropValue(u"Porttype", GetStringAttribute(Command, Node, u"porttype", u"").UpperCase());
    Command->SetPropValue(u"Condition", GetStringAttribute(Command, Node, u"condition", u"").UpperCase());
    Command->SetPropValue(u"LEDID", static_cast<uint8_t>(Int(u"LEDID", u"faderledid")));

    Command->SetPropValue(u"PortInfo", 0u);
    std::vector<int32_t> Port;
    if (GetIntListAttribute(Command, Node, u"PortID", Port, u".", u"") == 0)
        GetIntListAttribute(Command, Node, u"ViewID", Port, u".", u"");
    if (Port.size() == 1) {
        Command->SetPropValue(u"PortInfo", static_cast<uint32_t>(Port[0]));
    } else if (Port.size() == 2) {
        Command->SetPropValue(u"UnitID", static_cast<uint16_t>(Port[0]));
        Command->SetPropValue(u"LinkID", static_cast<uint16_t>(Port[1]));
    }

    const uint32_t Kind = Command->GetCommand();
    if (Kind == static_cast<uint32_t>(HWAttrAbsent))
        Report(Platform::Format(u"Unrecognized paint command: Part: %s view %s cmd %d!", PartName, ViewName,
                                static_cast<int32_t>(ID)),
               Node);
    if (Kind == hpcMetafile || Kind == hpcImage) {
        const char16_t* Label = Kind == hpcMetafile ? u"METAFILE" : u"IMAGE";
        const UnicodeString FileName = Command->GetPropText(u"Text", nullptr, u"");
        if (FileName.empty()) {
            Report(Platform::Format(u"Paint command %s requires file name in 'Text' attribute", Label), Node);
            return Command;
        }
        IHWInfoRoot* Root = GetDSRoot();
        THWMetafiles* Pictures = Root != nullptr ? Root->GetMetafiles() : nullptr;
        if (Pictures == nullptr || Pictures->CheckPictureFile(FileName) == THWPictureFileCheck::NotFound) {
            Report(Platform::Format(u"%s not found: %s", Label, FileName), Node);
            return Command;
        }
        IHWMetafile* Picture = Pictures->AddMetafile(FileName);
        if (Picture == nullptr) {
            Report(Platform::Format(u"%s not loaded: %s", Label, FileName), Node);
            return Command;
        }
        Command->SetPropValue(u"MFName", FileName);
        VAQLog(LogPictureRead, u"%s read: %s (Size = %d bytes)", Label, FileName,
               static_cast<int32_t>(Picture->GetStream()->Size()));
    }
    FillPortColours(Command);
    Command->SetPropValue(u"Hash", Command->CreateHash());
    return Command;
}

void THWPartView::AddKeyValue(const Platform::TXmlNode& Node) {
    Vaqinfo_ns::TVAQFI Trace(u"THWPartView::AddKeyValue");
    FKeyValues->AddRelation(Node);
}

void THWPartView::FillPortColours(THWPaintCmd* Command) {
    const uint32_t Port = Command->GetPortWord();
    const uint32_t PColor = Command->GetPropValue<uint32_t>(u"PColor");
    const uint32_t BColor = Command->GetPropValue<uint32_t>(u"BColor");
    if (Port == 0 || Command->GetCommand() == hpcView || (PColor != 0 && BColor != 0))
        return;
    THWPartInfo* Part = GetPartInfo();
    if (Part == nullptr)
        return;
    TListObject Found;
    if (!Part->GetUniqueElement(hfcInterface, Part->GetAllFctBlockBits(), static_cast<int32_t>(Port), Found))
        return;
    auto* Interface = Found.GetObject<IHWInfo>();
    IHWInfoDB* Database = GetHWInfoDB();
    if (Interface == nullptr || Database == nullptr)
        return;
    const UnicodeString Type = Interface->GetPropertyManagerIntf()->GetPropText(u"IFType", nullptr, u"");
    const UnicodeString Border = Platform::Format(u"COLORCODE.Border_%s", Type);
    const UnicodeString Fill = Platform::Format(u"COLORCODE.Fill_%s", Type);
    if (PColor == 0 && Database->IsDefined(Border))
        Command->SetPropValue(u"PColor", static_cast<uint32_t>(Command->GetDefineValue(Border.c_str())));
    if (BColor == 0 && Database->IsDefined(Fill))
        Command->SetPropValue(u"BColor", static_cast<uint32_t>(Command->GetDefineValue(Fill.c_str())));
}

uint32_t THWPartView::UpdateHash() {
    std::string Text = Printf("O(%u)_BBW(%u)_BBH(%u)", FOptions, GetPropValue<uint32_t>(u"BBoxWidth"),
                              GetPropValue<uint32_t>(u"BBoxHeight"));
    {
        TBAutoLock Lock(FPaintCmds, 0, "THWPartView::UpdateHash");
        for (auto It = FPaintCmds->GetCBegin(); It != FPaintCmds->GetCEnd(); ++It) {
            auto* Command = dynamic_cast<THWPaintCmd*>(*It);
            if (Command != nullptr)
                Text += Printf("_Cmd%u(%u)", Command->GetID(), Command->GetPropValue<uint32_t>(u"Hash"));
        }
    }
    const uint32_t Hash = HashText(Text);
    SetPropValue(u"Hash", Hash);
    return Hash;
}

uint32_t THWPartView::MovePaintCmdsToDataSet() {
    if (FPaintCmds->Size() == 0)
        return 0;
    IHWInfoRoot* Root = GetDSRoot();
    auto* Store = Root != nullptr ? dynamic_cast<THWPaintCmdStore*>(Root->GetPaintCmds()) : nullptr;
    if (Store == nullptr)
        return 0;
    std::vector<THWPaintCmd*> Commands;
    {
        TBAutoLock Lock(FPaintCmds, 0, "THWPartView::MovePaintCmdsToDataSet");
        for (auto It = FPaintCmds->GetCBegin(); It != FPaintCmds->GetCEnd(); ++It)
            if (auto* Command = dynamic_cast<THWPaintCmd*>(*It))
                Commands.push_back(Command);
    }
    FCmdList->Clear();
    for (THWPaintCmd* Command : Commands) {
        const uint32_t Hash = Command->GetContentHash();
        FCmdList->Insert(InvalidIndex, Hash);
        Store->InsertUnique(Hash, Command);
    }
    // Moved commands belong to the store now and only leave the list; the others are deleted.
    FPaintCmds->DeleteAll();
    return static_cast<uint32_t>(Commands.size());
}

} // namespace Hwinfo_ns
