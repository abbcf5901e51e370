// Packing the diskettes: first fit in the given order, names unique on each diskette.
#include "gecpack/diskettes.h"

#include "gecpack/gec_pack.h"
#include "setup/expand.h"
#include "setup/install_save.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace fs = std::filesystem;

namespace {

std::string marker_text(int disk) {
    return "Belvu installation diskette " + std::to_string(disk) + "\r\n";
}

bool read_file(const std::string& path, std::vector<uint8_t>* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

uint64_t disk_bytes(const std::vector<DisketteFile>& disk) {
    uint64_t n = 0;
    for (const DisketteFile& f : disk) n += f.bytes;
    return n;
}

bool name_taken(const std::vector<DisketteFile>& disk, const std::string& name) {
    for (const DisketteFile& f : disk)
        if (f.name == name) return true;
    return false;
}

bool fits(const std::vector<DisketteFile>& disk, const DisketteFile& f) {
    return disk.size() < DISKETTE_ENTRIES && disk_bytes(disk) + f.bytes <= DISKETTE_BYTES &&
           !name_taken(disk, f.name);
}

DisketteFile marker(int disk) {
    DisketteFile m;
    m.name = diskette_marker_name(disk);
    const std::string text = marker_text(disk);
    m.content.assign(text.begin(), text.end());
    m.bytes = m.content.size();
    return m;
}

// A file too big for one diskette: its .gec form cut between blocks into pieces, each a
// whole .gec file with the same header and the same name, one a diskette on diskettes one
// after the other, the first in the room the last diskette has left. The installer adds
// each piece after the one before.
template <typename NewDisk>
bool split_over_diskettes(const fs::path& p, const std::vector<uint8_t>& bytes, DisketteSet* set,
                          NewDisk new_disk, std::string* why) {
    std::string ext = p.extension().string();
    if (!ext.empty()) ext.erase(0, 1);
    std::vector<uint8_t> packed;
    if (ext.size() > 3 || !gec_pack(bytes, ext, &packed, why)) return false;
    const std::string name = p.stem().string() + ".gec";
    bool first = true;
    for (size_t at = GEC_HEADER_BYTES; at < packed.size();) {
        // The first piece takes what room the last diskette has left; the others a new one.
        const auto& last = set->disks.back();
        if (last.size() >= DISKETTE_ENTRIES || name_taken(last, name) ||
            disk_bytes(last) + GEC_HEADER_BYTES + GEC_BLOCK_BYTES > DISKETTE_BYTES)
            new_disk();
        auto& disk = set->disks.back();
        const size_t blocks = static_cast<size_t>(
            (DISKETTE_BYTES - disk_bytes(disk) - GEC_HEADER_BYTES) / GEC_BLOCK_BYTES);
        const size_t end = std::min(packed.size(), at + blocks * GEC_BLOCK_BYTES);
        DisketteFile f;
        f.source = p.string();
        f.name = name;
        f.content.assign(packed.begin(), packed.begin() + GEC_HEADER_BYTES);
        f.content.insert(f.content.end(), packed.begin() + static_cast<std::ptrdiff_t>(at),
                         packed.begin() + static_cast<std::ptrdiff_t>(end));
        f.bytes = f.content.size();
        f.expanded = first ? bytes.size() : 0; // counted once, with the first piece
        first = false;
        disk.push_back(std::move(f));
        at = end;
    }
    return true;
}

} // namespace

std::string diskette_marker_name(int disk) {
    return "DISKNO" + std::to_string(disk);
}

bool diskettes_pack(const std::vector<std::string>& files, const std::vector<std::string>& plain,
                    DisketteSet* set, std::string* why) {
    *set = DisketteSet{};
    auto new_disk = [set]() {
        set->disks.emplace_back();
        set->disks.back().push_back(marker(static_cast<int>(set->disks.size())));
    };
    new_disk();
    // The plain files for disk 1 first, then the rest in order.
    std::vector<std::string> order;
    for (const std::string& f : files)
        if (std::find(plain.begin(), plain.end(), fs::path(f).filename().string()) != plain.end())
            order.push_back(f);
    for (const std::string& f : files)
        if (std::find(order.begin(), order.end(), f) == order.end()) order.push_back(f);

    for (const std::string& path : order) {
        DisketteFile f;
        f.source = path;
        std::vector<uint8_t> bytes;
        if (!read_file(path, &bytes)) {
            *why = "cannot read " + path;
            return false;
        }
        const fs::path p(path);
        const std::string name = p.filename().string();
        const bool keep_plain = std::find(plain.begin(), plain.end(), name) != plain.end();
        f.expanded = bytes.size();
        f.name = name;
        f.content = bytes;
        if (!keep_plain) {
            std::string ext = p.extension().string();
            if (!ext.empty()) ext.erase(0, 1);
            std::vector<uint8_t> packed;
            if (ext.size() <= 3 && gec_pack(bytes, ext, &packed, why) &&
                packed.size() < bytes.size()) {
                f.name = p.stem().string() + ".gec";
                f.content = std::move(packed);
            }
        }
        f.bytes = f.content.size();
        if (f.bytes + marker(9999).bytes > DISKETTE_BYTES) {
            if (keep_plain || !split_over_diskettes(p, bytes, set, new_disk, why)) {
                if (why->empty())
                    *why = path + " needs " + std::to_string(f.bytes) +
                           " bytes on a diskette; one holds " + std::to_string(DISKETTE_BYTES);
                return false;
            }
            continue;
        }
        if (keep_plain) {
            if (!fits(set->disks[0], f)) {
                *why = "the plain files for diskette 1 do not fit on it together";
                return false;
            }
            set->disks[0].push_back(std::move(f));
            continue;
        }
        bool placed = false;
        for (auto& disk : set->disks)
            if (fits(disk, f)) {
                disk.push_back(std::move(f));
                placed = true;
                break;
            }
        if (!placed) {
            new_disk();
            set->disks.back().push_back(std::move(f));
        }
    }
    for (const auto& disk : set->disks)
        for (const DisketteFile& f : disk) {
            set->carried += f.expanded;
            set->packed += f.bytes;
        }
    return true;
}

bool diskettes_write(const DisketteSet& set, const std::string& out, const std::string& header,
                     std::string* why) {
    std::error_code ec;
    fs::create_directories(out, ec);
    // What an earlier build left: disk folders beyond the count, files no longer packed.
    for (fs::directory_iterator it(out, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("disk", 0) != 0 || !it->is_directory()) continue;
        const std::string number = name.substr(4);
        if (number.empty() || !std::all_of(number.begin(), number.end(), ::isdigit)) continue;
        if (std::stoul(number) > set.disks.size()) fs::remove_all(it->path(), ec);
    }
    for (size_t d = 0; d < set.disks.size(); ++d) {
        const fs::path folder = fs::path(out) / ("disk" + std::to_string(d + 1));
        fs::create_directories(folder, ec);
        std::set<std::string> keep;
        for (const DisketteFile& f : set.disks[d]) {
            keep.insert(f.name);
            if (!install_save_whole((folder / f.name).string(), f.content)) {
                *why = "cannot write " + (folder / f.name).string();
                return false;
            }
        }
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            if (!keep.count(it->path().filename().string())) fs::remove(it->path(), ec);
    }
    uint64_t needed_k = (set.carried + 1023) / 1024;
    std::string text =
        "// Written by gecpack from the diskettes it packed; do not edit.\n#pragma once\n\n"
        "constexpr int INSTALL_DISKETTES = " +
        std::to_string(set.disks.size()) + ";\n" +
        "constexpr int INSTALL_NEEDED_K = " + std::to_string(needed_k) + ";\n";
    std::vector<uint8_t> old;
    if (!header.empty() &&
        (!read_file(header, &old) || std::string(old.begin(), old.end()) != text)) {
        if (!install_save_whole(header, std::vector<uint8_t>(text.begin(), text.end()))) {
            *why = "cannot write " + header;
            return false;
        }
    }
    return true;
}
