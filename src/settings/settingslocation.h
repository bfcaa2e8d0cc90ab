#pragma once

#include <string>

namespace mnsx {

// Where the options file lives. The program's folder keeps it beside the executable
// while the user may write that folder; an installed program's folder usually belongs
// to someone else, and the options then go to the user's own configuration folder,
// $XDG_CONFIG_HOME/mensurix/MNSX.INI ($HOME/.config when the variable is unset, empty
// or not an absolute path), so that they are not lost at close.
//
// appFolder is the program's folder with its trailing "/", as appFolder() gives it.
// Both functions look at the file system and the environment as they are now, so a
// caller asks again each time (the folder may have become writable in between).

// The file to read: the folder's MNSX.INI when the folder can be written; else the
// per-user file once it exists, and until then the folder's own MNSX.INI (which holds
// whatever the installer or an administrator put there).
std::string optionsReadPath(const std::string& appFolder);

// The file to write: the folder's MNSX.INI when the folder can be written, else the
// per-user file (the folder's own one when no per-user place can be named: no
// absolute $XDG_CONFIG_HOME and no home folder). Creates nothing.
std::string optionsWritePath(const std::string& appFolder);

// Makes the missing folders above path, each new one readable only by the user
// (0700); true when path's folder exists as a folder afterwards.
bool makeOptionsFolder(const std::string& path);

// The per-user file, or "" when no per-user place can be named.
std::string perUserOptionsPath();

} // namespace mnsx
