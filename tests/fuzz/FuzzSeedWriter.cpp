// The seed writer of the fuzz build: vorlane_fuzz_seeds DIR TARGET... writes
// the seeds of each target into DIR/TARGET/, one file per seed. The
// ordinary test program compiles this file empty; it replays the same seeds
// from memory.
#ifdef VORLANE_FUZZ_SEED_WRITER

#include <filesystem>
#include <fstream>
#include <iostream>

#include "FuzzInput.h"
#include "FuzzSeeds.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: vorlane_fuzz_seeds DIR TARGET...\n";
    return 2;
  }
  QuietMessages();
  for (int a = 2; a < argc; ++a) {
    const std::filesystem::path dir = std::filesystem::path(argv[1]) / argv[a];
    std::filesystem::create_directories(dir);
    const std::vector<FuzzInputBytes> seeds = FuzzSeeds(argv[a]);
    for (size_t i = 0; i < seeds.size(); ++i) {
      std::ofstream out(dir / ("seed-" + std::to_string(i)), std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(seeds[i].data()), static_cast<std::streamsize>(seeds[i].size()));
    }
    std::cout << argv[a] << ": " << seeds.size() << " seeds\n";
  }
  return 0;
}

#endif
