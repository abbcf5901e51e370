// The installation diskettes: the files belvu needs, packed into numbered folders of at most
// one 1.44 MB diskette each, every one with its DISKNO<n> marker.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr uint64_t DISKETTE_BYTES = 1474560;
constexpr size_t DISKETTE_ENTRIES = 200; // what setup's directory search lists of one

struct DisketteFile {
    std::string name;      // as on the diskette: the file's own name, or <base>.gec
    std::string source;    // the file it carries
    uint64_t bytes = 0;    // on the diskette
    uint64_t expanded = 0; // once installed
    std::vector<uint8_t> content;
};

struct DisketteSet {
    std::vector<std::vector<DisketteFile>> disks; // disks[0] is disk 1
    uint64_t carried = 0;                         // bytes of the files once installed
    uint64_t packed = 0;                          // bytes on all the diskettes, markers included
};

// Packs the files in order, each onto the first diskette with room; those named in `plain`
// stay as they are on disk 1 (setup reads them from there). A file is coded when its .gec
// form is smaller. False with *why when a file cannot be read or is too big for a diskette.
bool diskettes_pack(const std::vector<std::string>& files, const std::vector<std::string>& plain,
                    DisketteSet* set, std::string* why);
// Writes disk1 ... diskN under out (removing what an earlier build left there) and the
// constants header for setup. False with *why on any failed write.
bool diskettes_write(const DisketteSet& set, const std::string& out, const std::string& header,
                     std::string* why);
// The DISKNO<n> marker's name and text.
std::string diskette_marker_name(int disk);
