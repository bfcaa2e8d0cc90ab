#pragma once

#include "conversion/conversion.h"

#include <string>

namespace mnsx {

// Where the options file lives.
//
// A program in a folder of its own (the build tree, a copied folder) keeps MNSX.INI
// beside the executable while the user may write that folder, as it always has.
//
// An installed program keeps the options per user, for every user, root included:
// its folder belongs to the install (the package manager's or an administrator's),
// and a file written there would outlive the package and become everyone's default.
// Installed means that the program's folder is the lib/mensurix of an install, that
// is, the folder's last two names are "lib" and "mensurix" (PREFIX/lib/mensurix/,
// whatever PREFIX: /usr, /usr/local, ~/.local or a scratch prefix); appFolder() gives
// the folder with every link resolved, so a bin/mnsx50 link does not change it.
//
// The per-user file is $XDG_CONFIG_HOME/mensurix/MNSX.INI ($HOME/.config when the
// variable is unset, empty or not an absolute path), also for a copied program whose
// folder the user cannot write. It is only ever written into a folder of the user's
// own: the folder it is replaced in must belong to the user and be writable by no one
// else, and a link on the way there (the mensurix folder, MNSX.INI) must belong to the
// user too, as ssh treats ~/.ssh. Otherwise the file is read but not written.
//
// appFolder is the program's folder with its trailing "/", as appFolder() gives it.
// These functions look at the file system and the environment as they are now, so a
// caller asks again each time (the folder may have become writable in between).

// Whether appFolder is the lib/mensurix of an install.
bool isInstalledFolder(const std::string& appFolder);

// The file to read: the folder's MNSX.INI when the program is not installed and the
// folder can be written; else the per-user file once it exists, and until then the
// folder's own MNSX.INI (which holds whatever the installer or an administrator put
// there).
std::string optionsReadPath(const std::string& appFolder);

// Where the options are written at close.
struct OptionsPlace {
    std::string path;     // "" when there is no place to write them
    bool perUser = false; // the per-user file, written only into a folder of the user's own
};

// The folder's MNSX.INI when the program is not installed and the folder can be
// written, else the per-user file. With no per-user place (no absolute
// $XDG_CONFIG_HOME and no home folder) a copied program names its folder's own file,
// an installed one no file at all. Creates nothing.
OptionsPlace optionsWritePlace(const std::string& appFolder);

// Makes the missing folders above path, each new one readable only by the user
// (0700); true when path's folder exists as a folder afterwards.
bool makeOptionsFolder(const std::string& path);

// The per-user file, or "" when no per-user place can be named.
std::string perUserOptionsPath();

// The closing save: the options written where optionsWritePlace says, the per-user
// folders made as needed. False when they were not saved. refusal then says why when
// the place was refused (no place at all, or one that is not the user's own, see
// above) and is empty for any other failure (a full disk, a write-protected file).
bool saveOptionsAtClose(const std::string& appFolder, RoundingOptions options,
                        std::string& refusal);

} // namespace mnsx
