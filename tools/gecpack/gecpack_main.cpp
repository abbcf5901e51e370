// gecpack: writes .gec files, and packs the installation diskettes.
//   gecpack FILE OUT.gec
//   gecpack --diskettes OUT_DIR --header FILE.h [--plain NAME]... [--folder DIR]... FILE...
// --folder adds every plain file of DIR. The diskettes are packed again only when a file
// they carry changed since the last run.
#include "gecpack/diskettes.h"
#include "gecpack/gec_pack.h"
#include "setup/install_save.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

int usage() {
    std::fprintf(stderr, "usage: gecpack FILE OUT.gec\n"
                         "       gecpack --diskettes OUT_DIR --header FILE.h [--plain NAME]... "
                         "[--folder DIR]... FILE...\n");
    return 64;
}

int pack_one(const std::string& in_path, const std::string& out_path) {
    std::ifstream in(in_path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "gecpack: cannot read %s\n", in_path.c_str());
        return 66;
    }
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>()};
    std::string ext = std::filesystem::path(in_path).extension().string();
    if (!ext.empty()) ext.erase(0, 1);
    std::vector<uint8_t> packed;
    std::string why;
    if (!gec_pack(bytes, ext, &packed, &why)) {
        std::fprintf(stderr, "gecpack: %s: %s\n", in_path.c_str(), why.c_str());
        return 1;
    }
    if (!install_save_whole(out_path, packed)) {
        std::fprintf(stderr, "gecpack: cannot write %s\n", out_path.c_str());
        return 1;
    }
    return 0;
}

// The regular files of a folder, by name, so every build packs alike.
bool folder_files(const std::string& dir, std::vector<std::string>* files) {
    std::error_code ec;
    std::vector<std::string> found;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file()) found.push_back(it->path().string());
    if (ec) return false;
    std::sort(found.begin(), found.end());
    files->insert(files->end(), found.begin(), found.end());
    return true;
}

// What the last packing was made from: each file's name, size and time, and the options.
std::string manifest_of(const std::vector<std::string>& files, const std::string& options) {
    std::string m = options + "\n";
    for (const std::string& f : files) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(f, ec);
        const auto time = std::filesystem::last_write_time(f, ec).time_since_epoch().count();
        m += f + " " + std::to_string(size) + " " + std::to_string(time) + "\n";
    }
    return m;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0].rfind("--", 0) != 0) return pack_one(args[0], args[1]);
    if (args.empty() || args[0] != "--diskettes" || args.size() < 2) return usage();
    const std::string out = args[1];
    std::string header;
    std::vector<std::string> plain, files;
    for (size_t i = 2; i < args.size(); ++i) {
        if ((args[i] == "--header" || args[i] == "--plain") && i + 1 < args.size()) {
            (args[i] == "--header" ? header : plain.emplace_back()) = args[i + 1];
            ++i;
        } else if (args[i] == "--folder" && i + 1 < args.size()) {
            if (!folder_files(args[i + 1], &files)) {
                std::fprintf(stderr, "gecpack: cannot list %s\n", args[i + 1].c_str());
                return 66;
            }
            ++i;
        } else if (args[i].rfind("--", 0) == 0) {
            return usage();
        } else {
            files.push_back(args[i]);
        }
    }
    std::string options = out + " " + header;
    for (const std::string& p : plain) options += " " + p;
    // The packer itself counts: a changed packer packs again.
    std::vector<std::string> inputs = files;
    inputs.push_back(argv[0]);
    const std::string manifest = manifest_of(inputs, options);
    const std::string manifest_path = out + "/.packed";
    {
        std::ifstream old(manifest_path, std::ios::binary);
        const std::string before{std::istreambuf_iterator<char>(old),
                                 std::istreambuf_iterator<char>()};
        if (before == manifest && std::filesystem::exists(header)) return 0;
    }
    DisketteSet set;
    std::string why;
    if (!diskettes_pack(files, plain, &set, &why) || !diskettes_write(set, out, header, &why)) {
        std::fprintf(stderr, "gecpack: %s\n", why.c_str());
        return 1;
    }
    if (!install_save_whole(manifest_path,
                            std::vector<uint8_t>(manifest.begin(), manifest.end()))) {
        std::fprintf(stderr, "gecpack: cannot write %s\n", manifest_path.c_str());
        return 1;
    }
    std::printf("gecpack: %zu diskettes, %llu bytes carrying %llu\n", set.disks.size(),
                static_cast<unsigned long long>(set.packed),
                static_cast<unsigned long long>(set.carried));
    return 0;
}
