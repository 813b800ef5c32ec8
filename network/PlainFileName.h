#pragma once

#include <string>

// Names that come from a peer (a received file, a picture) name a file in the receive folder
// and nothing else. True when the text is a plain file name Windows keeps as it is: not empty,
// not only dots, no separator, drive or character Windows refuses in a name, no trailing dot or
// space (Windows drops them, so the name would be another file's) and no device name.
// The first overload reads at most size bytes of a field that may lack its terminator.
bool IsPlainFileName(const char* name, int size);
bool IsPlainFileName(const std::string& name);
