// Runs a fuzz target on every file of the folders (or files) named on the command line: the
// seed corpus replayed as a plain test where no fuzzing engine is built.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size);

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  int Count = 0;
  auto Run = [&](const fs::path& P) {
    std::ifstream In(P, std::ios::binary);
    std::vector<char> Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(Bytes.data()), Bytes.size());
    ++Count;
  };
  for (int I = 1; I < argc; ++I) {
    fs::path P(argv[I]);
    if (fs::is_directory(P)) {
      for (const auto& E : fs::directory_iterator(P))
        if (E.is_regular_file()) Run(E.path());
    } else {
      Run(P);
    }
  }
  if (Count == 0) {
    std::fprintf(stderr, "no inputs\n");
    return 1;
  }
  std::printf("%d passed, 0 failed\n", Count);
  return 0;
}
