// The demo: reads every form file of the examples folder, lets its timers and animations run on
// real time for a moment, and paints the form to <out>/<name>.png.
//   qvdemo <examples folder> <output folder>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "DemoRegistry.h"
#include "platform/rtl/Filer.h"
#include "platform/ui/Ani.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Scheduler.h"
#include "platform/ui/UIUnits.h"

using namespace fmx;
namespace fs = std::filesystem;

namespace {

String ReadText(const fs::path& File) {
  std::ifstream In(File, std::ios::binary);
  std::stringstream S;
  S << In.rdbuf();
  return Utf8ToString(S.str());
}

// Reads one form, runs it for a moment and paints it; false when it failed.
bool RenderForm(const fs::path& File, const fs::path& OutDir) {
  TComponent* Root = ReadComponentFromText(ReadText(File));
  auto* Form = dynamic_cast<TCommonCustomForm*>(Root);
  if (!Form) {
    std::cerr << File << ": the root object is not a form\n";
    FreeObject(Root);
    return false;
  }
  // The first paint applies the styles, whose trigger animations (a check mark fading in) start
  // then; let them and the form's own animations run to their end on real time, then paint.
  TBitmap Picture;
  Form->PaintTo(&Picture);
  TClockScheduler::RunUntil([] { return TAnimator::RunningCount() == 0; }, 2000);
  Form->PaintTo(&Picture);
  fs::path Out = OutDir / (File.stem().string() + ".png");
  Picture.SaveToFile(S(Out.string()));
  std::cout << "rendered " << File.filename().string() << " -> " << Out.string() << " (" << Picture.Width() << " x "
            << Picture.Height() << ")\n";
  Form->Free();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: qvdemo <examples folder> <output folder>\n";
    return 2;
  }
  fs::path InDir = argv[1], OutDir = argv[2];
  fs::create_directories(OutDir);
  InitializeUnit(Unit_UI());
  std::vector<fs::path> Files;
  for (const auto& E : fs::directory_iterator(InDir))
    if (E.path().extension() == ".fmx") Files.push_back(E.path());
  std::sort(Files.begin(), Files.end());
  int Failed = 0;
  for (const auto& F : Files) {
    try {
      if (!RenderForm(F, OutDir)) ++Failed;
    } catch (const Exception& E) {
      std::cerr << F.string() << ": " << E.ClassName() << ": " << StringToUtf8(E.Message()) << "\n";
      ++Failed;
    }
  }
  for (const auto& [Name, Render] : demo::Scenes()) {
    try {
      if (!Render(OutDir)) {
        std::cerr << "scene " << Name << " failed\n";
        ++Failed;
      }
    } catch (const Exception& E) {
      std::cerr << "scene " << Name << ": " << E.ClassName() << ": " << StringToUtf8(E.Message()) << "\n";
      ++Failed;
    }
  }
  FinalizeUnits();
  if (Files.empty()) std::cerr << "no form files in " << InDir << "\n";
  return Failed == 0 && !Files.empty() ? 0 : 1;
}
