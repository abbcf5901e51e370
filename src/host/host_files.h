// Where files live: the shipped data folder the program runs in and the user's own folder.
// Included by host.h.
#pragma once

#include <string>

// The folder the user's own files go to (saved views, custime.dat, the PC clock's offset,
// snapshots): $XDG_DATA_HOME/belvu, or ~/.local/share/belvu, in an installed run; empty in
// single-folder mode (--dir, or a program without shipped data), where they stay in the
// run folder beside the data.
const std::string& host_user_folder();
// The path a user file of this name is written to.
std::string host_user_path(const std::string& name);
// The path to read a file of this name from: the user's own copy when there is one, else
// the shipped one in the run folder.
std::string host_read_path(const std::string& name);
