// SPDX-License-Identifier: BSD-3-Clause
// vorlix-batch's command line: a line taken is written out again from what
// was read and read back the same; a line refused gives a one-line reason.
// Sizes and coordinates are checked against their ranges.

#include <string>
#include <vector>

#include "fuzz/command_line_support.h"
#include "fuzz/fuzz_support.h"
#include "vorlix/batch/batch_arguments.h"
#include "vorlix/ui/core/plane_view.h"

namespace {

// Turns a parsed command back into the word that asks for it. A Run has no word of its own: its
// `first` is an index into AllPlaneClassifiers(), whose entry supplies the word, while for Add and
// Resize `first` is an operand that WrittenOut prints.
const char* Word(const BatchCommand& command) {
  switch (command.kind) {
    case BatchCommandKind::Add: return "add";
    case BatchCommandKind::Load: return "load";
    case BatchCommandKind::Save: return "save";
    case BatchCommandKind::Test: return "test";
    case BatchCommandKind::Clear: return "clear";
    case BatchCommandKind::Run:
      return AllPlaneClassifiers()[static_cast<size_t>(command.first)].batchWord;
    case BatchCommandKind::Resize: return "resize";
    case BatchCommandKind::Grid: return "grid";
    case BatchCommandKind::Picture: return "picture";
    case BatchCommandKind::Compare: return "compare";
    case BatchCommandKind::Curve: return "curve";
    case BatchCommandKind::Import: return "import";
    case BatchCommandKind::Export: return "export";
  }
  // The switch has no default, so a compiler that warns about unhandled enumerators can point at a
  // kind added without a word here.
  return "";
}

// The inverse of Parse: options first, then the commands with their operands. The size is written
// even if the line read had none, so 40 by 30 always becomes "--size" "40x30". An option added to
// BatchArguments has to be written here and compared in Same, or the round trip does not cover it.
std::vector<std::string> WrittenOut(const BatchArguments& arguments) {
  std::vector<std::string> args = {
      "vorlix-batch", "--size",
      std::to_string(arguments.width) + "x" + std::to_string(arguments.height)};
  // An unfrozen clock is left out, and SameClock then ignores the time.
  if (arguments.clockFrozen) args.insert(args.end(), {"--clock", ClockText(arguments.frozenTime)});
  if (arguments.shade) args.push_back("--shade");
  if (arguments.pngCompression == PngCompression::Fast) args.push_back("--fast-png");
  // `row` picks the classifier whose word stands before the dot: word "w", key "k" and value 5
  // give "w.k=5".
  for (const PlaneParameterSetting& parameter : arguments.parameters) {
    const std::string word = AllPlaneClassifiers()[static_cast<size_t>(parameter.row)].batchWord;
    args.insert(args.end(),
                {"--param", word + "." + parameter.key + "=" + std::to_string(parameter.value)});
  }
  // The order is kept, because Same compares the command lists element by element.
  for (const BatchCommand& command : arguments.commands) {
    args.push_back(Word(command));
    switch (command.kind) {
      case BatchCommandKind::Add:
        args.insert(args.end(), {std::to_string(command.first), std::to_string(command.second),
                                 std::to_string(command.third)});
        break;
      case BatchCommandKind::Resize:
        args.insert(args.end(), {std::to_string(command.first), std::to_string(command.second)});
        break;
      case BatchCommandKind::Load:
      case BatchCommandKind::Save:
      case BatchCommandKind::Grid:
      case BatchCommandKind::Picture:
      case BatchCommandKind::Compare:
      case BatchCommandKind::Curve:
      case BatchCommandKind::Export:
        args.push_back(command.file);
        break;
      case BatchCommandKind::Import: {
        args.insert(args.end(), {command.file, command.out});
        const PlaneImportOptions& options = command.importOptions;
        // An empty name stands for an option not given, so the option is left out rather than
        // written with an empty word.
        if (!options.xName.empty()) args.insert(args.end(), {"--x", options.xName});
        if (!options.yName.empty()) args.insert(args.end(), {"--y", options.yName});
        if (!options.className.empty()) args.insert(args.end(), {"--class", options.className});
        // A list that is not empty is read at 0 and 1, so it must hold two names; "a" and "b"
        // become the single word "a,b".
        if (!options.classes.empty()) {
          args.insert(args.end(), {"--classes", options.classes[0] + "," + options.classes[1]});
        }
        break;
      }
      // These take no operands; a Run's classifier is already named by its word.
      case BatchCommandKind::Test:
      case BatchCommandKind::Clear:
      case BatchCommandKind::Run:
        break;
    }
  }
  return args;
}

// Lays the words out as main receives them: a closing null pointer that the count leaves out. The
// pointers borrow from `words`, which must stay unchanged during the call.
bool Parse(const std::vector<std::string>& words, BatchArguments* arguments,
           std::string* problem) {
  std::vector<const char*> argv;
  for (const std::string& word : words) argv.push_back(word.c_str());
  argv.push_back(nullptr);
  return ParseBatchArguments(static_cast<int>(words.size()), argv.data(), arguments, problem);
}

// Order and repeats count: the same settings in another order are not the same.
bool SameParameters(const std::vector<PlaneParameterSetting>& a,
                    const std::vector<PlaneParameterSetting>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].row != b[i].row || a[i].key != b[i].key || a[i].value != b[i].value) return false;
  }
  return true;
}

bool Same(const BatchArguments& a, const BatchArguments& b) {
  return a.width == b.width && a.height == b.height && SameClock(a, b) && a.shade == b.shade &&
         a.pngCompression == b.pngCompression &&
         SameParameters(a.parameters, b.parameters) && a.commands == b.commands;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The words as the shell passes them: no NUL inside, the program's name first.
  std::vector<std::string> words = {"vorlix-batch"};
  for (std::string& word : WordsOf(std::string_view(reinterpret_cast<const char*>(data), size))) {
    words.push_back(std::move(word));
  }
  BatchArguments arguments;
  std::string problem;
  // After a refusal only the reason is checked; `arguments` is not looked at.
  if (!Parse(words, &arguments, &problem)) {
    FUZZ_CHECK(!problem.empty());
    return 0;
  }
  // Zero is a valid side, here and in a Resize.
  FUZZ_CHECK(arguments.width >= 0 && arguments.width <= MAX_PLANE_SIDE);
  FUZZ_CHECK(arguments.height >= 0 && arguments.height <= MAX_PLANE_SIDE);
  for (const BatchCommand& command : arguments.commands) {
    if (command.kind == BatchCommandKind::Add) FUZZ_CHECK(command.first == 1 || command.first == 2);
    if (command.kind == BatchCommandKind::Resize) {
      FUZZ_CHECK(command.first >= 0 && command.first <= MAX_PLANE_SIDE);
      FUZZ_CHECK(command.second >= 0 && command.second <= MAX_PLANE_SIDE);
    }
  }
  // A fresh object, so nothing from the first reading can hide a value lost in writing. Values are
  // compared, not words, so the two lines may be spelled differently.
  BatchArguments reread;
  FUZZ_CHECK(Parse(WrittenOut(arguments), &reread, &problem));
  FUZZ_CHECK(Same(arguments, reread));
  return 0;
}
