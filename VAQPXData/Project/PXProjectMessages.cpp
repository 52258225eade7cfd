// The user messages of the project data: one table, registered with the log engine at the model's start and by
// every project manager. Registering it again changes nothing.
#include "VAQPXData/Project/PXProjectMessages.h"
#include "VAQPXData/Project/PXProjectManager.h"

#include "VAQUtil/VAQInfoFormatter.h"

#include <iterator>

namespace Pxd_ns {

namespace {

// Each id holds the display kind in bits 29-31, the group 0x01020000 and the number in the low byte.
const Vaqinfo_ns::TVAQMessageRow ProjectDataMessages[] = {
    {0xa1020001, u"%s"},
    {0xa1020002, u"This file was saved by an OLDER version of the VAQ Plexor.\n\nIf you save the file, it will be "
                 u"converted to the new file format."},
    {0xa1020003, u"This file was saved by a NEWER version of the VAQ Plexor.\n\nThis Plexor version doesn't support "
                 u"all the items which may be \ncontained in the file.\nIf you save the file, it will be converted to "
                 u"the old format, and \nyou will LOSE any unsupported items in the file."},
    {0x21020004, u"The selected project file is based on data spec. %s while this application uses only the older "
                 u"spec. %s.\nThe file will be read but not all functions may be supported."},
    {0xa1020007,
     u"This software is too old to be used with this file.\nAt least version %s is needed to open this file."},
    {0xa1020005, u"The file format is too old to be used with this software.\n Possible solutions: \n- use software "
                 u"version %s to edit this file. \n- contact VAQ support to get a newer version of Plexor and learn "
                 u"how to convert the file to the new file format."},
    {0xa1020006, u"Error in data format.\nPlease contact VAQ support.\n\nError: %s"},
    {0xa1020008, u"Errors ocurred during rename of project file backups. \nPlease check the project file directory."},
    {0xa1020009, u"Couldn't write file."},
    {0xa102000a, u"An error ocured while reading from Plexor 4 VDP file. Importing the data failed!"},
    {0xa102000b, u"The selected file has the wrong type."},
    {0xa102000c, u"Wrong file type"},
    {0x6102000d, u"%s"},
    {0x2102000e, u"Some conflicts occured during import. \nThe imported data for the conflicting items was discarded. "
                 u"\nYou should carefully check all ocurrences of the following items in the imported object. \n\n"},
    {0x2102000f, u"%s"},
    {0xa1020010, u"Plexor 5 file saved, \nbut couldn't export data to linked Plexor 4 VDP file.\n\nThe plexor 4 file "
                 u"may not represent the newest project state now.\n\nCheck that the plexor 4 file is not write "
                 u"protected and you have sufficient access rights."},
    {0xa1020011, u"The linked Plexor 4 VDP file has changed.\nReimport Plexor 4 project data?"},
    {0xa1020012,
     u"TFT Views could not be imported because number of views would exceed limit of %d (Master+Fader Views)!"},
    {0x61020013, u"Do you want to remove the selected data set from the database?"},
    {0x61020014, u"An updated hardware information file is available for this project.\n\nDo you want to apply the "
                 u"file to this project?"},
    {0x81020015, u"Hardware description info was successfully updated"},
    {0xa1020016, u"HWInfo Dataset was not changed for unknown reason.\n\nThe project file was not touched. You may "
                 u"continue with you work."},
    {0xa1020017, u"This project requires a hardware database which is not available to this plexor version!\n Please "
                 u"use a newer Plexor version!\n\nThe project file may not be successfully read!"},
    {0x61020018,
     u"The currently selected core type supports maximum 8 faders.\nDo you want to change the core type to 74-8583?"},
    {0x61020019, u"No Splitting for 4 Faders possible.\nUnsplit before changing Fader number?"},
    {0x61020030, u"Do you want to import Hardware Database from XML-sources as new active!"},
    {0xa1020031, u"Failed to import Hardware Database from \"%s\"!\nError message/s:\n%s"},
    {0x21020020, u"The current number of fader modules is not compatible to the changed KA Core type.\n\nPlease "
                 u"decrease the number of faders!"},
    {0x21020021,
     u"The current number of Multi-IO units are not compatible to KA-Core unit.\nPlease decrement Multi-IO numbers!"},
    {0x21020022, u"The current number of APC Connection are not compatible to Core.\nRemove the last APC Connection to "
                 u"increase the fader count!"},
    {0x61020023, u"Do you want to remove the related cleanfeed bus?"},
    {0x21020024, u"The wizard mode of current device is not compatible to the loaded device!\n"},
    {0x6102001a, u"You are trying to connect a stereo to a mono channel. \nTo continue, the destination has to be "
                 u"changed to stereo."},
    {0x6102001b, u"You are trying to connect a mono to a stereo channel. \nTo continue, the destination has to be "
                 u"changed to stereo."},
    {0x6102001c, u"You are trying to connect a 64 channel MADI port with a 56 channel MADI port. \nTo continue, the "
                 u"destination has to be changed to 64 channels."},
    {0x6102001d, u"You are trying to connect a 56 channel MADI port with a 64 channel MADI port. \nTo continue, the "
                 u"destination has to be changed to 56 channels."},
    {0x8102001e, u"Operation done OK."},
    {0x21020025, u"This object cannot be inserted. There are no more logic addresses available."},
    {0x2102002b, u"Warning!\n\nThe Logic addresses of Buttons in this view will change in most cases.\n\n.Logics "
                 u"inside this project will be updated automatically,\n\n but external systems (like playout) may stop "
                 u"working and have to updated to the new logic adresses!"},
    {0xa102002c,
     u"The TFT Views could not be imported.\n\nThere are not enough continous logic addresses left.\n\nSolution: "
     u"Reduce the number of max. buttons per view before exporting all views into a file."},
    {0x21020026, u"Maximum of Clean Feed Buses count reached."},
    {0x21020027, u"The maximum number of buses has already been reached."},
    {0x21020028, u"There is not enough DSP capacity left to add %d more cleanfeeds."},
    {0x21020029, u"There is not enough DSP capacity left to add %d more buses."},
    {0x2102002a, u"There are not enough logic addresses left to insert %d %s."},
    {0xa102002d, u"This project was created with NA2Config.\nIf you save the file with the Plexor now, you will not be "
                 u"able to edit this file with NA2Config.\n\nDo you want to continue?"},
    {0x61020041, u"[VAQ Internal Message - there is another official variant! Disable VAQMode for testing.]\n\nThis "
                 u"project was created with a wizard. Do you want to change the file type?\n\nYES: New file is VP9, "
                 u"unusable for wizards\nNO: keep current file type with editings causing risk of defective wizard"},
    {0x6102002f, u"If you continue, the number of Talkback Members \nwill be reduced to %d. \n\nAll further Talkback "
                 u"Members will be deleted."},
    {0x21020032, u"Plexor corrected some configuration issues during the file load process.\n\nSome of them may need "
                 u"your attention. See the message log below for more details"},
    {0x21020033, u"DEBUG: Projects contained HWDB version(%08x) does not match the used version(%08x)!\n\nShould i use "
                 u"the current selected HWDB (Ver%08x) to read the file?"},
    {0x21020034, u"Attention: Project is linked to inofficial HWDB!\n\n- Do not provide this file to customers. \n- "
                 u"Close Plexor before editing official projects!"},
    {0x21020035,
     u"You received a project file which contains an inofficial data base.\nIn order to protect other project files "
     u"from beeing modified with such a data base, Plexor is set to a restricted mode now.\nYou need to restart Plexor "
     u"for editing other projects again.\n\nPlease contact VAQ Support to correct the current project.\n\n"},
    {0xa1020036, u"Cannot import. The selected file provides too many views.\n\nPlease remove %d Views either from "
                 u"your import data or this project!"},
    {0xa1020037, u"Cannot import. The selected file provides too many userdefined colors.\n\nPlease remove %d Colors "
                 u"either from your import data or this project or use identical ExportIDs!"},
    {0xa1020038, u"Cannot import. The selected file provides too many picture resources.\n\nPlease remove %d Files "
                 u"either from your import data or this project!"},
    {0xa1020039,
     u"Cannot import. The selected file contains too much picture data. This would exceed configuration limit."},
    {0xa102003a, u"Cannot import. The selected file contains too many button elements."},
    {0xa102003b, u"Cannot import. The selected file contains too many encoder/potentiometer elements."},
    {0xa1020049, u"Cannot import. The selected file contains too many color palettes.\n\nPlease remove %d Palettes "
                 u"either from your import data or this project or use identical ExportIDs to merge them!"},
    {0xa102004e, u"Cannot import. The selected file provides too many view types.\n\nPlease remove %d Views types "
                 u"either from your import data or this project!"},
    {0x6102003c, u"The new number of NA-Fadermodules are not compatible to the current KA-Core unit.\nChange KACore to "
                 u"the compatible KA-Core: 74-8583 ?\n\nHint:\nYou could keept this core but use a PC TFT View to "
                 u"reach the required Fadernumber.\nMove your first MultiIO module to freed TFT port."},
    {0x6102003d, u"All APC ports are already used. The selected number of 74/NA fader modules can not be "
                 u"connected.\nRemove one I/O Box or use 74-5088 PC TFT View Software instead of a hardware TFT."},
    {0x6102003e, u"IO-module will be deleted from %s!\nDo you want to continue?"},
    {0x6102003f, u"Do you want to auto move IO-module from %s to %s?"},
    {0xa1020040, u"The backup file could not be created.\n\nPlease save the file using a different name.\n\nFile to "
                 u"save:%s\nBackup file name: %s"},
    {0x61020043,
     u"Plexor has found a recovery file for the project which is newer then the project file you want to "
     u"open.\n\nSelected Project: %s\n\tLast saved at %s with Plexor Version %d.%d.%d\n\nRecovery file: %s\n\tLast "
     u"saved at %s with Plexor Version %d.%d.%d\n\nDo you want to open the recovery file instead?\n\n"},
    {0x61020044,
     u"Changing this label will change the announcement of the related AES67 stream. Existing subscriptions of that "
     u"stream will break. Audio of that stream will be interrupted.\n\nDo you want to change the label?"},
    {0xa1020045, u"This label is already used. Choose another unique label."},
    {0xa1020046, u"This label is already used. Choose another unique label."},
    {0x61020047,
     u"Changing this label will change the announcement of provided AES67 streams. Existing subscriptions will break "
     u"and audio of that streams will be interrupted.\n\nDo you really want to change the device name?"},
    {0x61020048,
     u"Changing this label will change the announcement of provided AES67 streams. Existing subscriptions will break "
     u"and audio of that streams will be interrupted.\n\nDo you really want to change the unit name?"},
    {0x6102004a, u"This project provides AES67 streams. Changing the ProjectID will change the announcement of that "
                 u"streams. Existing subscriptions will break and audio of that streams will be interrupted.\n\nDo you "
                 u"really want to change the ProjectID?"},
    {0x6102004b, u"This object cannot be inserted. There are no more potentiometer/encoder addresses available."},
    {0x6102004c, u"There are not enough poteniometer/encoder addresses left to insert %d %s."},
    {0xa102004f, u"The file was created with a different preview software version.\n\nPlease use the version %s to "
                 u"open the file again!"},
    {0xa1020050, u"Cannot import. The selected file provides too many font defintions.\n\nPlease remove %d fonts "
                 u"either from your import data or this project!"},
    {0xa1020051, u"Authentication failed"},
    {0xa1020052, u"Validation failed.\nProject configration needs adaptions to be ready for Plexor 10.3.\nPlease check "
                 u"validation messages."},
    {0x81020053, u"Validation succeeded.\nProject configration is ready for Plexor 10.3."},
};

} // namespace

std::span<const Vaqinfo_ns::TVAQMessageRow> GetProjectDataMessages() noexcept {
    return ProjectDataMessages;
}

void RegisterProjectManagerMessages() {
    // Each start registers them: the log engine forgets its table when it stops.
    Vaqinfo_ns::InfoFormatter().RegisterMessages(ProjectDataMessages, static_cast<int>(std::size(ProjectDataMessages)));
}

} // namespace Pxd_ns
