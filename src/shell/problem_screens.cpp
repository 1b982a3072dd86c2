/*
 * Shows a red box with fixed text for a failure that ends the run. The problem selects the box
 * height and its lines, which are printed and also copied into the program record. Each problem
 * leads to the exit route.
 */
#include "shell/problem_screens.h"

#include <string>
#include <string_view>
#include <vector>

#include "screen/key_wait.h"
#include "screen/layout.h"

namespace vox {
namespace {

// Height and lines belong together: five lines go with height 9 and four with height 8, so a text
// that gains a line needs a taller box.
struct ProblemText {
  int height;
  // The views point at string literals, which last for the whole run, so they stay valid after
  // TextFor returns.
  std::vector<std::string_view> lines;  // on the inside rows from row 2
};

ProblemText TextFor(Problem problem) {
  switch (problem) {
    case Problem::NotEnoughMemory:
      return {9,
              {"PROBLEM!  Voxtrel requires more free", "memory than is currently available on this",
               "computer.  You may need to remove some of the",
               "programs in memory.  Please correct the", "problem and try again."}};
    case Problem::MissingFiles:
      return {9,
              {"PROBLEM!  You are either in the wrong", "directory, something is wrong with your",
               "disk drive, or some of the files that are",
               "needed by Voxtrel are missing.  Please", "correct the problem and try again."}};
    case Problem::DiskFull:
      return {8,
              {"PROBLEM!  Your disk is full.  This", "operation cannot be completed at",
               "this time.  Please correct the", "problem and try again.  Press a key."}};
  }
  // Reached by a value outside the enum: an empty box, and no lines kept.
  return {9, {}};
}

}  // namespace

Route ShowProblemScreen(Program& program, Problem problem) {
  ScreenKit& kit = program.kit;
  ProblemText text = TextFor(problem);
  kit.screen().Clear(attr::kWhiteOnBlack);
  kit.DropWindow(WindowSlot::Dialog);
  kit.OpenWindow(WindowSlot::Dialog,
                 {CentredTitle(" Voxtrel "), layout::ProblemBox(text.height), attr::kWhiteOnRed,
                  WindowStyle{.border = Border::Double, .shadow = true}});
  int row = 2;
  program.problemLines.clear();
  for (std::string_view line : text.lines) {
    kit.PrintInWindow(line, row++, Centred{});
    // Stored as owned strings, apart from the local text that ends with this function.
    program.problemLines.emplace_back(line);
  }
  // Files are closed by the operations that opened them.
  kit.screen().SetCursor(22, 1);
  kit.screen().ShowCursor(true);
  // The disk-full text is the one that asks for a key, so the wait and that wording must change
  // together.
  if (problem == Problem::DiskFull) WaitForKey(program.devices);
  return Route::Exit;
}

}  // namespace vox
