// soundgen: synthesises every sound the game plays and writes them as WAV files with an index
// (clips.json) giving each clip's length, loop flag and reference rpm or pitch.
//   soundgen <output dir>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "tools/soundgen/ClipSet.h"
#include "tools/soundgen/EventClips.h"
#include "tools/soundgen/MusicClips.h"
#include "tools/soundgen/VehicleClips.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen <output dir>\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "soundgen: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    ClipSet set;
    VehicleClips::AddAll(set);
    EventClips::AddAll(set);
    MusicClips::AddAll(set);
    if (!set.Write(dir.string())) return 1;
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("soundgen: %zu clips written to %s in %.2f s\n", set.clips().size(), dir.c_str(), secs);
    return 0;
}
