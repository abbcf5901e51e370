// The ASCII form of a source's UTF-8 name, as the map files and the information topics
// key it: Latin-1 letters lose their accents, every other character is left out.
#pragma once

#include <string>

std::string ascii_name(const std::string& utf8);
